#pragma once

#include "game/app/IVibrateCtrler.h"
#include "runtime/core/ProcessReset.h"

#include <memory>

// The game's one way to vibrate: forwards to the controller while the player's setting allows it.
class PlatformTools {
public:
    static void VibrateLong();
    static void VibrateShortLight();
    static void VibrateShortHeavy();
    static void Vibrate();
    static void VibrateLongIG();
    static void VibrateShortLightIG();
    static void VibrateShortHeavyIG();
    static void VibrateIG();

    // Stores the controller and owns it from then on (start-up gives it the platform's).
    static void InitVibrate(IVibrateCtrler* controller);

    static inline bool isVibrate = false;                  // the player's vibration setting
    static inline std::unique_ptr<IVibrateCtrler> vc;      // the controller; none until start-up

private:
    static inline rt::StaticReset reset{[] {
        isVibrate = false;
        vc.reset();
    }};
};
