#pragma once

#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"
#include "runtime/input/PointerHandler.h"

namespace rt {
class Node;
class RectTransform;
} // namespace rt

// The floating joystick of a fight: the stick jumps under the finger, the knob follows the drag
// up to maxRadius from the centre and the arrow points along the drag. The drag's left or right
// reaches the car through DriveInput.
//
// The screen's root carries an invisible touch area (a transparent image); the stick is
// "Joystick" with the knob "Joystick/Joy" and the arrow "Joystick/Direction".
class UIEtchView : public UIBase, public rt::PointerHandler {
public:
    static constexpr float AdaptiveY = 4.0f;       // canvas units, tall screens
    static constexpr float StandardY = 142.0f;     // canvas units
    // A drag closer than this to the centre, sideways, leaves the drive direction as it was.
    static constexpr float DeadZone = 12.0f;       // canvas units

    float maxRadius = 100.0f;                      // canvas units
    rt::Handle<rt::Node> joystick;
    rt::Handle<rt::Node> handle;
    rt::Handle<rt::Node> direction;
    rt::Vec3 oriPos;                               // the stick's resting local position
    rt::Vec2 joysticValue;                         // kept for the record; nothing reads it
    bool isDrag = false;

    UIEtchView() { LayerType = UILayer::Etch; }

    UILayer Ref() override { return UILayer::Etch; }
    void Init() override;
    void Show() override;
    void Freeze() override;

    void Awake() override;
    void OnDisable() override;

    void OnPointerDown(const rt::PointerEventData& e) override;
    void OnDrag(const rt::PointerEventData& e) override;
    void OnPointerUp(const rt::PointerEventData& e) override;
    // Shows the arrow turned towards `position` (a drag vector); (0, 0) changes nothing.
    void UpdateDirectionArrow(rt::Vec2 position);

private:
    void Rest();
    rt::RectTransform* StickRect() const;
};
