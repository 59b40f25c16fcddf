#pragma once

#include "runtime/ui/Graphic.h"

#include <map>
#include <memory>
#include <string>

namespace rt {

class Sprite;

// A picture (or a plain colour rectangle when it has none) stretched over the node's rectangle.
//
// Template properties (besides "color" and "raycastTarget"):
//   "sprite":        "UI/icon/Home/btn_start"   resource path, loaded through SpriteLoader
//   "imageType":     "simple" | "sliced" | "filled"   ("type" names the component)
//   "border":        [left, bottom, right, top]  picture pixels kept unstretched by "sliced"
//   "fillMethod":    "horizontal" | "vertical" | "radial"
//   "fillOrigin":    0      horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top;
//                           radial: 0 bottom, 1 right, 2 top, 3 left
//   "fillClockwise": true   radial only
//   "fillAmount":    1.0    0..1, for "filled"
//   "preserveAspect": false keep the picture's proportions inside the rectangle
//   "material":      { "_Fill": 0.0 }   material values; see below
//
// A material with "_Fill" draws the picture as a dark silhouette, filled in its own colours from
// the bottom up to that fraction (the unlocking car of the victory screen). RemoveMaterial()
// draws the picture plainly again.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    // left, bottom, right, top, in picture pixels
    float border[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    // Loads through the sprite loader; an empty path clears the picture.
    void SetSprite(const std::string& path);
    void SetSprite(std::shared_ptr<Sprite> picture) { sprite = std::move(picture); }
    void SetFillAmount(float amount);

    void SetMaterialFloat(const std::string& name, float value) { material[name] = value; }
    float GetMaterialFloat(const std::string& name, float fallback = 0.0f) const;
    bool HasMaterial() const { return !material.empty(); }
    void RemoveMaterial() { material.clear(); }

    void Load(const Props& props) override;
    void DrawUi(Renderer& renderer, const UiDrawContext& context) override;

private:
    void DrawSimple(Renderer& renderer, const UiDrawContext& context, Vec2 min, Vec2 size, const Color& c);
    void DrawSliced(Renderer& renderer, const UiDrawContext& context, const Color& c);
    void DrawFilled(Renderer& renderer, const UiDrawContext& context, Vec2 min, Vec2 size, const Color& c,
                    FillMethod method, int origin, float amount);
    void DrawRadial(Renderer& renderer, const UiDrawContext& context, Vec2 min, Vec2 size, const Color& c);

    std::map<std::string, float> material;
};

} // namespace rt
