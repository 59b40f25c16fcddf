#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Math.h"
#include "runtime/render/Drawable.h"

#include <vector>

// A jagged electric line through its points (in its node's local space), redrawn with a fresh
// zigzag every frame so that it crackles. The lightning weapons set its end point at each strike.
//
// Template properties:
//   "points":    [[0, 0], [1, 0]]   local units
//   "color":     "#9FE8FF"
//   "width":     0.08               world units
//   "jitter":    0.25               world units the zigzag strays from the straight line
//   "segments":  8                  zigzag steps per pair of points
//   "sortingOrder": 30
class BoltLine : public rt::Component, public rt::Drawable {
public:
    std::vector<rt::Vec2> points{{0.0f, 0.0f}, {1.0f, 0.0f}};
    rt::Color color{0.62f, 0.91f, 1.0f, 1.0f};
    float width = 0.08f;
    float jitter = 0.25f;
    int segments = 8;
    int sortingOrder = 30;

    void SetPosition(int index, rt::Vec2 local);

    void Load(const rt::Props& props) override;
    void OnEnable() override;
    void OnDisable() override;
    float SortKey() const override { return static_cast<float>(sortingOrder); }
    void Draw(rt::Renderer& renderer, const rt::RenderView& view) override;
};
