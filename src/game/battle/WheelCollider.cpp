#include "game/battle/WheelCollider.h"

#include "runtime/core/ComponentRegistry.h"

RT_REGISTER_COMPONENT(WheelCollider);

void WheelCollider::Changed(int delta) {
    touching += delta;
    if (touching < 0) {
        touching = 0;
    }
    isConnectGround = touching > 0;
}

void WheelCollider::OnTriggerEnter2D(rt::Collider2D* /*other*/) { Changed(+1); }
void WheelCollider::OnTriggerExit2D(rt::Collider2D* /*other*/) { Changed(-1); }
// A solid sensor collider (a template may choose one) reports the same way.
void WheelCollider::OnCollisionEnter2D(const rt::Collision2D& /*collision*/) { Changed(+1); }
void WheelCollider::OnCollisionExit2D(const rt::Collision2D& /*collision*/) { Changed(-1); }

void WheelCollider::OnDisable() {
    touching = 0;
    isConnectGround = false;
}
