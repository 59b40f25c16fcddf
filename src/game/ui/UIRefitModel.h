#pragma once

#include "app/ModelBase.h"

// The data its screen takes from the tables at start-up.
class UIRefitModel : public ModelBase {
public:
    void Load() override {}
};
