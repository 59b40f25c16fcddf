/*
 * Plays a clip on a mixer channel when it can, and otherwise only tracks time on
 * AudioDevice::Now(). Play() records the start time, then tries for a decoded chunk and a channel;
 * IsPlaying() asks the mixer when a valid channel is held and the clock when not. A channel is
 * valid only while channelGeneration equals the device's generation, so Stop(), IsPlaying() and
 * ApplyVolume() test that before they touch the mixer. Load() fills a source from template
 * properties and leaves the parsed values with the Props for later loads.
 */
#include "runtime/audio/AudioSource.h"

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioDevice.h"
#include "runtime/audio/Mixer.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/io/Props.h"
#include "runtime/io/Resources.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace rt {

RT_REGISTER_COMPONENT(AudioSource);

AudioSource::~AudioSource() {
    ReleaseChannel();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> newClip) {
    if (newClip == clip) {
        return;
    }
    // Runs while the old clip is still held, because the assignment below may drop its last
    // reference.
    Stop();
    clip = std::move(newClip);
}

void AudioSource::SetVolume(float value) {
    // NaN and infinities become 0; std::clamp would let NaN through to the rounding in
    // ApplyVolume().
    volume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    ApplyVolume();
}

void AudioSource::SetMute(bool value) {
    mute = value;
    ApplyVolume();
}

void AudioSource::Play() {
    Stop();
    if (!clip || !IsActiveAndEnabled()) {
        return;
    }
    playing = true;
    playingLoop = loop;
    startTime = AudioDevice::Now();

    Mix_Chunk* chunk = clip->Chunk();
    if (chunk == nullptr) {
        return; // silent playback on the device clock
    }
    // The channel is kept between plays; one from an earlier open is dropped without a release, as
    // its mark went with that device.
    if (channel < 0 || channelGeneration != AudioDevice::Generation()) {
        channel = AudioDevice::AcquireChannel();
        channelGeneration = AudioDevice::Generation();
    }
    if (channel < 0) {
        return;
    }
    // Set before the start, since the channel may still carry another source's volume.
    ApplyVolume();
    if (Mixer()->PlayChannelTimed(channel, chunk, playingLoop ? -1 : 0, -1) < 0) {
        ReleaseChannel(); // the clock takes over, so the state stays true to the clip
    }
}

void AudioSource::Stop() {
    if (channel >= 0 && channelGeneration == AudioDevice::Generation() && AudioDevice::HasMixer()) {
        Mixer()->HaltChannel(channel);
    }
    playing = false;
}

bool AudioSource::IsPlaying() const {
    if (!playing) {
        return false;
    }
    if (channel >= 0 && channelGeneration == AudioDevice::Generation() && AudioDevice::HasMixer()) {
        return Mixer()->Playing(channel) != 0;
    }
    // A 2.5 second clip started at 10 plays until the clock reaches 12.5.
    return playingLoop || (clip && PlayingTime() < clip->length);
}

double AudioSource::PlayingTime() const {
    return playing ? std::max(0.0, AudioDevice::Now() - startTime) : 0.0;
}

namespace {

// "Folder/Name" of a .wav; null when the path is malformed or the file cannot be read.
std::shared_ptr<AudioClip> LoadClip(const std::string& path) {
    // Splits at the last slash: "A/B/C" gives folder "A/B" and name "C", while "/C" and "A/" are
    // refused.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 >= path.size()) {
        return nullptr;
    }
    return Resources::Load<AudioClip>(path.substr(0, slash), path.substr(slash + 1));
}

// A template's values for a source. Its clip is shared by the instances alive at the same time
// (a burst of hit effects reads the file once and decodes one copy for the mixer), and not kept
// after the last of them.
struct SourceValues {
    bool hasClip = false;
    std::string clip;
    // Mutable because Load() reads remembered values through a const pointer, and a reloaded clip
    // must still be stored here.
    mutable std::weak_ptr<AudioClip> loaded;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
};

} // namespace

void AudioSource::Load(const Props& props) {
    const SourceValues* kept = props.Recall<SourceValues>();
    SourceValues read;
    if (kept == nullptr) {
        read.hasClip = props.Has("clip");
        if (read.hasClip) {
            read.clip = props.String("clip");
        }
    }
    const SourceValues& from = kept != nullptr ? *kept : read;
    if (from.hasClip) {
        std::shared_ptr<AudioClip> loaded = from.loaded.lock();
        if (!loaded) {
            loaded = LoadClip(from.clip);
            from.loaded = loaded;
        }
        if (!loaded) {
            props.Bad("clip", "\"Folder/Name\" of a .wav clip");
        }
        SetClip(loaded);
    }
    if (kept != nullptr) {
        SetVolume(kept->volume);
        loop = kept->loop;
        SetMute(kept->mute);
        return;
    }
    SetVolume(props.Float("volume", volume));
    loop = props.Bool("loop", loop);
    SetMute(props.Bool("mute", mute));
    read.volume = volume;
    read.loop = loop;
    read.mute = mute;
    props.Remember(std::move(read));
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    ReleaseChannel();
}

void AudioSource::OnApplicationPause(bool paused) {
    // Each source passes the hook on; after the first, SetPaused() sees no change and returns.
    AudioDevice::SetPaused(paused);
}

void AudioSource::ApplyVolume() const {
    if (channel >= 0 && channelGeneration == AudioDevice::Generation() && AudioDevice::HasMixer()) {
        // With MIX_MAX_VOLUME at 128, a volume of 0.5 becomes 64.
        Mixer()->Volume(channel, mute ? 0 : static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    }
}

void AudioSource::ReleaseChannel() {
    if (channel >= 0) {
        AudioDevice::ReleaseChannel(channel, channelGeneration);
        // Lets a second call do nothing: OnDestroy() and the destructor both come here.
        channel = -1;
    }
}

} // namespace rt
