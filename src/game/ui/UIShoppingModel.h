#pragma once

#include "game/app/ModelBase.h"

// The shop takes nothing from the tables: its products and draws are fixed.
class UIShoppingModel : public ModelBase {
public:
    void Load() override {}
};
