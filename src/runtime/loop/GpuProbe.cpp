/*
 * Looks for a graphics device by name in the file system, without opening one. The listed files
 * are tried first, then each folder's entries against the prefixes, and the first match ends the
 * search.
 */
#include "runtime/loop/GpuProbe.h"

#include <algorithm>
#include <string_view>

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
        // A folder that cannot be opened counts as holding no device.
        if (dir == nullptr) {
            continue;
        }
        bool found = false;
        while (!found) {
            const dirent* entry = ::readdir(dir);
            if (entry == nullptr) {
                break;
            }
            const std::string_view name = entry->d_name;
            found = std::any_of(def.devicePrefixes.begin(), def.devicePrefixes.end(),
                                [&](const std::string& prefix) { return name.starts_with(prefix); });
        }
        ::closedir(dir);
        // Tested after closedir, so a match does not leak the open folder.
        if (found) {
            return true;
        }
    }
    return false;
}

} // namespace rt
