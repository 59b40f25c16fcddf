#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Math.h"
#include "runtime/render/Drawable.h"

#include <memory>
#include <string>

namespace rt {

class Sprite;

// A picture in the world, drawn through the main camera at its node's transform (a node turned
// 180° about y draws mirrored).
//
// Template properties:
//   "sprite":       "Model/Car/10001_body"   resource path (folder/name); none draws nothing
//   "color":        "#RRGGBB[AA]"            tint, default white
//   "flipX", "flipY": false
//   "sortingOrder": 0                        higher draws over lower; ties keep enabling order
//   "size":         [w, h]                   world units; 0 in a component keeps the picture's own
class SpriteRenderer : public Component, public Drawable {
public:
    std::shared_ptr<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    Vec2 size;   // world units, 0 = from the picture

    // Loads through the sprite loader; an empty path clears the picture.
    void SetSprite(const std::string& path);
    void SetSprite(std::shared_ptr<Sprite> picture) { sprite = std::move(picture); }
    // World size drawn before the node's scale.
    Vec2 DrawnSize() const;

    void Load(const Props& props) override;
    void OnEnable() override;
    void OnDisable() override;

    Pass RenderPass() const override { return Pass::World; }
    float SortKey() const override { return static_cast<float>(sortingOrder); }
    void Draw(Renderer& renderer, const RenderView& view) override;
};

} // namespace rt
