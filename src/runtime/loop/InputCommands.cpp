// The driver's commands on the real input path: `pointer down|move|up X Y [ID]`, `drag PATH DX
// DY [SECONDS]` and `scroll PATH DY` make raw pointer samples, which the next frame takes as it
// takes SDL's events; and what `dump node` tells of a UI node (text, sprite, rect, interactable).
// They live here, above the UI and the input, so that nothing below the loop knows the driver.
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/input/PointerHandler.h"
#include "runtime/loop/App.h"
#include "runtime/loop/Driver.h"
#include "runtime/loop/DriverPath.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace rt {

namespace {

constexpr float kDefaultDragSeconds = 0.3f;

bool Number(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    out = static_cast<float>(v);
    return end != nullptr && *end == '\0' && std::isfinite(v);
}

bool PointerId(const std::string& text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0 && out <= 10;
}

bool Phase(const std::string& text, Input::PointerPhase& out) {
    if (text == "down") out = Input::PointerPhase::Down;
    else if (text == "move") out = Input::PointerPhase::Move;
    else if (text == "up") out = Input::PointerPhase::Up;
    else return false;
    return true;
}

std::string Join(const std::vector<std::string>& words, size_t first, size_t last) {
    std::string path;
    for (size_t i = first; i < last; ++i) path += (i > first ? " " : "") + words[i];
    return path;
}

// `drag PATH DX DY [SECONDS]`: the path may hold spaces, so the numbers are read from the end:
// three trailing numbers are DX DY SECONDS, else two are DX DY.
struct DragArgs {
    std::string path;
    Vec2 delta;
    float seconds = kDefaultDragSeconds;
};

bool ParseDrag(const std::vector<std::string>& a, DragArgs& out) {
    const size_t n = a.size();
    float x = 0, y = 0, s = 0;
    if (n >= 4 && Number(a[n - 3], x) && Number(a[n - 2], y) && Number(a[n - 1], s)) {
        out = {Join(a, 0, n - 3), {x, y}, s};
        return s > 0.0f && s <= 60.0f;
    }
    if (n >= 3 && Number(a[n - 2], x) && Number(a[n - 1], y)) {
        out = {Join(a, 0, n - 2), {x, y}, kDefaultDragSeconds};
        return true;
    }
    return false;
}

// The screen pixel at the centre of a UI node, or why a finger could not start there.
std::string CentreOf(App& app, const std::string& path, Vec2& px) {
    Node* node = DriverPath::Find(app.GetScene(), path);
    if (node == nullptr) return "no node at " + path;
    if (!node->ActiveInHierarchy()) return path + " is inactive";
    if (!Input::PointerCapturedBy().empty()) return path + " is covered by " + Input::PointerCapturedBy();
    app.GetScene().RunStarts();   // as a tap does: a screen opened this frame binds its widgets
    const Canvas* canvas = Canvas::RootOf(*node);
    UiRect rect;
    if (canvas == nullptr || !ResolveUiRect(*node, rect)) return path + " is not on a canvas";
    px = canvas->CanvasToScreen(rect.CanvasCentre());
    if (px.x < 0.0f || px.y < 0.0f || px.x >= Screen::width || px.y >= Screen::height) {
        return path + " is off screen";
    }
    return {};
}

// [x, y, w, h] of the node's rectangle on screen in reference pixels (canvas units), from the
// screen's top left, y down: the box around the rectangle as drawn (turns and scales included).
bool ScreenRect(const Node& node, nlohmann::json& out) {
    const Canvas* canvas = Canvas::RootOf(node);
    UiRect rect;
    if (canvas == nullptr || !ResolveUiRect(node, rect)) return false;
    Vec2 lo{1e30f, 1e30f};
    Vec2 hi{-1e30f, -1e30f};
    for (const Vec2 corner : {rect.min, rect.min + Vec2{rect.size.x, 0.0f}, rect.min + Vec2{0.0f, rect.size.y},
                              rect.min + rect.size}) {
        const Vec2 p = rect.toCanvas.Apply(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const float canvasHeight = canvas->Size().y;
    auto round = [](float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; };
    out = {round(lo.x), round(canvasHeight - hi.y), round(hi.x - lo.x), round(hi.y - lo.y)};
    return true;
}

// Whether a press on the node would reach a handler that reacts: the nearest node at or above
// it with pointer handlers has an interactable one, and no canvas group above says otherwise.
bool Interactable(const Node& node) {
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        if (const CanvasGroup* g = n->GetComponent<CanvasGroup>(); g != nullptr && g->IsActiveAndEnabled() &&
                                                                  !g->interactable) {
            return false;
        }
    }
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        bool any = false;
        for (const auto& c : n->Components()) {
            const auto* h = dynamic_cast<const PointerHandler*>(c.get());
            if (h == nullptr || !c->IsActiveAndEnabled()) continue;
            if (h->Interactable()) return true;
            any = true;
        }
        if (any || n->GetComponent<Canvas>() != nullptr) return false;
    }
    return false;
}

void Describe(Node& node, nlohmann::json& out) {
    if (const Text* text = node.GetComponent<Text>()) {
        out["text"] = text->text;
    }
    if (const Image* image = node.GetComponent<Image>(); image != nullptr && image->sprite) {
        out["sprite"] = image->sprite->folder.empty() ? image->sprite->name
                                                      : image->sprite->folder + "/" + image->sprite->name;
    }
    nlohmann::json rect;
    if (ScreenRect(node, rect)) {
        out["rect"] = rect;
    }
    out["interactable"] = Interactable(node);
}

void Push(Input::PointerPhase phase, Vec2 px, int id) {
    Input::PointerSample sample;
    sample.phase = phase;
    sample.screen = px;
    sample.pointerId = id;
    Input::PushPointer(sample);
}

const bool inputCommands = [] {
    Driver::SetNodeDescriber(Describe);
    Driver::AddCommand("pointer", {"pointer down|move|up X Y [ID]",
        [](const std::vector<std::string>& a) {
            Input::PointerPhase phase{};
            float x = 0, y = 0;
            int id = 0;
            const bool ok = (a.size() == 3 || a.size() == 4) && Phase(a[0], phase) && Number(a[1], x) &&
                            Number(a[2], y) && (a.size() == 3 || PointerId(a[3], id));
            return ok ? std::string()
                      : std::string("expected: pointer down|move|up X Y [ID] (pixels; ID 0 the mouse, 1-10 fingers)");
        },
        [](App&, const std::vector<std::string>& a) {
            Input::PointerPhase phase{};
            float x = 0, y = 0;
            int id = 0;
            Phase(a[0], phase);
            Number(a[1], x);
            Number(a[2], y);
            if (a.size() == 4) PointerId(a[3], id);
            Push(phase, {x, y}, id);
            return std::string();
        }});
    Driver::AddCommand("drag", {"drag PATH DX DY [SECONDS]",
        [](const std::vector<std::string>& a) {
            DragArgs d;
            return ParseDrag(a, d) && !d.path.empty()
                       ? std::string()
                       : std::string("expected: drag PATH DX DY [SECONDS] (pixels; 0 < SECONDS <= 60)");
        },
        [](App& app, const std::vector<std::string>& a) -> std::string {
            DragArgs d;
            ParseDrag(a, d);
            Vec2 from;
            if (std::string why = CentreOf(app, d.path, from); !why.empty()) return why;
            // A mouse press, one move a frame over the given time, and the release.
            const long long steps = std::max(1LL, std::llround(d.seconds * Time::targetFrameRate));
            Push(Input::PointerPhase::Down, from, 0);
            Driver::Frames(app, 1);
            for (long long i = 1; i <= steps; ++i) {
                Push(Input::PointerPhase::Move, from + d.delta * (static_cast<float>(i) / steps), 0);
                Driver::Frames(app, 1);
            }
            Push(Input::PointerPhase::Up, from + d.delta, 0);
            Driver::Frames(app, 1);
            return {};
        }});
    Driver::AddCommand("scroll", {"scroll PATH DY",
        [](const std::vector<std::string>& a) {
            float dy = 0;
            return a.size() >= 2 && Number(a.back(), dy) ? std::string()
                                                         : std::string("expected: scroll PATH DY (wheel steps)");
        },
        [](App& app, const std::vector<std::string>& a) -> std::string {
            float dy = 0;
            Number(a.back(), dy);
            Vec2 at;
            if (std::string why = CentreOf(app, Join(a, 0, a.size() - 1), at); !why.empty()) return why;
            Input::PointerSample sample;
            sample.phase = Input::PointerPhase::Scroll;
            sample.screen = at;
            sample.scroll = dy;
            Input::PushPointer(sample);
            Driver::Frames(app, 1);
            return {};
        }});
    return true;
}();

} // namespace

} // namespace rt
