#pragma once

#include "SoundRecipe.h"

#include <vector>

namespace synth {

// One sounding of a voice.
struct NoteDef {
    float startTime = 0.0f;   // s from the clip's start
    float pitch = 440.0f;     // Hz; the voice's sweep keeps its ratio from here
    float gate = 0.1f;        // s the note is held (ignored by one-shot voices, sustain 0)
    float velocity = 1.0f;    // linear
    unsigned seed = 1;        // noise seed
};

// Seconds from a note's start until the voice is silent.
float NoteLength(const VoiceDef& voice, float gate);

// Adds the note into `bus`, growing it as needed.
void RenderNote(const VoiceDef& voice, const NoteDef& note, std::vector<float>& bus);

} // namespace synth
