#pragma once

#include "game/battle/Enemy.h"

// The enemy driver of the three-wheeled car 10009: a third motor on "TyreZ", driving from the
// fight's first frame, a fixed 10% damage reduction in place of the car's own bonuses.
class EnemyMoreWheel : public Enemy {
public:
    static constexpr int OwnDamageReduction = 10;   // percent

    rt::Handle<rt::WheelJoint2D> middletWhell;   // on "TyreZ"
    rt::JointMotor2D jmMiddlet;

protected:
    void FindWheels() override;
    std::vector<std::pair<rt::JointMotor2D*, rt::WheelJoint2D*>> Motors() override;
    void StartDriving() override;
};
