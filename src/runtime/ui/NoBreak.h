#pragma once

#include "runtime/ui/RichText.h"

#include <vector>

namespace rt {

// Turns the spaces that must not break a line into no-break spaces (U+00A0): the one between a
// number and the unit word after it ("8 s.", "30 %", "5 / s", "2 min"), so wrapping never leaves
// a unit alone at the start of a line. Works across colour runs ("<color=#F00>8</color> s").
void JoinNumbersToUnits(std::vector<RichRun>& runs);

} // namespace rt
