/*
 * Value types for vectors, colours and 2D affine transforms, with scalar helpers for blending,
 * clamping and stepping. Points are treated as columns to the right of a matrix, which fixes the
 * order in which transforms are multiplied. Default values are neutral: zero vectors, opaque white
 * and the identity transform.
 */
#pragma once

#include <cmath>

namespace rt {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact, with no tolerance; 0 and -0 compare equal here, though a bytewise comparison tells
    // them apart.
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float LengthSquared() const { return x * x + y * y; }
    Vec2 Normalized() const {
        const float len = Length();
        // A length of 1e-6 or less gives the zero vector, so the result is not unit length for
        // every input.
        return len > 1e-6f ? Vec2{x / len, y / len} : Vec2{};
    }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Converts implicitly, so a plain Vec2 passed as a Vec3 gets z 0.
    constexpr Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
};

// Colour channels in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    static Color Lerp(const Color& from, const Color& to, float t) {
        // t is not clamped: going from 0 to 1 with t = 1.5 gives 1.5, outside the channel range.
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    // "#RRGGBB" or "#RRGGBBAA"; false (and `out` untouched) when malformed.
    static bool Parse(const char* text, Color& out);
};

// A 2D affine transform: | a b tx |
//                        | c d ty |
struct Affine2 {
    float a = 1.0f, b = 0.0f, tx = 0.0f;
    float c = 0.0f, d = 1.0f, ty = 0.0f;

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // Leaves out the translation, for directions and offsets that must not shift with the origin.
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    // Applies `o` first and this one second, so a parent goes on the left of its child. A
    // translation by (10, 0) times a scale by 2 sends (1, 0) to (12, 0); the reverse product sends
    // it to (22, 0).
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, a * o.tx + b * o.ty + tx,
                c * o.a + d * o.c, c * o.b + d * o.d, c * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    Affine2 Inverse() const;
    // Rotation of the y axis, in degrees; mirroring in x does not change it.
    float AngleDegrees() const { return std::atan2(-b, d) * kRadToDeg; }
    // Two flips cancel out, since determinants multiply.
    bool Mirrored() const { return Determinant() < 0.0f; }
    Vec2 Scale() const;
};

inline float Lerp(float from, float to, float t) { return from + (to - from) * t; }
// A NaN fails both tests and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Lands exactly on the target instead of overshooting: with maxDelta 3, going to 10 from 2 gives 5
// and from 9 gives 10. maxDelta is a distance and has to be non-negative.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

} // namespace rt
