#pragma once

#include "SoundRecipe.h"

#include <string>

namespace synth {

// Reads the text of a .sound file. On failure returns false and sets `error` to
// "FILE:LINE: what was expected".
bool ParseRecipe(const std::string& file, const std::string& text, RecipeDef& recipe, std::string& error);

// "A4" -> 440, "C#5", "Bb2"; or a plain number of Hz. Returns false for anything else.
bool ParsePitch(const std::string& word, float& hz);

} // namespace synth
