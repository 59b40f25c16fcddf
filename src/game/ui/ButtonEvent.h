#pragma once

#include "game/app/SingletonAutioMono.h"
#include "game/ui/UIPanel.h"
#include "runtime/core/Math.h"

#include <string>

namespace rt {
class CanvasGroup;
class Image;
class Node;
class Text;
} // namespace rt

// The screens' small animations in one place: presses, pop-up and close of windows, sliding
// panels, a breathing label and the victory screen's unlocking counter. Every operation starts
// its tweens and returns at once; the tweens are bound to the animated objects, so an object
// that goes away takes its animation with it. Scales are uniform; z is 1 unless told otherwise.
class ButtonEvent : public SingletonAutioMono<ButtonEvent> {
public:
    // Seconds and scales of the animations.
    static constexpr float PressDownScale = 0.9f;
    static constexpr float PressUpScale = 1.1f;
    static constexpr float BreathScale = 1.1f;
    static constexpr float BreathSeconds = 1.2f;           // each way
    static constexpr float PopUpStartScale = 0.5f;
    static constexpr float RecycleEndScale = 0.2f;
    static constexpr float UnlockFillPerPercent = 0.014f;   // "_Fill" per percent of the counter
    static constexpr float UnlockEffectSeconds = 1.0f;
    static constexpr float UnlockMaterialSeconds = 0.4f;

    // A press: 0.9 in 0.1 s, 1.1 in 0.2 s, 1.0 in 0.1 s (z too).
    void ClickButton(rt::Node* obj);
    // A weapon landing on a car: 1.3 at once, 0.9 in 0.15 s, 1.0 in 0.1 s.
    void WeaponItemZoom(rt::Node* obj);
    // White in 0.8 s, black in 0.8 s, without end.
    void ClickButtonColorChange(rt::Text* text);
    // 1.1 in 1.2 s, 1.0 in 1.2 s, without end.
    void ClickButtonBreath(rt::Node* obj);
    // A window opening: scale 0.5 and transparent at once, then opaque in 0.3 s while the scale
    // goes to 1.1 and back to 1.0 (0.2 s each).
    void ClickPopUpWindows(rt::Node* obj);
    // A window closing: opaque at once, then transparent and scale 0.2 in 0.2 s; then the panel
    // is closed (isClear) or frozen.
    void ClickRecycleWindows(rt::Node* obj, UIPanel panel, bool isClear);
    // Slides obj to a local position in `time` seconds; `hide` (optional) fades out over the same
    // time and is deactivated when the move ends.
    void ClickPosMove(rt::Node* obj, rt::Vec3 pos, float time, rt::Node* hide = nullptr);
    // The same, and opens `panel` at once.
    void ClickPosMove(rt::Node* obj, rt::Vec3 pos, UIPanel panel, float time, rt::Node* hide = nullptr);
    // Fades `group` out in `time` seconds.
    void ConcealImage(rt::Node* obj, rt::CanvasGroup* group, float time);
    // A window swinging in from the left: (-1000, 0) at once, then (100, 0), (-10, 0), (0, 0).
    void SwayPosMove(rt::Node* obj);
    // The unlocking counter: "Unlocking N%" from min to max in `time` seconds with the image's
    // "_Fill" following; reaching 100 shows the unlocked text and the unlock effect.
    void TextNumUp(rt::Text* text, rt::Image* image, int min, int max, float time, int carId);

    // The group opacity of a node: its canvas group, added when it has none.
    static rt::CanvasGroup* GroupOf(rt::Node* obj);
    // "Unlocking 42%".
    static std::string UnlockingText(int percent);
    static constexpr const char* UnlockedText = "<color=#454E51>unlocked</color>";

private:
    static void UnlockEffect(rt::Image* image, int carId);
};
