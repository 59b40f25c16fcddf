// One app frame of a first-gate fight headless, with every screen of the game in the scene as
// the binary has it: reached by tapping the home's start button, the player holding toward the
// enemy, measured once the cars are in contact and the HUD counts. Nothing is drawn.

#include "GameSession.h"

#include "game/battle/CombatManager.h"
#include "game/battle/FightState.h"

#include <benchmark/benchmark.h>

namespace {

void SceneFightFrame(benchmark::State& state) {
    GameSession game;
    if (const std::string why = game.IntoGateFight(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        game.App().Frame();
        GameSession::HoldFight();
    }
    const FightState* fight = CombatManager::Initial()->GetFight();
    // 1 when every measured frame was a running fight.
    state.counters["fighting"] = fight != nullptr && fight->isGame ? 1 : 0;
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(SceneFightFrame)->Unit(benchmark::kMicrosecond);
