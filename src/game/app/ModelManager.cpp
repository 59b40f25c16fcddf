/*
 * Fills the model table at start-up: RegisterAll passes new models to Register, which stores each
 * before running its Load.
 */
#include "game/app/ModelManager.h"

#include "game/app/ScreenModels.h"

void ModelManager::RegisterAll() {
    Register(new UIHomeModel());
    Register(new UIRefitModel());
    Register(new UICombatModel());
    Register(new UIFailModel());
    Register(new UIStageModel());
    Register(new UIBossFailModel());
    Register(new UINoobMissionModel());
    Register(new UIMysteryShopModel());
    Register(new UIShoppingModel());
}

void ModelManager::Register(ModelBase* model) {
    if (model == nullptr) {
        return;
    }
    // Resetting a slot with the pointer it already owns would delete the model, so the same object
    // is turned away first.
    for (const auto& [type, registered] : m_ModelDic) {
        if (registered.get() == model) {
            return;
        }
    }
    // Another object of the same concrete type replaces and destroys the earlier one.
    std::unique_ptr<ModelBase>& slot = m_ModelDic[std::type_index(typeid(*model))];
    slot.reset(model);
    model->Load();
}
