/*
 * Hands out type keys and keeps one record per concrete class, made on first request and held by
 * pointer so that references to it survive growth of the map.
 */
#include "runtime/core/ComponentType.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace rt {

namespace {

TypeKey nextTypeKey = 0;

} // namespace

TypeKey NewTypeKey() {
    return nextTypeKey++;
}

ComponentType& ComponentType::Of(std::type_index concrete) {
    static std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> types;
    std::unique_ptr<ComponentType>& slot = types[concrete];
    if (!slot) {
        slot = std::make_unique<ComponentType>();
    }
    return *slot;
}

const std::string& ComponentType::Name() const {
    static const std::string unregistered;
    return name != nullptr ? *name : unregistered;
}

void ComponentType::Learn(TypeKey key, std::ptrdiff_t offset) {
    if (key >= offsets.size()) {
        // Keys passed over by the growth stay kUnknown: learning key 5 in an empty table leaves 0
        // to 4 still to be asked.
        offsets.resize(key + 1, kUnknown);
    }
    offsets[key] = offset;
}

} // namespace rt
