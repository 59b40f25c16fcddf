/*
 * Turns an image's settings into textured rectangles or, for a radial fill, a triangle fan. DrawUi
 * settles the colour and the rectangle once, then passes them to one of the drawing methods; a
 * "_Fill" material value takes precedence over the image type. Local coordinates have y up while
 * picture rows run top down, so each method that cuts the picture flips the vertical axis.
 */
#include "runtime/ui/Image.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/io/Props.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/SpriteLoader.h"
#include "runtime/ui/UiPaint.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace rt {

RT_REGISTER_COMPONENT(Image);

namespace {

// Also fixes the size of the vertex and index arrays in DrawRadial.
constexpr int kRadialSteps = 48;   // segments of a full turn

} // namespace

void Image::SetSprite(const std::string& path) {
    sprite = path.empty() ? nullptr : SpriteLoader::Load(path);
}

// Values outside the range are pulled in, so 1.3 is stored as 1.
void Image::SetFillAmount(float amount) {
    fillAmount = Clamp01(amount);
}

float Image::GetMaterialFloat(const std::string& name, float fallback) const {
    const auto it = material.find(name);
    return it != material.end() ? it->second : fallback;
}

// A property that is absent leaves the current value alone, which is why the ones that need
// parsing are guarded by Has. An explicit empty "sprite" does count as present and clears the
// picture.
void Image::Load(const Props& props) {
    Graphic::Load(props);
    if (props.Has("sprite")) {
        SetSprite(props.String("sprite"));
    }
    if (props.Has("imageType")) {
        const std::string t = props.String("imageType");
        if (t == "simple") type = Type::Simple;
        else if (t == "sliced") type = Type::Sliced;
        else if (t == "filled") type = Type::Filled;
        else props.Bad("imageType", "\"simple\", \"sliced\" or \"filled\"");
    }
    if (props.Has("fillMethod")) {
        const std::string m = props.String("fillMethod");
        if (m == "horizontal") fillMethod = FillMethod::Horizontal;
        else if (m == "vertical") fillMethod = FillMethod::Vertical;
        else if (m == "radial") fillMethod = FillMethod::Radial;
        else props.Bad("fillMethod", "\"horizontal\", \"vertical\" or \"radial\"");
    }
    fillOrigin = props.Int("fillOrigin", fillOrigin);
    fillClockwise = props.Bool("fillClockwise", fillClockwise);
    SetFillAmount(props.Float("fillAmount", fillAmount));
    preserveAspect = props.Bool("preserveAspect", preserveAspect);
    if (props.Has("border")) {
        const std::vector<float> b = props.Floats("border");
        if (b.size() == 4) {
            std::copy(b.begin(), b.end(), border);
        } else {
            props.Bad("border", "[left, bottom, right, top]");
        }
    }
    if (props.Has("material")) {
        const auto& m = props.Raw()["material"];
        if (!m.is_object()) {
            props.Bad("material", "an object of numbers, e.g. {\"_Fill\": 0.5}");
        } else {
            // Entries are merged into the map by name: values set earlier under other names stay.
            for (auto it = m.begin(); it != m.end(); ++it) {
                if (it.value().is_number()) {
                    material[it.key()] = it.value().get<float>();
                } else {
                    props.Bad("material", "an object of numbers, e.g. {\"_Fill\": 0.5}");
                }
            }
        }
    }
}

