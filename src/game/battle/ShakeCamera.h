#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

// Shakes its node: a sine per cycle, the amplitude shrinking cycle by cycle unless fixShake, back
// at rest when done. The shake is an offset on top of wherever the node is put meanwhile: the
// camera's follow keeps following through it (an axis someone else wrote since the shake's last
// write is that axis's new rest). Switching the component on (SetEnabled) starts a shake;
// templates usually carry it switched off ("enabled": false).
//
// Template properties:
//   "positionShake": [x, y, z]   units, amplitude of the position shake      (default 0)
//   "angleShake":    [x, y, z]   degrees, amplitude of the rotation shake    (default 0)
//   "cycleTime":     0.2         seconds per cycle
//   "cycleCount":    6           cycles
//   "fixShake":      false       true: constant amplitude
//   "unscaleTime":   false       true: counts real time
//   "bothDir":       true        true: a full sine per cycle; false: a half sine, one way
//   "fCycleCount":   0           > 0: cycles = this rounded
//   "autoDisable":   true        switch off when done
//   "enabled":       true
class ShakeCamera : public rt::Component {
public:
    rt::Vec3 positionShake;
    rt::Vec3 angleShake;
    float cycleTime = 0.2f;
    int cycleCount = 6;
    bool fixShake = false;
    bool unscaleTime = false;
    bool bothDir = true;
    float fCycleCount = 0.0f;
    bool autoDisable = true;

    float currentTime = 0.0f;
    int curCycle = 0;
    rt::Vec3 curPositonShake;
    rt::Vec3 curAngleShake;
    float curFovShake = 0.0f;   // kept for the camera's field of view; an orthographic camera has none
    rt::Vec3 appliedPosition;   // the offset on the node now
    rt::Vec3 appliedAngles;
    rt::Node* myTransform = nullptr;

    // Restarts a shake: switches it on if it is off, else starts over from the current x.
    void Restart();
    // Done with every cycle (or never started).
    bool Finished() const { return curCycle >= cycleCount; }

    void Load(const rt::Props& props) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // The node's pose without this shake's offset.
    rt::Vec3 RestPosition() const;
    rt::Vec3 RestAngles() const;

private:
    void ResetCycles();
    void PutBack();
    // Puts the node at its rest pose plus this offset.
    void Offset(const rt::Vec3& position, const rt::Vec3& angles);
    rt::Vec3 writtenPosition;   // the pose the shakes last gave the node
    rt::Vec3 writtenAngles;
    rt::Vec3 restPosition;      // the node's pose without the shakes, as of that write
    rt::Vec3 restAngles;
};

// The same shake, switched on by weapon 70005; a second copy so it never cuts a death shake short.
class Shake70005 : public ShakeCamera {};
