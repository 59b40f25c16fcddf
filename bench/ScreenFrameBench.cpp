// Cost of one whole frame of the real game, drawing included: the app built as the binary builds
// it (the "Scene/Start" template, a fresh save in a temporary folder, no time server), each frame
// the app loop's update followed by the render server drawing into a software renderer, as the
// windowed game draws into its window. Screens are reached as a player reaches them, by tapping
// their buttons through the driver's hit test. Named ScreenFrame/SCREEN/WIDTHxHEIGHT; an iteration
// is kFrames frames, and the counters give the whole frame's median and 99th percentile (p50_ms,
// p99_ms), its mean (frame_ms) and the drawing's mean share of it (draw_ms).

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

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kClockStart = 1767225600.0;  // 2026-01-01 00:00 UTC, as the driver tests use
constexpr int kFrames = 600;                  // an iteration: ten seconds of game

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
    // Returns the whole frame's seconds.
    double Frame() {
        const auto begin = std::chrono::steady_clock::now();
        app->Frame();
        const auto drawn = std::chrono::steady_clock::now();
        app->GetScene().System<rt::RenderServer>().Render(*renderer);
        SDL_RenderPresent(soft);
        const auto end = std::chrono::steady_clock::now();
        drawSeconds += std::chrono::duration<double>(end - drawn).count();
        return std::chrono::duration<double>(end - begin).count();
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

double Percentile(std::vector<double>& values, double fraction) {
    if (values.empty()) {
        return 0.0;
    }
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

// The measured frames, kFrames to an iteration (so that the percentiles rest on enough of them
// without a suffix on the name), each one's time kept. `beforeFrame` runs outside the clock.
template <typename BeforeFrame>
void Measure(benchmark::State& state, GameSession& game, BeforeFrame beforeFrame) {
    game.drawSeconds = 0.0;
    std::vector<double> frames;
    frames.reserve(kFrames);
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            beforeFrame();
            frames.push_back(game.Frame());
        }
    }
    const double count = static_cast<double>(frames.size());
    double total = 0.0;
    for (const double f : frames) total += f;
    state.counters["frame_ms"] = total / count * 1e3;
    state.counters["draw_ms"] = game.drawSeconds / count * 1e3;
    state.counters["p50_ms"] = Percentile(frames, 0.50) * 1e3;
    state.counters["p99_ms"] = Percentile(frames, 0.99) * 1e3;
    state.SetItemsProcessed(static_cast<int64_t>(frames.size()));
}

void Measure(benchmark::State& state, GameSession& game) {
    Measure(state, game, [] {});
}

void HomeFrame(benchmark::State& state, int width, int height) {
    GameSession game(width, height);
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
void GateFightFrame(benchmark::State& state, int width, int height) {
    GameSession game(width, height);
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
    // Neither car may fall nor the clock run out before the last measured frame: the hits still
    // land and show, the health is only held above half.
    Measure(state, game, [] {
        if (FightState* running = CombatManager::Initial()->GetFight()) {
            running->hpPlayer = std::max(running->hpPlayer, running->playerInitHP * 0.5f);
            running->hpEnemy = std::max(running->hpEnemy, running->enemyInitHP * 0.5f);
            running->gameTime = std::max(running->gameTime, 30.0f);
        }
    });
    fight = CombatManager::Initial()->GetFight();
    // 1 when every measured frame was a running fight (the gate did not end inside the run).
    state.counters["fighting"] = fight != nullptr && fight->isGame ? 1 : 0;
}

// The garage, opened by the home's edit button, after its slide in.
void GarageFrame(benchmark::State& state, int width, int height) {
    GameSession game(width, height);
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

// The phone's reference size, which the goals are given at, and the default window.
const bool registered = [] {
    struct Screen {
        const char* name;
        void (*run)(benchmark::State&, int, int);
    };
    const Screen screens[] = {{"home", HomeFrame}, {"fight", GateFightFrame}, {"garage", GarageFrame}};
    const int sizes[][2] = {{1080, 1920}, {540, 960}};
    for (const auto& size : sizes) {
        for (const Screen& screen : screens) {
            const std::string name = std::string("ScreenFrame/") + screen.name + "/" + std::to_string(size[0]) + "x" +
                                     std::to_string(size[1]);
            benchmark::RegisterBenchmark(name.c_str(), screen.run, size[0], size[1])->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

} // namespace
