// Cost of one whole frame of the real game, drawing included: the app built as the binary builds
// it (the "Scene/Start" template, a fresh save in a temporary folder, no time server), each frame
// the app loop's update followed by the render server drawing into a software renderer, as the
// windowed game draws into its window. Screens are reached as a player reaches them, by tapping
// their buttons through the driver's hit test. Args: the frame size in pixels.

#include "app/Main.h"
#include "battle/CombatManager.h"
#include "battle/FightState.h"
#include "core/Clock.h"
#include "core/Node.h"
#include "core/ProcessReset.h"
#include "core/Scene.h"
#include "io/Prefs.h"
#include "io/Resources.h"
#include "io/Settings.h"
#include "io/Template.h"
#include "loop/App.h"
#include "loop/Driver.h"
#include "render/RenderServer.h"
#include "render/Renderer.h"
#include "ui/UIBase.h"
#include "ui/UIManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr double kClockStart = 1767225600.0;  // 2026-01-01 00:00 UTC, as the driver tests use

// The same start scene as the binary's main.
void BuildStartScene(rt::Scene& scene) {
    if (const auto start = rt::Resources::Load<rt::Template>("Scene", "Start")) {
        if (rt::Node* root = start->Instantiate(scene); root != nullptr && root->GetComponentInChildren<Main>(true)) {
            return;
        }
    }
    scene.CreateNode("Main")->AddComponent<Main>();
}

bool Shown(UIPanel panel) {
    const UIBase* screen = UIManager::Initial()->Find(panel);
    return screen != nullptr && screen->GetNode()->ActiveInHierarchy();
}

// A headless app on a fresh data folder with a software target of its size. Headless keeps the
// audio device silent and opens no window; the drawing is the window's drawing.
class GameSession {
public:
    GameSession(int width, int height) {
        dataDir = std::filesystem::temp_directory_path() /
                  ("zorvik-bench-" + std::to_string(::getpid()) + "-" + std::to_string(width));
        std::filesystem::remove_all(dataDir);
        rt::ProcessReset::RunAll();
        rt::Paths::SetDataDir(dataDir.string());
        rt::Settings::Clear();
        rt::Settings::Load(ZORVIK_ASSETS_DIR);
        rt::Settings::Set("time_server", "");
        rt::Clock::UseSimulated(kClockStart);
        rt::Clock::SetUtcOffset(0);
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);

        rt::AppDef def;
        def.headless = true;
        def.width = width;
        def.height = height;
        def.assetDir = ZORVIK_ASSETS_DIR;
        def.buildStartScene = BuildStartScene;
        app = std::make_unique<rt::App>(def);   // brings up SDL_ttf and SDL_image
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        soft = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (soft == nullptr) {
            error = std::string("no software renderer: ") + SDL_GetError();
            return;
        }
        renderer = std::make_unique<rt::Renderer>(soft);
        if (!app->Open()) {
            error = "the app did not open";
            return;
        }
        app->Start();
        if (app->AbortStatus() != 0) {
            error = "start-up aborted";
        }
    }

    ~GameSession() {
        app->Leave();
        app.reset();
        renderer.reset();   // its textures go before the renderer they belong to
        if (soft != nullptr) SDL_DestroyRenderer(soft);
        if (surface != nullptr) SDL_FreeSurface(surface);
        rt::ProcessReset::RunAll();
        rt::Prefs::Close();
        rt::Clock::Reset();
        std::filesystem::remove_all(dataDir);
    }

    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The app's frame, then the drawing a window would get after it.
    void Frame() {
        app->Frame();
        const auto begin = std::chrono::steady_clock::now();
        app->GetScene().System<rt::RenderServer>().Render(*renderer);
        SDL_RenderPresent(soft);
        drawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) Frame();
    }

    // "" when the tap went through, else why not.
    std::string Run(const std::vector<std::string>& words) {
        std::ostringstream sink;
        return rt::Driver::Run(*app, words, sink);
    }

    std::string error;
    double drawSeconds = 0.0;   // the part of the frames spent drawing

private:
    std::filesystem::path dataDir;
    std::unique_ptr<rt::App> app;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* soft = nullptr;
    std::unique_ptr<rt::Renderer> renderer;
};

// The measured frames, with the drawing's share of them as a counter.
void Measure(benchmark::State& state, GameSession& game) {
    game.drawSeconds = 0.0;
    for (auto _ : state) {
        game.Frame();
    }
    state.counters["draw_ms"] = benchmark::Counter(game.drawSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}

void HomeFrame(benchmark::State& state) {
    GameSession game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    game.Seconds(2.0);   // start-up settles: the hub and the stage map slide in
    if (!Shown(UIPanel::UIHome) || !Shown(UIPanel::UIDisPlay) || !Shown(UIPanel::UINewStage)) {
        state.SkipWithError("the home screen is not up");
        return;
    }
    Measure(state, game);
}

// A first gate, started by the home's start button; the player holds towards the enemy so the
// cars meet, and frames are measured once the camera has arrived and the fight runs.
void GateFightFrame(benchmark::State& state) {
    GameSession game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    game.Seconds(0.5);
    if (const std::string why = game.Run({"tap", "UIHome/Dynamic/StartGame"}); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    game.Run({"drive", "right"});
    const FightState* fight = nullptr;
    for (int i = 0; i < 60 * 10 && (fight == nullptr || !fight->isGame); ++i) {
        game.Frame();
        fight = CombatManager::Initial()->GetFight();
    }
    if (fight == nullptr || !fight->isGame || !Shown(UIPanel::UICombat)) {
        state.SkipWithError("the fight did not start");
        return;
    }
    game.Seconds(2.0);   // the cars in contact, the HUD counting
    Measure(state, game);
    fight = CombatManager::Initial()->GetFight();
    // 1 when every measured frame was a running fight (the gate did not end inside the run).
    state.counters["fighting"] = fight != nullptr && fight->isGame ? 1 : 0;
}

// The garage, opened by the home's edit button, after its slide in.
void GarageFrame(benchmark::State& state) {
    GameSession game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    game.Seconds(0.5);
    if (const std::string why = game.Run({"tap", "UIHome/Refit/Btn_Refit"}); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    game.Seconds(1.0);
    if (!Shown(UIPanel::UIRefitNew)) {
        state.SkipWithError("the garage did not open");
        return;
    }
    Measure(state, game);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"})->Args({540, 960})->Args({1080, 2340})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(HomeFrame)->Apply(Sizes);
BENCHMARK(GateFightFrame)->Apply(Sizes);
BENCHMARK(GarageFrame)->Apply(Sizes);
