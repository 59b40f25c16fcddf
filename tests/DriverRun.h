#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// Runs the game binary headless with a driver script on its standard input and collects what it
// printed: the exit status, standard output and error, and every `dump KIND {...}` line parsed.
struct DriverRun {
    int status = -1;
    std::string out;
    std::string err;
    std::vector<std::pair<std::string, nlohmann::json>> dumps;

    // The n-th dump of a kind (0 first), or null.
    nlohmann::json Dump(const std::string& kind, int n = 0) const;
    // Every dump of a kind, in order.
    std::vector<nlohmann::json> Dumps(const std::string& kind) const;

    // `args` follow `--headless --assets <built assets> --setting time_server=`; `dataDir` is the
    // save folder, kept between runs so that a test can start the game again on the same data.
    static DriverRun Run(const std::string& dataDir, const std::vector<std::string>& args, const std::string& script);
};
