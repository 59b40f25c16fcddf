/*
 * Turns a folder and name into a resource by trying the registered extensions in list order under
 * the asset root and handing the first file found to its loader. The loader list, root,
 * broken-file handler and load counter live in one shared state object, which registrars start
 * filling during static initialisation. A failing loader leads to the broken-file handler, while a
 * missing file just gives null.
 */
#include "runtime/io/Resources.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <SDL_log.h>

namespace rt {

namespace {

struct LoaderEntry {
    std::string extension;
    Resources::Loader loader;
};

struct ResourcesState {
    std::string root = "assets";
    std::vector<LoaderEntry> loaders;
    std::function<void(const std::string&)> onBroken;
    int loadCount = 0;
};

ResourcesState& State() {
    // Built on first use, because registrars in other source files may run before this file's own
    // statics are initialised.
    static ResourcesState state;
    return state;
}

std::shared_ptr<Resource> LoadText(const std::string& file) {
    auto asset = std::make_shared<TextAsset>();
    return Resources::ReadFile(file, asset->text) ? asset : nullptr;
}

// Plain documents last, so a template and a document of one name resolve to the template.
const LoaderRegistrar jsonLoader{".json", LoadText};
const LoaderRegistrar txtLoader{".txt", LoadText};

} // namespace

void Resources::SetRoot(const std::string& assetDir) {
    State().root = assetDir;
}

const std::string& Resources::Root() {
    return State().root;
}

void Resources::RegisterLoader(const std::string& extension, Loader loader) {
    auto& loaders = State().loaders;
    // Document loaders go to the back so that typed loaders (".prefab.json", ".png") win.
    const bool isPlainDocument = extension == ".json" || extension == ".txt";
    LoaderEntry entry{extension, std::move(loader)};
    if (isPlainDocument) {
        loaders.push_back(std::move(entry));
        return;
    }
    auto firstDocument = loaders.begin();
    while (firstDocument != loaders.end() && firstDocument->extension != ".json" &&
           firstDocument->extension != ".txt") {
        ++firstDocument;
    }
    // Typed loaders keep their registration order ahead of the documents: with .png, .json and
    // .txt in the list, adding .prefab.json gives .png, .prefab.json, .json, .txt.
    loaders.insert(firstDocument, std::move(entry));
}

std::shared_ptr<Resource> Resources::Load(const std::string& folder, const std::string& name) {
    ResourcesState& s = State();
    // Names come from our own tables, but a name that climbs out of the asset folder is refused.
    if (name.empty() || name.find("..") != std::string::npos || folder.find("..") != std::string::npos) {
        return nullptr;
    }
    const std::string base = s.root + "/" + folder + "/" + name;
    for (const LoaderEntry& entry : s.loaders) {
        const std::string file = base + entry.extension;
        std::error_code ec;
        // The error_code form makes a path that cannot be examined count as absent instead of
        // throwing.
        if (!std::filesystem::is_regular_file(file, ec)) {
            continue;
        }
        // Counted before the loader runs, so failed loads count too; a direct ReadFile call does
        // not.
        ++s.loadCount;
        std::shared_ptr<Resource> resource = entry.loader(file);
        // The first existing file decides: when its loader fails, later extensions are not tried,
        // so a broken .prefab.json is not hidden by a .txt of the same name.
        if (!resource) {
            ReportBroken(file);   // the loader said why, with the file and the position
            return nullptr;
        }
        resource->folder = folder;
        resource->name = name;
        resource->file = file;
        return resource;
    }
    return nullptr;
}

bool Resources::ReadFile(const std::string& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "resource: cannot read %s", file.c_str());
        return false;
    }
    // An empty file gives empty text and still returns true.
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    return true;
}

bool Resources::Exists(const std::string& folder, const std::string& name) {
    const std::string base = State().root + "/" + folder + "/" + name;
    for (const LoaderEntry& entry : State().loaders) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(base + entry.extension, ec)) {
            return true;
        }
    }
    return false;
}

void Resources::ReportBroken(const std::string& file) {
    // Without a handler nothing happens here, and Load's caller sees only the null.
    if (State().onBroken) {
        State().onBroken(file);
    }
}

void Resources::SetBrokenHandler(std::function<void(const std::string& file)> handler) {
    State().onBroken = std::move(handler);
}

int Resources::LoadCount() {
    return State().loadCount;
}

} // namespace rt
