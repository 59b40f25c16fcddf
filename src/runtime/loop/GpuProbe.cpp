#include "runtime/loop/GpuProbe.h"

#include <dirent.h>
#include <unistd.h>

namespace rt {

bool HasGpuDevice(const GpuProbeDef& def) {
    for (const std::string& file : def.deviceFiles) {
        if (::access(file.c_str(), F_OK) == 0) {
            return true;
        }
    }
    for (const std::string& folder : def.deviceFolders) {
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr) {
            continue;
        }
        bool found = false;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            for (const std::string& prefix : def.devicePrefixes) {
                found = found || name.starts_with(prefix);
            }
        }
        ::closedir(dir);
        if (found) {
            return true;
        }
    }
    return false;
}

} // namespace rt
