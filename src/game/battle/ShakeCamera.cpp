/*
 * Adds a sine offset to a node's local position and angles and takes it off again. OnEnable
 * records the rest pose, Update advances the cycles and hands the current offset to Offset, and
 * PutBack hands it zero when the shake ends, restarts or is switched off. Shakes on one node share
 * their written and rest poses, which Offset stores in each of them after summing their offsets.
 */
#include "game/battle/ShakeCamera.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Time.h"
#include "runtime/io/Props.h"

#include <cmath>
#include <vector>

RT_REGISTER_COMPONENT(ShakeCamera);
RT_REGISTER_COMPONENT(Shake70005);

namespace {

bool IsZero(const rt::Vec3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// An axis still where the shakes wrote it is at rest plus their offsets; one moved since was set anew.
float RestAxis(float now, float written, float rest) {
    // With rest 5 and offset 0.3 the written value is 5.3: finding 5.3 gives 5, while a follow
    // that set 7 gives 7. The exact comparison can hold because Offset stores values read back
    // from the node.
    return now == written ? rest : now;
}

rt::Vec3 Rest(const rt::Vec3& now, const rt::Vec3& written, const rt::Vec3& rest) {
    return {RestAxis(now.x, written.x, rest.x), RestAxis(now.y, written.y, rest.y), RestAxis(now.z, written.z, rest.z)};
}

} // namespace

void ShakeCamera::Load(const rt::Props& props) {
    positionShake = props.Vector3("positionShake", positionShake);
    angleShake = props.Vector3("angleShake", angleShake);
    cycleTime = props.Float("cycleTime", cycleTime);
    cycleCount = props.Int("cycleCount", cycleCount);
    fixShake = props.Bool("fixShake", fixShake);
    unscaleTime = props.Bool("unscaleTime", unscaleTime);
    bothDir = props.Bool("bothDir", bothDir);
    fCycleCount = props.Float("fCycleCount", fCycleCount);
    autoDisable = props.Bool("autoDisable", autoDisable);
    // Comes last so that the settings are in place before the component is switched on.
    SetEnabled(props.Bool("enabled", Enabled()));
}

void ShakeCamera::Awake() {
    myTransform = GetNode();
}

void ShakeCamera::OnEnable() {
    ResetCycles();
    appliedPosition = appliedAngles = rt::Vec3();
    writtenPosition = restPosition = myTransform->LocalPosition();
    writtenAngles = restAngles = myTransform->LocalEuler();
    // A shake already running on the node knows its rest pose.
    for (const ShakeCamera* shake : myTransform->GetComponents<ShakeCamera>()) {
        // Taking the current pose as rest would make the running shake's offset a lasting part of
        // it.
        if (shake != this && (!IsZero(shake->appliedPosition) || !IsZero(shake->appliedAngles))) {
            writtenPosition = shake->writtenPosition;
            writtenAngles = shake->writtenAngles;
            restPosition = shake->restPosition;
            restAngles = shake->restAngles;
        }
    }
}

rt::Vec3 ShakeCamera::RestPosition() const {
    return Rest(myTransform->LocalPosition(), writtenPosition, restPosition);
}

rt::Vec3 ShakeCamera::RestAngles() const {
    return Rest(myTransform->LocalEuler(), writtenAngles, restAngles);
}

// The shakes on one node (the camera carries a death shake and a weapon shake) add up and share
// the rest pose.
void ShakeCamera::Offset(const rt::Vec3& position, const rt::Vec3& angles) {
    // Both rest poses must be worked out before the node is written, as they compare its present
    // pose with the last write.
    const rt::Vec3 nowRestPosition = RestPosition();
    const rt::Vec3 nowRestAngles = RestAngles();
    appliedPosition = position;
    appliedAngles = angles;
    const std::vector<ShakeCamera*> shakes = myTransform->GetComponents<ShakeCamera>();
    rt::Vec3 totalPosition, totalAngles;
    for (const ShakeCamera* shake : shakes) {
        totalPosition = totalPosition + shake->appliedPosition;
        totalAngles = totalAngles + shake->appliedAngles;
    }
    myTransform->SetLocalPosition(nowRestPosition + totalPosition);
    myTransform->SetLocalEuler(nowRestAngles + totalAngles);
    // A shake left with the old written pose would take this write for a move by someone else and
    // adopt the offset as its rest.
    for (ShakeCamera* shake : shakes) {
        shake->writtenPosition = myTransform->LocalPosition();
        shake->writtenAngles = myTransform->LocalEuler();
        shake->restPosition = nowRestPosition;
        shake->restAngles = nowRestAngles;
    }
}

void ShakeCamera::Restart() {
    if (!Enabled()) {
        SetEnabled(true);
        return;
    }
    PutBack();
    ResetCycles();
}

void ShakeCamera::Update() {
    // A finished shake that stays enabled leaves the node alone from here on.
    if (curCycle >= cycleCount) {
        if (autoDisable) {
            SetEnabled(false);
        }
        return;
    }
    currentTime += unscaleTime ? rt::Time::unscaledDeltaTime : rt::Time::deltaTime;
    // A cycle of no length would never end: treat it as a finished shake.
    if (cycleTime <= 0.0f) {
        curCycle = cycleCount;
    }
    // The remainder is carried over, so a long frame loses no time: 0.5 s at 0.2 s per cycle ends
    // with curCycle 2 and 0.1 s left.
    while (curCycle < cycleCount && currentTime >= cycleTime) {
        currentTime -= cycleTime;
        ++curCycle;
        if (curCycle >= cycleCount) {
            break;
        }
        if (!fixShake) {
            // After 2 of 6 cycles the amplitude is 4/6 of the full one. It is scaled from the
            // template value, not the current one, so it falls linearly.
            const float left = static_cast<float>(cycleCount - curCycle) / static_cast<float>(cycleCount);
            if (!IsZero(curPositonShake)) curPositonShake = positionShake * left;
            if (!IsZero(curAngleShake)) curAngleShake = angleShake * left;
        }
    }
    if (curCycle >= cycleCount) {
        PutBack();
        if (autoDisable) {
            SetEnabled(false);
        }
        return;
    }
    // Either sine is zero at both ends of a cycle, so the drop in amplitude between cycles causes
    // no jump.
    const float k = bothDir ? 2.0f * rt::kPi : rt::kPi;
    const float a = std::sin(currentTime * k / cycleTime);
    Offset(curPositonShake * a, curAngleShake * a);
}

void ShakeCamera::OnDisable() {
    PutBack();
}

void ShakeCamera::ResetCycles() {
    currentTime = 0.0f;
    curCycle = 0;
    curPositonShake = positionShake;
    curAngleShake = angleShake;
    // Halves round away from zero: 2.5 gives 3 cycles, while 0.4 gives 0, a shake that counts as
    // finished at once.
    if (fCycleCount > 0.0f) {
        cycleCount = static_cast<int>(std::lround(fCycleCount));
    }
}

void ShakeCamera::PutBack() {
    if (myTransform != nullptr) {
        Offset(rt::Vec3(), rt::Vec3());
    }
}
