/*
 * Leads the player through a list of widgets by darkening the screen around one at a time and
 * letting presses through only there. Awake reads the guide index, which picks the sequence;
 * Update then looks for the current target until it appears or the wait runs out, and afterwards
 * keeps the hole on it. A press on the target blocks the screen briefly and moves to the next
 * step, and the last step saves the progress and closes the screen. Drawing reads the hole from
 * _materia, while the click filter reads filterTarget, so the mask methods must keep the two in
 * step.
 */
#include "game/ui/GuideMask.h"

#include "game/save/PlayerDataManager.h"
#include "game/ui/UIManager.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/io/Props.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <SDL_log.h>

RT_REGISTER_COMPONENT(GuideMask);

namespace {

// The four corners of a widget in canvas units: bottom left, top left, top right, bottom right.
bool Corners(rt::Node* node, rt::Vec2 out[4]) {
    rt::UiRect rect;
    if (node == nullptr || !rt::ResolveUiRect(*node, rect)) {
        return false;
    }
    // Each corner is transformed on its own. Callers rely on the order: 0 and 2 are opposite, 0
    // and 3 share the bottom edge, 0 and 1 the left one.
    const rt::Vec2 lo = rect.min;
    const rt::Vec2 hi = rect.min + rect.size;
    out[0] = rect.toCanvas.Apply(lo);
    out[1] = rect.toCanvas.Apply(rt::Vec2{lo.x, hi.y});
    out[2] = rect.toCanvas.Apply(hi);
    out[3] = rect.toCanvas.Apply(rt::Vec2{hi.x, lo.y});
    return true;
}

// CurrentSequence returns a reference, so the empty case needs an object that outlives the call.
const std::vector<std::string> kNoSequence;

} // namespace

// ---- set-up

void GuideMask::Load(const rt::Props& props) {
    Graphic::Load(props);
    handPath = props.String("hand", handPath);
    // Emptied first, so loading again replaces the sequences and does not append to them.
    _targetsPath.clear();
    if (!props.Has("targetsPath")) {
        return;
    }
    const nlohmann::json& sequences = props.Raw()["targetsPath"];
    if (!sequences.is_array()) {
        props.Bad("targetsPath", "an array of arrays of paths");
        return;
    }
    for (const nlohmann::json& sequence : sequences) {
        PathData data;
        if (!sequence.is_array()) {
            props.Bad("targetsPath", "an array of arrays of paths");
            continue;
        }
        for (const nlohmann::json& path : sequence) {
            if (path.is_string()) {
                data.path.push_back(path.get<std::string>());
            } else {
                props.Bad("targetsPath", "paths as strings");
            }
        }
        // The position in this list is the guide index that selects the sequence: the third one
        // pushed runs for index 2.
        _targetsPath.push_back(std::move(data));
    }
}

void GuideMask::Awake() {
    // Copied once, so advancing the saved index in EndGuide does not switch the sequence under a
    // running mask.
    currentStage = PlayerDataManager::Initial()->GetGuideIndex();
    targetIndex = 0;
    if (rt::Node* parent = GetNode()->Parent()) {
        hand.Reset(parent->Find(handPath));
    }
    HideHand();
    CreateBlockMask();
}

void GuideMask::OnEnable() {
    // Enabling the screen again must not restart the wait or disturb a target already bound.
    if (started) {
        return;
    }
    started = true;
    // The first target comes from the running guide's own sequence, so that every guide may
    // start where it likes.
    // The first lookup waits for Update: the screen may not be placed under the canvas yet.
    waitingForTarget = true;
    waited = 0.0f;
}

