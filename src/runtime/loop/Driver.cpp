/*
 * Runs automation scripts against an App, one command a line. Split cuts a line into words, Check
 * looks up the first word and validates the rest, and Run carries the command out; Run reads
 * arguments without testing them, so Check must have passed first. ReadFile checks a whole script
 * before RunLines starts it, while RunStream checks and runs line by line. Commands, dumps and
 * hooks sit in one shared state that other code fills through the Add and Set methods. Commands
 * report by string: empty is success, other text is the reason for a failure.
 */
#include "runtime/loop/Driver.h"

#include "runtime/core/Clock.h"
#include "runtime/core/Node.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/input/PointerHandler.h"
#include "runtime/loop/App.h"
#include "runtime/loop/DriverPath.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <SDL_log.h>

namespace rt {

namespace {

struct DriverState {
    std::map<std::string, Driver::Command> commands;
    std::map<std::string, Driver::Dump> dumps;
    Driver::TapHandler tap;
    Driver::NodeDescriber describe;
    std::function<void(const std::vector<std::string>&)> observer;
    int running = 0;   // commands under way (one, or none)
};

// Declared ahead because TapAt and the built-in commands read the state, while its definition
// needs AddBuiltins.
DriverState& State();

std::string DirectTap(App& app, Node& node, bool press);

// Taps the node at `path` (or with `press` false only checks that it could); "" or why not.
std::string TapAt(App& app, const std::string& path, bool press) {
    Node* node = DriverPath::Find(app.GetScene(), path);
    if (node == nullptr) return "no node at " + path;
    if (!node->ActiveInHierarchy()) return path + " is inactive";
    if (!Input::PointerCapturedBy().empty()) return path + " is covered by " + Input::PointerCapturedBy();
    // An empty handler falls back to DirectTap. Both get `press`, so a dry run gives the same
    // refusals as a real tap.
    const Driver::TapHandler& tap = State().tap;
    return tap ? tap(app, *node, press) : DirectTap(app, *node, press);
}

// What a script needs to know before it taps: whether the node is there and shown, and why a tap
// would not go through ("" when it would).
nlohmann::json DescribeNode(App& app, const std::string& path) {
    Node* node = DriverPath::Find(app.GetScene(), path);
    nlohmann::json out;
    out["path"] = path;
    out["exists"] = node != nullptr;
    out["active"] = node != nullptr && node->ActiveInHierarchy();
    // A dry run: no pointer event is sent. For a missing node this holds TapAt's "no node at ..."
    // text.
    out["tap"] = TapAt(app, path, false);
    // The describer runs last, so it sees the fields above and can add to them; it is not called
    // for a missing node.
    if (node != nullptr && State().describe) {
        State().describe(*node, out);
    }
    return out;
}

// The whole text must be one finite number: "1.5x" stops before the terminator and fails, and
// "inf", "nan" or an overflowing "1e999" fail the isfinite test.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(out);
}

// A script may ask for at most a day of game time in one command, so a typo cannot run for ever.
constexpr long long kMaxFrames = 24LL * 3600 * 60;
// Equals 86400, which the wait command's message spells out by hand, so change the two together.
constexpr double kMaxWaitSeconds = 24.0 * 3600;

// Whole text only, 0 or more: "12x" leaves ptr short of the end, "-1" parses but is refused, and a
// value too big for long long comes back as an error in ec.
bool ParseCount(const std::string& text, long long& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last && out >= 0;
}

std::string Arity(const std::vector<std::string>& args, size_t n, const char* usage) {
    return args.size() == n ? std::string() : std::string("expected: ") + usage;
}

// A node path may hold spaces ("Scroll View"): the words from `first` on, joined by one space.
std::string PathFrom(const std::vector<std::string>& args, size_t first) {
    // Split has already cut the path at its spaces: "tap UI/Scroll View/Item" arrives as
    // "UI/Scroll" and "View/Item" and is put together again here.
    std::string path;
    for (size_t i = first; i < args.size(); ++i) {
        path += (i > first ? " " : "") + args[i];
    }
    return path;
}

// The fallback tap: it calls the active handlers on this very node, with no hit test and no search
// of parents or children.
std::string DirectTap(App& /*app*/, Node& node, bool press) {
    std::vector<PointerHandler*> handlers;
    for (const auto& c : node.Components()) {
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h != nullptr && c->IsActiveAndEnabled()) {
            handlers.push_back(h);
        }
    }
    if (handlers.empty()) {
        return "nothing at " + node.Path() + " takes a tap";
    }
    // One handler that is not interactable refuses the whole tap, before any handler has received
    // an event.
    for (PointerHandler* h : handlers) {
        if (!h->Interactable()) {
            return node.Path() + " is not interactable";
        }
    }
    if (!press) {
        return {};
    }
    PointerEventData e;
    // Three passes, so that every handler gets its press before any gets a release, and every
    // release comes before the first click.
    for (PointerHandler* h : handlers) h->OnPointerDown(e);
    for (PointerHandler* h : handlers) h->OnPointerUp(e);
    for (PointerHandler* h : handlers) h->OnPointerClick(e);
    return {};
}

