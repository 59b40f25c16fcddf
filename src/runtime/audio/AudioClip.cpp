#include "runtime/audio/AudioClip.h"

#include "runtime/audio/AudioDevice.h"
#include "runtime/io/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>

namespace rt {

namespace {

std::shared_ptr<Resource> LoadWav(const std::string& file) {
    return AudioClip::FromFile(file);
}

const LoaderRegistrar wavLoader{".wav", LoadWav};

} // namespace

AudioClip::~AudioClip() {
    FreeChunk();
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& file) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(file.c_str(), &spec, &buffer, &bytes) == nullptr) {
        return nullptr;
    }
    SDL_FreeWAV(buffer);
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (spec.freq <= 0 || bytesPerFrame <= 0) {
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->frequency = spec.freq;
    clip->channels = spec.channels;
    clip->frames = static_cast<int>(bytes / static_cast<Uint32>(bytesPerFrame));
    clip->length = static_cast<float>(clip->frames) / static_cast<float>(spec.freq);
    clip->file = file;
    return clip;
}

Mix_Chunk* AudioClip::Chunk() {
    if (!AudioDevice::HasMixer()) {
        return nullptr;
    }
    if (chunkGeneration == AudioDevice::Generation()) {
        return chunk; // decoded for this device, or known not to decode: no second try per play
    }
    FreeChunk();
    chunk = Mix_LoadWAV(file.c_str());
    chunkGeneration = AudioDevice::Generation();
    return chunk;
}

void AudioClip::FreeChunk() {
    if (chunk != nullptr) {
        Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
}

} // namespace rt
