#pragma once

#include "runtime/core/Component.h"

#include <memory>

namespace rt {

class AudioClip;

// Plays one clip at a time. Every source has a mixer channel of its own, so sources never cut
// each other off. Without a mixer the source still plays on the device's silent clock: a clip
// is playing for its length after Play(), a looping one until Stop().
//
// Template properties: "clip" ("Audio/Background": folder and name), "volume" (0..1), "loop",
// "mute".
class AudioSource : public Component {
public:
    ~AudioSource() override;

    // A different clip stops the source; the same clip leaves it as it is.
    void SetClip(std::shared_ptr<AudioClip> newClip);
    const std::shared_ptr<AudioClip>& Clip() const { return clip; }

    // 0..1, takes effect at once, also while playing.
    void SetVolume(float value);
    float Volume() const { return volume; }

    // Read when playing starts.
    void SetLoop(bool value) { loop = value; }
    bool Loop() const { return loop; }

    // A muted source goes on playing without being heard.
    void SetMute(bool value);
    bool Mute() const { return mute; }

    // From the beginning, also when already playing. Nothing happens without a clip or while
    // the component is not active and enabled.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds since Play() (past the clip's length a looping clip keeps counting).
    double PlayingTime() const;

    void Load(const Props& props) override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void ApplyVolume() const;
    void ReleaseChannel();

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;

    bool playing = false;          // Play() ran and neither Stop() nor the end came yet
    bool playingLoop = false;      // the loop flag as it was when playing started
    double startTime = 0.0;        // AudioDevice::Now() at Play()
    int channel = -1;              // mixer channel, -1 when playing silently
    int channelGeneration = -1;
};

} // namespace rt
