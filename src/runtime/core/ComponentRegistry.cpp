#include "runtime/core/ComponentRegistry.h"

#include <unordered_map>

namespace rt {

namespace {

struct RegistryState {
    std::unordered_map<std::string, ComponentRegistry::Factory> factories;
    std::unordered_map<std::type_index, std::string> names;
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

} // namespace

void ComponentRegistry::Register(const std::string& name, std::type_index type, Factory factory) {
    State().factories[name] = std::move(factory);
    State().names.emplace(type, name);
}

std::unique_ptr<Component> ComponentRegistry::Make(const std::string& name) {
    const auto it = State().factories.find(name);
    if (it == State().factories.end()) {
        return nullptr;
    }
    std::unique_ptr<Component> component = it->second();
    return component;
}

bool ComponentRegistry::Has(const std::string& name) {
    return State().factories.count(name) != 0;
}

std::string ComponentRegistry::NameOf(const Component& component) {
    const auto it = State().names.find(std::type_index(typeid(component)));
    return it != State().names.end() ? it->second : std::string();
}

} // namespace rt
