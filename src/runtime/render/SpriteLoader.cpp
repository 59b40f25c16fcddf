/*
 * Finds sprites by folder and name through one replaceable loader function. Until another is set,
 * LoadFromAssets answers, keeping each sprite it finds so that later requests share it. Both Load
 * forms end in the current loader, and a process reset brings back the default and empties its
 * cache.
 */
#include "runtime/render/SpriteLoader.h"

#include "runtime/core/ProcessReset.h"
#include "runtime/io/Resources.h"
#include "runtime/render/Sprite.h"

#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <SDL_log.h>

namespace rt {

namespace {

struct DefaultCache {
    std::unordered_map<std::string, std::shared_ptr<Sprite>> loaded;
    std::unordered_set<std::string> missing;
};

DefaultCache& Cache() {
    static DefaultCache cache;
    return cache;
}

std::shared_ptr<Sprite> LoadFromAssets(const std::string& folder, const std::string& name) {
    DefaultCache& cache = Cache();
    const std::string key = folder + "/" + name;
    const auto it = cache.loaded.find(key);
    if (it != cache.loaded.end()) {
        return it->second;
    }
    std::shared_ptr<Sprite> sprite = Resources::Load<Sprite>(folder, name);
    if (sprite) {
        // Only successes are kept. A missing picture is looked for again on each request, but its
        // key in `missing` limits the message to one.
        cache.loaded.emplace(key, sprite);
    } else if (cache.missing.insert(key).second) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "sprite: no %s", key.c_str());
    }
    return sprite;
}

SpriteLoader::Loader& Current() {
    static SpriteLoader::Loader loader = LoadFromAssets;
    return loader;
}

// A restarted app brings its own cache (and installs its loader again).
const StaticReset resetLoader{[] {
    Current() = LoadFromAssets;
    Cache().loaded.clear();
    Cache().missing.clear();
}};

} // namespace

void SpriteLoader::Set(Loader loader) {
    // An empty function selects the default, so Current() can always be called.
    Current() = loader ? std::move(loader) : Loader(LoadFromAssets);
}

std::shared_ptr<Sprite> SpriteLoader::Load(const std::string& path) {
    // "UI/icon/btn" becomes "UI/icon" and "btn". A path ending in a slash has an empty name and
    // gives null.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return Load(std::string(), path);
    }
    return Load(path.substr(0, slash), path.substr(slash + 1));
}

std::shared_ptr<Sprite> SpriteLoader::Load(const std::string& folder, const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    return Current()(folder, name);
}

} // namespace rt
