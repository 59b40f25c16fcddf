#pragma once

#include "runtime/render/TextureId.h"
#include "runtime/ui/Graphic.h"

#include <string>

struct SDL_Surface;

namespace rt {

// A label drawn with SDL_ttf. The text is laid out (wrapped, aligned) and rendered into surfaces
// only when something that changes its pixels changes (the text, size, font, wrap width); colour
// and alpha are applied at draw time, so a fading or tinted label costs no re-render.
//
// Template properties (besides "color" and "raycastTarget"):
//   "text":          ""
//   "font":          "Fonts/DejaVuSans.ttf"    resource path in the asset folder
//   "fontSize":      40                        canvas units
//   "bold":          false
//   "alignment":     "middleCenter"   upperLeft | upperCenter | upperRight | middleLeft |
//                                     middleCenter | middleRight | lowerLeft | lowerCenter | lowerRight
//   "richText":      true     "<color=#RRGGBB>…</color>" colours a stretch (tags nest)
//   "wrap":          true     break lines at spaces to fit the rectangle's width
//   "lineSpacing":   1.0      times the font's line height
//   "outlineColor":  "#000000",  "outlineWidth": 0     canvas units; 0 draws no outline
//   "shadowColor":   "#00000080", "shadowOffset": [0, 0]  canvas units (y up); 0 draws none
//   "bestFit":       true     shrink to fit the rectangle, down to "minFontSize"
//   "minFontSize":   0        canvas units; 0 means 60% of fontSize
//   "ellipsis":      true     what still does not fit at the floor is cut and ends in "…"
// Lines also break at "\n", never between a number and its unit ("8 s.", "5 / s"). A rectangle
// under two canvas units in a direction sets no limit in it (a label placed by its centre).
class Text : public Graphic {
public:
    enum class Align {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight
    };

    std::string text;
    std::string font = "Fonts/DejaVuSans.ttf";
    float fontSize = 40.0f;
    bool bold = false;
    Align alignment = Align::MiddleCenter;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 shadowOffset;
    bool bestFit = true;
    float minFontSize = 0.0f;
    bool ellipsis = true;

    Text() { raycastTarget = true; }
    ~Text() override;

    void SetText(std::string value) { text = std::move(value); }

    // Lays out and renders now if needed, for a canvas of that scale (pixels per canvas unit),
    // fitted into a rectangle of that size (canvas units). Returns the laid-out size in canvas units.
    Vec2 Prepare(float canvasScale, Vec2 rectSize);
    // The same with no height limit: wrapping and fitting to the width only.
    Vec2 Prepare(float canvasScale, float rectWidth) { return Prepare(canvasScale, Vec2{rectWidth, 0.0f}); }
    // The font size the text was last laid out at, canvas units: fontSize, or less when shrunk.
    float FittedFontSize() const { return fittedPixelSize / renderedScale; }
    // Whether the last layout cut the text short with an ellipsis.
    bool Ellipsised() const { return ellipsised; }
    // The size of the text as last laid out, canvas units.
    Vec2 RenderedSize() const { return renderedSize; }
    // How many times the pixels were rendered (a static label renders once).
    int RenderCount() const { return renderCount; }

    void Load(const Props& props) override;
    void DrawUi(Renderer& renderer, const UiDrawContext& context) override;

private:
    struct Layer {
        SDL_Surface* surface = nullptr;
        TextureId id = 0;
    };
    struct Key {
        std::string text;
        std::string font;
        int pixelSize = 0;
        int wrapWidth = 0;   // pixels, 0 = no wrap
        int boxWidth = 0;    // pixels, 0 = no limit
        int boxHeight = 0;   // pixels, 0 = no limit
        int minPixelSize = 0;
        bool ellipsis = true;
        int outline = 0;     // pixels
        int align = 0;       // horizontal part only
        float lineSpacing = 1.0f;
        bool bold = false;
        bool rich = true;
    };

    void Render(const Key& key);
    void FreeLayers();

    Key rendered;
    bool hasRender = false;
    Layer base;       // glyphs in the text's own colour, drawn white and tinted
    Layer tagged;     // glyphs of coloured stretches, in their colours
    Layer outline;    // every glyph widened by the outline, white
    int surfaceWidth = 0;    // pixels of base/tagged
    int surfaceHeight = 0;
    Vec2 renderedSize;
    float renderedScale = 1.0f;
    int renderCount = 0;
    int fittedPixelSize = 0;
    bool ellipsised = false;
};

} // namespace rt
