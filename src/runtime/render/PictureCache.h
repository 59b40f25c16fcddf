#pragma once

#include <cstddef>
#include <cstdint>

namespace rt {

class Sprite;

// The decoded pixels of the pictures read from disk. Pictures are decoded when first drawn and
// held within a byte budget: past it the least recently drawn go first, and a picture no screen
// has drawn for `idleFrames` drawn frames goes too. A picture drawn in the current frame is never
// let go, so a frame that needs more than the budget holds more until the next one.
class PictureCache {
public:
    static constexpr size_t kDefaultBudget = 48u << 20;   // bytes of decoded pixels
    static constexpr uint64_t kDefaultIdleFrames = 300;   // 5 s at 60 frames a second

    static void SetBudget(size_t bytes);
    static void SetIdleFrames(uint64_t frames);
    static size_t Bytes();     // held now
    static int Count();        // pictures held now
    static int Decodes();      // since start: how often pixels were decoded

    // A frame starts drawing (Renderer::Clear): pictures idle for too long are let go.
    static void NextFrame();
    // Lets every held picture go.
    static void DropAll();

private:
    friend class Sprite;

    static void Hold(const Sprite& sprite);      // just decoded
    static void Touch(const Sprite& sprite);     // drawn again
    static void Release(const Sprite& sprite);   // its pixels are going
    static size_t BytesOf(const Sprite& sprite);
};

} // namespace rt
