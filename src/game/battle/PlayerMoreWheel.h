#pragma once

#include "game/battle/Player.h"

// The driver of the three-wheeled car 10009: a third motor on "TyreZ", the ramp time held at
// RampCap (1237.5 / 1031.25 degrees/s at most), the Life upgrade raising its speed stat, a fixed
// 10% damage reduction in place of the car's own bonuses, and input read only while driving.
class PlayerMoreWheel : public Player {
public:
    static constexpr float TimeCap = 1.5f;
    static constexpr int OwnDamageReduction = 10;   // percent

    rt::Handle<rt::WheelJoint2D> middletWhell;   // on "TyreZ"
    rt::JointMotor2D jmMiddlet;

protected:
    bool ReadsInputOnlyWhileDriving() const override { return true; }
    float RampCap() const override { return TimeCap; }
    void ScaleSpeed() override;
    void ApplyCarBonuses() override;
    void FindWheels() override;
    std::vector<std::pair<rt::JointMotor2D*, rt::WheelJoint2D*>> Motors() override;
};
