#pragma once

#include <string>
#include <vector>

// A parsed .sound file: what to render, before any sample exists.
namespace synth {

constexpr int kSampleRate = 44100; // Hz, every clip

enum class Wave { Sine, Triangle, Saw, Square, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };
enum class LoopMode { None, Tail, Crossfade };

// How one note sounds. Shared by one-shot layers and by the instruments of a song.
struct VoiceDef {
    Wave wave = Wave::Sine;
    float duty = 0.5f;               // square only: high fraction of a cycle, 0..1
    float pitchFrom = 440.0f;        // Hz; a note played on the voice replaces it
    float pitchTo = 440.0f;          // Hz; the sweep ends here (kept as a ratio for notes)
    float pitchTime = -1.0f;         // s; sweep length, < 0: the note's gate
    float attack = 0.005f;           // s
    float decay = 0.1f;              // s
    float sustain = 0.0f;            // level 0..1; 0 makes a one-shot that ignores the gate
    float release = 0.05f;           // s
    float volume = 1.0f;             // linear
    FilterType filter = FilterType::None;
    float cutoffFrom = 20000.0f;     // Hz
    float cutoffTo = 20000.0f;       // Hz
    float cutoffTime = -1.0f;        // s; < 0: the note's gate
    float resonance = 0.707f;        // Q
    float vibratoRate = 0.0f;        // Hz
    float vibratoDepth = 0.0f;       // semitones
    float tremoloRate = 0.0f;        // Hz
    float tremoloDepth = 0.0f;       // 0..1
    float fmRatio = 0.0f;            // modulator frequency / carrier frequency; 0 = off
    float fmIndexFrom = 0.0f;        // modulation index at the note's start
    float fmIndexTo = 0.0f;          // ... and at the end of its gate
    float detune = 0.0f;             // cents; adds a second oscillator this far above
    float drive = 0.0f;              // tanh saturation; 0 = clean
    float crush = 0.0f;              // Hz; sample-and-hold rate, 0 = off
    unsigned seed = 1;               // noise generator seed
};

// Feedback delay on a layer's or a track's own bus.
struct EchoDef {
    float delay = 0.0f;              // s; 0 = off
    float feedback = 0.0f;           // 0..0.95
    float mix = 0.5f;                // wet level, 0..1
};

// A voice placed in time, possibly retriggered.
struct LayerDef {
    VoiceDef voice;
    float at = 0.0f;                 // s
    float dur = -1.0f;               // s; gate, < 0: attack + decay
    int repeatCount = 1;
    float repeatInterval = 0.0f;     // s between retriggers
    float repeatFalloff = 1.0f;      // volume factor from one retrigger to the next
    std::vector<float> arp;          // Hz; base pitch of each retrigger, cycling
    EchoDef echo;
    int line = 0;
};

struct InstrumentDef {
    std::string name;
    VoiceDef voice;
    float gate = 1.0f;               // fraction of the written note length that is held
    int line = 0;
};

// One note of a track, in the track's own steps.
struct NoteEvent {
    int step = 0;
    int lengthSteps = 1;
    std::vector<float> pitches;      // Hz; empty: the instrument's own pitch ("x")
    float velocity = 1.0f;
};

struct TrackDef {
    std::string instrument;
    int stepsPerBeat = 0;            // 0: the song's
    float volume = 1.0f;
    EchoDef echo;
    std::vector<NoteEvent> notes;
    int lengthSteps = 0;             // the written sequence, repeated to fill the song
    int line = 0;
};

struct RecipeDef {
    std::string file;
    float length = -1.0f;            // s; < 0: from the content
    float gain = 0.8f;               // peak level of the finished clip, 0..1
    float loudness = 0.0f;           // dBFS of the loudest 100 ms; 0: unset (peak at gain)
    LoopMode loop = LoopMode::None;
    float crossfade = 0.0f;          // s, LoopMode::Crossfade only
    float tempo = 0.0f;              // beats per minute; songs only
    int bars = 0;
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    std::vector<LayerDef> layers;
    std::vector<InstrumentDef> instruments;
    std::vector<TrackDef> tracks;
};

} // namespace synth
