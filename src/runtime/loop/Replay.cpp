/*
 * Writes a run's starting state and inputs to a line-based text file, and plays such a file back
 * frame by frame. While recording, Open writes the start, Attach hooks the observers, their events
 * pass through Write, which stamps them with the App's frame number, and Finish adds the end line
 * and unhooks. For playback, Read checks the whole file first, so Play and its helpers can convert
 * words without checking them again. Play shares one position in the event list between its own
 * loop and a feeder called inside frames, which keeps events in file order and applies none twice.
 */
#include "runtime/loop/Replay.h"

#include "runtime/core/Clock.h"
#include "runtime/io/Settings.h"
#include "runtime/loop/App.h"
#include "runtime/loop/Driver.h"

#include <nlohmann/json.hpp>

#include <SDL_log.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cerrno>
#include <climits>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace rt {

namespace {

// Read compares the first line that is neither blank nor a # comment with this exact text.
constexpr const char* kMagic = "replay 1";

// Floats are written with 9 significant digits and doubles with 17: both read back exactly.
std::string FloatText(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

std::string DoubleText(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// strtod alone accepts "nan", "inf" and a number with a tail, so the last line refuses all three.
// errno is cleared first because success leaves an old value standing.
bool ReadDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(out);
}

bool ReadFloat(const std::string& text, float& out) {
    double v = 0.0;
    if (!ReadDouble(text, v)) return false;
    out = static_cast<float>(v);
    return true;
}

// A number outside the range is still left in out, so it counts only when the result is true.
bool ReadWhole(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' && errno == 0 && out >= low && out <= high;
}

// strtoll cannot hold the upper half of the 64-bit seeds, hence from_chars, which also refuses a
// minus sign for an unsigned type.
bool ReadSeed(const std::string& text, uint64_t& out) {
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, out);
    return !text.empty() && ec == std::errc() && ptr == last;
}

bool ReadSize(const std::string& text, int& w, int& h) {
    char rest = '\0';
    // The extra %c catches a tail: "540x960" fills two fields and passes, while "540x960p" fills
    // three and fails.
    return std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &rest) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

// These words are the file format. ReadPhase compares against this function too, so writing and
// reading cannot drift apart; a new phase must be added to its list as well.
const char* PhaseName(Input::PointerPhase phase) {
    switch (phase) {
    case Input::PointerPhase::Down: return "down";
    case Input::PointerPhase::Move: return "move";
    case Input::PointerPhase::Up: return "up";
    case Input::PointerPhase::Scroll: return "scroll";
    }
    return "move";
}

bool ReadPhase(const std::string& text, Input::PointerPhase& out) {
    for (const Input::PointerPhase phase : {Input::PointerPhase::Down, Input::PointerPhase::Move,
                                            Input::PointerPhase::Up, Input::PointerPhase::Scroll}) {
        if (text == PhaseName(phase)) {
            out = phase;
            return true;
        }
    }
    return false;
}

// Splits on any run of white space, so spacing inside a command is not kept. Typed text, where
// spacing matters, goes round this in Read.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The inputs a frame takes where the window would give them, at its start.
bool FedToFrame(const std::string& kind) {
    // These two can run frames themselves, as the drag command does, so they must be handled
    // between frames; from the feeder they would start a frame inside a frame.
    return kind != "run" && kind != "covers";
}

// Checks one event's words (the kind first); "" or what is wrong.
std::string CheckEvent(const std::vector<std::string>& w) {
    // There must be at least one word; Read turns away an empty event before calling this.
    const std::string& kind = w[0];
    const size_t n = w.size();
    long long whole = 0;
    float number = 0.0f;
    int width = 0;
    int height = 0;
    Input::PointerPhase phase{};
    if (kind == "run") {
        if (n < 2) return "expected: run COMMAND";
        // The driver's own check is used, so a bad command is reported with its line in the file
        // before anything plays.
        const std::string why = Driver::Check({w.begin() + 1, w.end()});
        return why.empty() ? std::string() : "run " + w[1] + ": " + why;
    }
    if (kind == "pointer") {
        const bool ok = (n == 5 || n == 6) && ReadPhase(w[1], phase) && ReadFloat(w[2], number) &&
                        ReadFloat(w[3], number) && ReadWhole(w[4], 0, 1LL << 40, whole) &&
                        (n == 5 || ReadFloat(w[5], number));
        return ok ? std::string() : "expected: pointer down|move|up|scroll X Y ID [STEPS]";
    }
    if (kind == "key") {
        return n == 3 && (w[1] == "down" || w[1] == "up") && ReadWhole(w[2], 0, 511, whole)
                   ? std::string()
                   : "expected: key down|up SCANCODE";
    }
    // Read has already decoded the JSON string into a single word, so the count is two however
    // many spaces were typed.
    if (kind == "text") return n == 2 ? std::string() : "expected: text \"JSON STRING\"";
    if (kind == "pad") return n == 2 && ReadFloat(w[1], number) ? std::string() : "expected: pad X";
    if (kind == "back" || kind == "pause" || kind == "resume" || kind == "end") {
        return n == 1 ? std::string() : "expected: " + kind;
    }
    if (kind == "covers") {
        // The lower bound is 2 because a single frame needs no event: Play runs one by itself
        // whenever the next event lies ahead.
        return n == 2 && ReadWhole(w[1], 2, App::kMaxFramesPerFrame, whole) ? std::string()
                                                                           : "expected: covers FRAMES (2 to 5)";
    }
    if (kind == "size") return n == 2 && ReadSize(w[1], width, height) ? std::string() : "expected: size WIDTHxHEIGHT";
    return "unknown event '" + kind + "'";
}

// Feeds one input event to the app, as the window would have.
void Apply(App& app, const ReplayEvent& e) {
    // The readers' results are ignored here because CheckEvent has passed the same words with the
    // same ranges. A range changed there must be changed here too.
    const std::vector<std::string>& w = e.words;
    const std::string& kind = w[0];
    if (kind == "pointer") {
        Input::PointerSample sample;
        long long id = 0;
        ReadPhase(w[1], sample.phase);
        ReadFloat(w[2], sample.screen.x);
        ReadFloat(w[3], sample.screen.y);
        ReadWhole(w[4], 0, 1LL << 40, id);
        sample.pointerId = static_cast<int>(id);
        // The sixth word is the scroll amount, which the recorder writes for scroll samples alone;
        // otherwise the sample keeps its initial value.
        if (w.size() == 6) ReadFloat(w[5], sample.scroll);
        Input::PushPointer(sample);
    } else if (kind == "key") {
        long long scancode = 0;
        ReadWhole(w[2], 0, 511, scancode);
        Input::SetKey(static_cast<int>(scancode), w[1] == "down");
    } else if (kind == "text") {
        Input::PushText(w[1]);
    } else if (kind == "pad") {
        float x = 0.0f;
        ReadFloat(w[1], x);
        Input::SetGamepadX(x);
    } else if (kind == "back") {
        Input::PressBack();
    } else if (kind == "pause") {
        app.Pause();
    } else if (kind == "resume") {
        app.Resume();
    } else if (kind == "size") {
        int width = 0;
        int height = 0;
        ReadSize(w[1], width, height);
        app.SetFrameSize(width, height);
    }
}

// Runs a recorded driver command. A screenshot keeps only its file name: a replay may come from
// someone else, and must not write where it likes.
void RunCommand(App& app, const ReplayEvent& e, std::ostream& out) {
    // The first word is "run" itself; the driver expects the command's name first.
    std::vector<std::string> words(e.words.begin() + 1, e.words.end());
    if (words[0] == "screenshot") {
        // For example, "shots/day/a.png" becomes "a.png".
        words[1] = std::filesystem::path(words[1]).filename().string();
    }
    const std::string why = Driver::Run(app, words, out);
    if (!why.empty()) {
        // As it failed when recorded; the run goes on as the recording did.
        SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "replay line %d: %s failed: %s", e.line, words[0].c_str(),
                     why.c_str());
    }
}

} // namespace

