#pragma once

#include "runtime/io/Resource.h"

#include <memory>
#include <string>

struct Mix_Chunk;

namespace rt {

// A sound loaded from "NAME.wav". The file is checked and measured when loaded; the mixer's
// decoded copy is made on first play, so clips loaded before the device opened still play.
class AudioClip : public Resource {
public:
    AudioClip() = default;
    ~AudioClip() override;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    float length = 0.0f;    // seconds
    int frequency = 0;      // Hz, as stored in the file
    int channels = 0;       // 1 mono, 2 stereo
    int frames = 0;         // samples per channel

    // The mixer's copy, decoded for the open device; null without a mixer or if it cannot decode.
    Mix_Chunk* Chunk();

    // Reads and measures a WAV file; null when it is missing or not a WAV SDL can read.
    static std::shared_ptr<AudioClip> FromFile(const std::string& file);

private:
    void FreeChunk();

    Mix_Chunk* chunk = nullptr;
    int chunkGeneration = -1;
};

} // namespace rt