void GuideMask::Update() {
    if (ended) {
        return;
    }
    // During the block after a press this flag is still false, so Follow is called and returns at
    // once.
    if (!waitingForTarget) {
        Follow();
        return;
    }
    if (CurrentSequence().empty()) {
        // Closed from here rather than while the screen is still being opened.
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "guide: no sequence for guide index %d; closing", currentStage);
        // This way out leaves the saved guide index as it is; only EndGuide advances it.
        ended = true;
        UIManager::Initial()->UIClosePanel(UIPanel::UIGuide);
        return;
    }
    if (TryTarget()) {
        return;
    }
    // Unscaled time, so the wait runs out even while the game's time is slowed or stopped.
    waited += rt::Time::unscaledDeltaTime;
    if (waited >= TargetWaitSeconds) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "guide: no active widget at %s; ending the guide", tarPath.c_str());
        EndGuide();
    }
}

void GuideMask::OnDestroy() {
    // The button belongs to another screen and may outlive the mask, while its listener captures
    // `this`. The hand's pulse loops without end, so it is killed too.
    Unbind();
    rt::Tween::Kill(hand.Get());
}

const std::vector<std::string>& GuideMask::CurrentSequence() const {
    // With three sequences the indices 0 to 2 are valid; 3 or a negative one gives the empty list,
    // on which Update closes the guide.
    if (currentStage < 0 || currentStage >= static_cast<int>(_targetsPath.size())) {
        return kNoSequence;
    }
    return _targetsPath[static_cast<size_t>(currentStage)].path;
}

// ---- the sequence

bool GuideMask::TryTarget() {
    const std::vector<std::string>& sequence = CurrentSequence();
    if (targetIndex >= static_cast<int>(sequence.size())) {
        return false;
    }
    tarPath = sequence[static_cast<size_t>(targetIndex)];
    rt::Node* node = GetNode()->GetScene()->FindPath(tarPath);
    rt::Button* button = node != nullptr ? node->GetComponent<rt::Button>() : nullptr;
    // A widget that exists but is hidden, itself or through a parent, counts as not there yet, so
    // the caller goes on waiting.
    if (node == nullptr || !node->ActiveInHierarchy() || button == nullptr) {
        nextTarget.Reset(nullptr);
        return false;
    }
    waitingForTarget = false;
    // Must be set before CreateCircleMask, which ends in ClickButton, and that reads nextTarget to
    // place the hand.
    nextTarget.Reset(node);
    pressedBtn.Reset(button);
    pressListener = button->onClick.AddListener(this, [this] { OnClickBUtton1(); });
    CreateCircleMask(node, 0.0f);
    return true;
}

void GuideMask::Unbind() {
    // A listener id of 0 means nothing is bound, so calling this twice in a row does no harm.
    if (rt::Button* button = pressedBtn.Get(); button != nullptr && pressListener != 0) {
        button->onClick.RemoveListener(pressListener);
    }
    pressListener = 0;
    pressedBtn.Reset(nullptr);
}

void GuideMask::OnClickBUtton1() {
    if (blocked || ended) {
        return;
    }
    // The widget's own action runs beside this one; the listener goes so that a later press of
    // the same widget (outside the guide) does not step the guide again.
    Unbind();
    // Clears the filter's target as well, so touches stop at the mask until the next highlight.
    CreateBlockMask();
    HideHand();
    blocked = true;
    GetNode()->GetScene()->GetScheduler().After(this, NextTargetDelay, [this] {
        blocked = false;
        GetNextTarget();
    });
}

void GuideMask::GetNextTarget() {
    if (ended) {
        return;
    }
    // The size is made signed before 1 is taken off, so an empty sequence compares against -1 and
    // goes straight to the end. With three targets the index goes 0, 1, 2 and the press on 2 ends
    // the guide.
    if (targetIndex < static_cast<int>(CurrentSequence().size()) - 1) {
        ++targetIndex;
        // Set before the attempt: TryTarget clears it on success, and otherwise Update goes on
        // trying with a fresh time limit.
        waitingForTarget = true;
        waited = 0.0f;
        TryTarget();
        return;
    }
    EndGuide();
}

