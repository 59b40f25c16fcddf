/*
 * Merges four sources of steering into one direction. The joystick and the driver command are
 * stored values that last until they are changed, while keys and gamepad are read anew on each
 * call to Current. A command therefore keeps hiding the keys until "drive none" clears it.
 */
#include "game/battle/DriveInput.h"

#include "runtime/input/Input.h"
#include "runtime/loop/Driver.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

DriveDirection FromKeys() {
    const bool left = rt::Input::KeyHeld(rt::Key::Left) || rt::Input::KeyHeld(rt::Key::A);
    const bool right = rt::Input::KeyHeld(rt::Key::Right) || rt::Input::KeyHeld(rt::Key::D);
    // Both held cancel out, as a thumb on each side of a pad would.
    if (left == right) {
        return DriveDirection::none;
    }
    return left ? DriveDirection::left : DriveDirection::right;
}

DriveDirection FromGamepad() {
    const float x = rt::Input::GamepadX();
    // Both limits are inclusive, so a reading of exactly 0.35 already steers.
    if (x <= -DriveInput::GamepadDeadZone) {
        return DriveDirection::left;
    }
    if (x >= DriveInput::GamepadDeadZone) {
        return DriveDirection::right;
    }
    return DriveDirection::none;
}

// "drive left|right|none": holds that direction on the driving control until changed.
struct DriveCommandRegistrar {
    DriveCommandRegistrar() {
        rt::Driver::AddCommand("drive", {"drive left|right|none",
            [](const std::vector<std::string>& args) -> std::string {
                DriveDirection unused;
                if (args.size() != 1 || !DriveInput::Parse(args[0].c_str(), unused)) {
                    return "expected: drive left|right|none";
                }
                return {};
            },
            [](rt::App& /*app*/, const std::vector<std::string>& args) -> std::string {
                DriveDirection direction = DriveDirection::none;
                // The result of Parse is not tested and args[0] is not guarded here; this relies
                // on the first lambda having accepted the arguments.
                DriveInput::Parse(args[0].c_str(), direction);
                DriveInput::SetCommand(direction);
                return {};
            }});
    }
};
// Constructing this object registers the command during static initialisation, so no other code
// has to call it.
const DriveCommandRegistrar driveCommand;

} // namespace

DriveDirection DriveInput::Current() {
    // The order of the list is the priority. Its values are computed before the loop starts, so
    // keys and gamepad are read even when the joystick wins.
    for (const DriveDirection d : {joystick, command, FromKeys(), FromGamepad()}) {
        if (d != DriveDirection::none) {
            return d;
        }
    }
    return DriveDirection::none;
}

// The match is exact and case-sensitive, and text must not be null. On failure out is left
// untouched.
bool DriveInput::Parse(const char* text, DriveDirection& out) {
    if (std::strcmp(text, "left") == 0) {
        out = DriveDirection::left;
    } else if (std::strcmp(text, "right") == 0) {
        out = DriveDirection::right;
    } else if (std::strcmp(text, "none") == 0) {
        out = DriveDirection::none;
    } else {
        return false;
    }
    return true;
}