bool Replay::Recorded(const std::string& key) {
    const std::string secret = "_key";
    // The size test comes first because the subtraction is unsigned and would wrap for a key
    // shorter than the suffix. "ads_key" is held back, "keyboard" is not.
    const bool isSecret = key.size() >= secret.size() && key.compare(key.size() - secret.size(), secret.size(), secret) == 0;
    return !isSecret && key != "window";
}

std::string Replay::AssetsHash(const std::string& assetDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(assetDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) {
            // Paths are relative and use forward slashes, so the same assets hash alike wherever
            // their folder stands.
            files.push_back(fs::relative(it->path(), assetDir, ec).generic_string());
        }
    }
    // A directory is listed in no fixed order, and the hash depends on order, so without sorting
    // equal folders could differ.
    std::sort(files.begin(), files.end());
    uint64_t hash = 14695981039346656037ULL;   // FNV-1a, 64 bits
    auto mix = [&hash](const char* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ULL;
        }
    };
    std::array<char, 1 << 16> buffer;
    for (const std::string& name : files) {
        mix(name.c_str(), name.size() + 1);   // the path and its terminating zero
        std::ifstream in(fs::path(assetDir) / name, std::ios::binary);
        // The last block is usually short: read then fails, but gcount still tells what arrived. A
        // file of 70000 bytes gives 65536, then 4464 through the second test, then 0, which ends
        // the loop.
        while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
            mix(buffer.data(), static_cast<size_t>(in.gcount()));
        }
        // One more byte after the contents keeps them from running into the next file's name.
        mix("", 1);
    }
    char text[32];
    // Padded to 16 digits, as Launch compares hashes as text.
    std::snprintf(text, sizeof text, "fnv1a64:%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Returns empty text on success, else a message with the file and, for a bad line, its number.
// After a failure out may be half filled and should not be played.
std::string Replay::Read(const std::string& file, Replay& out) {
    std::ifstream in(file);
    if (!in) {
        return "cannot read " + file;
    }
    // Cleared first, so a reused object keeps no events or settings from an earlier file.
    out = Replay{};
    bool magic = false;
    bool seed = false;
    bool clock = false;
    bool size = false;
    int number = 0;
    // Holds number by reference, so a message names the line being read. Blank and comment lines
    // are counted too, which keeps it in step with an editor.
    auto at = [&](const std::string& why) { return file + ":" + std::to_string(number) + ": " + why; };
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        if (!magic) {
            if (line != kMagic) return at("not a replay file (its first line is not \"" + std::string(kMagic) + "\")");
            magic = true;
            continue;
        }
        // A fresh Replay has a negative endFrame, so a value of zero or more means the end line
        // has been seen.
        if (out.endFrame >= 0) return at("nothing may follow the end");
        if (line[0] != '@') {
            if (!out.events.empty()) return at("the start must come before the first event");
            const size_t space = line.find(' ');
            const std::string key = line.substr(0, space);
            const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
            long long whole = 0;
            // A known key with a bad value fails its condition and falls through to the shared
            // message at the bottom. utc-offset and setting are optional; the other four are
            // required after the loop.
            if (key == "seed" && ReadSeed(value, out.start.seed)) {
                seed = true;
            } else if (key == "clock" && ReadDouble(value, out.start.clock) && Clock::InRange(out.start.clock)) {
                clock = true;
            } else if (key == "utc-offset" && ReadWhole(value, -Clock::kMaxUtcOffset, Clock::kMaxUtcOffset, whole)) {
                out.start.utcOffset = static_cast<int32_t>(whole);
            } else if (key == "size" && ReadSize(value, out.start.width, out.start.height)) {
                size = true;
            } else if (key == "assets" && !value.empty()) {
                out.start.assets = value;
            } else if (key == "setting" && value.find('=') != std::string::npos && value.find('=') > 0) {
                out.start.settings.emplace_back(value.substr(0, value.find('=')), value.substr(value.find('=') + 1));
            } else {
                return at("expected seed N, clock UNIX_SECONDS, utc-offset SECONDS, size WxH, assets HASH or "
                          "setting KEY=VALUE, not '" + line + "'");
            }
            continue;
        }
        ReplayEvent e;
        e.line = number;
        const size_t space = line.find(' ');
        long long frame = 0;
        // In "@120 back" the space is at 4, so three characters from index 1 give "120". "@ back"
        // gives empty text, which ReadWhole refuses.
        if (space == std::string::npos || !ReadWhole(line.substr(1, space - 1), 0, LLONG_MAX, frame)) {
            return at("expected @FRAME EVENT");
        }
        e.frame = frame;
        // Equal frames are allowed, and their events keep file order. Play looks only at the next
        // event, so one out of order would hold up those behind it.
        if (!out.events.empty() && e.frame < out.events.back().frame) return at("frames must not go back");
        const std::string rest = line.substr(space + 1);
        if (rest.rfind("text ", 0) == 0) {
            // Typed text is a JSON string: it may hold spaces and any character.
            const nlohmann::json text = nlohmann::json::parse(rest.substr(5), nullptr, false);
            if (text.is_discarded() || !text.is_string()) return at("expected: text \"JSON STRING\"");
            e.words = {"text", text.get<std::string>()};
        } else {
            e.words = Words(rest);
        }
        if (e.words.empty()) return at("expected @FRAME EVENT");
        if (const std::string why = CheckEvent(e.words); !why.empty()) return at(why);
        // The end is kept as a frame number and not as an event. It has passed the order check
        // above, so it cannot lie before the last event.
        if (e.words[0] == "end") {
            out.endFrame = e.frame;
            continue;
        }
        out.events.push_back(std::move(e));
    }
    if (!magic) return file + ": not a replay file (it is empty)";
    if (!seed || !clock || !size || out.start.assets.empty()) {
        return file + ": the start lacks one of seed, clock, size and assets";
    }
    return {};
}