void Image::DrawUi(Renderer& renderer, const UiDrawContext& context) {
    const Color c = DrawColor(context.alpha);
    if (c.a <= 0.0f || (sprite && sprite->Surface() == nullptr)) {
        return;   // a picture that does not decode draws nothing, not a plain rectangle
    }
    Vec2 min = context.min;
    Vec2 size = context.size;
    if (preserveAspect && sprite && sprite->width > 0 && sprite->height > 0 && size.x > 0.0f && size.y > 0.0f) {
        const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        // The side that would overflow decides the fit. A 200 x 100 picture in a 100 x 100
        // rectangle has aspect 2 against 1, so it becomes 100 x 50 and is moved up by 25 to stay
        // centred.
        const Vec2 fitted = size.x / size.y > aspect ? Vec2{size.y * aspect, size.y} : Vec2{size.x, size.x / aspect};
        min = min + (size - fitted) * 0.5f;
        size = fitted;
    }
    const auto fill = material.find("_Fill");
    // The mere presence of the key selects this path. At 0 the second call draws nothing and only
    // the silhouette shows; at 1 the coloured picture covers all of it.
    if (fill != material.end()) {
        // The silhouette, then the filled part in its own colours.
        DrawSimple(renderer, context, min, size, {c.r * 0.15f, c.g * 0.15f, c.b * 0.15f, c.a * 0.85f});
        DrawFilled(renderer, context, min, size, c, FillMethod::Vertical, 0, Clamp01(fill->second));
        return;
    }
    switch (type) {
    case Type::Simple: DrawSimple(renderer, context, min, size, c); break;
    // Slicing takes the node's whole rectangle from the context, not the fitted one, so
    // preserveAspect has no effect on it.
    case Type::Sliced: DrawSliced(renderer, context, c); break;
    case Type::Filled:
        if (fillMethod == FillMethod::Radial) {
            DrawRadial(renderer, context, min, size, c);
        } else {
            DrawFilled(renderer, context, min, size, c, fillMethod, fillOrigin, fillAmount);
        }
        break;
    }
}

// Without a sprite, texture 0, a null surface and an empty source rectangle stand for a plain
// colour.
void Image::DrawSimple(Renderer& renderer, const UiDrawContext& context, Vec2 min, Vec2 size, const Color& c) {
    const PixelRect src = sprite ? PixelRect{0.0f, 0.0f, static_cast<float>(sprite->width),
                                             static_cast<float>(sprite->height)}
                                 : PixelRect{};
    PaintRect(renderer, context, min, size, sprite ? sprite->textureId : 0, sprite ? sprite->Surface() : nullptr, src, c);
}

// Cuts the same fraction off the rectangle and off the source picture, so the image is uncovered
// rather than squeezed. For a horizontal fill of 0.25 from the right, with a rectangle 200 wide
// and a picture 80 wide, the part starts at 150, is 50 wide, and shows picture columns 60 to 80.
// An origin other than 1 means left or bottom.
void Image::DrawFilled(Renderer& renderer, const UiDrawContext& context, Vec2 min, Vec2 size, const Color& c,
                       FillMethod method, int origin, float amount) {
    if (amount <= 0.0f) {
        return;
    }
    const float pw = sprite ? static_cast<float>(sprite->width) : 0.0f;
    const float ph = sprite ? static_cast<float>(sprite->height) : 0.0f;
    PixelRect src{0.0f, 0.0f, pw, ph};
    Vec2 partMin = min;
    Vec2 partSize = size;
    if (method == FillMethod::Horizontal) {
        partSize.x = size.x * amount;
        src.w = pw * amount;
        if (origin == 1) {
            partMin.x = min.x + size.x - partSize.x;
            src.x = pw - src.w;
        }
    } else {
        partSize.y = size.y * amount;
        src.h = ph * amount;
        if (origin == 1) {
            partMin.y = min.y + size.y - partSize.y;    // from the top: the picture's first rows
        } else {
            src.y = ph - src.h;                         // from the bottom: its last rows
        }
    }
    PaintRect(renderer, context, partMin, partSize, sprite ? sprite->textureId : 0, sprite ? sprite->Surface() : nullptr,
              src, c);
}

