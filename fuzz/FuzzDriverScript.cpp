// The driver's script reader: every line split and checked, with the game's own commands and dumps.
#include "game/app/DriverHooks.h"
#include "runtime/loop/Driver.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        RegisterDriverHooks();
        return true;
    }();
    (void)registered;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(in, line)) {
        (void)rt::Driver::Check(rt::Driver::Split(line));
    }
    return 0;
}
