#pragma once

#include "game/app/ModelBase.h"

// The task screen takes nothing from the tables: its tasks and rewards are fixed.
class UINoobMissionModel : public ModelBase {
public:
    void Load() override {}
};
