#pragma once

#include "runtime/core/Component.h"

#include <memory>
#include <string>
#include <typeindex>

namespace rt {

// Component types by name, so that templates can name them ("Image", "UIHomeView").
class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();

    // One registered type. Entries live as long as the process, so a parsed template keeps
    // pointers to them instead of looking its types up by name for every instance.
    struct Entry {
        std::string name;
        Factory factory = nullptr;
        ComponentType* type = nullptr;   // the record of the class the factory makes
    };

    static void Register(const std::string& name, std::type_index type, Factory factory);
    // Null when no type has that name.
    static const Entry* Find(const std::string& name);
    static std::unique_ptr<Component> Make(const std::string& name);
    static bool Has(const std::string& name);
    // The registered name of a component's concrete type, or "" when unregistered.
    static std::string NameOf(const Component& component);
};

template <typename T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        ComponentRegistry::Register(name, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); });
    }
};

} // namespace rt

// Registers a component type under its own name; put it in the type's .cpp file.
#define RT_REGISTER_COMPONENT(Type) \
    static const ::rt::ComponentRegistrar<Type> rtRegistrar_##Type { #Type }
