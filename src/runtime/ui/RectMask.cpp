#include "ui/RectMask.h"

#include "core/ComponentRegistry.h"

namespace rt {

RT_REGISTER_COMPONENT(RectMask);

} // namespace rt
