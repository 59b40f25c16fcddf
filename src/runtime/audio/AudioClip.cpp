/*
 * Loads WAV files as clips in two stages. FromFile only measures the file, from its headers where
 * it can and through SDL otherwise, and keeps the path. The samples are decoded when Chunk() is
 * first called, and again after the audio device's generation changes. The clip owns the decoded
 * chunk and frees it on reload or destruction.
 */
#include "runtime/audio/AudioClip.h"

#include "runtime/audio/AudioDevice.h"
#include "runtime/audio/Mixer.h"
#include "runtime/io/Resources.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

namespace rt {

namespace {

std::shared_ptr<Resource> LoadWav(const std::string& file) {
    return AudioClip::FromFile(file);
}

const LoaderRegistrar wavLoader{".wav", LoadWav};

struct WavMeasure {
    int frequency = 0;
    int channels = 0;
    int frames = 0;
};

uint32_t Le32(const unsigned char* p) {
    // Built byte by byte, so the result does not depend on the machine's byte order or on
    // alignment: 44 AC 00 00 in hex gives 0xAC44, or 44100.
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// A plain PCM file measured from its chunk headers alone, without reading a sample: SDL_LoadWAV
// would read and convert the whole file (seconds of music) to say the same. Anything else (other
// encodings, a format after the samples, a file shorter than its header says) is left to SDL.
std::optional<WavMeasure> MeasurePlainPcm(const std::string& file) {
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (in == nullptr) {
        return std::nullopt;
    }
    const Sint64 size = SDL_RWsize(in);
    std::optional<WavMeasure> measure;
    unsigned char head[12];
    bool haveFormat = false;
    WavMeasure format;
    int bytesPerFrame = 0;
    if (SDL_RWread(in, head, sizeof head, 1) == 1 && std::memcmp(head, "RIFF", 4) == 0 &&
        std::memcmp(head + 8, "WAVE", 4) == 0) {
        unsigned char chunk[8];
        while (SDL_RWread(in, chunk, sizeof chunk, 1) == 1) {
            const uint32_t length = Le32(chunk + 4);
            const Sint64 body = SDL_RWtell(in);
            if (std::memcmp(chunk, "fmt ", 4) == 0) {
                unsigned char f[16];
                // Only the first 16 bytes are needed; the seek below skips the rest of a longer
                // chunk. Any break before `measure` is set returns empty, and FromFile then tries
                // SDL.
                if (haveFormat || length < sizeof f || SDL_RWread(in, f, sizeof f, 1) != 1) {
                    break;
                }
                const int tag = Le16(f);
                const int bits = Le16(f + 14);
                format.channels = Le16(f + 2);
                format.frequency = static_cast<int>(Le32(f + 4));
                bytesPerFrame = format.channels * bits / 8;
                const bool pcm = (tag == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                                 (tag == 3 && bits == 32);
                // The frame size in the header must agree with the computed one, 4 bytes for
                // 16-bit stereo. Passing these checks also means bytesPerFrame is at least 1, so
                // the division below cannot be by zero.
                if (!pcm || format.channels < 1 || format.frequency <= 0 || Le16(f + 12) != bytesPerFrame) {
                    break;
                }
                haveFormat = true;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                // The format has to come first and the samples must fit in the file. The sum is
                // done in 64 bits so that a huge length cannot wrap. Example: 176400 bytes at 4
                // per frame are 44100 frames.
                if (haveFormat && body + Sint64{length} <= size) {
                    format.frames = static_cast<int>(length / static_cast<uint32_t>(bytesPerFrame));
                    measure = format;
                }
                break;
            }
            // Chunks are padded to an even length.
            if (SDL_RWseek(in, body + Sint64{length} + (length & 1u), RW_SEEK_SET) < 0) {
                break;
            }
        }
    }
    SDL_RWclose(in);
    return measure;
}

std::optional<WavMeasure> MeasureWithSdl(const std::string& file) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(file.c_str(), &spec, &buffer, &bytes) == nullptr) {
        return std::nullopt;
    }
    // Only the sizes are wanted, and `spec` and `bytes` outlive the buffer.
    SDL_FreeWAV(buffer);
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    if (spec.freq <= 0 || bytesPerFrame <= 0) {
        return std::nullopt;
    }
    return WavMeasure{spec.freq, spec.channels, static_cast<int>(bytes / static_cast<Uint32>(bytesPerFrame))};
}

} // namespace

AudioClip::~AudioClip() {
    FreeChunk();
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& file) {
    std::optional<WavMeasure> measure = MeasurePlainPcm(file);
    if (!measure) {
        measure = MeasureWithSdl(file);
    }
    if (!measure) {
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->frequency = measure->frequency;
    clip->channels = measure->channels;
    clip->frames = measure->frames;
    // Both measuring functions reject a frequency of 0 or less, so this division is sound.
    clip->length = static_cast<float>(clip->frames) / static_cast<float>(clip->frequency);
    clip->file = file;
    return clip;
}

// Returns the decoded samples, or null without a mixer or when decoding fails. The clip keeps
// ownership, so callers must not free the result.
Mix_Chunk* AudioClip::Chunk() {
    if (!AudioDevice::HasMixer()) {
        return nullptr;
    }
    if (chunkGeneration == AudioDevice::Generation()) {
        return chunk; // decoded for this device, or known not to decode: no second try per play
    }
    FreeChunk();
    // The final 1 has the mixer library close the stream. The generation is recorded even when the
    // result is null, which is how a failed decode is remembered until the device changes.
    chunk = Mixer()->LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
    chunkGeneration = AudioDevice::Generation();
    return chunk;
}

void AudioClip::FreeChunk() {
    if (chunk != nullptr) {
        Mixer()->FreeChunk(chunk);
        chunk = nullptr;
    }
}

} // namespace rt