// Takes the state as a parameter because it runs while State() is still building its static;
// calling State() directly here would re-enter that initialisation. The lambdas may call it, since
// they run later.
void AddBuiltins(DriverState& s) {
    s.commands["frames"] = {"frames N",
        [](const auto& a) {
            long long n = 0;
            return a.size() == 1 && ParseCount(a[0], n) && n <= kMaxFrames
                       ? std::string()
                       : "expected: frames N (0 to " + std::to_string(kMaxFrames) + ", a day of game time)";
        },
        [](App& app, const auto& a) {
            long long n = 0;
            // The result can be ignored: the check has already accepted this same text.
            ParseCount(a[0], n);
            Driver::Frames(app, n);
            return std::string();
        }};
    s.commands["wait"] = {"wait SECONDS",
        [](const auto& a) {
            double v = 0;
            return a.size() == 1 && ParseNumber(a[0], v) && v >= 0 && v <= kMaxWaitSeconds
                       ? std::string()
                       : std::string("expected: wait SECONDS (0 to 86400)");
        },
        [](App& app, const auto& a) {
            double seconds = 0;
            ParseNumber(a[0], seconds);
            // Frames of game time at the target rate; a paused time scale still lets frames pass.
            Driver::Frames(app, static_cast<long long>(std::ceil(seconds * Time::targetFrameRate - 1e-6)));
            return std::string();
        }};
    s.commands["tap"] = {"tap PATH",
        [](const auto& a) { return a.empty() ? std::string("expected: tap PATH") : std::string(); },
        [](App& app, const auto& a) -> std::string {
            // A finger's press reaches the widgets only after the next frame has started the
            // components made since the last one (a screen opened this frame binds its buttons
            // there); a tap between frames does the same first.
            app.GetScene().RunStarts();
            return TapAt(app, PathFrom(a, 0), true);
        }};
    s.commands["clock"] = {"clock +SECONDS | clock =UNIX_SECONDS",
        [](const auto& a) {
            double v = 0;
            // The length test comes before the sign is read and cut off. For '=' the time itself
            // is checked; for '+' only the size of the shift can be, in either direction, so
            // "+-3600" passes.
            const bool ok = a.size() == 1 && a[0].size() > 1 && (a[0][0] == '+' || a[0][0] == '=') &&
                            ParseNumber(a[0].substr(1), v) &&
                            (a[0][0] == '=' ? Clock::InRange(v) : std::fabs(v) <= Clock::kMaxUnix);
            return ok ? std::string()
                      : std::string("expected: clock +SECONDS or clock =UNIX_SECONDS (years 1970 to 9999)");
        },
        [](App&, const auto& a) -> std::string {
            double v = 0;
            ParseNumber(a[0].substr(1), v);
            // The resulting time is tested before the clock is touched, so a refused shift changes
            // nothing. This matters for '+', whose result depends on the time at the moment it
            // runs.
            const double target = a[0][0] == '+' ? Clock::UtcNowSeconds() + v : v;
            if (!Clock::InRange(target)) {
                return "the clock would leave the years 1970 to 9999";
            }
            if (a[0][0] == '+') {
                Clock::Advance(v);
            } else {
                Clock::Set(v);
            }
            return {};
        }};
    s.commands["pause"] = {"pause", [](const auto& a) { return Arity(a, 0, "pause"); },
        [](App& app, const auto&) { app.Pause(); return std::string(); }};
    s.commands["resume"] = {"resume", [](const auto& a) { return Arity(a, 0, "resume"); },
        [](App& app, const auto&) { app.Resume(); return std::string(); }};
    // The frame runs inside the command, so InCommand() is still true while that frame goes by.
    s.commands["back"] = {"back", [](const auto& a) { return Arity(a, 0, "back"); },
        [](App& app, const auto&) { Input::PressBack(); Driver::Frames(app, 1); return std::string(); }};
    // A gamepad's menu buttons: the d-pad's four ways, A (press the highlighted), B (back).
    s.commands["pad"] = {"pad up|down|left|right|a|b",
        [](const auto& a) {
            static const std::set<std::string> buttons{"up", "down", "left", "right", "a", "b"};
            return a.size() == 1 && buttons.count(a[0]) != 0 ? std::string()
                                                             : std::string("expected: pad up|down|left|right|a|b");
        },
        [](App& app, const auto& a) {
            const std::string& b = a[0];
            if (b == "a") Input::PressSubmit();
            else if (b == "b") Input::PressBack();
            else Input::PressNav(b == "up" ? Input::Nav::Up : b == "down" ? Input::Nav::Down
                                 : b == "left" ? Input::Nav::Left : Input::Nav::Right);
            Driver::Frames(app, 1);
            return std::string();
        }};
    s.commands["restart"] = {"restart", [](const auto& a) { return Arity(a, 0, "restart"); },
        [](App& app, const auto&) { app.Restart(); return std::string(); }};
    // Only asks the app to quit: the run loops test QuitRequested() before they take another line.
    s.commands["quit"] = {"quit", [](const auto& a) { return Arity(a, 0, "quit"); },
        [](App& app, const auto&) { app.RequestQuit(); return std::string(); }};
    s.commands["screenshot"] = {"screenshot FILE.png",
        [](const auto& a) {
            // More than four characters, so a bare ".png" is refused and the substr start cannot
            // wrap below zero. The comparison is case-sensitive.
            return a.size() == 1 && a[0].size() > 4 && a[0].substr(a[0].size() - 4) == ".png"
                       ? std::string()
                       : std::string("expected: screenshot FILE.png");
        },
        [](App& app, const auto& a) {
            std::string why;
            return app.Screenshot(a[0], &why) ? std::string() : why;
        }};
    s.commands["dump"] = {"dump KIND | dump node PATH | dump children PATH",
        [](const auto& a) {
            // These two take all remaining words as one path, so they need at least two words
            // rather than exactly two.
            if (!a.empty() && (a[0] == "node" || a[0] == "children")) {
                return a.size() >= 2 ? std::string() : "expected: dump " + a[0] + " PATH";
            }
            // The kind must already be registered when the line is checked, which for a script
            // file is before its first command runs.
            if (a.size() == 1 && State().dumps.count(a[0]) == 0) {
                std::string kinds;
                for (const auto& [kind, dump] : State().dumps) {
                    kinds += (kinds.empty() ? "" : ", ") + kind;
                }
                return "no dump of kind '" + a[0] + "' (there are: " + kinds + ", node, children)";
            }
            return Arity(a, 1, "dump KIND");
        },
        [](App&, const auto&) { return std::string(); }};  // handled in Run (it writes output)
}

