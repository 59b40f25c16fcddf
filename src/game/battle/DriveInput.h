#pragma once

#include "runtime/core/ProcessReset.h"

// Which way the player wants the car to go this frame.
enum class DriveDirection {
    none = 0,
    left = 1,
    right = 2,
};

// The one left/right/none control the player's car reads every frame. It merges, first one
// that is not none wins:
//   1. the joystick screen: SetJoystick() while the finger drags on it, OnTouchEnd() when it
//      lifts (the fight HUD calls these);
//   2. the automation driver's "drive left|right|none", held until changed;
//   3. the arrow keys or A / D;
//   4. the gamepad's left stick (or d-pad) beyond a small dead zone.
class DriveInput {
public:
    static constexpr float GamepadDeadZone = 0.35f;   // stick travel, 0..1

    static void SetJoystick(DriveDirection direction) { joystick = direction; }
    static void OnTouchEnd() { joystick = DriveDirection::none; }
    static DriveDirection Joystick() { return joystick; }

    static void SetCommand(DriveDirection direction) { command = direction; }
    static DriveDirection Command() { return command; }

    // The merged direction, read from the current frame's input.
    static DriveDirection Current();

    // "left", "right", "none" -> the direction; false for anything else.
    static bool Parse(const char* text, DriveDirection& out);

private:
    static inline DriveDirection joystick = DriveDirection::none;
    static inline DriveDirection command = DriveDirection::none;
    static inline rt::StaticReset reset{[] {
        joystick = DriveDirection::none;
        command = DriveDirection::none;
    }};
};
