#pragma once

#include "SoundRecipe.h"

#include <string>
#include <vector>

namespace synth {

// Renders a recipe to mono samples at kSampleRate, peak-normalised to the recipe's gain. A loop's
// last sample runs straight into its first. False (with `error`) when the result would be silent
// or a loop has too little material.
bool RenderRecipe(const RecipeDef& recipe, std::vector<float>& samples, std::string& error);

} // namespace synth
