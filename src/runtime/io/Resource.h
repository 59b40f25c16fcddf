#pragma once

#include <string>

namespace rt {

// Anything loaded from the asset folder by folder path and name.
class Resource {
public:
    virtual ~Resource() = default;

    std::string folder;   // "Model/Car"
    std::string name;     // "10001"
    std::string file;     // full path of the file it came from
};

// A text document (config tables, plain texts).
class TextAsset : public Resource {
public:
    std::string text;
};

} // namespace rt