void Replay::Play(App& app, const Replay& replay, std::ostream& out, bool paced) {
    const std::vector<ReplayEvent>& events = replay.events;
    // Shared by reference with the feeder below: whichever side takes an event moves this on.
    size_t next = 0;
    const auto frameTime = std::chrono::duration<double>(1.0 / 60.0);
    const auto begin = std::chrono::steady_clock::now();
    const long long firstFrame = app.FrameNumber();
    app.SetFrameFeeder([&] {
        if (paced) {
            // Each frame waits for a time counted from the start, not from the frame before, so
            // one late frame does not delay the rest. Frame 90 after the first is due at 1.5
            // seconds.
            std::this_thread::sleep_until(begin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      frameTime * static_cast<double>(app.FrameNumber() - firstFrame)));
        }
        // Stops at a run or covers event even if inputs of the same frame follow it; taking those
        // first would change the recorded order.
        while (next < events.size() && events[next].frame <= app.FrameNumber() && FedToFrame(events[next].words[0])) {
            Apply(app, events[next++]);
        }
    });
    // One frame; false when the app no longer runs frames.
    auto frame = [&app](int frames) {
        const long long before = app.FrameNumber();
        app.Frame(frames);
        return app.FrameNumber() != before;
    };
    while (!app.QuitRequested()) {
        // With the events used up, empty frames carry on to the recorded end: a last event at 100
        // and an end at 160 leave 60 more. Without an end line playback stops here.
        if (next == events.size()) {
            if (app.FrameNumber() >= replay.endFrame || !frame(1)) break;
            continue;
        }
        const ReplayEvent& e = events[next];
        // One frame at a time, then the loop looks again, because the feeder may have taken events
        // during that frame.
        if (e.frame > app.FrameNumber()) {
            if (!frame(1)) break;
            continue;
        }
        // Moved on before the event is carried out: the frames it runs call the feeder, which
        // would otherwise stop at this same event and hold back the inputs behind it.
        ++next;
        if (e.words[0] == "covers") {
            long long frames = 1;
            ReadWhole(e.words[1], 2, App::kMaxFramesPerFrame, frames);
            if (!frame(static_cast<int>(frames))) break;
        } else if (e.words[0] == "run") {
            RunCommand(app, e, out);
        } else {
            // Reached by an input whose frame has already come, such as one that follows a run in
            // the same frame; it goes in before the next frame starts.
            Apply(app, e);
        }
    }
    // The feeder refers to locals of this function, so it must not outlast the call.
    app.SetFrameFeeder(nullptr);
}

