/*
 * Runs the game through a shell with its standard streams redirected to files, then turns the
 * output into a record that tests can query. Run writes the script, waits for the command to end,
 * reads the results back and deletes the files; Dump and Dumps search the parsed documents by
 * kind.
 */
#include "DriverRun.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Quote(const std::string& word) {
    std::string quoted = "'";
    for (char ch : word) {
        if (ch == '\'') {
            // A single-quoted shell word cannot hold a quote, so the word is closed, an escaped
            // quote added and the word reopened: it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += ch;
        }
    }
    return quoted + "'";
}

} // namespace

nlohmann::json DriverRun::Dump(const std::string& kind, int n) const {
    for (const auto& [k, doc] : dumps) {
        // The kind is tested first, so n counts down only on matches: with n = 1 the first match
        // is passed over and the second returned.
        if (k == kind && n-- == 0) {
            return doc;
        }
    }
    return nullptr;
}

std::vector<nlohmann::json> DriverRun::Dumps(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& [k, doc] : dumps) {
        if (k == kind) out.push_back(doc);
    }
    return out;
}

DriverRun DriverRun::Run(const std::string& dataDir, const std::vector<std::string>& args, const std::string& script) {
    const std::string base = dataDir + "/run." + std::to_string(::getpid());
    {
        // The temporary stream closes at the end of this statement, so the script is written out
        // before the shell opens it.
        std::ofstream(base + ".script") << script;
    }
    std::string command = Quote(ZORVIK_BINARY) + " --headless --assets " + Quote(ZORVIK_ASSETS_DIR) +
                          " --data-dir " + Quote(dataDir) + " --setting time_server=";
    for (const std::string& a : args) {
        command += ' ';
        command += Quote(a);
    }
    command += " --script - < " + Quote(base + ".script") + " > " + Quote(base + ".out") + " 2> " + Quote(base + ".err");
    DriverRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadAll(base + ".out");
    run.err = ReadAll(base + ".err");
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        // Parsing without exceptions lets ordinary lines pass by. One such as "loaded 5" still
        // parses, as a number, so only objects and arrays are kept.
        nlohmann::json doc = nlohmann::json::parse(line.substr(space + 1), nullptr, false);
        if (!doc.is_discarded() && (doc.is_object() || doc.is_array())) {
            run.dumps.emplace_back(line.substr(0, space), std::move(doc));
        }
    }
    std::remove((base + ".script").c_str());
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return run;
}
