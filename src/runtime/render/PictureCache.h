#pragma once

#include <cstddef>
#include <cstdint>

namespace rt {

class Sprite;

// The decoded pixels of the pictures read from disk. Pictures are decoded when a renderer first
// needs their pixels (not for a drawing covered by an opaque one, nor one drawn from a baked
// copy) and held within a byte budget: past it the least recently drawn go first, and a picture no screen
// has drawn for `idleFrames` drawn frames goes too. A picture drawn in the last `recentFrames`
// frames is never let go for the budget, so screens that need more than it hold more meanwhile.
class PictureCache {
public:
    // Bytes of decoded pixels. Screens that come and go together (a victory over its fight, a
    // shutter between two screens) hold more meanwhile.
    static constexpr size_t kDefaultBudget = 20u << 20;
    static constexpr uint64_t kDefaultIdleFrames = 300;   // 5 s at 60 frames a second
    static constexpr uint64_t kDefaultRecentFrames = 4;   // drawn in the last 4 frames: kept even over budget
    // A picture a renderer has made into a copy that draws without it (Spare) goes first, unless
    // it is smaller than this or was decoded again within `kSpareAgainFrames` of going that way
    // (it keeps changing size or tint, and each new copy would decode it again).
    static constexpr size_t kSpareLeast = 64u << 10;
    static constexpr uint64_t kSpareAgainFrames = 300;

    static void SetBudget(size_t bytes);
    static void SetIdleFrames(uint64_t frames);
    static void SetRecentFrames(uint64_t frames);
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
    static void Spare(const Sprite& sprite);     // drawn from a copy from now on: it may go first
    static void Release(const Sprite& sprite);   // its pixels are going
    static void Unlink(const Sprite& sprite);    // out of the least-recently-drawn list
    static size_t BytesOf(const Sprite& sprite);
    static void TrimToBudget();
};

} // namespace rt
