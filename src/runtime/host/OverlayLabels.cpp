/*
 * Renders a line of text once per size, weight and wording, then serves it from a map until the
 * map outgrows its capacity and is emptied whole.
 */
#include "runtime/host/OverlayLabels.h"

#include "runtime/ui/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace rt {

const OverlayLabels::Label* OverlayLabels::Get(const std::string& text, int pixels, bool bold) {
    if (text.empty()) {
        return nullptr;
    }
    const auto key = std::make_pair(std::make_pair(pixels, bold), text);
    auto it = labels.find(key);
    if (it == labels.end()) {
        TTF_Font* face = FontCache::Get(font, pixels, bold);
        if (face == nullptr) {
            return nullptr;
        }
        // Emptying invalidates the Label pointers handed out earlier, so use one before asking for
        // the next. With capacity 32, the 34th distinct line triggers it.
        if (labels.size() > capacity) {
            Clear();
        }
        SDL_Surface* surface = TTF_RenderUTF8_Blended(face, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface == nullptr) {
            return nullptr;
        }
        it = labels.emplace(key, Label{surface, NewTextureId()}).first;
    }
    return &it->second;
}

void OverlayLabels::Clear() {
    for (auto& [key, label] : labels) {
        ReleaseTexture(label.id);
        SDL_FreeSurface(label.surface);
    }
    labels.clear();
}

} // namespace rt
