// Cost of one whole frame of the real game, drawing included: the app built as the binary builds
// it (the "Scene/Start" template, a fresh save in a temporary folder, no time server), each frame
// the app loop's update followed by the render server drawing into a software renderer, as the
// windowed game draws into its window. Screens are reached as a player reaches them, by tapping
// their buttons through the driver's hit test. Named ScreenFrame/SCREEN/WIDTHxHEIGHT; an iteration
// is kFrames frames, and the counters give the whole frame's median and 99th percentile (p50_ms,
// p99_ms), its mean (frame_ms) and the drawing's mean share of it (draw_ms).

#include "GameSession.h"

#include "game/battle/CombatManager.h"
#include "game/battle/FightState.h"
#include "game/ui/UIPanel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 600;                  // an iteration: ten seconds of game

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
    if (const std::string why = game.IntoGateFight(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    // Neither car may fall nor the clock run out before the last measured frame.
    Measure(state, game, GameSession::HoldFight);
    const FightState* fight = CombatManager::Initial()->GetFight();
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
