#pragma once

#include "game/battle/FightMember.h"
#include "runtime/physics/CollisionListener.h"

// A weapon that works while its trigger touches the rival. A car is several colliders, so the
// weapon counts the rival's colliders inside: Touch runs for every rival collider that comes
// in or stays, Parted once the last one has left.
class ContactWeapon : public FightMember, public rt::CollisionListener {
public:
    void OnTriggerEnter2D(rt::Collider2D* other) override;
    void OnTriggerStay2D(rt::Collider2D* other) override;
    void OnTriggerExit2D(rt::Collider2D* other) override;

protected:
    virtual void Touch(rt::Collider2D* other) = 0;
    virtual void Parted() = 0;
    bool Touching() const { return touching > 0; }

private:
    int touching = 0;   // rival colliders inside the trigger
};
