#include "battle/ShakeCamera.h"

#include "core/ComponentRegistry.h"
#include "core/Node.h"
#include "core/Time.h"
#include "io/Props.h"

#include <cmath>

RT_REGISTER_COMPONENT(ShakeCamera);
RT_REGISTER_COMPONENT(Shake70005);

namespace {

bool IsZero(const rt::Vec3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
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
    SetEnabled(props.Bool("enabled", Enabled()));
}

void ShakeCamera::Awake() {
    myTransform = GetNode();
}

void ShakeCamera::OnEnable() {
    ResetCycles();
    startPosition = myTransform->LocalPosition();
    startAngles = myTransform->LocalEuler();
}

void ShakeCamera::Restart() {
    if (!Enabled()) {
        SetEnabled(true);
        return;
    }
    ResetCycles();
    myTransform->SetLocalPosition(rt::Vec3(myTransform->LocalPosition().x, startPosition.y, 0.0f));
    myTransform->SetLocalEuler(startAngles);
}

void ShakeCamera::Update() {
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
    while (curCycle < cycleCount && currentTime >= cycleTime) {
        currentTime -= cycleTime;
        ++curCycle;
        if (curCycle >= cycleCount) {
            break;
        }
        if (!fixShake) {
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
    const float k = bothDir ? 2.0f * rt::kPi : rt::kPi;
    const float a = std::sin(currentTime * k / cycleTime);
    if (!IsZero(curPositonShake)) {
        myTransform->SetLocalPosition(startPosition + curPositonShake * a);
    }
    if (!IsZero(curAngleShake)) {
        myTransform->SetLocalEuler(startAngles + curAngleShake * a);
    }
}

void ShakeCamera::OnDisable() {
    PutBack();
}

void ShakeCamera::ResetCycles() {
    currentTime = 0.0f;
    curCycle = 0;
    curPositonShake = positionShake;
    curAngleShake = angleShake;
    if (fCycleCount > 0.0f) {
        cycleCount = static_cast<int>(std::lround(fCycleCount));
    }
}

void ShakeCamera::PutBack() {
    myTransform->SetLocalPosition(startPosition);
    myTransform->SetLocalEuler(startAngles);
}