void Image::DrawRadial(Renderer& renderer, const UiDrawContext& context, Vec2 min, Vec2 size, const Color& c) {
    // fillAmount is a public field and can be written without SetFillAmount. The clamp matters
    // here because an amount above 1 would need more steps than the fixed arrays hold.
    const float amount = Clamp01(fillAmount);
    if (amount <= 0.0f) {
        return;
    }
    // A fan from the centre, starting at the origin side and turning the given way; each step's
    // rim point is projected onto the rectangle's edge, so a full fill covers it exactly.
    static const float startAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};   // bottom, right, top, left
    const float start = startAngles[Clamp(fillOrigin, 0, 3)] * kDegToRad;
    // Angles grow anticlockwise with y up, so a clockwise fill sweeps through negative angles.
    const float sweep = amount * 2.0f * kPi * (fillClockwise ? -1.0f : 1.0f);
    // Rounding up keeps each segment at 7.5 degrees or less, and a tiny amount still gets one. An
    // amount of 0.25 gives 12 steps over 90 degrees, hence 14 vertices and 36 indices; a full turn
    // uses both arrays completely.
    const int steps = std::max(1, static_cast<int>(std::ceil(kRadialSteps * amount)));
    Vertex2 vertices[kRadialSteps + 2];
    int indices[kRadialSteps * 3];
    const Vec2 centre = min + size * 0.5f;
    const Vec2 half = size * 0.5f;
    auto vertexAt = [&](Vec2 local) {
        // The bottom edge of the rectangle maps to v = 1, the last picture row.
        const Vec2 uv{(local.x - min.x) / size.x, 1.0f - (local.y - min.y) / size.y};
        return Vertex2{context.toScreen.Apply(local), c, uv};
    };
    vertices[0] = vertexAt(centre);
    for (int i = 0; i <= steps; ++i) {
        const float a = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 dir{std::cos(a), std::sin(a)};
        // Scale the direction until it meets the nearer edge of the rectangle.
        const float tx = std::fabs(dir.x) > 1e-6f ? half.x / std::fabs(dir.x) : 1e30f;
        const float ty = std::fabs(dir.y) > 1e-6f ? half.y / std::fabs(dir.y) : 1e30f;
        vertices[i + 1] = vertexAt(centre + dir * std::min(tx, ty));
    }
    // Vertex 0 is the centre and the rim points start at 1, so segment i joins the centre to rim
    // vertices i + 1 and i + 2.
    for (int i = 0; i < steps; ++i) {
        indices[i * 3] = 0;
        indices[i * 3 + 1] = i + 1;
        indices[i * 3 + 2] = i + 2;
    }
    renderer.DrawTriangles(sprite ? sprite->textureId : 0, sprite ? sprite->Surface() : nullptr, vertices, steps + 2,
                           indices, steps * 3);
}

// Draws a grid of three by three cells: corners keep their size, edges stretch along one axis and
// the middle along both. With no picture or no border there is nothing to keep, and it falls back
// to a plain stretch.
void Image::DrawSliced(Renderer& renderer, const UiDrawContext& context, const Color& c) {
    if (!sprite || (border[0] <= 0.0f && border[1] <= 0.0f && border[2] <= 0.0f && border[3] <= 0.0f)) {
        DrawSimple(renderer, context, context.min, context.size, c);
        return;
    }
    const float pw = static_cast<float>(sprite->width);
    const float ph = static_cast<float>(sprite->height);
    // Borders keep their picture size in canvas units, shrunk when the rectangle is too small.
    float left = border[0], bottom = border[1], right = border[2], top = border[3];
    const Vec2 size = context.size;
    if (left + right > size.x && left + right > 0.0f) {
        // Both borders shrink by the same factor until they just meet: 30 and 30 in a width of 40
        // become 20 and 20. The source cuts below still use the full borders, so the corners are
        // scaled down, not cropped.
        const float k = size.x / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > size.y && bottom + top > 0.0f) {
        const float k = size.y / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {context.min.x, context.min.x + left, context.min.x + size.x - right, context.min.x + size.x};
    const float ys[4] = {context.min.y, context.min.y + bottom, context.min.y + size.y - top, context.min.y + size.y};
    const float us[4] = {0.0f, border[0], pw - border[2], pw};
    // Row 0 is the bottom of the rectangle, so these run from the last picture row to the first.
    // That is why a cell's source starts at vs[row + 1] and its height is the difference taken the
    // other way round.
    const float vs[4] = {ph, ph - border[1], border[3], 0.0f};   // picture rows run top down
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Vec2 partMin{xs[col], ys[row]};
            const Vec2 partSize{xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            const PixelRect src{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
            // A border of zero, or borders that fill the whole rectangle, leave cells with no
            // area.
            if (partSize.x <= 0.0f || partSize.y <= 0.0f || src.w <= 0.0f || src.h <= 0.0f) {
                continue;
            }
            PaintRect(renderer, context, partMin, partSize, sprite->textureId, sprite->Surface(), src, c);
        }
    }
}

} // namespace rt
