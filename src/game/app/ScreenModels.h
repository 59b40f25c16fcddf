#pragma once

// The screen models that ModelManager::RegisterAll makes.
#include "ui/UIBossFailModel.h"
#include "ui/UICombatModel.h"
#include "ui/UIFailModel.h"
#include "ui/UIHomeModel.h"
#include "ui/UIMysteryShopModel.h"
#include "ui/UINoobMissionModel.h"
#include "ui/UIRefitModel.h"
#include "ui/UIShoppingModel.h"
#include "ui/UIStageModel.h"