void GuideMask::EndGuide() {
    if (ended) {
        return;
    }
    // Raised before the calls to other objects, so a call that comes back here finds the guide
    // already ended and the index moves once.
    ended = true;
    waitingForTarget = false;
    Unbind();
    CreateBlockMask();
    PlayerDataManager::Initial()->NextGuiIndex();
    UIManager::Initial()->UIClosePanel(UIPanel::UIGuide);
}

// ---- highlights

rt::Vec2 GuideMask::GetTargetCenter(rt::Node* rect, bool hasOffset, float offset) const {
    rt::Vec2 c[4];
    if (!Corners(rect, c)) {
        return {};
    }
    // Midpoints of the bottom and left edges, which suits an upright rectangle: x from 100 to 300
    // gives 200. With y pointing up, subtracting the offset moves the point down.
    rt::Vec2 centre{c[0].x + (c[3].x - c[0].x) / 2.0f, c[0].y + (c[1].y - c[0].y) / 2.0f};
    if (hasOffset) {
        centre.y -= offset;
    }
    return WorldToCanvasPos(rt::Vec3(centre, 0.0f));
}

float GuideMask::GetTargetRad(rt::Node* rect) const {
    rt::Vec2 c[4];
    if (!Corners(rect, c)) {
        return 0.0f;
    }
    const rt::Vec2 a = WorldToCanvasPos(rt::Vec3(c[0], 0.0f));
    const rt::Vec2 b = WorldToCanvasPos(rt::Vec3(c[2], 0.0f));
    // Half the diagonal puts the circle through the rectangle's corners: a 60 by 80 widget gets
    // radius 50. The hole is thus wider than the widget, but presses pass only inside the
    // rectangle.
    return std::hypot(b.x - a.x, b.y - a.y) / 2.0f;
}

rt::Vec2 GuideMask::WorldToCanvasPos(rt::Vec3 world) const {
    // The UI's world is the canvas: its units are already the canvas's local coordinates.
    return {world.x, world.y};
}

void GuideMask::CreateCircleMask(rt::Node* target, float offset) {
    if (target == nullptr) {
        CreateBlockMask();
        return;
    }
    const rt::Vec2 centre = GetTargetCenter(target, false, 0.0f);
    CreateCircleMask(rt::Vec3(centre, 0.0f), GetTargetRad(target) + offset);
    // The overload above writes just the hole's numbers, so the filter's target is set separately
    // here.
    filterTarget.Reset(target);
    ClickButton(hand.Get());
}

void GuideMask::CreateCircleMask(rt::Vec3 pos, float rad) {
    _materia._MaskType = 0.0f;
    _materia._Origin[0] = pos.x;
    _materia._Origin[1] = pos.y;
    _materia._Origin[2] = rad;
    _materia._Origin[3] = 0.0f;
}

void GuideMask::CreateRectangleMask(rt::Node* target) {
    rt::Vec2 c[4];
    if (!Corners(target, c)) {
        CreateBlockMask();
        return;
    }
    CreateRectangleMask(rt::Vec3(WorldToCanvasPos(rt::Vec3(c[0], 0.0f)), 0.0f), rt::Vec3(WorldToCanvasPos(rt::Vec3(c[2], 0.0f)), 0.0f));
    filterTarget.Reset(target);
}

void GuideMask::CreateRectangleMask(rt::Vec3 pos1, rt::Vec3 pos2) {
    _materia._MaskType = 1.0f;
    _materia._Origin[0] = pos1.x;
    _materia._Origin[1] = pos1.y;
    _materia._Origin[2] = pos2.x;
    _materia._Origin[3] = pos2.y;
}

void GuideMask::CreateBlockMask() {
    // A rectangle without size: DrawUi finds no hole to leave open and darkens the full area.
    CreateRectangleMask(rt::Vec3(0.0f, 0.0f, 0.0f), rt::Vec3(0.0f, 0.0f, 0.0f));
    filterTarget.Reset(nullptr);
}

