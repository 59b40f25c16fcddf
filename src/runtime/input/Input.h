#pragma once

#include "runtime/core/Math.h"

#include <string>
#include <vector>

namespace rt {

// Keys the runtime names, so nothing above it needs the platform's key codes.
enum class Key {
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    W,
    S,
    Space,
    Return,
    Escape,
    Count,
};

// Raw input of the current frame, in window pixels. The app loop fills it from SDL events (or
// the driver from its commands); the UI event system and the driving code read it.
//
// Pointer ids: 0 the mouse, 1, 2, ... fingers. The primary pointer is the mouse, or the first
// finger of a touch (the finger that went down while no other finger was down), so code that
// asks for "the" pointer works the same with a mouse and on a touch screen.
class Input {
public:
    enum class PointerPhase { Down, Move, Up, Scroll };
    struct PointerSample {
        PointerPhase phase = PointerPhase::Down;
        Vec2 screen;          // pixels, origin top left
        int pointerId = 0;
        float scroll = 0.0f;  // Scroll: wheel steps, positive away from the user (toward the top)
        bool primary = false; // set by PushPointer
    };

    static void BeginFrame();
    static void PushPointer(const PointerSample& sample);
    static const std::vector<PointerSample>& PointerSamples();
    static bool PointerHeld() { return held; }
    static Vec2 PointerScreen() { return pointer; }
    // The primary pointer went down this frame (mouse button or first finger).
    static bool PrimaryPressedThisFrame();

    // A full-screen host view (an ad overlay) takes the pointer: while it holds it, new samples go
    // to CapturedSamples() alone, so nothing under it sees a press, and the driver's taps fail.
    static void CapturePointer(const std::string& owner);
    static void ReleasePointer();
    static const std::string& PointerCapturedBy() { return captureOwner; }   // "" when free
    static const std::vector<PointerSample>& CapturedSamples() { return captured; }

    // Typed text of this frame (UTF-8), with "\b" for backspace and "\n" for return.
    static void PushText(const std::string& text);
    static const std::string& TypedText() { return typed; }

    // The phone's back key this frame (Escape, a gamepad's B, the driver's `back`).
    static void PressBack() {
        if (watcher != nullptr) watcher->OnBack();
        back = true;
    }
    static bool BackPressed() { return back; }

    // Menu navigation this frame: a d-pad press or the stick pushed past half way moves the
    // highlight (one move per push), a gamepad's A presses what it marks.
    enum class Nav { None, Up, Down, Left, Right };
    static void PressNav(Nav move) { nav = move; }
    static Nav NavPressed() { return nav; }
    static void PressSubmit() { submit = true; }
    static bool SubmitPressed() { return submit; }

    // The platform reports keys by SDL scancode; the game asks by Key.
    static void SetKey(int scancode, bool down);
    static bool KeyHeld(Key key);
    // Gamepad left stick x in -1..1 (d-pad folded in).
    static void SetGamepadX(float x);
    static float GamepadX() { return gamepadX; }
    static void Reset();

    // Hears every input as it arrives (a recording); null for none.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void OnPointer(const PointerSample& sample) = 0;
        virtual void OnKey(int scancode, bool down) = 0;
        virtual void OnGamepadX(float x) = 0;   // on a change only
        virtual void OnText(const std::string& text) = 0;
        virtual void OnBack() = 0;
    };
    static void SetObserver(Observer* observer) { watcher = observer; }

private:
    static inline std::vector<PointerSample> samples;
    static inline bool held = false;
    static inline Vec2 pointer;
    static inline int primaryFinger = 0;   // the finger that is the primary pointer; 0 none
    static inline float gamepadX = 0.0f;
    static inline std::string captureOwner;
    static inline std::vector<PointerSample> captured;
    static inline std::string typed;
    static inline Observer* watcher = nullptr;
    static inline bool back = false;
    static inline Nav nav = Nav::None;
    static inline bool submit = false;
};

// The size of the render target in pixels.
struct Screen {
    static inline int width = 540;
    static inline int height = 960;
};

} // namespace rt
