/*
 * Turns a parsed recipe into one finished clip of float samples. Layers and tracks each build a
 * private bus note by note, run their own echo over it, and add the result to a shared master that
 * grows to fit the longest of them. The master is then cut, wrapped or crossfaded to the clip's
 * length, and only after that is the level measured, because folding the ends together changes the
 * peak. On failure the output vector may already have been overwritten.
 */
#include "SoundRenderer.h"

#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

constexpr float kMaxEchoTail = 6.0f;   // s
constexpr float kEndFade = 0.01f;      // s, when a one-shot is cut short by its length

// Extends the bus by the echo's tail, then adds the delayed signal to it. With a delay of 0.25 s
// and feedback 0.5, ten repeats reach -60 dB, so the bus grows by 10 * 11025 samples, or 2.5 s.
// Feedback must stay below 1 for the logarithm to give a positive count.
void ApplyEcho(const EchoDef& echo, std::vector<float>& bus) {
    if (echo.delay <= 0.0f || bus.empty()) {
        return;
    }
    const size_t delay = static_cast<size_t>(std::lround(echo.delay * kSampleRate));
    // Enough repeats for the echo to fall 60 dB.
    const float repeats = echo.feedback > 0.0f ? std::ceil(std::log(0.001f) / std::log(echo.feedback)) : 1.0f;
    const size_t tail = std::min(static_cast<size_t>(repeats) * delay, static_cast<size_t>(kMaxEchoTail * kSampleRate));
    // The delay line reads from this copy, since the loop below changes the bus in place and would
    // otherwise feed its own output back in.
    const std::vector<float> dry = bus;
    bus.resize(dry.size() + tail, 0.0f);
    std::vector<float> wet(bus.size(), 0.0f);
    for (size_t n = delay; n < bus.size(); ++n) {
        const float input = n - delay < dry.size() ? dry[n - delay] : 0.0f;
        // Feedback acts on the wet signal alone, so the first repeat sounds at mix, the second at
        // mix * feedback, and so on.
        wet[n] = input + echo.feedback * wet[n - delay];
        bus[n] += echo.mix * wet[n];
    }
}

void MixInto(const std::vector<float>& bus, std::vector<float>& master) {
    if (master.size() < bus.size()) {
        master.resize(bus.size(), 0.0f);
    }
    for (size_t i = 0; i < bus.size(); ++i) {
        master[i] += bus[i];
    }
}

// Renders the retriggers into one bus before the echo, so their repeats overlap as in a single
// delay line. With a falloff of 0.5 the hits play at 1, 0.5 and 0.25.
void RenderLayer(const LayerDef& layer, std::vector<float>& master) {
    std::vector<float> bus;
    const VoiceDef& voice = layer.voice;
    const float gate = layer.dur > 0.0f ? layer.dur : voice.attack + voice.decay;
    float velocity = 1.0f;
    for (int r = 0; r < layer.repeatCount; ++r) {
        NoteDef note;
        note.startTime = layer.at + static_cast<float>(r) * layer.repeatInterval;
        // The arp wraps round: with three pitches, the fourth retrigger takes the first again.
        note.pitch = layer.arp.empty() ? voice.pitchFrom : layer.arp[static_cast<size_t>(r) % layer.arp.size()];
        note.gate = gate;
        note.velocity = velocity;
        // A different seed for each retrigger keeps noise hits from being identical copies.
        note.seed = voice.seed + static_cast<unsigned>(r) * 7919u;
        RenderNote(voice, note, bus);
        velocity *= layer.repeatFalloff;
    }
    ApplyEcho(layer.echo, bus);
    MixInto(bus, master);
}

// Repeats the written sequence until the song's bars are filled. At tempo 120 with 4 steps per
// beat a step lasts 0.125 s; 4 bars of 4 beats make 64 steps, so a 16-step sequence starts at 0,
// 16, 32 and 48. It needs a tempo and a lengthSteps above zero, as one is a divisor and the other
// advances the loop. A last pass that overruns the bars is rendered whole and left to the caller's
// length handling.
void RenderTrack(const RecipeDef& recipe, const TrackDef& track, std::vector<float>& master) {
    const InstrumentDef* instrument = nullptr;
    for (const InstrumentDef& candidate : recipe.instruments) {
        if (candidate.name == track.instrument) {
            instrument = &candidate;
        }
    }
    if (instrument == nullptr) {
        return; // the parser refuses such files
    }
    const int perBeat = track.stepsPerBeat > 0 ? track.stepsPerBeat : recipe.stepsPerBeat;
    const double stepTime = 60.0 / recipe.tempo / perBeat;
    const int songSteps = recipe.bars * recipe.beatsPerBar * perBeat;
    std::vector<float> bus;
    unsigned hit = 0;
    for (int start = 0; start < songSteps; start += track.lengthSteps) {
        for (const NoteEvent& event : track.notes) {
            NoteDef note;
            note.startTime = static_cast<float>((start + event.step) * stepTime);
            note.gate = static_cast<float>(event.lengthSteps * stepTime) * instrument->gate;
            note.velocity = event.velocity * track.volume;
            // Counts events, not pitches, so the notes of a chord share a seed while successive
            // events differ.
            note.seed = instrument->voice.seed + 7919u * hit++;
            if (event.pitches.empty()) {
                note.pitch = instrument->voice.pitchFrom;
                RenderNote(instrument->voice, note, bus);
            }
            for (const float pitch : event.pitches) {
                note.pitch = pitch;
                RenderNote(instrument->voice, note, bus);
            }
        }
    }
    ApplyEcho(track.echo, bus);
    MixInto(bus, master);
}

} // namespace

