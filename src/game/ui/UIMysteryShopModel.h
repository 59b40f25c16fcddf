#pragma once

#include "game/app/ModelBase.h"

// The mystery shop takes nothing from the tables at start-up: its offer is player state.
class UIMysteryShopModel : public ModelBase {
public:
    void Load() override {}
};