// Built on first use, so static initialisers in other source files can register commands whatever
// order they run in. The built-ins go in first, and later additions can replace them.
DriverState& State() {
    static DriverState state = [] {
        DriverState s;
        AddBuiltins(s);
        return s;
    }();
    return state;
}

} // namespace

// A name already present is replaced, built-ins included. Run handles "dump" itself, so a
// replacement for that one would have only its check called.
void Driver::AddCommand(const std::string& name, Command command) {
    State().commands[name] = std::move(command);
}

// Run takes "node" and "children" before it looks up a kind, so a dump added under either name is
// not reached.
void Driver::AddDump(const std::string& kind, Dump dump) {
    State().dumps[kind] = std::move(dump);
}

// An empty handler brings back DirectTap.
void Driver::SetTapHandler(TapHandler handler) {
    State().tap = std::move(handler);
}

void Driver::SetNodeDescriber(NodeDescriber describer) {
    State().describe = std::move(describer);
}

void Driver::SetCommandObserver(std::function<void(const std::vector<std::string>&)> observer) {
    State().observer = std::move(observer);
}

std::string Driver::DumpText(const nlohmann::json& doc) {
    // Text from a save or a node name may hold any bytes: they come out as U+FFFD, never an abort.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Driver::InCommand() {
    return State().running > 0;
}

