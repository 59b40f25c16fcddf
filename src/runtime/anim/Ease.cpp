/*
 * Maps linear progress to eased progress with one formula per curve; clamping first makes the ends
 * exactly 0 and 1.
 */
#include "runtime/anim/Ease.h"

namespace rt {

float Evaluate(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::OutCubic: {
        const float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::OutBack: {
        // Peaks near 1.1 at about t = 0.58, then falls back to 1.
        constexpr float s = 1.70158f;
        const float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    }
    return t;
}

} // namespace rt
