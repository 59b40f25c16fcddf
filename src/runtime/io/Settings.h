#pragma once

#include <map>
#include <string>
#include <vector>

namespace rt {

// Key-value settings: defaults from <assets>/settings.json, then the user's
// $XDG_CONFIG_HOME/<app folder>/settings.json, then --setting KEY=VALUE. Values are never printed,
// since some of them (SDK keys) are secrets.
class Settings {
public:
    // Loads the two files; a missing file is skipped, a malformed one is reported on stderr.
    static void Load(const std::string& assetDir);
    static void Set(const std::string& key, const std::string& value);
    static std::string Get(const std::string& key, const std::string& fallback = "");
    static bool Has(const std::string& key);
    // A key the game knows: one the defaults file names.
    static bool Known(const std::string& key);
    // Every known key, sorted.
    static std::vector<std::string> Keys();
    // Writes one key into the user's settings file (kept for the next run too).
    static bool Remember(const std::string& key, const std::string& value);
    static void Clear();
};

// Where the game keeps its saves and logs: --data-dir, else $XDG_DATA_HOME/<app folder>, else
// ~/.local/share/<app folder>. Created (user-only) on first use. The game names the folder.
class Paths {
public:
    static void SetAppFolder(const std::string& name);
    static void SetDataDir(const std::string& dir);
    static const std::string& DataDir();
    // The folder DataDir would use without --data-dir; nothing is created.
    static std::string DefaultDataDir();
    static std::string ConfigDir();
};

} // namespace rt
