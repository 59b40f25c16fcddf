#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace rt {

class App;
class Scene;

// What the game gives the runtime's command line.
struct LaunchDef {
    std::string name = "app";              // the command's name: message prefix and data folder
    std::string title = "App";             // the window's title
    std::string description;               // the first line of --help
    // Puts the start component into a fresh scene.
    std::function<void(Scene&)> buildStartScene;
    // The built-in bot for --autoplay N (N rounds of the game); returns the exit status.
    std::function<int(App& app, int rounds, std::ostream& out)> autoplay;
    std::string autoplayHelp = "A built-in bot plays that many rounds";
    // The phone host's vibrator class, which the desktop stand-in answers to.
    std::string vibratorClass;
    // Rounds played by the no-display demo.
    int demoRounds = 10;
    // What --version prints.
    std::string version;
    // The mark on the save store (SQLite's application id); 0 leaves it unmarked.
    int32_t storeMark = 0;
};

// Parses and checks the whole command line before anything is made, sets up clock, seed,
// settings, folders and the window, and runs the script, the bot or the window loop. A run
// without a window and without --data-dir keeps its data in a throwaway folder, removed at the
// end, so bots and demos never touch the player's save. Returns the process exit status.
int Launch(int argc, char** argv, const LaunchDef& def);

} // namespace rt