std::vector<std::string> Driver::Split(const std::string& line) {
    std::vector<std::string> words;
    std::string text = line;
    // A '#' cuts the line even inside a word, as there is no quoting: "frames 5 # warm up" gives
    // "frames" and "5". The stream extraction below also drops a carriage return at the line's
    // end.
    const size_t hash = text.find('#');
    if (hash != std::string::npos) {
        text.resize(hash);
    }
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

std::string Driver::Check(const std::vector<std::string>& words) {
    if (words.empty()) {
        return {};
    }
    const auto it = State().commands.find(words[0]);
    if (it == State().commands.end()) {
        return "unknown command '" + words[0] + "'";
    }
    const std::vector<std::string> args(words.begin() + 1, words.end());
    // A command registered without a check accepts any arguments.
    return it->second.check ? it->second.check(args) : std::string();
}

std::string Driver::Run(App& app, const std::vector<std::string>& words, std::ostream& out) {
    if (words.empty()) {
        return {};
    }
    // Only an outermost command is reported; one that another command runs through Run is not. The
    // count is still 0 here, so InCommand() is false while the observer runs.
    if (State().observer && State().running == 0) {
        State().observer(words);
    }
    // Lowers the count on every way out, early returns and exceptions included, so InCommand()
    // cannot stay true after a command ends.
    struct Running {
        Running() { ++State().running; }
        ~Running() { --State().running; }
    } running;
    const std::vector<std::string> args(words.begin() + 1, words.end());
    // A missing node is no failure here: the output says "exists": false and the script goes on.
    // `dump children` below fails instead.
    if (words[0] == "dump" && args[0] == "node") {
        out << "node " << DumpText(DescribeNode(app, PathFrom(args, 1))) << '\n';
        out.flush();
        return {};
    }
    if (words[0] == "dump" && args[0] == "children") {
        const std::string path = PathFrom(args, 1);
        const Node* node = DriverPath::Find(app.GetScene(), path);
        if (node == nullptr) {
            return "no node at " + path;
        }
        out << "children " << DumpText(nlohmann::json{{"path", path}, {"children", DriverPath::Children(*node)}}) << '\n';
        out.flush();
        return {};
    }
    if (words[0] == "dump") {
        const auto it = State().dumps.find(args[0]);
        if (it == State().dumps.end()) {
            return "no dump of kind '" + args[0] + "'";
        }
        out << args[0] << ' ' << DumpText(it->second()) << '\n';
        out.flush();
        return {};
    }
    // `at` throws for an unknown name, which Check would have refused.
    return State().commands.at(words[0]).run(app, args);
}

void Driver::Frames(App& app, long long n) {
    // Quit is tested before each frame, so nothing runs if the app is already quitting, or if n is
    // 0 or less.
    for (long long i = 0; i < n && !app.QuitRequested(); ++i) {
        app.Frame();
    }
}

int Driver::ReadFile(const std::string& file, Script& lines) {
    std::error_code ec;
    std::ifstream in(file);
    // Opening a directory as a stream can succeed and then yield no lines, which would pass for an
    // empty script. The error-code overload keeps the test from throwing.
    if (!in || !std::filesystem::is_regular_file(file, ec)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "script: cannot read %s", file.c_str());
        return kExitSyntax;
    }
    lines.clear();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> words = Split(line);
        const std::string error = Check(words);
        if (!error.empty()) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s:%d: %s", file.c_str(), number, error.c_str());
            return kExitSyntax;
        }
        // Blank and comment lines are kept as empty entries, so entry i stays script line i + 1,
        // the number RunLines prints.
        lines.push_back(std::move(words));
    }
    return kExitOk;
}

int Driver::RunLines(App& app, const std::string& file, const Script& lines, std::ostream& out) {
    for (size_t i = 0; i < lines.size() && !app.QuitRequested(); ++i) {
        const std::string error = Run(app, lines[i], out);
        // Breaking out ends in Leave() and kExitOk, so a caller tells an aborted run from a
        // finished one by AbortStatus().
        if (!error.empty() && app.AbortStatus() != 0) {
            break;   // the app ended the run and said why
        }
        if (!error.empty()) {
            // The entry has a first word, because Run returns "" for an empty line.
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s:%zu: %s failed: %s", file.c_str(), i + 1, lines[i][0].c_str(),
                         error.c_str());
            app.Leave();
            return kExitFailed;
        }
    }
    app.Leave();
    return kExitOk;
}

int Driver::RunFile(App& app, const std::string& file, std::ostream& out) {
    Script lines;
    const int status = ReadFile(file, lines);
    // With a bad script the app is left untouched: no command has run and Leave() is not called.
    return status != kExitOk ? status : RunLines(app, file, lines, out);
}

int Driver::RunStream(App& app, std::istream& in, std::ostream& out) {
    std::string line;
    int number = 0;
    // Quit is tested before the read, so after a quit command the loop does not block waiting for
    // another line.
    while (!app.QuitRequested() && std::getline(in, line)) {
        ++number;
        const std::vector<std::string> words = Split(line);
        std::string error = Check(words);
        if (!error.empty()) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "stdin:%d: %s", number, error.c_str());
            // Unlike a bad script file, a bad line here may follow commands that already ran, so
            // the app is left properly first.
            app.Leave();
            return kExitSyntax;
        }
        error = Run(app, words, out);
        out.flush();
        if (!error.empty() && app.AbortStatus() != 0) {
            break;
        }
        if (!error.empty()) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "stdin:%d: %s failed: %s", number, words[0].c_str(), error.c_str());
            app.Leave();
            return kExitFailed;
        }
    }
    // The end of input leaves the app as the operating system would, so it saves.
    app.Leave();
    return kExitOk;
}

} // namespace rt
