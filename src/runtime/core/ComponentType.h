#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace rt {

// A small number per C++ type asked about through GetComponent<T>, handed out on first use.
using TypeKey = uint32_t;
TypeKey NewTypeKey();
template <typename T>
TypeKey TypeKeyOf() {
    static const TypeKey key = NewTypeKey();
    return key;
}

// What each concrete component class is: for every type key asked about, whether the class is
// one (and where that part of it sits), found once with dynamic_cast and then looked up. Shared
// by every component of the class.
class ComponentType {
public:
    static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t kNot = PTRDIFF_MIN + 1;

    // The one record of a concrete class.
    static ComponentType& Of(std::type_index concrete);
    // The same, kept per class after the first call.
    template <typename T>
    static ComponentType& OfClass() {
        static ComponentType& type = Of(typeid(T));
        return type;
    }

    // The name templates know the class by, "" when it is not registered.
    const std::string& Name() const;
    // Set once, by the registry; a later name is ignored.
    void Name(const std::string* registered) {
        if (name == nullptr) name = registered;
    }

    std::ptrdiff_t Offset(TypeKey key) const { return key < offsets.size() ? offsets[key] : kUnknown; }
    void Learn(TypeKey key, std::ptrdiff_t offset);

private:
    std::vector<std::ptrdiff_t> offsets;
    const std::string* name = nullptr;   // the registry's, which lives as long as the process
};

} // namespace rt
