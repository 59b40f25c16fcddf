/*
 * Parses hex colour strings and computes the inverse and the signed scale of 2D affine transforms.
 */
#include "runtime/core/Math.h"

#include <cstring>

namespace rt {

namespace {

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

} // namespace

bool Color::Parse(const char* text, Color& out) {
    if (text == nullptr || text[0] != '#') {
        return false;
    }
    const size_t len = std::strlen(text + 1);
    if (len != 6 && len != 8) {
        return false;
    }
    // Six digits leave alpha at 1, fully opaque.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < len / 2; ++i) {
        const int hi = HexDigit(text[1 + i * 2]);
        const int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

Affine2 Affine2::Inverse() const {
    const float det = Determinant();
    // A collapsed transform, such as one with a zero scale, yields the identity instead of a
    // division by almost zero.
    if (std::fabs(det) < 1e-12f) {
        return {};
    }
    const float inv = 1.0f / det;
    Affine2 r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Uses the inverted linear part, so r.a to r.d must be set first.
    r.tx = -(r.a * tx + r.b * ty);
    r.ty = -(r.c * tx + r.d * ty);
    return r;
}

Vec2 Affine2::Scale() const {
    const float sx = std::sqrt(a * a + c * c);
    const float sy = std::sqrt(b * b + d * d);
    // A flip is reported on x whichever axis carries it: scale (1, -1) reads back as (-1, 1).
    return {Mirrored() ? -sx : sx, sy};
}

} // namespace rt
