/*
 * Draws the shapes as Box2D holds them, not as the nodes describe them, so a difference between
 * the two becomes visible. Draw walks the bodies, their fixtures and then the joints, carries each
 * shape into world space with its body's transform, and leaves the mapping to the screen and the
 * drawing to Outline. It reads the physics world without changing it, but leaves SDL's draw colour
 * changed.
 */
#include "runtime/physics/PhysicsDebugDraw.h"

#include "runtime/physics/PhysicsMath.h"
#include "runtime/physics/PhysicsWorld.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"

#include <SDL.h>
#include <box2d/box2d.h>

#include <vector>

namespace rt {

namespace {

// SDL draws an open strip of lines, so a closed outline repeats its first point at the end.
void Outline(SDL_Renderer* target, const RenderView& view, const std::vector<b2Vec2>& points, bool closed) {
    std::vector<SDL_FPoint> screen;
    screen.reserve(points.size() + 1);
    for (const b2Vec2& p : points) {
        const Vec2 s = view.WorldToScreen({p.x, p.y});
        screen.push_back({s.x, s.y});
    }
    if (closed && !screen.empty()) {
        screen.push_back(screen.front());
    }
    SDL_RenderDrawLinesF(target, screen.data(), static_cast<int>(screen.size()));
}

} // namespace

void PhysicsDebugDraw::Draw(Renderer& renderer, const RenderView& view) {
    SDL_Renderer* target = renderer.Target();
    if (target == nullptr) {
        return;
    }
    for (const b2Body* body = world.Box2D().GetBodyList(); body != nullptr; body = body->GetNext()) {
        const b2Transform& xf = body->GetTransform();
        for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            // Tested before the body type, so a trigger on a dynamic body is yellow, not green.
            if (f->IsSensor()) {
                SDL_SetRenderDrawColor(target, 240, 220, 60, 255);
            } else if (body->GetType() == b2_dynamicBody) {
                SDL_SetRenderDrawColor(target, 80, 230, 110, 255);
            } else if (body->GetType() == b2_kinematicBody) {
                SDL_SetRenderDrawColor(target, 90, 160, 250, 255);
            } else {
                SDL_SetRenderDrawColor(target, 170, 170, 170, 255);
            }
            const b2Shape* shape = f->GetShape();
            std::vector<b2Vec2> points;
            bool closed = true;
            switch (shape->GetType()) {
                case b2Shape::e_circle: {
                    const auto* circle = static_cast<const b2CircleShape*>(shape);
                    const b2Vec2 centre = b2Mul(xf, circle->m_p);
                    // 24 segments are 15 degrees each; i = 6 gives a quarter turn, the point
                    // straight above the centre. The loop stops short of the full turn because
                    // Outline closes the ring.
                    constexpr int kSegments = 24;
                    for (int i = 0; i < kSegments; ++i) {
                        const float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
                        points.push_back(centre + circle->m_radius * b2Vec2(std::cos(a), std::sin(a)));
                    }
                    // A spoke shows the turn.
                    Outline(target, view, {centre, b2Mul(xf, circle->m_p + b2Vec2(circle->m_radius, 0.0f))}, false);
                    break;
                }
                case b2Shape::e_polygon: {
                    const auto* polygon = static_cast<const b2PolygonShape*>(shape);
                    for (int32 i = 0; i < polygon->m_count; ++i) {
                        points.push_back(b2Mul(xf, polygon->m_vertices[i]));
                    }
                    break;
                }
                case b2Shape::e_edge: {
                    const auto* edge = static_cast<const b2EdgeShape*>(shape);
                    points = {b2Mul(xf, edge->m_vertex1), b2Mul(xf, edge->m_vertex2)};
                    // An edge has two ends; closing it would draw the same line back again.
                    closed = false;
                    break;
                }
                // Other shape kinds leave the list empty and are passed over below.
                default:
                    break;
            }
            if (!points.empty()) {
                Outline(target, view, points, closed);
            }
        }
    }
    SDL_SetRenderDrawColor(target, 230, 90, 200, 255);
    for (const b2Joint* joint = world.Box2D().GetJointList(); joint != nullptr; joint = joint->GetNext()) {
        // The lock that freezes a single position axis is a wheel joint too, so it gets a line as
        // well; the revolute lock for both axes does not.
        if (joint->GetType() == e_wheelJoint) {
            Outline(target, view, {joint->GetAnchorA(), joint->GetAnchorB()}, false);
        }
    }
}

} // namespace rt
