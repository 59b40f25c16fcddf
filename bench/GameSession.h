#pragma once

// The real game as the binary builds it, for the benchmarks: the "Scene/Start" template, a fresh
// save in a temporary folder, the clock simulated from 2026-01-01, no time server. Headless keeps
// the audio device silent and opens no window. With a size it also draws every frame into a
// software renderer of that size, as the windowed game draws into its window.

#include "runtime/loop/App.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Renderer;
}

#include "game/ui/UIPanel.h"

class GameSession {
public:
    // width 0: no drawing.
    GameSession(int width = 0, int height = 0);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The app's frame, then the drawing a window would get after it. Returns the whole frame's
    // seconds.
    double Frame();
    void Seconds(double seconds);
    // A driver command; "" when it went through, else why not.
    std::string Run(const std::vector<std::string>& words);
    // From the home screen into a first gate as a player gets there: half a second, the start
    // button tapped, the player holding toward the enemy, and two seconds of the running fight
    // (the cars in contact, the HUD counting). "" or why not (also why the session did not start).
    std::string IntoGateFight();
    // Keeps the running fight going through the measured frames: the hits still land and show,
    // the health is only held above half and the clock above 30 s.
    static void HoldFight();
    rt::App& App() { return *app; }

    std::string error;          // why the session could not start
    double drawSeconds = 0.0;   // the part of the frames spent drawing

private:
    std::filesystem::path dataDir;
    std::unique_ptr<rt::App> app;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* soft = nullptr;
    std::unique_ptr<rt::Renderer> renderer;
};

// Whether that screen exists and is shown.
bool Shown(UIPanel panel);
