#include "game/app/ResourcesManager.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Template.h"

#include <cstdio>
#include <SDL_log.h>

RT_REGISTER_COMPONENT(ResourcesManager);

void ResourcesManager::Awake() {
    // Templates inside templates come from the cache too.
    rt::Template::SetResolver([](const std::string& folder, const std::string& name) {
        ResourcesManager* manager = ResourcesManager::Initial();
        return manager != nullptr ? manager->LoadRes<rt::Template>(folder, name)
                                  : rt::Resources::Load<rt::Template>(folder, name);
    });
}

std::shared_ptr<rt::Resource> ResourcesManager::LoadRes(const std::string& path, const std::string& resName) {
    // Asked thousands of times a fight (every sprite of every shot): the key is put together in
    // one kept buffer, so a hit allocates nothing.
    lookupKey.assign(path).append(resName);
    const auto it = resDic.find(lookupKey);
    if (it != resDic.end()) {
        return it->second;
    }
    // Loading may come back here (a template's nested templates): the buffer is not ours after it.
    const std::string key = lookupKey;
    std::shared_ptr<rt::Resource> resource = rt::Resources::Load(path, resName);
    if (resource) {
        resDic.emplace(key, resource);
    } else if (reportedMissing.insert(key).second && !rt::Resources::Exists(path, resName)) {
        // (a file that is there and broken was reported by its loader)
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "resource: no %s/%s", path.c_str(), resName.c_str());
    }
    return resource;
}
