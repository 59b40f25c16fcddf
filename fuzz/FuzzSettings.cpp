// The settings file: <assets>/settings.json as the game reads it at start.
#include "runtime/io/Settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made once per process; the process id in the name keeps parallel runs from overwriting each
    // other's file.
    static const std::string dir = [] {
        std::string made = "/tmp/zorvik-fuzz-settings-" + std::to_string(::getpid());
        ::mkdir(made.c_str(), 0700);
        ::setenv("XDG_CONFIG_HOME", (made + "/no-user-config").c_str(), 1);
        return made;
    }();
    {
        // The inner block closes the stream, flushing the bytes to disk before Load reads them.
        std::ofstream out(dir + "/settings.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    rt::Settings::Load(dir);
    (void)rt::Settings::Get("time_server");
    // Settings outlive the call, so they are cleared to keep one input from affecting the next.
    rt::Settings::Clear();
    return 0;
}
