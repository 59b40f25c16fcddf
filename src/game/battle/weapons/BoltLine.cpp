/*
 * Turns a list of points in the node's local space into a zigzag path in world space, then strokes
 * that path three times to make a glow with a bright core. Load takes the template's values over
 * the defaults, and the component is in the scene's RenderServer only while enabled. Draw rebuilds
 * the path from points on every call and stores nothing back, so a point moved through SetPosition
 * shows at the next draw.
 */
#include "game/battle/weapons/BoltLine.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/io/Props.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"

#include <cmath>

RT_REGISTER_COMPONENT(BoltLine);

// An index outside the list is ignored; the list does not grow to fit it.
void BoltLine::SetPosition(int index, rt::Vec2 local) {
    if (index >= 0 && index < static_cast<int>(points.size())) {
        points[static_cast<size_t>(index)] = local;
    }
}

void BoltLine::Load(const rt::Props& props) {
    if (props.Has("points") && props.Raw()["points"].is_array()) {
        std::vector<rt::Vec2> read;
        // One malformed entry discards the whole list, and a list of fewer than two points is
        // dropped as well, so points keeps its earlier value and still makes a line.
        for (const auto& p : props.Raw()["points"]) {
            if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) {
                props.Bad("points", "[[x, y], ...]");
                read.clear();
                break;
            }
            read.push_back({p[0].get<float>(), p[1].get<float>()});
        }
        if (read.size() >= 2) {
            points = read;
        }
    }
    rt::Color fallback{0.62f, 0.91f, 1.0f, 1.0f};   // #9FE8FF
    color = props.Colour("color", fallback);
    width = props.Float("width", width);
    jitter = props.Float("jitter", jitter);
    segments = props.Int("segments", segments);
    sortingOrder = props.Int("sortingOrder", sortingOrder);
}

void BoltLine::OnEnable() {
    GetScene()->System<rt::RenderServer>().Add(this);
}

void BoltLine::OnDisable() {
    GetScene()->System<rt::RenderServer>().Remove(this);
}

void BoltLine::Draw(rt::Renderer& renderer, const rt::RenderView& view) {
    if (points.size() < 2 || color.a <= 0.0f) {
        return;
    }
    // Cosmetic only: the wobble comes from the game's seed, this frame and where the line starts,
    // never from the game's random sequence, so drawing (every frame in a window, headless only
    // for a screenshot) shifts nothing and the same seed and inputs draw the same picture.
    const rt::Vec2 start = GetNode()->WorldMatrix().Apply(points.front());
    // The start is rounded to 1/64 of a world unit before it is mixed in, so bolts that start in
    // different places get different zigzags within one frame.
    unsigned seed = static_cast<unsigned>(rt::Random::Seed() * 0x9E3779B97F4A7C15ull >> 32) ^
                    static_cast<unsigned>(rt::Time::frameCount) * 2654435761u ^
                    static_cast<unsigned>(std::lround(start.x * 64.0f)) * 40503u ^
                    static_cast<unsigned>(std::lround(start.y * 64.0f));
    // Dropping the low 8 bits, the least random ones of such a generator, leaves 24 that a float
    // holds exactly. Dividing by 2^24 gives [0, 1), stretched here to [-1, 1), so a step strays at
    // most jitter to either side.
    auto wobble = [](unsigned& s) {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    const rt::Affine2 m = GetNode()->WorldMatrix();
    // At least one step, or t below would divide by zero. One step per pair draws straight lines,
    // because step 0 has no offset.
    const int steps = segments < 1 ? 1 : segments;
    std::vector<rt::Vec2> path;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const rt::Vec2 a = m.Apply(points[i]);
        const rt::Vec2 b = m.Apply(points[i + 1]);
        const rt::Vec2 d = b - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Two equal points have no direction; a zero normal avoids the division by zero, and
        // stroke skips the empty pieces.
        const rt::Vec2 normal = length > 0.0f ? rt::Vec2{-d.y / length, d.x / length} : rt::Vec2{0.0f, 0.0f};
        for (int k = 0; k < steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            // Step 0 stays on the given point, so the bolt passes exactly through its points and
            // strays only between them.
            const float off = (k == 0) ? 0.0f : wobble(seed) * jitter;
            path.push_back(a + d * t + normal * off);
        }
        // Each b is the next pair's a, so only the last pair adds its own end. Two points with 8
        // segments give 9 path points and 8 quads.
        if (i + 2 == points.size()) {
            path.push_back(b);
        }
    }
    // Each piece as a quad of two triangles in plain colour, a white core over the glow.
    const float ppu = view.PixelsPerUnit();
    auto stroke = [&](float w, const rt::Color& c) {
        std::vector<rt::Vertex2> v;
        std::vector<int> idx;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const rt::Vec2 a = view.WorldToScreen(path[i]);
            const rt::Vec2 b = view.WorldToScreen(path[i + 1]);
            const rt::Vec2 d = b - a;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            if (length <= 0.0f) continue;
            // Half the width to each side, in pixels: w = 0.08 at 100 pixels per unit gives 4 on
            // each side.
            const rt::Vec2 n{-d.y / length * w * ppu * 0.5f, d.x / length * w * ppu * 0.5f};
            const int base = static_cast<int>(v.size());
            v.push_back({a + n, c, {}});
            v.push_back({a - n, c, {}});
            v.push_back({b - n, c, {}});
            v.push_back({b + n, c, {}});
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        if (!idx.empty()) {
            renderer.DrawTriangles(rt::TextureId{}, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                                   static_cast<int>(idx.size()));
        }
    };
    // Widest first, so that the narrower strokes lie on top. A width of 0.08 gives 0.2, 0.08 and
    // 0.032 world units.
    stroke(width * 2.5f, rt::Color{color.r, color.g, color.b, color.a * 0.35f});
    stroke(width, color);
    stroke(width * 0.4f, rt::Color{1.0f, 1.0f, 1.0f, color.a});
}
