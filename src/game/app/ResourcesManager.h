#pragma once

#include "game/app/SingletonAutioMono.h"
#include "runtime/io/Resource.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

// Loads every resource once and hands out the same object afterwards. The key is the folder and
// the name joined with nothing between them ("Model/Car" + "10001" -> "Model/Car10001").
class ResourcesManager : public SingletonAutioMono<ResourcesManager> {
public:
    std::unordered_map<std::string, std::shared_ptr<rt::Resource>> resDic;

    // The resource at path/resName, or null when the package has none (asked again next time).
    std::shared_ptr<rt::Resource> LoadRes(const std::string& path, const std::string& resName);

    // The same, as a T; null when missing or of another kind.
    template <typename T>
    std::shared_ptr<T> LoadRes(const std::string& path, const std::string& resName) {
        return std::dynamic_pointer_cast<T>(LoadRes(path, resName));
    }

    void Awake() override;

private:
    std::unordered_set<std::string> reportedMissing;
    std::string lookupKey;   // path + resName of the current look-up
};
