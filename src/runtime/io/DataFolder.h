#pragma once

#include <string>

namespace rt {

// The data folder the game owns (saves, logs): made user-only, held by one game at a time, and
// its files never opened through a symbolic link someone left in it.
class DataFolder {
public:
    // Makes `dir` (user-only) when missing; narrows an existing one that others may enter to 0700
    // (one line when others could write in it). False, with the reason, when it cannot be made.
    static bool Prepare(const std::string& dir, std::string& why);
    // Takes the advisory lock that keeps a second game off the folder, held until the process
    // ends (or Release). False, touching nothing, only when another process holds it.
    static bool Lock(const std::string& dir, std::string& why);
    static void Release();

    // Opens a file of the folder with `flags` (O_CREAT makes it 0600), refusing a symbolic link
    // (ELOOP); -1 with errno on failure. An existing file open to others is narrowed to 0600.
    static int OpenOwned(const std::string& path, int flags);
};

} // namespace rt