ReplayRecorder::~ReplayRecorder() {
    // Closes the file on early returns as well; after an explicit Finish this does nothing.
    Finish();
}

std::string ReplayRecorder::Open(const std::string& file, const ReplayStart& start) {
    // Readable by the user alone, as the saves are: it holds everything typed.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // fdopen takes over the descriptor when it succeeds, so it is closed by hand only when open
    // worked and fdopen did not.
    if (fd < 0 || (out = ::fdopen(fd, "w")) == nullptr) {
        if (fd >= 0) ::close(fd);
        return "cannot write " + file + " (" + std::strerror(errno) + ")";
    }
    std::fprintf(out, "%s\n", kMagic);
    std::fprintf(out, "seed %llu\n", static_cast<unsigned long long>(start.seed));
    std::fprintf(out, "clock %s\n", DoubleText(start.clock).c_str());
    std::fprintf(out, "utc-offset %d\n", static_cast<int>(start.utcOffset));
    std::fprintf(out, "size %dx%d\n", start.width, start.height);
    std::fprintf(out, "assets %s\n", start.assets.c_str());
    for (const auto& [key, value] : start.settings) {
        // A value that would break its line (and could pass for an event of its own) stays out.
        if (value.find_first_of("\r\n") == std::string::npos) {
            std::fprintf(out, "setting %s=%s\n", key.c_str(), value.c_str());
        }
    }
    // Flushed at once, so the start is in the file even if the run dies while opening.
    std::fflush(out);
    return {};
}

