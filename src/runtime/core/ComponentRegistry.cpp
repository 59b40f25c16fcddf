/*
 * Maps type names to factories in one process-wide table. Registrars fill it through Register(),
 * and Make() and Has() look names up through Find().
 */
#include "runtime/core/ComponentRegistry.h"

#include <unordered_map>

namespace rt {

namespace {

// Node-based, so an entry's address holds while more types register.
std::unordered_map<std::string, ComponentRegistry::Entry>& Entries() {
    // Built on first use, so registrars in other source files can run before this file's statics
    // are set up.
    static std::unordered_map<std::string, ComponentRegistry::Entry> entries;
    return entries;
}

} // namespace

void ComponentRegistry::Register(const std::string& name, std::type_index type, Factory factory) {
    // Registering a name again overwrites the same entry in place, so pointers already handed out
    // stay valid.
    Entry& entry = Entries()[name];
    entry.name = name;
    entry.factory = factory;
    entry.type = &ComponentType::Of(type);
    // A class registered under two names keeps the first.
    entry.type->Name(&entry.name);
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) {
    const auto it = Entries().find(name);
    return it != Entries().end() ? &it->second : nullptr;
}

std::unique_ptr<Component> ComponentRegistry::Make(const std::string& name) {
    const Entry* entry = Find(name);
    return entry != nullptr ? entry->factory() : nullptr;
}

bool ComponentRegistry::Has(const std::string& name) {
    return Find(name) != nullptr;
}

std::string ComponentRegistry::NameOf(const Component& component) {
    return ComponentType::Of(typeid(component)).Name();
}

} // namespace rt
