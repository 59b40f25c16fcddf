#pragma once

#include "runtime/render/TextureId.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>

struct SDL_Surface;

namespace rt {

// Lines of text the desktop host's own overlays (the ad, the store dialog) draw: each rendered
// once in white, to be tinted when drawn, and kept until too many pile up.
class OverlayLabels {
public:
    struct Label {
        SDL_Surface* surface = nullptr;
        TextureId id = 0;
    };

    static constexpr const char* kDefaultFont = "Fonts/DejaVuSans.ttf";

    explicit OverlayLabels(size_t capacity, const char* font = kDefaultFont) : font(font), capacity(capacity) {}
    ~OverlayLabels() { Clear(); }
    OverlayLabels(const OverlayLabels&) = delete;
    OverlayLabels& operator=(const OverlayLabels&) = delete;

    // The line at `pixels` tall; null when it is empty or there is no font.
    const Label* Get(const std::string& text, int pixels, bool bold);
    void Clear();

private:
    const char* font;
    size_t capacity;   // kept lines before all are dropped
    std::map<std::pair<std::pair<int, bool>, std::string>, Label> labels;
};

} // namespace rt
