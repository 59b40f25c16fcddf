// zorvik_synth RECIPE.sound OUT.wav
// Renders one sound recipe to a WAV clip at build time. Prints nothing on success; on failure
// prints "FILE:LINE: what is wrong" and exits 1, so the build stops at the broken recipe.
#include "RecipeParser.h"
#include "SoundRenderer.h"
#include "WavFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zorvik_synth RECIPE.sound OUT.wav\n");
        return 2;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];

    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read the recipe\n", input.c_str());
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();

    synth::RecipeDef recipe;
    std::string error;
    if (!synth::ParseRecipe(input, text.str(), recipe, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::vector<float> samples;
    if (!synth::RenderRecipe(recipe, samples, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!synth::WriteWav(output, samples, synth::kSampleRate, error)) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
