/*
 * Starts the game as a child process with a pipe to its input and one from its output, and holds a
 * conversation with it line by line. Do and Dump write a command and then block in ReadUntil until
 * the matching answer arrives or the output ends; the other queries are built on those two.
 * Answers are matched by order and prefix alone, so one command must be finished before the next
 * is sent. Close ends the conversation and collects the exit status.
 */
#include "DriverSession.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Every command is followed by this marker, whose answer says the command is done.
const std::string kMarkerPath = "DriverSessionMarker";
// Built from kMarkerPath, which must stay defined above it: constants in one file are initialised
// in order.
const std::string kMarker = "dump node " + kMarkerPath;

} // namespace

DriverSession::DriverSession(const std::string& dataDir, const std::vector<std::string>& args) {
    errorFile = dataDir + "/session." + std::to_string(::getpid()) + ".err";
    std::vector<std::string> argv = {ZORVIK_BINARY, "--headless", "--assets", ZORVIK_ASSETS_DIR,
                                     "--data-dir",  dataDir,      "--setting", "time_server="};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back("--script");
    argv.push_back("-");
    int in[2], out[2];
    // When no pipe can be made, toGame stays -1, so Do and Dump fail at once instead of writing.
    if (::pipe(in) != 0 || ::pipe(out) != 0) {
        return;
    }
    pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) {
            ::dup2(err, 2);
        }
        ::close(in[0]);
        ::close(in[1]);
        ::close(out[0]);
        ::close(out[1]);
        // execv wants a null-terminated array of pointers; these point into argv's strings, which
        // must not change until the call. If it fails, the child ends with 127, which Close then
        // reports.
        std::vector<char*> raw;
        for (std::string& a : argv) {
            raw.push_back(a.data());
        }
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toGame = in[1];
    fromGame = out[0];
    std::signal(SIGPIPE, SIG_IGN);   // a game that has gone shows as a failed write
}

DriverSession::~DriverSession() {
    // A status of 0 or more means the child has already been waited for, and its pid may by then
    // belong to another process, so it is not signalled again.
    if (pid > 0 && status < 0) {
        ::kill(pid, SIGKILL);
        Close();
    }
}

bool DriverSession::ReadUntil(const std::string& prefix, std::string& line) {
    for (;;) {
        const size_t end = buffered.find('\n');
        if (end != std::string::npos) {
            line = buffered.substr(0, end);
            buffered.erase(0, end + 1);
            if (line.rfind(prefix, 0) == 0) {
                return true;
            }
            // A line without the prefix is dropped for good, so output that nobody asked for
            // cannot be read later.
            continue;
        }
        char chunk[4096];
        const ssize_t n = ::read(fromGame, chunk, sizeof chunk);
        if (n <= 0) {
            return false;
        }
        // One read may bring half a line or several; what follows the returned line stays in
        // buffered for the next call.
        buffered.append(chunk, static_cast<size_t>(n));
    }
}

bool DriverSession::Do(const std::string& command) {
    if (toGame < 0) {
        return false;
    }
    const std::string text = command + "\n" + kMarker + "\n";
    if (::write(toGame, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        return false;
    }
    std::string line;
    // If the command was itself a node dump, its answer also starts with "node {", so the marker's
    // path is looked for before the command counts as done.
    while (ReadUntil("node {", line)) {
        if (line.find("\"" + kMarkerPath + "\"") != std::string::npos) {
            return true;
        }
    }
    return false;
}

nlohmann::json DriverSession::Dump(const std::string& args) {
    if (toGame < 0) {
        return nullptr;
    }
    // The first word names the answer: "node A/B" waits for a line starting with "node ", and the
    // rest of that line is parsed. Text that is not JSON gives a discarded value, not an
    // exception.
    const std::string kind = args.substr(0, args.find(' '));
    const std::string text = "dump " + args + "\n";
    if (::write(toGame, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        return nullptr;
    }
    std::string line;
    if (!ReadUntil(kind + " ", line)) {
        return nullptr;
    }
    return nlohmann::json::parse(line.substr(kind.size() + 1), nullptr, false);
}

bool DriverSession::Active(const std::string& path) {
    const nlohmann::json node = Dump("node " + path);
    // value() throws on anything but an object, so the type is tested first; a null or discarded
    // answer counts as not active.
    return node.is_object() && node.value("active", false);
}

std::vector<std::string> DriverSession::Shown() {
    std::vector<std::string> shown;
    const nlohmann::json screens = Dump("screens");
    if (!screens.is_object()) {
        return shown;
    }
    for (const auto& [name, screen] : screens.items()) {
        if (screen.value("shown", false) && !screen.value("frozen", false)) {
            shown.push_back(name);
        }
    }
    return shown;
}

bool DriverSession::IsShown(const std::string& screen) {
    for (const std::string& name : Shown()) {
        if (name == screen) {
            return true;
        }
    }
    return false;
}

nlohmann::json DriverSession::Save() {
    // Do returns only once the marker is answered, so the pause command has been handled before
    // the dump is requested.
    if (!Do("pause")) {
        return nullptr;
    }
    nlohmann::json save = Dump("save");
    Do("resume");
    return save;
}

int DriverSession::Close() {
    if (status >= 0) {
        return status;
    }
    // The input must be closed before waiting, since its end is what tells the game to leave.
    if (toGame >= 0) {
        ::close(toGame);
        toGame = -1;
    }
    int raw = 0;
    if (pid > 0 && ::waitpid(pid, &raw, 0) == pid) {
        // An end by signal is reported the way a shell does: SIGKILL, 9, gives 137. The result is
        // never negative, so a second Close returns it without waiting again.
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    }
    if (fromGame >= 0) {
        ::close(fromGame);
        fromGame = -1;
    }
    return status;
}

std::string DriverSession::ErrorText() const {
    std::ifstream in(errorFile);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
