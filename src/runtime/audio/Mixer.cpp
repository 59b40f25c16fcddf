#include "runtime/audio/Mixer.h"

#include <SDL_mixer.h>

#include <type_traits>

namespace rt {

namespace {

// The soname of Debian's libsdl2-mixer-2.0-0, the 2.x library SDL_mixer.h describes.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

#define RT_MIXER_CALLS(X)                    \
    X(OpenAudio, Mix_OpenAudio)              \
    X(CloseAudio, Mix_CloseAudio)            \
    X(AllocateChannels, Mix_AllocateChannels) \
    X(LoadWAV_RW, Mix_LoadWAV_RW)            \
    X(FreeChunk, Mix_FreeChunk)              \
    X(PlayChannelTimed, Mix_PlayChannelTimed) \
    X(HaltChannel, Mix_HaltChannel)          \
    X(Playing, Mix_Playing)                  \
    X(Volume, Mix_Volume)                    \
    X(Pause, Mix_Pause)                      \
    X(Resume, Mix_Resume)

// Each pointer has the type SDL_mixer.h declares; decltype names the call without linking it.
#define RT_SAME_TYPE(field, function) \
    static_assert(std::is_same_v<decltype(MixerCalls::field), decltype(&::function)>, #function);
RT_MIXER_CALLS(RT_SAME_TYPE)
#undef RT_SAME_TYPE

struct LoadedMixer {
    MixerCalls calls;
    bool ok = false;

    LoadedMixer() {
        // Kept open for the process: chunks and channels outlive any one device.
        void* library = SDL_LoadObject(kMixerLibrary);
        if (library == nullptr) {
            return;
        }
        ok = true;
#define RT_BIND(field, function)                                                                     \
    calls.field = reinterpret_cast<decltype(calls.field)>(SDL_LoadFunction(library, #function)); \
    ok = ok && calls.field != nullptr;
        RT_MIXER_CALLS(RT_BIND)
#undef RT_BIND
    }
};

#undef RT_MIXER_CALLS

} // namespace

const MixerCalls* Mixer() {
    static const LoadedMixer mixer;
    return mixer.ok ? &mixer.calls : nullptr;
}

} // namespace rt
