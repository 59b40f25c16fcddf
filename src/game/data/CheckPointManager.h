#pragma once

#include "game/app/Singleton.h"
#include "game/data/CheckConfig.h"

// Finds the current gate's row and arenas. Init() copies the gate table loaded at start-up; a
// later reload of the tables (the purchase line) is seen here only after the next start.
class CheckPointManager : public Singleton<CheckPointManager> {
public:
    CheckPointManager() = default;

    void Init();

    // The row of the player's current gate (read at each call), or null past the last row.
    const CheckPoin* GetCheckPoin() const;
    // The row of the gate with that number (the first in table order), or null.
    const CheckPoin* GetCheckPoin(int gateNumber) const;
    // The arena of the current gate's row; null without a row or without an arena of that id.
    const Map* GetMap() const;
    // The arena with that id, or null.
    const Map* GetMap(int mapId) const;

    static constexpr int GatesPerStage = 15;
    static constexpr int BossPoint = 1;   // CheckPoin.pointType of a boss gate
    // The boss gate of a stage: the first of the stage's gates (table positions
    // 15 x (stage - 1) + 1 to 15 x stage) whose kind is boss; its position is its number. 0 when
    // there is none.
    int BossGate(int stage) const;
    // The stage a gate number lies in (gates 1-15 are stage 1).
    static int StageOf(int gateNumber) { return gateNumber < 1 ? 1 : (gateNumber - 1) / GatesPerStage + 1; }

    CheckConfig config;
};
