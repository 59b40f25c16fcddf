#pragma once

// Conversions between the runtime's math and Box2D's, for the physics files only.

#include "runtime/core/Math.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>

namespace rt::detail {

inline b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}

inline Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// The rigid part of a node's world matrix: its position and the turn of its y axis. Scale and
// mirroring stay in the shapes, since a Box2D body only has a position and an angle.
inline b2Transform FrameOf(const Affine2& m) {
    b2Transform xf;
    xf.p.Set(m.tx, m.ty);
    xf.q.Set(m.AngleDegrees() * kDegToRad);
    return xf;
}

// inverse(frame) * m: a node's matrix expressed in a body's local space.
inline Affine2 InFrame(const b2Transform& frame, const Affine2& m) {
    const float c = frame.q.c;
    const float s = frame.q.s;
    const float dx = m.tx - frame.p.x;
    const float dy = m.ty - frame.p.y;
    Affine2 r;
    r.a = c * m.a + s * m.c;
    r.b = c * m.b + s * m.d;
    r.c = -s * m.a + c * m.c;
    r.d = -s * m.b + c * m.d;
    r.tx = c * dx + s * dy;
    r.ty = -s * dx + c * dy;
    return r;
}

// The same matrix bit for bit (-0 and 0 differ: whatever was worked out from one may not
// hold for the other).
inline bool SameBits(const Affine2& x, const Affine2& y) {
    return std::memcmp(&x, &y, sizeof(Affine2)) == 0;
}

inline bool SameBits(float x, float y) {
    return std::memcmp(&x, &y, sizeof(float)) == 0;
}

// Equal within float noise of writing poses back through the node tree.
inline bool Near(const Affine2& x, const Affine2& y, float tolerance = 1e-4f) {
    return std::fabs(x.a - y.a) <= tolerance && std::fabs(x.b - y.b) <= tolerance &&
           std::fabs(x.c - y.c) <= tolerance && std::fabs(x.d - y.d) <= tolerance &&
           std::fabs(x.tx - y.tx) <= tolerance && std::fabs(x.ty - y.ty) <= tolerance;
}

inline bool Near(const b2Vec2& x, const b2Vec2& y, float tolerance = 1e-4f) {
    return std::fabs(x.x - y.x) <= tolerance && std::fabs(x.y - y.y) <= tolerance;
}

} // namespace rt::detail
