/*
 * Collects input as it arrives and holds it for the readers of the current frame. BeginFrame has
 * to come before a frame's pushes, since it discards what was gathered; held states such as keys,
 * the pointer position and the stick carry over. Pushes also tell the observer, if one is set.
 */
#include "runtime/input/Input.h"

#include <SDL_scancode.h>

#include <array>

namespace rt {

namespace {

std::array<bool, static_cast<size_t>(Key::Count)>& Keys() {
    static std::array<bool, static_cast<size_t>(Key::Count)> keys{};
    return keys;
}

// The runtime's name of a scancode; Key::Count for keys nobody asks about.
Key FromScancode(int scancode) {
    switch (scancode) {
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    default: return Key::Count;
    }
}

} // namespace

void Input::BeginFrame() {
    samples.clear();
    typed.clear();
    captured.clear();
    back = false;
    nav = Nav::None;
    submit = false;
}

void Input::PushPointer(const PointerSample& in) {
    // The observer gets the sample as it came in, before the primary flag is worked out.
    if (watcher != nullptr) watcher->OnPointer(in);
    PointerSample sample = in;
    if (sample.pointerId > 0 && sample.phase == PointerPhase::Down && primaryFinger == 0) {
        primaryFinger = sample.pointerId;
    }
    // Decided before the finger is forgotten below, so its own Up still counts as primary. If
    // finger 1 lifts while 2 is down, 2 does not take over; the next finger to go down does.
    sample.primary = sample.pointerId == 0 || sample.pointerId == primaryFinger;
    if (sample.pointerId == primaryFinger && sample.phase == PointerPhase::Up) {
        primaryFinger = 0;
    }
    // Finger tracking above runs during a capture too, so a finger lifted meanwhile does not stay
    // primary.
    if (!captureOwner.empty()) {
        captured.push_back(sample);
        return;
    }
    samples.push_back(sample);
    if (!sample.primary) {
        return;
    }
    pointer = sample.screen;
    if (sample.phase == PointerPhase::Down) held = true;
    if (sample.phase == PointerPhase::Up) held = false;
}

bool Input::PrimaryPressedThisFrame() {
    // Looks through the samples rather than at held, so a press and release within one frame is
    // still found.
    for (const PointerSample& sample : samples) {
        if (sample.phase == PointerPhase::Down && sample.primary) {
            return true;
        }
    }
    return false;
}

const std::vector<Input::PointerSample>& Input::PointerSamples() {
    return samples;
}

void Input::CapturePointer(const std::string& owner) {
    captureOwner = owner;
    held = false;   // a press under way belongs to nobody now
}

void Input::ReleasePointer() {
    captureOwner.clear();
    // Captured samples not yet read are dropped, not handed to the ordinary list.
    captured.clear();
}

void Input::PushText(const std::string& text) {
    if (watcher != nullptr) watcher->OnText(text);
    typed += text;
}

void Input::SetGamepadX(float x) {
    if (watcher != nullptr && x != gamepadX) watcher->OnGamepadX(x);
    gamepadX = x;
}

void Input::SetKey(int scancode, bool down) {
    const Key key = FromScancode(scancode);
    if (key != Key::Count) {
        // Compared before the new state is stored, so a repeated report of a key already down is
        // not passed on.
        if (watcher != nullptr && Keys()[static_cast<size_t>(key)] != down) watcher->OnKey(scancode, down);
        Keys()[static_cast<size_t>(key)] = down;
    }
}

bool Input::KeyHeld(Key key) {
    // Key::Count is one past the end of the array, so it has to be ruled out before indexing.
    return key != Key::Count && Keys()[static_cast<size_t>(key)];
}

// Unlike BeginFrame this also drops held state and any capture; the observer stays set.
void Input::Reset() {
    samples.clear();
    typed.clear();
    captured.clear();
    captureOwner.clear();
    held = false;
    pointer = {};
    primaryFinger = 0;
    gamepadX = 0.0f;
    back = false;
    nav = Nav::None;
    submit = false;
    Keys().fill(false);
}

} // namespace rt
