#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rt {

class Sprite;

// How widgets and sprite renderers find a picture by its resource path ("UI/icon/Home/btn_start":
// the folder, then the name after the last '/'). The game installs a loader that goes through its
// own resource cache; until then pictures come from the asset folder, each read once per run.
class SpriteLoader {
public:
    using Loader = std::function<std::shared_ptr<Sprite>(const std::string& folder, const std::string& name)>;

    static void Set(Loader loader);
    // Null when there is no such picture (the loader reports it).
    static std::shared_ptr<Sprite> Load(const std::string& path);
    static std::shared_ptr<Sprite> Load(const std::string& folder, const std::string& name);
};

} // namespace rt
