#pragma once

#include <vector>

// Result mark of one gate of the current row.
struct GateShow {
    int gate = 0;   // GateType
};

// Progress through gates and stages.
struct Gate {
    int stage = 0;                 // current stage, from 1
    int gateNumber = 0;            // current gate over all stages, from 1
    bool seeBoos = false;          // the stage's boss has been shown
    bool getDebris = false;        // this gate's one-time fragment reward was given
    std::vector<GateShow> show;    // marks of the five gates of the current row
    int beyondStage = 0;           // place remembered before a jump to the boss
    int beyondGateNumber = 0;
    bool failBack = false;         // sent back after a lost boss fight
    bool gameClear = false;        // the last gate is cleared
};
