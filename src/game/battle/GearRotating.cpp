#include "battle/GearRotating.h"

#include "core/ComponentRegistry.h"
#include "core/Node.h"
#include "core/Time.h"
#include "io/Props.h"

RT_REGISTER_COMPONENT(GearRotating);

void GearRotating::Load(const rt::Props& props) {
    rotateTime = props.Float("rotateTime", rotateTime);
}

void GearRotating::Update() {
    rt::Node* node = GetNode();
    node->SetLocalAngle(node->LocalEuler().z + rotateTime * rt::Time::deltaTime);
}
