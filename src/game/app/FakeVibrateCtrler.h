#pragma once

#include "game/app/IVibrateCtrler.h"

// A controller that never vibrates (devices without a vibrator, tests).
class FakeVibrateCtrler : public IVibrateCtrler {
public:
    void VibrateLong() override {}
    void VibrateShortLight() override {}
    void VibrateShortHeavy() override {}
    void Vibrate() override {}
    void VibrateLongIG() override {}
    void VibrateShortLightIG() override {}
    void VibrateShortHeavyIG() override {}
    void VibrateIG() override {}
};
