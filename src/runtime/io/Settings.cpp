#include "io/Settings.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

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

std::string& DataDirValue() {
    static std::string dir;
    return dir;
}

void LoadFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        return;
    }
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        std::fprintf(stderr, "settings: %s is not a JSON object of strings; ignored\n", file.c_str());
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        Values()[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
}

std::string HomeDir() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : ".";
}

} // namespace

void Settings::Load(const std::string& assetDir) {
    LoadFile(assetDir + "/settings.json");
    LoadFile(Paths::ConfigDir() + "/settings.json");
}

void Settings::Set(const std::string& key, const std::string& value) {
    Values()[key] = value;
}

std::string Settings::Get(const std::string& key, const std::string& fallback) {
    const auto it = Values().find(key);
    return it != Values().end() ? it->second : fallback;
}

bool Settings::Has(const std::string& key) {
    return Values().count(key) != 0;
}

void Settings::Clear() {
    Values().clear();
}

void Paths::SetAppFolder(const std::string& name) {
    AppFolder() = name;
}

void Paths::SetDataDir(const std::string& dir) {
    DataDirValue() = dir;
}

const std::string& Paths::DataDir() {
    std::string& dir = DataDirValue();
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        dir = (xdg != nullptr && *xdg != '\0') ? std::string(xdg) + "/" + AppFolder()
                                                : HomeDir() + "/.local/share/" + AppFolder();
    }
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        ::chmod(dir.c_str(), 0700);
    }
    return dir;
}

std::string Paths::ConfigDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    return (xdg != nullptr && *xdg != '\0') ? std::string(xdg) + "/" + AppFolder() : HomeDir() + "/.config/" + AppFolder();
}

} // namespace rt
