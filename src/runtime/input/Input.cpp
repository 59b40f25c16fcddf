#include "input/Input.h"

#include <array>

namespace rt {

namespace {

std::array<bool, 512>& Keys() {
    static std::array<bool, 512> keys{};
    return keys;
}

} // namespace

void Input::BeginFrame() {
    samples.clear();
    typed.clear();
    captured.clear();
}

void Input::PushPointer(const PointerSample& sample) {
    if (!captureOwner.empty()) {
        captured.push_back(sample);
        return;
    }
    samples.push_back(sample);
    pointer = sample.screen;
    if (sample.phase == PointerPhase::Down) held = true;
    if (sample.phase == PointerPhase::Up) held = false;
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
    captured.clear();
}

void Input::SetKey(int scancode, bool down) {
    if (scancode >= 0 && scancode < static_cast<int>(Keys().size())) {
        Keys()[static_cast<size_t>(scancode)] = down;
    }
}

bool Input::KeyHeld(int scancode) {
    return scancode >= 0 && scancode < static_cast<int>(Keys().size()) && Keys()[static_cast<size_t>(scancode)];
}

void Input::Reset() {
    samples.clear();
    typed.clear();
    captured.clear();
    captureOwner.clear();
    held = false;
    pointer = {};
    gamepadX = 0.0f;
    Keys().fill(false);
}

} // namespace rt
