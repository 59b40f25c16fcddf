#pragma once

namespace rt {

class Renderer;
struct RenderView;

// Something the render server draws: world sprites first (through the camera), then screen
// space (the UI canvas). Components register in OnEnable and unregister in OnDisable.
class Drawable {
public:
    enum class Pass { World = 0, Screen = 1 };

    virtual ~Drawable() = default;
    virtual Pass RenderPass() const { return Pass::World; }
    // Lower draws first within a pass; ties keep registration order.
    virtual float SortKey() const { return 0.0f; }
    virtual void Draw(Renderer& renderer, const RenderView& view) = 0;
};

} // namespace rt
