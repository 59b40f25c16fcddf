#pragma once

#include "runtime/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace rt {

// Component types by name, so that templates can name them ("Image", "UIHomeView").
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static void Register(const std::string& name, std::type_index type, Factory factory);
    static std::unique_ptr<Component> Make(const std::string& name);
    static bool Has(const std::string& name);
    // The registered name of a component's concrete type, or "" when unregistered.
    static std::string NameOf(const Component& component);
};

template <typename T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        ComponentRegistry::Register(name, std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
    }
};

} // namespace rt

// Registers a component type under its own name; put it in the type's .cpp file.
#define RT_REGISTER_COMPONENT(Type) \
    static const ::rt::ComponentRegistrar<Type> rtRegistrar_##Type { #Type }
