/*
 * Registers the mask component, which has no members of its own.
 */
#include "runtime/ui/RectMask.h"

#include "runtime/core/ComponentRegistry.h"

namespace rt {

RT_REGISTER_COMPONENT(RectMask);

} // namespace rt
