#pragma once

// The screen models that ModelManager::RegisterAll makes.
#include "game/ui/UIBossFailModel.h"
#include "game/ui/UICombatModel.h"
#include "game/ui/UIFailModel.h"
#include "game/ui/UIHomeModel.h"
#include "game/ui/UIMysteryShopModel.h"
#include "game/ui/UINoobMissionModel.h"
#include "game/ui/UIRefitModel.h"
#include "game/ui/UIShoppingModel.h"
#include "game/ui/UIStageModel.h"
