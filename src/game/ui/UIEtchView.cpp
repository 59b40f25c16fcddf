/*
 * Turns touches into steering: pressing moves the stick under the finger, dragging moves the knob
 * and arrow and sends left or right to DriveInput, and releasing puts everything back. The isDrag
 * flag records that a touch is open, so that release, freeze and disable each end it at most once.
 * Init must store the stick's resting place before Rest uses it.
 */
#include "game/ui/UIEtchView.h"

#include "game/battle/DriveInput.h"
#include "game/ui/UIManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/ui/RectTransform.h"

#include <cmath>

RT_REGISTER_COMPONENT(UIEtchView);

void UIEtchView::Awake() {
    joystick.Reset(Widget("Joystick"));
    handle.Reset(Widget("Joystick/Joy"));
    direction.Reset(Widget("Joystick/Direction"));
}

void UIEtchView::Init() {
    const float y = UIManager::Initial()->IsAdaptive() ? AdaptiveY : StandardY;
    GetNode()->SetLocalPosition(rt::Vec3(0.0f, y, 0.0f));
    if (rt::Node* stick = joystick.Get()) {
        oriPos = stick->LocalPosition();
    }
}

void UIEtchView::Show() {
    UIBase::Show();
    Rest();
}

void UIEtchView::Freeze() {
    // A finger still on the stick when the fight ends must not keep driving.
    Rest();
    UIBase::Freeze();
}

// Covers being disabled without Freeze. After Rest the flag is already false, so no second touch
// end is sent.
void UIEtchView::OnDisable() {
    if (isDrag) {
        DriveInput::OnTouchEnd();
    }
    isDrag = false;
}

rt::RectTransform* UIEtchView::StickRect() const {
    rt::Node* stick = joystick.Get();
    return stick != nullptr ? stick->GetComponent<rt::RectTransform>() : nullptr;
}

// Shared by Show, Freeze and pointer release. It is harmless to repeat, since the touch end is
// sent only while isDrag is set.
void UIEtchView::Rest() {
    if (rt::Node* stick = joystick.Get()) {
        stick->SetLocalPosition(oriPos);
    }
    if (rt::Node* knob = handle.Get()) {
        knob->SetLocalPosition(rt::Vec2(0.0f, 0.0f));
    }
    if (rt::Node* arrow = direction.Get()) {
        arrow->SetActive(false);
    }
    if (isDrag) {
        DriveInput::OnTouchEnd();
    }
    isDrag = false;
}

void UIEtchView::OnPointerDown(const rt::PointerEventData& e) {
    // Pointer positions are canvas units already, so the touch point is where the stick goes.
    if (rt::RectTransform* rect = StickRect()) {
        rect->SetCanvasPosition(e.position);
    }
    isDrag = true;
}

void UIEtchView::OnDrag(const rt::PointerEventData& e) {
    const rt::RectTransform* rect = StickRect();
    if (rect == nullptr) {
        return;
    }
    const rt::Vec2 v = e.position - rect->CanvasPosition();
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (rt::Node* knob = handle.Get()) {
        // Keeps the drag's direction but caps its length: a drag of twice maxRadius is scaled by
        // 0.5 and lands on the rim. Zero length is handled apart to avoid dividing by it.
        const rt::Vec2 local = length > 0.0f ? v * (std::fmin(length, maxRadius) / length) : rt::Vec2(0.0f, 0.0f);
        knob->SetLocalPosition(local);
    }
    UpdateDirectionArrow(v);
    // Between the two limits nothing is sent, so the last direction stands until the finger
    // crosses to the other side or lifts.
    if (v.x <= -DeadZone) {
        DriveInput::SetJoystick(DriveDirection::left);
    } else if (v.x >= DeadZone) {
        DriveInput::SetJoystick(DriveDirection::right);
    }
}

void UIEtchView::OnPointerUp(const rt::PointerEventData& /*e*/) {
    Rest();
}

void UIEtchView::UpdateDirectionArrow(rt::Vec2 position) {
    // A zero vector has no direction and would divide by zero below, so the arrow stays as it was.
    if (position.x == 0.0f && position.y == 0.0f) {
        return;
    }
    rt::Node* arrow = direction.Get();
    if (arrow == nullptr) {
        return;
    }
    arrow->SetActive(true);
    const float length = std::sqrt(position.x * position.x + position.y * position.y);
    // The unsigned angle from the right direction, signed by which half the drag points into.
    const float unsignedAngle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, position.x / length))) * 57.2957795f;
    arrow->SetLocalAngle(position.y > 0.0f ? unsignedAngle : -unsignedAngle);
}
