#pragma once

#include "app/ModelBase.h"

// The data its screen takes from the tables at start-up.
class UIStageModel : public ModelBase {
public:
    void Load() override {}
};
