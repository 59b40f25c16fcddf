// The template loader: parse and check a node-tree document, with every component type the game
// registers.
#include "runtime/io/Template.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    rt::Template::FromText(text, "fuzz.prefab.json");
    return 0;
}
