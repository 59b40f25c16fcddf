/*
 * Start hands the node to the scene's delayed Destroy with the lifetime of that moment, so
 * changing lifetime later has no effect.
 */
#include "game/battle/weapons/DestroyAfter.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Props.h"

RT_REGISTER_COMPONENT(DestroyAfter);

void DestroyAfter::Load(const rt::Props& props) {
    lifetime = props.Float("lifetime", lifetime);
}

void DestroyAfter::Start() {
    if (rt::Scene* scene = GetScene()) {
        scene->Destroy(GetNode(), lifetime);
    }
}
