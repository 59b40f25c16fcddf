#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

namespace rt {

// The analytics SDK as the host gives it: fire and forget, nothing reports back. A phone host
// puts its binding of the real service behind this; the desktop writes to a file (below).
class Analytics {
public:
    virtual ~Analytics() = default;

    virtual void Initialize() = 0;
    // A design event by name, e.g. "zorvik_game_win_12"; it carries no value.
    virtual void NewDesignEvent(const std::string& eventId) = 0;
    // The two custom dimensions that tag every later event.
    virtual void SetCustomDimension01(const std::string& value) = 0;
    virtual void SetCustomDimension02(const std::string& value) = 0;

    // The host's analytics: the desktop one unless a host (or a test) installed its own.
    static Analytics& Host();
    // Installs an implementation; null goes back to a fresh desktop one. A restart drops it too.
    static void SetHost(std::unique_ptr<Analytics> analytics);
};

// The desktop host's analytics: every call is appended as one JSON line to
// <data folder>/analytics.jsonl (readable by the user only, never through a symbolic link) and the
// last kMaxLines of this run are kept in memory. At kRotateBytes the file moves to
// analytics.jsonl.1 (replacing the one before) and a new one starts.
// Lines, each with the device clock's UTC "time" in seconds:
//   {"time":...,"type":"init"}
//   {"time":...,"type":"dimension","index":1,"value":"day1"}
//   {"time":...,"type":"design","event":"zorvik_enter","dimension01":"day1","dimension02":"textA"}
// (an event carries the dimensions set before it; an unset one is left out).
class DesktopAnalytics : public Analytics {
public:
    // `file` empty: <data folder>/analytics.jsonl, resolved at the first line written.
    static constexpr size_t kMaxLines = 4096;
    static constexpr size_t kRotateBytes = 1u << 20;

    explicit DesktopAnalytics(std::string file = "");
    ~DesktopAnalytics() override;
    DesktopAnalytics(const DesktopAnalytics&) = delete;
    DesktopAnalytics& operator=(const DesktopAnalytics&) = delete;

    void Initialize() override;
    void NewDesignEvent(const std::string& eventId) override;
    void SetCustomDimension01(const std::string& value) override;
    void SetCustomDimension02(const std::string& value) override;

    bool Initialized() const { return initialized; }
    // The last kMaxLines lines of this run, oldest first.
    const std::deque<nlohmann::ordered_json>& Lines() const { return lines; }
    // What `dump analytics` prints: {"initialized":..,"events":[names..],"dimension01":..,
    // "dimension02":..,"dimensionChanges":[{"index":1,"value":"day1"},..]}.
    nlohmann::json Summary() const;
    const std::string& File() const { return file; }

private:
    void Append(nlohmann::ordered_json line);
    bool OpenFile();

    std::string file;
    int fd = -1;
    size_t fileBytes = 0;
    bool writeFailed = false;
    bool initialized = false;
    std::string dimension01;
    std::string dimension02;
    std::deque<nlohmann::ordered_json> lines;
};

} // namespace rt
