#pragma once

namespace rt {

enum class AudioOutput {
    Auto,    // the sound card; silent when SDL_AUDIODRIVER is "dummy" or no device opens
    Mixer,   // SDL_mixer on whatever driver SDL picks, "dummy" included (tests of the mixing path)
    Silent,  // no device: every source keeps its own clock on unscaled game time
};

struct AudioDeviceDef {
    AudioOutput output = AudioOutput::Auto;
    int frequency = 44100;     // Hz
    int chunkFrames = 1024;    // frames per mixing buffer: smaller reacts sooner, larger never stutters
};

// The one audio output of the process. Until Open() succeeds with a mixer, or after Close(),
// playback is silent but real: a source plays for its clip's length of unscaled game time, so
// headless runs and tests see the same playing states, frame for frame.
class AudioDevice {
public:
    // Returns true when sound reaches a device; false (one line on stderr, silent playback)
    // when none could be opened. Opening again first closes.
    static bool Open(const AudioDeviceDef& def = {});
    static void Close();

    static bool HasMixer();
    // Bumped on every open and close: channels and decoded clips of an older one are void.
    static int Generation();

    // Unscaled game seconds, frozen while paused: the clock of silent playback.
    static double Now();
    // The app going to the background and back: every source holds its place.
    static void SetPaused(bool paused);
    static bool Paused();

    // A mixer channel owned by one source until released; -1 without a mixer.
    static int AcquireChannel();
    static void ReleaseChannel(int channel, int generation);
};

} // namespace rt
