#include "battle/weapons/DestroyAfter.h"

#include "core/ComponentRegistry.h"
#include "core/Node.h"
#include "core/Scene.h"
#include "io/Props.h"

RT_REGISTER_COMPONENT(DestroyAfter);

void DestroyAfter::Load(const rt::Props& props) {
    lifetime = props.Float("lifetime", lifetime);
}

void DestroyAfter::Start() {
    if (rt::Scene* scene = GetScene()) {
        scene->Destroy(GetNode(), lifetime);
    }
}
