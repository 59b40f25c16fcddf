#pragma once

#include "game/app/IVibrateCtrler.h"
#include "runtime/core/ProcessReset.h"

#include <array>
#include <cstdint>

namespace rt {
class Vibrator;
}

// Asks the host's system-utilities object (its class name is the setting "vibrator_class") to
// vibrate, and lets one vibration through per 0.7 s gate of CountdownManager; a request during
// the gate is dropped, not queued.
class AndroidVibrateCtrler : public IVibrateCtrler {
public:
    // The phone host's system-utilities class (the setting "vibrator_class" names it too).
    static constexpr const char* SystemUtilsClass = "com.zorvik.carbattle.SystemUtils";

    void VibrateLong() override { PlayFor(1000); }
    void VibrateShortLight() override { PlayFor(30); }
    void VibrateShortHeavy() override { PlayFor(60); }
    void Vibrate() override { PlayFor(100); }
    void VibrateLongIG() override { PlayFor(1000); }
    void VibrateShortLightIG() override { PlayFor(30); }
    void VibrateShortHeavyIG() override { PlayFor(60); }
    void VibrateIG() override { PlayFor(100); }

    static inline rt::Vibrator* ajo = nullptr;             // the host object, found on first use
    static inline std::array<int64_t, 3> pattern{};        // delay, on, pause (ms)
    static inline bool isVibrating = false;

private:
    static void PlayFor(int64_t ms);

    static inline bool ajoLooked = false;
    static inline rt::StaticReset reset{[] {
        ajo = nullptr;
        ajoLooked = false;
        pattern = {};
        isVibrating = false;
    }};
};
