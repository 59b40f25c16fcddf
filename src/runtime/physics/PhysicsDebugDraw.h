#pragma once

#include "runtime/render/Drawable.h"

namespace rt {

class PhysicsWorld;

// Outlines every collider over the world sprites: dynamic bodies green, kinematic blue, static
// grey, triggers yellow; wheel joints as a line from chassis anchor to wheel. Made by the
// physics world when the setting physics_debug is 1 (or through PhysicsWorld::SetDebugDraw).
class PhysicsDebugDraw : public Drawable {
public:
    explicit PhysicsDebugDraw(const PhysicsWorld& world) : world(world) {}

    float SortKey() const override { return 1e9f; }
    void Draw(Renderer& renderer, const RenderView& view) override;

private:
    const PhysicsWorld& world;
};

} // namespace rt
