#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace rt {

// Open fonts by file, pixel size, weight and outline. Font paths are resource paths inside the
// asset folder ("Fonts/DejaVuSans.ttf"); further folders can be searched by file name (tests use
// the system's font folder). Bold picks "<name>-Bold.ttf" beside the font when it exists, else
// SDL_ttf's synthetic bold. A missing font is reported once and gives null. Sizes of one file,
// weight and outline share a face set to the size of the last call: use what Get returns before
// asking for another size of it.
class FontCache {
public:
    static TTF_Font* Get(const std::string& fontPath, int pixelSize, bool bold, int outlinePixels = 0);
    static void AddSearchFolder(const std::string& folder);
    // Closes every font (a restarted app opens them again).
    static void Clear();
};

} // namespace rt
