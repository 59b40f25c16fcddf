#pragma once

#include "runtime/core/Component.h"

namespace rt {

// Clips everything below the node to the node's rectangle (a scroll view's viewport), for drawing
// and for touches. A turned mask clips to its bounding box. No properties.
class RectMask : public Component {
};

} // namespace rt
