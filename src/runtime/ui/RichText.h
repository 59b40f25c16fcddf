#pragma once

#include "runtime/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// A stretch of text in one colour.
struct RichRun {
    std::string text;
    bool coloured = false;   // false: the Text's own colour
    Color color;
};

// Splits "<color=#9A1612>+</color>5%" into runs. Tags nest; "<color=#RRGGBB>" and
// "<color=#RRGGBBAA>" open, "</color>" closes the innermost. Anything that is not a well-formed
// colour tag (a stray '<', an unknown tag, an unmatched "</color>") stays in the text as written.
void ParseRichText(std::string_view text, std::vector<RichRun>& out);

// The text without its colour tags.
std::string StripRichText(std::string_view text);

} // namespace rt
