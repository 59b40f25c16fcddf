#pragma once

#include "game/app/ModelBase.h"
#include "game/app/Singleton.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

// One data model object per screen type.
class ModelManager : public Singleton<ModelManager> {
public:
    std::unordered_map<std::type_index, std::unique_ptr<ModelBase>> m_ModelDic;

    // Makes and registers the screen models, in their fixed order.
    void RegisterAll();
    // Stores the model under its concrete type (taking ownership) and runs its Load(); the very
    // object registered again does nothing.
    void Register(ModelBase* model);

    template <typename T>
    T* GetT() const {
        const auto it = m_ModelDic.find(std::type_index(typeid(T)));
        return it != m_ModelDic.end() ? static_cast<T*>(it->second.get()) : nullptr;
    }
};
