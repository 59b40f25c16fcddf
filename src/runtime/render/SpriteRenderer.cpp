/*
 * Draws a node's sprite by turning its world matrix into a screen rectangle, an angle and flips
 * for the Renderer. Enabling and disabling the component adds it to and removes it from the
 * scene's RenderServer. Load fills the fields from properties, or from values remembered by an
 * earlier load.
 */
#include "runtime/render/SpriteRenderer.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Props.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/SpriteLoader.h"

#include <cmath>

namespace rt {

RT_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::SetSprite(const std::string& path) {
    sprite = path.empty() ? nullptr : SpriteLoader::Load(path);
}

Vec2 SpriteRenderer::DrawnSize() const {
    // Both sides must be positive to override the sprite's own size; setting just one has no
    // effect.
    if (size.x > 0.0f && size.y > 0.0f) {
        return size;
    }
    return sprite ? sprite->WorldSize() : Vec2{};
}

namespace {

// A template's values for a sprite renderer, read for its first instance and copied after.
struct SpriteRendererValues {
    bool hasSprite = false;
    std::string sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    Vec2 size;
};

} // namespace

void SpriteRenderer::Load(const Props& props) {
    if (const auto* kept = props.Recall<SpriteRendererValues>()) {
        // Without a sprite property the current sprite stays, whereas an empty path clears it, so
        // the two cases are remembered apart.
        if (kept->hasSprite) {
            SetSprite(kept->sprite);
        }
        color = kept->color;
        flipX = kept->flipX;
        flipY = kept->flipY;
        sortingOrder = kept->sortingOrder;
        size = kept->size;
        return;
    }
    SpriteRendererValues read;
    read.hasSprite = props.Has("sprite");
    if (read.hasSprite) {
        read.sprite = props.String("sprite");
        SetSprite(read.sprite);
    }
    // The current value is the default for an absent property, and the outcome is what gets
    // remembered.
    color = read.color = props.Colour("color", color);
    flipX = read.flipX = props.Bool("flipX", flipX);
    flipY = read.flipY = props.Bool("flipY", flipY);
    sortingOrder = read.sortingOrder = props.Int("sortingOrder", sortingOrder);
    size = read.size = props.Vector2("size", size);
    props.Remember(std::move(read));
}

void SpriteRenderer::OnEnable() {
    GetScene()->System<RenderServer>().Add(this);
}

void SpriteRenderer::OnDisable() {
    GetScene()->System<RenderServer>().Remove(this);
}

void SpriteRenderer::Draw(Renderer& renderer, const RenderView& view) {
    if (!sprite || !sprite->HasPicture() || color.a <= 0.0f) {
        return;
    }
    const Vec2 worldSize = DrawnSize();
    const Affine2 m = GetNode()->WorldMatrix();
    const Vec2 scale = m.Scale();
    const float ppu = view.PixelsPerUnit();
    // The sign of the x scale is dropped here because mirroring is passed on as a flip below.
    const float w = worldSize.x * std::fabs(scale.x) * ppu;
    const float h = worldSize.y * scale.y * ppu;
    if (w <= 0.0f || h <= 0.0f) {
        return;
    }
    // The picture's centre sits off the node by the pivot.
    const Vec2 centreLocal{(0.5f - sprite->pivot.x) * worldSize.x, (0.5f - sprite->pivot.y) * worldSize.y};
    const Vec2 centre = view.WorldToScreen(m.Apply(centreLocal));
    // Half of w + h is never less than half the diagonal, so the test holds at any angle: 30 by 40
    // reaches 35, while its corners are 25 from the centre.
    const float reach = 0.5f * (w + h);
    if (centre.x + reach < 0.0f || centre.x - reach > view.width || centre.y + reach < 0.0f ||
        centre.y - reach > view.height) {
        return;
    }
    const bool mirrored = m.Mirrored();
    // World angles turn counter-clockwise with y up; the screen's turn clockwise with y down.
    const float angle = -m.AngleDegrees();
    // A mirrored node and flipX cancel out, so the picture is flipped only when exactly one of
    // them is set.
    renderer.DrawSprite(*sprite, centre.x, centre.y, w, h, angle, flipX != mirrored, flipY, color);
}

} // namespace rt
