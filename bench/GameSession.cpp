/*
 * Brings the whole game up inside the benchmark process, steps it frame by frame and takes it down
 * again. The constructor sets the process-wide state (data folder, settings, clock, asset root)
 * before it builds the app, and the destructor resets much of it, so sessions have to live one
 * after another. A failed start is kept in `error`, which IntoGateFight hands back before it
 * touches the app. Frame is the step beneath Seconds and the wait for the fight, while Run passes
 * commands to the driver between frames.
 */
#include "GameSession.h"

#include "game/app/Main.h"
#include "game/battle/CombatManager.h"
#include "game/battle/FightState.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIManager.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Node.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Prefs.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Settings.h"
#include "runtime/io/Template.h"
#include "runtime/loop/Driver.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <sstream>

namespace {

constexpr double kClockStart = 1767225600.0;  // 2026-01-01 00:00 UTC, as the driver tests use

} // namespace

bool Shown(UIPanel panel) {
    const UIBase* screen = UIManager::Initial()->Find(panel);
    return screen != nullptr && screen->GetNode()->ActiveInHierarchy();
}

GameSession::GameSession(int width, int height) {
    dataDir = std::filesystem::temp_directory_path() /
              ("zorvik-bench-" + std::to_string(::getpid()) + "-" + std::to_string(width));
    // A folder left under the same process id and width would bring its old save along.
    std::filesystem::remove_all(dataDir);
    rt::ProcessReset::RunAll();
    rt::Paths::SetDataDir(dataDir.string());
    rt::Settings::Clear();
    rt::Settings::Load(ZORVIK_ASSETS_DIR);
    // Set after Load, so that a value from the loaded settings does not win.
    rt::Settings::Set("time_server", "");
    rt::Clock::UseSimulated(kClockStart);
    rt::Clock::SetUtcOffset(0);
    rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);

    rt::AppDef def;
    def.headless = true;
    if (width > 0) {
        def.width = width;
        def.height = height;
    }
    def.assetDir = ZORVIK_ASSETS_DIR;
    def.buildStartScene = BuildStartScene;
    app = std::make_unique<rt::App>(def);   // brings up SDL_ttf
    if (width > 0) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        // A failed surface also leaves `soft` null, so the one check below covers both failures.
        soft = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (soft == nullptr) {
            error = std::string("no software renderer: ") + SDL_GetError();
            return;
        }
        renderer = std::make_unique<rt::Renderer>(soft, surface);
    }
    if (!app->Open()) {
        error = "the app did not open";
        return;
    }
    app->Start();
    if (app->AbortStatus() != 0) {
        error = "start-up aborted";
    }
}

GameSession::~GameSession() {
    // `app` is set before the constructor's first early return, so it exists here after a failed
    // start too.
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

double GameSession::Frame() {
    const auto begin = std::chrono::steady_clock::now();
    app->Frame();
    if (renderer == nullptr) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    // Splits the frame: 4 ms of update and 6 ms of drawing return 0.010 and add 0.006 to
    // drawSeconds.
    const auto drawn = std::chrono::steady_clock::now();
    app->GetScene().System<rt::RenderServer>().Render(*renderer);
    SDL_RenderPresent(soft);
    const auto end = std::chrono::steady_clock::now();
    drawSeconds += std::chrono::duration<double>(end - drawn).count();
    return std::chrono::duration<double>(end - begin).count();
}

void GameSession::Seconds(double seconds) {
    // Game time at 60 frames a second, not wall time: 0.5 runs 30 frames, and a part of a frame is
    // dropped.
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) Frame();
}

std::string GameSession::Run(const std::vector<std::string>& words) {
    std::ostringstream sink;
    return rt::Driver::Run(*app, words, sink);
}

std::string GameSession::IntoGateFight() {
    if (!error.empty()) {
        return error;
    }
    Seconds(0.5);
    if (std::string why = Run({"tap", "UIHome/Dynamic/StartGame"}); !why.empty()) {
        return why;
    }
    Run({"drive", "right"});
    const FightState* fight = nullptr;
    // Gives up after 600 frames. The fight is fetched anew after each one, as it may be null at
    // first.
    for (int i = 0; i < 60 * 10 && (fight == nullptr || !fight->isGame); ++i) {
        Frame();
        fight = CombatManager::Initial()->GetFight();
    }
    if (fight == nullptr || !fight->isGame || !Shown(UIPanel::UICombat)) {
        return "the fight did not start";
    }
    Seconds(2.0);
    return "";
}

void GameSession::HoldFight() {
    if (FightState* running = CombatManager::Initial()->GetFight()) {
        // Only ever raises: with 200 at the start, 70 becomes 100 and 150 stays.
        running->hpPlayer = std::max(running->hpPlayer, running->playerInitHP * 0.5f);
        running->hpEnemy = std::max(running->hpEnemy, running->enemyInitHP * 0.5f);
        running->gameTime = std::max(running->gameTime, 30.0f);
    }
}
