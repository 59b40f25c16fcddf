/*
 * Opens and closes the mixer's output, hands out its channels and keeps a pausable clock for
 * playback without it. The functions share one DeviceState. A successful Open() sets mixer, and
 * the channel functions do nothing while it is false. Each successful open and each real close
 * raises generation; callers store that number with a channel and give both back to
 * ReleaseChannel(). The clock runs from Time::unscaledTime whether or not a mixer is open.
 */
#include "runtime/audio/AudioDevice.h"

#include "runtime/audio/Mixer.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/core/Time.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace rt {

namespace {

struct DeviceState {
    bool mixer = false;
    int generation = 0;
    bool paused = false;
    double pausedAt = 0.0;        // unscaled seconds when the pause began
    double pausedTotal = 0.0;     // unscaled seconds spent paused before that
    std::vector<bool> channelUsed;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// A restarted app starts its clocks at zero again; the mixer itself stays open.
const StaticReset resetClock{[] {
    // Generation and channel marks are kept, because the device stays open and sources may still
    // release channels they hold.
    DeviceState& s = State();
    s.paused = false;
    s.pausedAt = 0.0;
    s.pausedTotal = 0.0;
    if (s.mixer) {
        Mixer()->HaltChannel(-1);
        Mixer()->Resume(-1);
    }
}};

bool DummyDriverRequested() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && std::strcmp(driver, "dummy") == 0;
}

} // namespace

bool AudioDevice::Open(const AudioDeviceDef& def) {
    Close();
    DeviceState& s = State();
    if (def.output == AudioOutput::Silent || (def.output == AudioOutput::Auto && DummyDriverRequested())) {
        return false;
    }
    const MixerCalls* mix = Mixer();
    if (mix == nullptr) {
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "audio: no SDL_mixer (%s); playing silently", SDL_GetError());
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "audio: no sound device (%s); playing silently", SDL_GetError());
        return false;
    }
    if (mix->OpenAudio(def.frequency, MIX_DEFAULT_FORMAT, 2, def.chunkFrames) != 0) {
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "audio: cannot open the sound device (%s); playing silently", SDL_GetError());
        // Balances the SDL_InitSubSystem() above, since SDL counts these calls; Close() would
        // return early because mixer is still false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    s.mixer = true;
    ++s.generation;
    s.channelUsed.assign(32, false);
    mix->AllocateChannels(static_cast<int>(s.channelUsed.size()));
    if (s.paused) {
        mix->Pause(-1);
    }
    return true;
}

void AudioDevice::Close() {
    DeviceState& s = State();
    if (!s.mixer) {
        return;
    }
    Mixer()->HaltChannel(-1);
    Mixer()->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.mixer = false;
    ++s.generation;
    s.channelUsed.clear();
}

bool AudioDevice::HasMixer() {
    return State().mixer;
}

int AudioDevice::Generation() {
    return State().generation;
}

double AudioDevice::Now() {
    const DeviceState& s = State();
    // Paused at 10 with no earlier pause, this reads 10 until the resume; resuming at 14 makes
    // pausedTotal 4, so at 15 it reads 11 and the clock never jumps.
    return (s.paused ? s.pausedAt : Time::unscaledTime) - s.pausedTotal;
}

void AudioDevice::SetPaused(bool paused) {
    DeviceState& s = State();
    // A repeated pause would move pausedAt forward, and a repeated resume would count the same
    // pause twice.
    if (paused == s.paused) {
        return;
    }
    if (paused) {
        s.pausedAt = Time::unscaledTime;
    } else {
        s.pausedTotal += Time::unscaledTime - s.pausedAt;
    }
    s.paused = paused;
    if (s.mixer) {
        if (paused) {
            Mixer()->Pause(-1);
        } else {
            Mixer()->Resume(-1);
        }
    }
}

bool AudioDevice::Paused() {
    return State().paused;
}

int AudioDevice::AcquireChannel() {
    DeviceState& s = State();
    if (!s.mixer) {
        return -1;
    }
    for (size_t i = 0; i < s.channelUsed.size(); ++i) {
        if (!s.channelUsed[i]) {
            s.channelUsed[i] = true;
            return static_cast<int>(i);
        }
    }
    // Every source owns its channel, so the mixer grows instead of cutting another sound off.
    const size_t channel = s.channelUsed.size();
    // With all 32 taken the list grows to 64 and the caller gets channel 32, the first new one.
    s.channelUsed.resize(channel * 2, false);
    Mixer()->AllocateChannels(static_cast<int>(s.channelUsed.size()));
    s.channelUsed[channel] = true;
    return static_cast<int>(channel);
}

void AudioDevice::ReleaseChannel(int channel, int generation) {
    DeviceState& s = State();
    // Numbers start from 0 again after each open, so an old channel 3 may now belong to another
    // source; the generation check keeps that one from being halted.
    if (!s.mixer || generation != s.generation || channel < 0 ||
        static_cast<size_t>(channel) >= s.channelUsed.size()) {
        return;
    }
    Mixer()->HaltChannel(channel);
    s.channelUsed[static_cast<size_t>(channel)] = false;
}

} // namespace rt
