#pragma once

#include <SDL.h>

struct Mix_Chunk;

namespace rt {

// The SDL_mixer calls the audio code makes, bound from the library when a sound device first
// opens. SDL_mixer links a dozen codec libraries (MIDI synthesis, MP3, FLAC, Opus and what they
// pull in) that cost every start several milliseconds to map and relocate, and a headless or
// silent run never plays a note.
struct MixerCalls {
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkFrames) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*AllocateChannels)(int channels) = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource) = nullptr;
    void (*FreeChunk)(Mix_Chunk* chunk) = nullptr;
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
    int (*HaltChannel)(int channel) = nullptr;
    int (*Playing)(int channel) = nullptr;
    int (*Volume)(int channel, int volume) = nullptr;
    void (*Pause)(int channel) = nullptr;
    void (*Resume)(int channel) = nullptr;
};

// Loads SDL_mixer on the first call and keeps it for the process; null (SDL_GetError says why)
// when the library or one of its calls is missing, and the game plays silently.
const MixerCalls* Mixer();

} // namespace rt
