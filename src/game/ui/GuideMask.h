#pragma once

#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"
#include "runtime/core/Scheduler.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/Signal.h"

#include <string>
#include <vector>

namespace rt {
class Button;
class Canvas;
class Node;
} // namespace rt

// The scene paths of one guide's widgets, in the order they are pressed. A path is written like
// the driver's `tap PATH`: the screen's name, then the path inside it ("UIHome/Refit/Btn_Refit").
struct PathData {
    std::vector<std::string> path;
};

// What the mask draws: "_MaskType" 0 a circular hole, 1 a rectangular one; "_Origin" for a circle
// (centre x, centre y, radius, 0), for a rectangle (x1, y1, x2, y2) of two opposite corners. All
// in canvas units (origin bottom left, y up).
struct GuideMaterial {
    float _MaskType = 1.0f;
    float _Origin[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The tutorial guide's work: darkens the whole screen except one widget, points a pulsing hand at
// it and lets only that widget be pressed. Each press of the highlighted widget (its own action
// runs too) blocks everything for 0.3 s, then highlights the next widget of the running
// sequence; after the last one the guide index advances and the guide screen closes.
//
// The mask is the full-screen graphic itself: it draws the darkening around the hole, and its hit
// test is the click filter (a touch inside the target's rectangle misses the mask and reaches the
// widget under it; every other touch lands on the mask and goes no further).
//
// Template properties (besides "color", the darkening, and "raycastTarget"):
//   "targetsPath": [ ["UIHome/Refit/Btn_Refit", ...], ... ]   one sequence per guide index
//   "hand":        "Hand"   path of the hand from the screen's root (the mask's parent)
//
// A target that is not there (or not active) when its step comes is waited for up to
// TargetWaitSeconds, the screen beneath may still be opening; then the guide ends as if pressed
// through, so that a missing widget never leaves the game blocked.
class GuideMask : public rt::Graphic {
public:
    static constexpr float NextTargetDelay = 0.3f;    // seconds of block mask after a press
    static constexpr float HandDrop = 45.0f;          // canvas units the hand sits below the centre
    static constexpr float HandPulseScale = 1.1f;
    static constexpr float HandPulseSeconds = 1.0f;   // each way
    static constexpr float TargetWaitSeconds = 3.0f;
    static constexpr int CircleSegments = 64;         // a multiple of 8: the square's corners fall on it

    std::vector<PathData> _targetsPath;
    GuideMaterial _materia;
    std::string handPath = "Hand";
    rt::Handle<rt::Node> hand;

    int targetIndex = 0;
    int currentStage = 0;
    rt::Handle<rt::Node> nextTarget;
    std::string tarPath;
    rt::Handle<rt::Button> pressedBtn;

    // ---- highlights (offset and radius in canvas units; positions are world, i.e. canvas, points)
    void CreateCircleMask(rt::Node* target, float offset);
    void CreateCircleMask(rt::Vec3 pos, float rad);
    void CreateRectangleMask(rt::Node* target);
    void CreateRectangleMask(rt::Vec3 pos1, rt::Vec3 pos2);
    void CreateBlockMask();

    // Centre of the target's rectangle in canvas units (hasOffset: `offset` lower).
    rt::Vec2 GetTargetCenter(rt::Node* rect, bool hasOffset, float offset) const;
    // Half the diagonal of the target's rectangle, canvas units.
    float GetTargetRad(rt::Node* rect) const;
    // A point of the UI's world (canvas units here, since the canvas is the UI's world) as a local
    // point of the containing canvas's rectangle.
    rt::Vec2 WorldToCanvasPos(rt::Vec3 world) const;

    // Shows the hand under the target and starts its pulse.
    void ClickButton(rt::Node* handNode);
    // The highlighted widget was pressed.
    void OnClickBUtton1();
    // Moves to the next widget of the sequence, or ends the guide.
    void GetNextTarget();

    // The running sequence (empty when the guide index has none).
    const std::vector<std::string>& CurrentSequence() const;
    // Whether a press at a canvas point reaches what is under the mask.
    bool PassesThrough(rt::Vec2 canvasPoint) const;
    // The guide is waiting for its target to appear (or for the next step).
    bool Waiting() const { return waitingForTarget || blocked; }

    void Load(const rt::Props& props) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    bool HitTest(rt::Vec2 local, const rt::Vec2& min, const rt::Vec2& size) const override;
    void DrawUi(rt::Renderer& renderer, const rt::UiDrawContext& context) override;

private:
    // Looks the current path up; binds the press and highlights it when it is there and active.
    bool TryTarget();
    void Unbind();
    void EndGuide();
    rt::Canvas* FindCanvas() const;
    void HideHand();
    void PlaceHand();
    // Keeps the hole and the hand on a target that moves.
    void Follow();

    mutable rt::Handle<rt::Canvas> _canvas;
    unsigned pressListener = 0;
    bool started = false;
    bool waitingForTarget = false;
    bool blocked = false;
    bool ended = false;
    float waited = 0.0f;
    rt::Handle<rt::Node> filterTarget;   // the click filter's target; none blocks every press
};