// Call after Open. The App is kept by pointer and the observers hold this recorder, so both must
// stay in place until Finish.
void ReplayRecorder::Attach(App& app_) {
    app = &app_;
    Input::SetObserver(this);
    Driver::SetCommandObserver([this](const std::vector<std::string>& words) {
        std::vector<std::string> event{"run"};
        event.insert(event.end(), words.begin(), words.end());
        Write(event);
    });
    app->SetWindowObserver([this](const std::vector<std::string>& event) { Write(event); });
}

void ReplayRecorder::Finish() {
    if (out == nullptr) {
        return;
    }
    // Skipped when the run ended before Attach: the file is then closed without an end line. The
    // end is written before app is cleared, because Write needs it for the frame number.
    if (app != nullptr) {
        Write({"end"});
        Input::SetObserver(nullptr);
        Driver::SetCommandObserver(nullptr);
        app->SetWindowObserver(nullptr);
        app = nullptr;
    }
    std::fclose(out);
    out = nullptr;
}

// Input made by a driver command is not recorded, since the command itself is, as a run event.
// Recording a drag's pointer samples too would play the drag twice.
bool ReplayRecorder::FromPlayer() const {
    return !Driver::InCommand();
}

void ReplayRecorder::Write(const std::vector<std::string>& words) {
    // Drops events that arrive before Attach or after Finish, when there is no frame number or no
    // file.
    if (out == nullptr || app == nullptr) {
        return;
    }
    // A new drawing size holds from the next frame on.
    const long long frame = app->FrameNumber() + (words[0] == "size" ? 1 : 0);
    std::string line = "@" + std::to_string(frame);
    for (const std::string& word : words) {
        line += ' ';
        line += word;
    }
    line += '\n';
    std::fputs(line.c_str(), out);
    // Flushed line by line, so a run that crashes still leaves the events that led up to it.
    std::fflush(out);
}

void ReplayRecorder::OnPointer(const Input::PointerSample& s) {
    if (!FromPlayer()) return;
    std::vector<std::string> event{"pointer", PhaseName(s.phase), FloatText(s.screen.x), FloatText(s.screen.y),
                                   std::to_string(s.pointerId)};
    if (s.phase == Input::PointerPhase::Scroll) event.push_back(FloatText(s.scroll));
    Write(event);
}

void ReplayRecorder::OnKey(int scancode, bool down) {
    if (FromPlayer()) Write({"key", down ? "down" : "up", std::to_string(scancode)});
}

void ReplayRecorder::OnGamepadX(float x) {
    if (FromPlayer()) Write({"pad", FloatText(x)});
}

void ReplayRecorder::OnText(const std::string& text) {
    // JSON escapes line breaks, which keeps the event on one line. The replace handler puts a
    // substitute character for invalid UTF-8, where the default would throw.
    if (FromPlayer()) Write({"text", nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
}

void ReplayRecorder::OnBack() {
    if (FromPlayer()) Write({"back"});
}

} // namespace rt
