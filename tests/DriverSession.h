#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <sys/types.h>
#include <vector>

// The game binary run headless with its driver on a pipe, one command at a time, so that a test
// can look at the game (a dump) and decide what to do next, as a player looking at the screen
// would. Standard error goes to a file in the data folder (`ErrorText()`).
class DriverSession {
public:
    // `args` follow `--headless --assets <built assets> --data-dir DIR --setting time_server=`.
    DriverSession(const std::string& dataDir, const std::vector<std::string>& args);
    ~DriverSession();
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    // Runs one command; returns false when the game is gone (the command failed, or it quit).
    bool Do(const std::string& command);
    // Runs `dump ARGS` and returns the document, or null when the game is gone.
    nlohmann::json Dump(const std::string& args);

    // Whether the node at PATH is there and shown (`dump node`).
    bool Active(const std::string& path);
    // The screens shown and not frozen (`dump screens`).
    std::vector<std::string> Shown();
    bool IsShown(const std::string& screen);
    // The store after a pause (so it holds the newest state); the game runs on afterwards.
    nlohmann::json Save();

    // Ends the input (the game leaves and saves, as on a closed app) and waits; the exit status.
    int Close();
    std::string ErrorText() const;

private:
    // Reads standard output up to and including the line that starts with `prefix`.
    bool ReadUntil(const std::string& prefix, std::string& line);

    pid_t pid = -1;
    int toGame = -1;
    int fromGame = -1;
    std::string buffered;
    std::string errorFile;
    int status = -1;
};
