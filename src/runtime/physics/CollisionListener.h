#pragma once

#include "runtime/core/Math.h"

namespace rt {

class Collider2D;
class Node;
class Rigidbody2D;

// One solid contact seen from one side of it.
struct Collision2D {
    Collider2D* collider = nullptr;          // own collider
    Collider2D* other = nullptr;             // the collider touched
    Rigidbody2D* rigidbody = nullptr;        // own body, null for a static collider
    Rigidbody2D* otherRigidbody = nullptr;   // the other's body, null for a static collider
    Vec2 point;                              // world, the middle of the contact points
    Vec2 normal;                             // unit, from the other collider toward this one
    // The other's velocity minus this one's at the point, units per second. In an enter report
    // it is the velocity of approach from before the step resolved the impact.
    Vec2 relativeVelocity;
    int contactCount = 0;                    // 0 (exit), 1 or 2
    Vec2 points[2];                          // world

    // The node of the collider touched: tags tell the sides apart ("Player", "Enemy", "Wall").
    Node* OtherNode() const;
};

// Contact and trigger reports, for components on a collider's node or on its body's node.
// Enter comes in the first physics step of a contact, Stay in every later step while it lasts
// (not in the step of Enter), Exit once when it ends, also when either collider is disabled or
// destroyed (then at once, while both are still readable). A destroyed or inactive component
// gets nothing. Reports run after the step, so bodies may be changed and nodes destroyed from
// them.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;

    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    // A trigger and anything it overlaps (both sides are told).
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

} // namespace rt
