/*
 * Records analytics calls as time-stamped JSON lines, held in a bounded list in memory and
 * appended to a file that is rotated by size. A process-wide slot holds the active implementation
 * and builds the desktop one on demand. Initialising, setting a dimension and logging an event all
 * go through Append, which stores the line in memory before it touches the file, so a failed file
 * costs only the copy on disk. Dimensions are remembered and copied into the events that follow.
 */
#include "runtime/host/Analytics.h"

#include "runtime/core/Clock.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/io/DataFolder.h"
#include "runtime/io/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <SDL_log.h>

namespace rt {

namespace {

// A function-local static is built on first use, so the slot exists whenever the reset hook or
// another static object reaches for it.
std::unique_ptr<Analytics>& HostSlot() {
    static std::unique_ptr<Analytics> host;
    return host;
}

// A new process starts with a fresh SDK (the file keeps what earlier runs wrote).
const StaticReset resetHost{[] { HostSlot().reset(); }};

// Rounds to three decimals: 12.34567 becomes 12.346.
double NowSeconds() {
    // Milliseconds are plenty, and keep the lines short.
    return std::round(Clock::UtcNowSeconds() * 1000.0) / 1000.0;
}

} // namespace

// The reference is good only until SetHost or a process reset replaces the object, so fetch it
// again instead of storing it.
Analytics& Analytics::Host() {
    std::unique_ptr<Analytics>& host = HostSlot();
    if (!host) {
        host = std::make_unique<DesktopAnalytics>();
    }
    return *host;
}

void Analytics::SetHost(std::unique_ptr<Analytics> analytics) {
    // Destroys the previous implementation. With null the slot stays empty and the next Host()
    // call builds the desktop one.
    HostSlot() = std::move(analytics);
}

// Touches no file; opening waits for the first Append.
DesktopAnalytics::DesktopAnalytics(std::string file_) : file(std::move(file_)) {}

DesktopAnalytics::~DesktopAnalytics() {
    if (fd >= 0) {
        ::close(fd);
    }
}

void DesktopAnalytics::Initialize() {
    // The flag is only reported. Events logged before this call are recorded all the same.
    initialized = true;
    Append({{"type", "init"}});
}

void DesktopAnalytics::NewDesignEvent(const std::string& eventId) {
    nlohmann::ordered_json line{{"type", "design"}, {"event", eventId}};
    // Only dimensions set to something are written, so an event logged before either was set has
    // just its type, name and time.
    if (!dimension01.empty()) line["dimension01"] = dimension01;
    if (!dimension02.empty()) line["dimension02"] = dimension02;
    Append(std::move(line));
}

void DesktopAnalytics::SetCustomDimension01(const std::string& value) {
    // Applies to later events only. An empty value clears the dimension for them, though the
    // change itself still gets a line.
    dimension01 = value;
    Append({{"type", "dimension"}, {"index", 1}, {"value", value}});
}

void DesktopAnalytics::SetCustomDimension02(const std::string& value) {
    dimension02 = value;
    Append({{"type", "dimension"}, {"index", 2}, {"value", value}});
}

// Rebuilt from the lines in memory, so events and changes that have dropped off the front are
// missing, while the two dimensions show their current values, with null for unset.
nlohmann::json DesktopAnalytics::Summary() const {
    nlohmann::json events = nlohmann::json::array();
    nlohmann::json changes = nlohmann::json::array();
    for (const nlohmann::ordered_json& line : lines) {
        const std::string type = line.value("type", "");
        if (type == "design") {
            events.push_back(line.value("event", ""));
        } else if (type == "dimension") {
            changes.push_back({{"index", line.value("index", 0)}, {"value", line.value("value", "")}});
        }
    }
    nlohmann::json summary{{"initialized", initialized}, {"events", events}};
    summary["dimension01"] = dimension01.empty() ? nlohmann::json() : nlohmann::json(dimension01);
    summary["dimension02"] = dimension02.empty() ? nlohmann::json() : nlohmann::json(dimension02);
    summary["dimensionChanges"] = changes;
    return summary;
}

void DesktopAnalytics::Append(nlohmann::ordered_json line) {
    // The time goes in first because ordered_json keeps insertion order, which puts it at the
    // start of the line.
    nlohmann::ordered_json stamped{{"time", NowSeconds()}};
    stamped.update(line);
    lines.push_back(stamped);
    // One line is added per call, so dropping one is enough to hold the limit.
    if (lines.size() > kMaxLines) {
        lines.pop_front();
    }

    // writeFailed is tested first so that a file that cannot be opened is not tried again, and
    // logged again, for every event.
    if (writeFailed || (fd < 0 && !OpenFile())) {
        return;
    }
    // One write per line, so a crash never leaves half a line behind another.
    const std::string text =
        stamped.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // Checked before writing, so a line is never split across two files. With 1048500 bytes in the
    // file, a line of 100 would pass 1048576 and rotates first. An empty file is not rotated, even
    // for an oversized line.
    if (fileBytes > 0 && fileBytes + text.size() > kRotateBytes) {
        ::close(fd);
        // Marks the descriptor as closed, so the destructor does not close it twice if reopening
        // fails.
        fd = -1;
        std::rename(file.c_str(), (file + ".1").c_str());
        if (!OpenFile()) {
            return;
        }
    }
    size_t written = 0;
    // write may accept only part of the text or be interrupted by a signal; the loop carries on
    // from the first unwritten byte.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "analytics: cannot write %s (%s); keeping events in memory only", file.c_str(),
                         std::strerror(errno));
            // Lasts for the life of this object; from here on events are kept in memory only.
            writeFailed = true;
            return;
        }
        written += static_cast<size_t>(n);
    }
    fileBytes += written;
}

bool DesktopAnalytics::OpenFile() {
    if (file.empty()) {
        file = Paths::DataDir() + "/analytics.jsonl";
    }
    fd = DataFolder::OpenOwned(file, O_WRONLY | O_CREAT | O_APPEND);
    if (fd < 0) {
        // Fire and forget: the game goes on; the lines stay in memory for the dump.
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "analytics: cannot write %s (%s); keeping events in memory only",
                     file.c_str(), errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
        writeFailed = true;
        return false;
    }
    struct stat info {};
    // Starts from the size left by earlier runs, so the rotation limit applies to the whole file
    // and not to one run.
    fileBytes = ::fstat(fd, &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
    return true;
}

} // namespace rt
