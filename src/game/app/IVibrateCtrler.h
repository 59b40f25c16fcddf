#pragma once

// A vibration controller: the phone's, or a silent one. Durations are the controller's own.
class IVibrateCtrler {
public:
    virtual ~IVibrateCtrler() = default;

    virtual void VibrateLong() = 0;           // 1000 ms
    virtual void VibrateShortLight() = 0;     // 30 ms
    virtual void VibrateShortHeavy() = 0;     // 60 ms
    virtual void Vibrate() = 0;               // 100 ms
    virtual void VibrateLongIG() = 0;         // 1000 ms
    virtual void VibrateShortLightIG() = 0;   // 30 ms
    virtual void VibrateShortHeavyIG() = 0;   // 60 ms
    virtual void VibrateIG() = 0;             // 100 ms
};
