#pragma once

namespace rt {

// Easing curves for tweens. OutQuad is the default: fast start, gentle landing.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };

// t in 0..1 -> eased 0..1 (OutBack overshoots a little before settling at 1).
float Evaluate(Ease ease, float t);

} // namespace rt
