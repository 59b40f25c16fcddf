/*
 * Turns its node about local z by rotateTime scaled with the frame time: at 90, a 0.02 s frame
 * adds 1.8 degrees.
 */
#include "game/battle/GearRotating.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Time.h"
#include "runtime/io/Props.h"

RT_REGISTER_COMPONENT(GearRotating);

void GearRotating::Load(const rt::Props& props) {
    rotateTime = props.Float("rotateTime", rotateTime);
}

void GearRotating::Update() {
    rt::Node* node = GetNode();
    node->SetLocalAngle(node->LocalEuler().z + rotateTime * rt::Time::deltaTime);
}