bool RenderRecipe(const RecipeDef& recipe, std::vector<float>& samples, std::string& error) {
    std::vector<float> master;
    for (const LayerDef& layer : recipe.layers) {
        RenderLayer(layer, master);
    }
    for (const TrackDef& track : recipe.tracks) {
        RenderTrack(recipe, track, master);
    }

    // Tracks take precedence over the recipe's length field, and without either the clip is as
    // long as what was rendered.
    size_t length = master.size();
    if (!recipe.tracks.empty()) {
        // A loop is exactly its bars long; a jingle also keeps its last notes ringing.
        const double bars = recipe.bars * recipe.beatsPerBar * 60.0 / recipe.tempo;
        const size_t barsLength = static_cast<size_t>(std::lround(bars * kSampleRate));
        length = recipe.loop == LoopMode::None ? std::max(barsLength, master.size()) : barsLength;
    } else if (recipe.length > 0.0f) {
        length = static_cast<size_t>(std::lround(recipe.length * kSampleRate));
    }
    // The modulo in the tail loop below relies on a length above zero.
    if (length == 0) {
        error = recipe.file + ": renders no samples";
        return false;
    }

    samples.assign(length, 0.0f);
    switch (recipe.loop) {
    case LoopMode::None: {
        std::copy_n(master.begin(), std::min(length, master.size()), samples.begin());
        // Only a clip that was really cut gets the fade; its last sample becomes exactly 0, which
        // avoids a click. A clip longer than its material keeps the zeros from assign.
        if (master.size() > length) {
            const size_t fade = std::min(length, static_cast<size_t>(kEndFade * kSampleRate));
            for (size_t i = 0; i < fade; ++i) {
                samples[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
            }
        }
        break;
    }
    case LoopMode::Tail:
        // What rings past the end sounds again over the start, as it would when the clip repeats.
        for (size_t i = 0; i < master.size(); ++i) {
            // The modulo lets a tail longer than the whole clip wrap round several times.
            samples[i % length] += master[i];
        }
        break;
    case LoopMode::Crossfade: {
        // The material past the end fades out over the start while the start fades in, so the
        // last sample continues into the first.
        const size_t fade = static_cast<size_t>(std::lround(recipe.crossfade * kSampleRate));
        if (fade >= length || master.size() < length + fade) {
            error = recipe.file + ": a crossfade loop needs layers that sound for length + crossfade seconds "
                                  "(give them a longer 'dur')";
            return false;
        }
        std::copy_n(master.begin(), length, samples.begin());
        for (size_t i = 0; i < fade; ++i) {
            const float x = static_cast<float>(i) / static_cast<float>(fade) * std::numbers::pi_v<float> * 0.5f;
            // Sine and cosine keep the summed power constant, as their squares add up to 1. At i =
            // 0 the output is master[length], the sample that follows the clip's last one, which
            // makes the seam continuous.
            samples[i] = master[i] * std::sin(x) + master[length + i] * std::cos(x);
        }
        break;
    }
    }

    float peak = 0.0f;
    for (const float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    // Stops before the divisions by peak and rms below, which need a signal above zero.
    if (peak < 1e-5f) {
        error = recipe.file + ": renders silence";
        return false;
    }
    float scale = recipe.gain / peak;
    if (recipe.loudness < 0.0f) {
        // Level by the loudest tenth of a second, so that short clicks and long swells sit
        // alike in the mix; the peak still never passes the gain.
        const size_t window = std::min(samples.size(), static_cast<size_t>(kSampleRate / 10));
        // Running sum of squares over the last 4410 samples: each step adds the new sample and
        // drops the one that left the window. It is kept in double so that rounding errors stay
        // small over a long clip.
        double sum = 0.0;
        double loudest = 0.0;
        for (size_t i = 0; i < samples.size(); ++i) {
            sum += static_cast<double>(samples[i]) * samples[i];
            if (i >= window) {
                sum -= static_cast<double>(samples[i - window]) * samples[i - window];
            }
            loudest = std::max(loudest, sum);
        }
        const double rms = std::sqrt(loudest / static_cast<double>(window));
        const double target = std::pow(10.0, recipe.loudness / 20.0);
        // Taking the smaller scale keeps the peak limit. For a peak of 1, gain 0.8, rms 0.25 and
        // loudness -20 dBFS, the target is 0.1, so 0.4 wins over 0.8.
        scale = std::min(scale, static_cast<float>(target / rms));
    }
    for (float& s : samples) {
        s *= scale;
    }
    return true;
}

} // namespace synth
