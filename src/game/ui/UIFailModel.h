#pragma once

#include "game/app/ModelBase.h"

// The data its screen takes from the tables at start-up.
class UIFailModel : public ModelBase {
public:
    void Load() override {}
};
