/*
 * Reads the properties common to all graphics; subclasses call Load first.
 */
#include "runtime/ui/Graphic.h"

#include "runtime/io/Props.h"

namespace rt {

void Graphic::Load(const Props& props) {
    color = props.Colour("color", color);
    raycastTarget = props.Bool("raycastTarget", raycastTarget);
}

} // namespace rt
