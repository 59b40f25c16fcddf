/*
 * Synthesises single notes sample by sample and adds them to a caller's bus. For each sample the
 * swept pitch drives an oscillator or noise generator, whose output passes through
 * sample-and-hold, filter and saturation before the envelope and tremolo scale it. Oscillator
 * phases, filter memory and noise state live inside one RenderNote call, so overlapping notes
 * affect each other only by summing in the bus.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float Square(float x) { return x * x; }

// Wraps a phase into one cycle, negative values included: -0.25 becomes 0.75. Frequency modulation
// can push the phase below zero.
float Fraction(double x) { return static_cast<float>(x - std::floor(x)); }

// Removes the step of a hard edge at phase 0 (saw and square would alias badly without it).
float PolyBlep(float t, float dt) {
    // The correction runs from -1 just after the edge back to 0 one sample later, and mirrors that
    // before the edge. For the saw both sides therefore meet at 0 instead of jumping from 1 to -1.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Oscillator(Wave wave, float phase, float dt, float duty) {
    switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::Saw: return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
    case Wave::Square: {
        float value = phase < duty ? 1.0f : -1.0f;
        value += PolyBlep(phase, dt);
        // The falling edge sits at phase == duty, so the phase is shifted to bring that point to
        // 0, and the sign is reversed because the step goes down.
        value -= PolyBlep(Fraction(phase + 1.0f - duty), dt);
        return value;
    }
    case Wave::Noise: return 0.0f; // made by the caller
    }
    return 0.0f;
}

// The held part of a note: a one-shot voice (sustain 0) always plays its attack and decay.
float HeldTime(const VoiceDef& voice, float gate) {
    return voice.sustain <= 0.0f ? voice.attack + voice.decay : gate;
}

// Linear attack to 1, then a squared decay to the sustain level: with sustain 0.5, halfway through
// the decay gives 0.5 + 0.5 * 0.25 = 0.625. An attack or decay of 0 fails its comparison, so it is
// skipped without dividing by zero.
float EnvelopeBeforeRelease(const VoiceDef& voice, float t) {
    if (t < voice.attack) {
        return t / voice.attack;
    }
    t -= voice.attack;
    if (t < voice.decay) {
        return voice.sustain + (1.0f - voice.sustain) * Square(1.0f - t / voice.decay);
    }
    return voice.sustain;
}

float Envelope(const VoiceDef& voice, float held, float t) {
    if (t < held) {
        return EnvelopeBeforeRelease(voice, t);
    }
    if (voice.sustain <= 0.0f || voice.release <= 0.0f) {
        return 0.0f;
    }
    const float r = (t - held) / voice.release;
    // The release starts from the level reached when the gate ended. A gate of 0.05 s in an attack
    // of 0.1 s releases from 0.5, not from the sustain level, so there is no jump.
    return r >= 1.0f ? 0.0f : EnvelopeBeforeRelease(voice, held) * Square(1.0f - r);
}

// Topology-preserving state-variable filter: stable at any cut-off, cheap to sweep.
class StateVariableFilter {
public:
    float Process(FilterType type, float input, float cutoff, float q) {
        // The tangent goes to infinity at half the sample rate, so the cutoff is held just below
        // it, at 21609 Hz.
        const float g = std::tan(std::numbers::pi_v<float> * std::min(cutoff, 0.49f * kSampleRate) / kSampleRate);
        const float k = 1.0f / q;
        const float a1 = 1.0f / (1.0f + g * (g + k));
        const float a2 = g * a1;
        const float a3 = g * a2;
        const float v3 = input - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        switch (type) {
        case FilterType::Lowpass: return v2;
        case FilterType::Bandpass: return v1;
        case FilterType::Highpass: return input - k * v1 - v2;
        case FilterType::None: return input;
        }
        return input;
    }

private:
    // Integrator memory carried from one sample to the next; each note needs its own filter, fed
    // in time order.
    float ic1 = 0.0f;
    float ic2 = 0.0f;
};

// Sweeps exponentially from `from` to `to` over `time` seconds, then holds.
float Sweep(float from, float to, float time, float t) {
    if (from == to) {
        return from;
    }
    if (time <= 0.0f) {
        return to;
    }
    // Equal times give equal musical intervals: 440 to 110 Hz passes 220 at the halfway point.
    // Both ends must be above zero.
    return from * std::pow(to / from, std::min(t / time, 1.0f));
}

} // namespace

float NoteLength(const VoiceDef& voice, float gate) {
    const float held = HeldTime(voice, gate);
    return voice.sustain <= 0.0f ? held : held + voice.release;
}

// Notes that would start before the clip are dropped whole. The bus only ever grows here, and
// existing content is kept.
void RenderNote(const VoiceDef& voice, const NoteDef& note, std::vector<float>& bus) {
    const float held = HeldTime(voice, note.gate);
    const float length = NoteLength(voice, note.gate);
    const int first = static_cast<int>(std::lround(note.startTime * kSampleRate));
    const int count = static_cast<int>(std::ceil(length * kSampleRate)) + 1;
    if (count <= 0 || first < 0) {
        return;
    }
    if (bus.size() < static_cast<size_t>(first + count)) {
        bus.resize(static_cast<size_t>(first + count), 0.0f);
    }

    // The sweep is carried over as a ratio: a voice written 440 to 220 and played at 880 ends at
    // 440.
    const float pitchTo = note.pitch * voice.pitchTo / voice.pitchFrom;
    const float pitchTime = voice.pitchTime < 0.0f ? held : voice.pitchTime;
    const float cutoffTime = voice.cutoffTime < 0.0f ? held : voice.cutoffTime;
    const float detuneRatio = std::pow(2.0f, voice.detune / 1200.0f);
    // Scales the saturated signal so that an input of 1 still comes out as 1 at any drive.
    const float driveNorm = voice.drive > 0.0f ? 1.0f / std::tanh(voice.drive) : 1.0f;

    double phase = 0.0;
    double phase2 = 0.0;
    double modPhase = 0.0;
    // Starting at 1 makes the very first sample get captured, so the hold never plays its initial
    // 0.
    float crushPhase = 1.0f;
    float crushHeld = 0.0f;
    unsigned noise = note.seed * 2654435761u + 12345u;
    StateVariableFilter filter;

    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        float freq = Sweep(note.pitch, pitchTo, pitchTime, t);
        if (voice.vibratoDepth != 0.0f) {
            // Depth is in semitones, so a depth of 1 swings 440 Hz up to about 466 and down to
            // about 415.
            freq *= std::pow(2.0f, voice.vibratoDepth / 12.0f * std::sin(kTwoPi * voice.vibratoRate * t));
        }
        const float dt = freq / kSampleRate;

        float value = 0.0f;
        if (voice.wave == Wave::Noise) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // Maps the 32-bit state onto -1 to 1.
            value = static_cast<float>(noise) / 2147483648.0f - 1.0f;
        } else {
            float offset = 0.0f;
            if (voice.fmRatio > 0.0f) {
                const float progress = held > 0.0f ? std::min(t / held, 1.0f) : 1.0f;
                const float index = voice.fmIndexFrom + (voice.fmIndexTo - voice.fmIndexFrom) * progress;
                // The index is in radians while phases count cycles, hence the division by two pi.
                // The offset is added at lookup and never accumulated, so the carrier keeps its
                // pitch.
                offset = index * std::sin(kTwoPi * static_cast<float>(modPhase)) / kTwoPi;
                modPhase = modPhase + dt * voice.fmRatio;
                modPhase -= std::floor(modPhase);
            }
            value = Oscillator(voice.wave, Fraction(phase + offset), dt, voice.duty);
            if (voice.detune != 0.0f) {
                value = 0.5f * (value + Oscillator(voice.wave, Fraction(phase2 + offset), dt * detuneRatio, voice.duty));
                phase2 += dt * detuneRatio;
                phase2 -= std::floor(phase2);
            }
            phase += dt;
            // Wrapping each sample keeps the phase small, and with it precise, in long notes.
            phase -= std::floor(phase);
        }

        if (voice.crush > 0.0f) {
            crushPhase += voice.crush / kSampleRate;
            if (crushPhase >= 1.0f) {
                crushPhase -= std::floor(crushPhase);
                crushHeld = value;
            }
            value = crushHeld;
        }
        if (voice.filter != FilterType::None) {
            value = filter.Process(voice.filter, value, Sweep(voice.cutoffFrom, voice.cutoffTo, cutoffTime, t),
                                   voice.resonance);
        }
        if (voice.drive > 0.0f) {
            value = std::tanh(voice.drive * value) * driveNorm;
        }
        // Applied after the saturation, so the tone does not get cleaner as the note fades.
        float amp = Envelope(voice, held, t) * voice.volume * note.velocity;
        if (voice.tremoloDepth > 0.0f) {
            // Swings the gain between 1 and 1 - depth, starting at 1.
            amp *= 1.0f - voice.tremoloDepth * (0.5f - 0.5f * std::cos(kTwoPi * voice.tremoloRate * t));
        }
        bus[static_cast<size_t>(first + i)] += value * amp;
    }
}

} // namespace synth
