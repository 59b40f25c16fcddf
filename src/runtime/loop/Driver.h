#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace rt {

class App;
class Node;

// The automation driver: a script of one command a line ('#' starts a comment), used by the
// end-to-end tests, bots and benchmarks. Exit status 0 done, 2 bad script syntax, 3 a command
// failed (one line on stderr naming the script line and why).
class Driver {
public:
    struct Command {
        std::string usage;   // "frames N"
        // Checks the arguments without running; returns "" or what is wrong.
        std::function<std::string(const std::vector<std::string>& args)> check;
        // Runs; returns "" or why it failed.
        std::function<std::string(App& app, const std::vector<std::string>& args)> run;
    };
    using Dump = std::function<nlohmann::json()>;
    // Delivers a tap to a node; returns "" or why it cannot (the loop installs the UI event system's,
    // that hit-tests like a finger; the fallback calls the node's pointer handlers directly).
    // With `press` false it only says whether the tap would go through.
    using TapHandler = std::function<std::string(App& app, Node& node, bool press)>;
    // Adds what the UI knows about a node to its `dump node` document (text, sprite, rect, ...).
    using NodeDescriber = std::function<void(Node& node, nlohmann::json& out)>;

    static constexpr int kExitOk = 0;
    static constexpr int kExitSyntax = 2;
    static constexpr int kExitFailed = 3;
    static constexpr int kExitBrokenData = 4;   // a shipped document is broken (file and position said)
    static constexpr int kExitBusy = 5;         // another game holds the data folder
    static constexpr int kExitOtherAssets = 6;  // a replay recorded with other assets than these

    static void AddCommand(const std::string& name, Command command);
    static void AddDump(const std::string& kind, Dump dump);
    static void SetTapHandler(TapHandler handler);
    static void SetNodeDescriber(NodeDescriber describer);
    // Hears every command line before it runs (a recording); null for none.
    static void SetCommandObserver(std::function<void(const std::vector<std::string>& words)> observer);
    // A command is running: what it feeds the input belongs to it, not to the player.
    static bool InCommand();

    using Script = std::vector<std::vector<std::string>>;
    // Reads and checks a whole script file: kExitOk, or kExitSyntax with one line on stderr.
    static int ReadFile(const std::string& file, Script& lines);
    // Runs a script read by ReadFile (`file` names it in messages).
    static int RunLines(App& app, const std::string& file, const Script& lines, std::ostream& out);
    // ReadFile, then RunLines.
    static int RunFile(App& app, const std::string& file, std::ostream& out);
    // Runs commands as they arrive (standard input), flushing every output line.
    static int RunStream(App& app, std::istream& in, std::ostream& out);

    // Splits a line into words; "" when it is blank or a comment.
    static std::vector<std::string> Split(const std::string& line);
    // Checks one command line; "" when fine.
    static std::string Check(const std::vector<std::string>& words);
    // Runs one checked command line; "" when fine.
    static std::string Run(App& app, const std::vector<std::string>& words, std::ostream& out);
    // A dump's one line of JSON; invalid UTF-8 replaced, never thrown.
    static std::string DumpText(const nlohmann::json& doc);
    // Advances the app by n frames, stopping early if it quits.
    static void Frames(App& app, long long n);
};

} // namespace rt