void GuideMask::ClickButton(rt::Node* handNode) {
    rt::Node* target = nextTarget.Get();
    if (handNode == nullptr || target == nullptr) {
        return;
    }
    // The old pulse is killed and the scale put back to 1 first; otherwise a new pulse would swing
    // from whatever size the old one had reached.
    rt::Tween::Kill(handNode);
    handNode->SetActive(true);
    handNode->SetLocalScale(rt::Vec3(1.0f, 1.0f, 1.0f));
    PlaceHand();
    rt::Tween::Scale(handNode, HandPulseScale, HandPulseSeconds).SetLoops(-1, rt::LoopType::Yoyo);
}

void GuideMask::Follow() {
    // Widgets slide in and out (the home panel comes back after a fight): the hole and the hand
    // stay on the target.
    rt::Node* target = nextTarget.Get();
    // An empty filter target means the block mask is up, and redrawing the circle would open a
    // hole in it.
    if (target == nullptr || blocked || filterTarget.Get() == nullptr) {
        return;
    }
    const rt::Vec2 centre = GetTargetCenter(target, false, 0.0f);
    CreateCircleMask(rt::Vec3(centre, 0.0f), GetTargetRad(target));
    PlaceHand();
}

void GuideMask::PlaceHand() {
    rt::Node* handNode = hand.Get();
    rt::Node* target = nextTarget.Get();
    if (handNode == nullptr || target == nullptr) {
        return;
    }
    if (auto* rect = handNode->GetComponent<rt::RectTransform>()) {
        const rt::Vec2 centre = GetTargetCenter(target, false, 0.0f);
        // A target centred at y = 300 puts the hand at y = 255.
        rect->SetCanvasPosition(rt::Vec2{centre.x, centre.y - HandDrop});
    }
}

void GuideMask::HideHand() {
    if (rt::Node* handNode = hand.Get()) {
        rt::Tween::Kill(handNode);
        handNode->SetActive(false);
    }
}

// ---- the click filter

bool GuideMask::PassesThrough(rt::Vec2 canvasPoint) const {
    rt::Node* target = filterTarget.Get();
    rt::UiRect rect;
    // A target that was destroyed, hidden or has no rectangle lets nothing through, so every press
    // is stopped.
    if (target == nullptr || !target->ActiveInHierarchy() || !rt::ResolveUiRect(*target, rect)) {
        return false;
    }
    return rect.Contains(canvasPoint);
}

bool GuideMask::HitTest(rt::Vec2 local, const rt::Vec2& min, const rt::Vec2& size) const {
    // The result is turned round: true means the mask takes the touch, false lets it reach the
    // widget below. If the mask's own rectangle cannot be resolved, the touch is taken.
    if (!Graphic::HitTest(local, min, size)) {
        return false;
    }
    rt::UiRect own;
    if (!rt::ResolveUiRect(*GetNode(), own)) {
        return true;
    }
    return !PassesThrough(own.toCanvas.Apply(local));
}

// ---- drawing

rt::Canvas* GuideMask::FindCanvas() const {
    // The climb does not stop at the first canvas but keeps the last one found, the outermost. The
    // handle caches it, and an empty handle starts the search again.
    if (_canvas.Get() == nullptr) {
        rt::Canvas* found = nullptr;
        for (rt::Node* n = GetNode(); n != nullptr; n = n->Parent()) {
            if (auto* c = n->GetComponent<rt::Canvas>()) {
                found = c;
            }
        }
        _canvas.Reset(found);
    }
    return _canvas.Get();
}

