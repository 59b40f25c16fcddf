/*
 * Finds font files, opens them through SDL_ttf and keeps the faces in one state shared by the
 * whole process. Get builds a key, returns a face it already knows after resizing it if needed,
 * and otherwise locates and opens the file. Both successes and failures are remembered, so a
 * missing font does not cost a disk search on each draw.
 */
#include "runtime/ui/FontCache.h"

#include "runtime/core/ProcessReset.h"
#include "runtime/io/Resources.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <SDL_log.h>

namespace rt {

namespace {

// One face per file, weight and outline, set to the size of the last call: every face holds its
// own copy of the font's tables (some 360 KB), and shrink-to-fit text asks for many sizes.
struct OpenFace {
    TTF_Font* font = nullptr;
    int pixelSize = 0;
};

// Clear empties everything here except the folders, which stay registered for the fonts opened
// afterwards.
struct FontState {
    std::unordered_map<std::string, OpenFace> open;
    std::unordered_map<std::string, std::string> files;     // resource path -> file on disk ("" none)
    std::unordered_set<std::string> reported;
    std::vector<std::string> folders;
};

// The state is built on the first call, so it does not depend on the order in which static objects
// of different source files are initialised.
FontState& State() {
    static FontState state;
    return state;
}

const StaticReset resetFonts{[] { FontCache::Clear(); }};

// With the error_code overload, a path that is missing or cannot be read gives false instead of
// throwing.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

const std::string kSystemFonts = "/usr/share/fonts/truetype/dejavu/";

// The file for a resource path, or "" when there is none.
std::string Locate(const std::string& fontPath) {
    FontState& s = State();
    const auto known = s.files.find(fontPath);
    if (known != s.files.end()) {
        return known->second;
    }
    std::string found;
    // A path containing ".." skips every search place and is stored as not found.
    if (fontPath.find("..") == std::string::npos) {
        const std::string inAssets = Resources::Root() + "/" + fontPath;
        if (IsFile(inAssets)) {
            found = inAssets;
        } else {
            // The extra folders are flat: "Fonts/DejaVuSans.ttf" is looked for there as
            // "DejaVuSans.ttf", and the folder added first wins.
            const std::string base = std::filesystem::path(fontPath).filename().string();
            for (const std::string& folder : s.folders) {
                if (IsFile(folder + "/" + base)) {
                    found = folder + "/" + base;
                    break;
                }
            }
            // An installed game carries no fonts of its own: they are the system's package's.
            if (found.empty() && IsFile(kSystemFonts + base)) {
                found = kSystemFonts + base;
            }
        }
    }
    s.files.emplace(fontPath, found);
    return found;
}

// Puts the suffix before the extension: "Fonts/DejaVuSans.ttf" becomes
// "Fonts/DejaVuSans-Bold.ttf".
std::string BoldPath(const std::string& fontPath) {
    const size_t dot = fontPath.rfind('.');
    return dot == std::string::npos ? fontPath + "-Bold" : fontPath.substr(0, dot) + "-Bold" + fontPath.substr(dot);
}

} // namespace

TTF_Font* FontCache::Get(const std::string& fontPath, int pixelSize, bool bold, int outlinePixels) {
    if (pixelSize <= 0) {
        return nullptr;
    }
    FontState& s = State();
    // The pixel size is left out of the key on purpose, as sizes share a face. Bold with a 2 pixel
    // outline ends in "|b|2".
    const std::string key = fontPath + (bold ? "|b|" : "|r|") + std::to_string(outlinePixels);
    const auto it = s.open.find(key);
    if (it != s.open.end()) {
        OpenFace& face = it->second;
        if (face.font != nullptr && face.pixelSize != pixelSize) {
            if (TTF_SetFontSize(face.font, pixelSize) != 0) {
                SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "font: cannot size %s at %d px (%s)", fontPath.c_str(),
                             pixelSize, TTF_GetError());
                face.pixelSize = 0;   // unknown now: set again on the next call
                return nullptr;
            }
            face.pixelSize = pixelSize;
        }
        return face.font;
    }
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "font: cannot start SDL_ttf (%s)", TTF_GetError());
        // An empty entry makes later calls with this key return null at once, without another try
        // or log line, until Clear.
        s.open.emplace(key, OpenFace{});
        return nullptr;
    }
    std::string file;
    bool synthetic = false;
    if (bold) {
        file = Locate(BoldPath(fontPath));
        synthetic = file.empty();
    }
    if (file.empty()) {
        file = Locate(fontPath);
    }
    TTF_Font* font = nullptr;
    if (file.empty()) {
        // insert reports true only for a new entry, so each path is logged once however many
        // weights and outlines ask for it.
        if (s.reported.insert(fontPath).second) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "font: no %s in %s", fontPath.c_str(), Resources::Root().c_str());
        }
    } else {
        font = TTF_OpenFont(file.c_str(), pixelSize);
        if (font == nullptr) {
            if (s.reported.insert(file).second) {
                SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "font: cannot open %s (%s)", file.c_str(), TTF_GetError());
            }
        } else {
            // Style, outline and hinting are set once, when the face opens. They can differ only
            // between keys, so a later resize has no need to touch them.
            if (synthetic) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
            if (outlinePixels > 0) TTF_SetFontOutline(font, outlinePixels);
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        }
    }
    s.open.emplace(key, OpenFace{font, pixelSize});
    return font;
}

void FontCache::AddSearchFolder(const std::string& folder) {
    FontState& s = State();
    for (const std::string& f : s.folders) {
        if (f == folder) return;
    }
    s.folders.push_back(folder);
    s.files.clear();
}

// Pointers handed out by Get are dangling after this. If SDL_ttf has already shut down, the faces
// are dropped without being closed, because TTF_CloseFont needs the library running.
void FontCache::Clear() {
    FontState& s = State();
    if (TTF_WasInit() != 0) {
        for (auto& [key, face] : s.open) {
            if (face.font != nullptr) TTF_CloseFont(face.font);
        }
    }
    s.open.clear();
    s.files.clear();
    s.reported.clear();
}

} // namespace rt
