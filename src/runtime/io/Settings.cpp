/*
 * Keeps settings as strings in one in-memory map and works out the folders for configuration and
 * saved data. Load merges the asset defaults and then the user's file into the map, so a later
 * source replaces an earlier one key by key. Remember is the one path that writes back to disk,
 * and it edits the user's file rather than dumping the map. The app folder name feeds both default
 * paths, so it has to be set before Load or DataDir is called.
 */
#include "runtime/io/Settings.h"

#include "runtime/io/DataFolder.h"
#include "runtime/io/JsonText.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <SDL_log.h>

namespace rt {

namespace {

std::map<std::string, std::string>& Values() {
    static std::map<std::string, std::string> values;
    return values;
}

std::string& AppFolder() {
    static std::string name = "app";
    return name;
}

std::set<std::string>& KnownKeys() {
    static std::set<std::string> keys;
    return keys;
}

std::string& DataDirValue() {
    static std::string dir;
    return dir;
}

// The file's JSON, an empty object when there is no file, or a discarded value when it is not
// one bounded JSON document (the reason in `why`).
nlohmann::json ReadObject(const std::string& file, std::string* why = nullptr) {
    std::ifstream in(file);
    if (!in) {
        // Lets Remember start from an empty object when the user has no settings file yet.
        return nlohmann::json::object();
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    nlohmann::json doc;
    JsonText::Error error;
    if (!JsonText::Parse(text, doc, &error)) {
        if (why != nullptr) {
            *why = error.Describe(text);
        }
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    return doc;
}

void LoadFile(const std::string& file, bool defaults) {
    std::string why;
    const nlohmann::json doc = ReadObject(file, &why);
    if (doc.is_discarded()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "settings: %s: %s; ignored", file.c_str(), why.c_str());
        return;
    }
    if (!doc.is_object()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "settings: %s is not a JSON object of strings; ignored", file.c_str());
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        // Strings are stored without their JSON quotes and other values as JSON text, so 5 becomes
        // "5" and true becomes "true".
        Values()[key] = value.is_string() ? value.get<std::string>() : value.dump();
        // Keys found only in the user's file can be read with Get but do not become known.
        if (defaults) {
            KnownKeys().insert(key);
        }
    }
}

std::string HomeDir() {
    const char* home = std::getenv("HOME");
    // Without HOME the paths become relative to the working directory.
    return home != nullptr ? home : ".";
}

} // namespace

void Settings::Load(const std::string& assetDir) {
    LoadFile(assetDir + "/settings.json", true);
    LoadFile(Paths::ConfigDir() + "/settings.json", false);
}

bool Settings::Known(const std::string& key) {
    return KnownKeys().count(key) != 0;
}

std::vector<std::string> Settings::Keys() {
    return {KnownKeys().begin(), KnownKeys().end()};
}

bool Settings::Remember(const std::string& key, const std::string& value) {
    // Set before any file work, so the value holds for this run even when false is returned.
    Values()[key] = value;
    const std::string dir = Paths::ConfigDir();
    const std::string file = dir + "/settings.json";
    nlohmann::json doc = ReadObject(file);
    if (doc.is_discarded() || !doc.is_object()) {
        return false;   // a file the player broke stays as it is
    }
    // Changes one key in what the file already held; defaults and values given through Set are not
    // written out.
    doc[key] = value;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Written beside and renamed over, so a crash leaves the old file or the new one.
    const std::string temporary = file + ".new";
    {
        // The inner scope closes the stream before the rename below. If the folder could not be
        // created, opening fails and the check on the stream returns false.
        std::ofstream out(temporary, std::ios::trunc);
        out << doc.dump(2) << '\n';
        if (!out) {
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    return !ec;
}

void Settings::Set(const std::string& key, const std::string& value) {
    // Lasts for this run only. Call it after Load, which would overwrite the same key.
    Values()[key] = value;
}

std::string Settings::Get(const std::string& key, const std::string& fallback) {
    const auto it = Values().find(key);
    // A key stored with an empty value returns that empty value, not the fallback.
    return it != Values().end() ? it->second : fallback;
}

bool Settings::Has(const std::string& key) {
    return Values().count(key) != 0;
}

void Settings::Clear() {
    // Load only adds and replaces, so this is what drops keys from an earlier Load. The app folder
    // and data folder stay set.
    Values().clear();
    KnownKeys().clear();
}

void Paths::SetAppFolder(const std::string& name) {
    AppFolder() = name;
}

void Paths::SetDataDir(const std::string& dir) {
    DataDirValue() = dir;
}

std::string Paths::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    return (xdg != nullptr && *xdg != '\0') ? std::string(xdg) + "/" + AppFolder() : HomeDir() + "/.local/share/" + AppFolder();
}

const std::string& Paths::DataDir() {
    std::string& dir = DataDirValue();
    if (dir.empty()) {
        // The default is stored on first use, so a later SetAppFolder no longer moves it, while
        // SetDataDir still does.
        dir = DefaultDataDir();
    }
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) {
        std::string why;
        DataFolder::Prepare(dir, why);   // a folder that cannot be made shows up when the store opens
    }
    return dir;
}

std::string Paths::ConfigDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Worked out anew on each call. An empty variable counts as unset: with HOME=/home/u and app
    // folder "app" the result is /home/u/.config/app.
    return (xdg != nullptr && *xdg != '\0') ? std::string(xdg) + "/" + AppFolder() : HomeDir() + "/.config/" + AppFolder();
}

} // namespace rt
