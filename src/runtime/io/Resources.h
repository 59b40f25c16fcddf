#pragma once

#include "runtime/io/Resource.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// The asset folder ("the package"). Load() reads from disk every time it is called; callers that
// want a resource once per run keep what it returns (the game's resource cache does).
class Resources {
public:
    // Reads a file into a resource of one kind; on failure prints one line (file, position, what
    // was expected) and returns null.
    using Loader = std::function<std::shared_ptr<Resource>(const std::string& file)>;

    static void SetRoot(const std::string& assetDir);
    static const std::string& Root();

    // Registers a loader for files ending in `extension` (".png"). Earlier registrations are
    // tried first when a name exists with several extensions.
    static void RegisterLoader(const std::string& extension, Loader loader);

    // folder "Model/Car", name "10001" -> <root>/Model/Car/10001.<ext>. Null when missing or
    // unreadable (one line on stderr, naming the file and what went wrong).
    static std::shared_ptr<Resource> Load(const std::string& folder, const std::string& name);

    template <typename T>
    static std::shared_ptr<T> Load(const std::string& folder, const std::string& name) {
        return std::dynamic_pointer_cast<T>(Load(folder, name));
    }

    // Reads a whole file for a loader; false (one line on stderr) when it cannot.
    static bool ReadFile(const std::string& file, std::string& text);

    // A shipped file that exists and cannot be read (its loader, or whoever parses it, said why in
    // one line): the handler the app installs ends the run with the broken-data status.
    static void ReportBroken(const std::string& file);
    // Whether a file for folder/name exists (loadable or not).
    static bool Exists(const std::string& folder, const std::string& name);
    static void SetBrokenHandler(std::function<void(const std::string& file)> handler);

    // Number of files read since start; lets tests see whether the disk was touched.
    static int LoadCount();
};

// Registers a loader at static-initialisation time: `static rt::LoaderRegistrar reg{".png", fn};`
struct LoaderRegistrar {
    LoaderRegistrar(const std::string& extension, Resources::Loader loader) {
        Resources::RegisterLoader(extension, std::move(loader));
    }
};

} // namespace rt
