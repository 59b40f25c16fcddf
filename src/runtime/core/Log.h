#pragma once

namespace rt {

// The console: SDL's log with one plain line per message on standard error. By default it shows
// errors, warnings and the few lines a player needs (SDL_LogInfo); verbose adds the debug lines
// (vibration, ads, the store, the time server).
class Log {
public:
    // Verbose when asked, or when the environment says ZORVIK_LOG=debug.
    static void Setup(bool verbose);
    static bool Verbose();
};

} // namespace rt