void GuideMask::DrawUi(rt::Renderer& renderer, const rt::UiDrawContext& context) {
    const rt::Canvas* canvas = FindCanvas();
    const rt::Color dark = DrawColor(context.alpha);
    // The whole mask in pixels (it is not turned: the screen's root fills the canvas).
    const rt::Vec2 a = context.toScreen.Apply(context.min);
    const rt::Vec2 b = context.toScreen.Apply(context.min + context.size);
    // The transform may flip an axis, so the edges are sorted and not taken from a and b as they
    // come.
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    if (canvas == nullptr) {
        renderer.FillRect(left, top, right - left, bottom - top, dark);
        return;
    }

    // The hole's bounding box in pixels; the four bands around it are plain rectangles.
    const float* o = _materia._Origin;
    const bool circle = _materia._MaskType < 0.5f;
    rt::Vec2 lo = circle ? rt::Vec2{o[0] - o[2], o[1] - o[2]} : rt::Vec2{std::min(o[0], o[2]), std::min(o[1], o[3])};
    rt::Vec2 hi = circle ? rt::Vec2{o[0] + o[2], o[1] + o[2]} : rt::Vec2{std::max(o[0], o[2]), std::max(o[1], o[3])};
    // Either corner may end up on either side on screen, hence the min and max below. Clamping to
    // the mask makes the bands of a hole partly off the edge shrink to zero and not turn negative.
    const rt::Vec2 p1 = canvas->CanvasToScreen(lo);
    const rt::Vec2 p2 = canvas->CanvasToScreen(hi);
    // Whole pixels, so that the bands meet without a seam.
    const float hl = std::round(std::clamp(std::min(p1.x, p2.x), left, right));
    const float hr = std::round(std::clamp(std::max(p1.x, p2.x), left, right));
    const float ht = std::round(std::clamp(std::min(p1.y, p2.y), top, bottom));
    const float hb = std::round(std::clamp(std::max(p1.y, p2.y), top, bottom));
    // The edges are whole pixels by now, so this catches a hole of no width or height, the block
    // mask among them.
    if (hr - hl < 0.5f || hb - ht < 0.5f) {
        renderer.FillRect(left, top, right - left, bottom - top, dark);
        return;
    }
    // Top and bottom bands span the full width, the side ones only the hole's height, so no pixel
    // is darkened twice. For a 1000 by 600 mask with a hole at x 400 to 600, y 200 to 300, they
    // are 1000 by 200, 1000 by 300 and two of 400 by 100.
    renderer.FillRect(left, top, right - left, ht - top, dark);
    renderer.FillRect(left, hb, right - left, bottom - hb, dark);
    renderer.FillRect(left, ht, hl - left, hb - ht, dark);
    renderer.FillRect(hr, ht, right - hr, hb - ht, dark);
    if (!circle) {
        return;
    }

    // The corners between the circle and its square: quads from the circle's edge out to the
    // square's, at the same angle, so together they cover exactly the square minus the polygon.
    const rt::Vec2 centre{(hl + hr) / 2.0f, (ht + hb) / 2.0f};
    const float r = (hr - hl) / 2.0f;
    std::vector<rt::Vertex2> vertices;
    std::vector<int> indices;
    vertices.reserve(2 * (CircleSegments + 1));
    indices.reserve(6 * CircleSegments);
    // The end is included, so the last pair repeats the first angle and closes the ring: 65 pairs
    // make 130 vertices, and 64 quads make 384 indices.
    for (int i = 0; i <= CircleSegments; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / CircleSegments;
        const float cs = std::cos(angle), sn = std::sin(angle);
        // Stretches a point on the circle to the square: 1 at 0 degrees, where both touch, and
        // about 1.414 at 45 degrees, the corner. The larger of the two is at least 0.707, so the
        // division is never by zero.
        const float toSquare = 1.0f / std::max(std::abs(cs), std::abs(sn));
        vertices.push_back({rt::Vec2{centre.x + r * cs, centre.y + r * sn}, dark, rt::Vec2{}});
        vertices.push_back({rt::Vec2{centre.x + r * cs * toSquare, centre.y + r * sn * toSquare}, dark, rt::Vec2{}});
        if (i > 0) {
            // Even vertices lie on the circle, odd ones on the square. For i = 1, k is 2 and the
            // quad is the triangles 0, 1, 3 and 0, 3, 2.
            const int k = 2 * i;
            indices.insert(indices.end(), {k - 2, k - 1, k + 1, k - 2, k + 1, k});
        }
    }
    renderer.DrawTriangles(0, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
}
