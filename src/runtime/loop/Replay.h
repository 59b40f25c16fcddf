#pragma once

#include "runtime/input/Input.h"

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace rt {

class App;

// What a recorded run started from: enough to start the same game again.
struct ReplayStart {
    uint64_t seed = 1;
    double clock = 0.0;        // the device clock at start, Unix seconds
    int32_t utcOffset = 0;     // seconds east of UTC
    int width = 540;           // the frame size the app was made with, pixels
    int height = 960;
    std::string assets;        // Replay::AssetsHash of the asset folder played with
    std::vector<std::pair<std::string, std::string>> settings;   // KEY, VALUE (no secrets)
};

// One thing done to the game, at the frame it was done before (frames counted from the start):
// "run" and a driver command's words, or what the window gave: "pointer", "key", "text", "pad",
// "back", "pause", "resume", "covers", "size".
struct ReplayEvent {
    long long frame = 0;
    std::vector<std::string> words;
    int line = 0;              // in the file, for messages
};

// A replay file (the README gives the format): a run's start and every input, frame by frame.
struct Replay {
    ReplayStart start;
    std::vector<ReplayEvent> events;
    long long endFrame = -1;   // the frame the run ended at; -1 when it did not say (a crash)

    // Reads and checks a file; "" or what is wrong, as "FILE:LINE: why".
    static std::string Read(const std::string& file, Replay& out);
    // A fingerprint of an asset folder: every file's path and bytes ("fnv1a64:" and 16 hex digits).
    static std::string AssetsHash(const std::string& assetDir);
    // The settings a replay carries: every known one but secrets (keys ending in "_key") and the
    // window's remembered place.
    static bool Recorded(const std::string& key);

    // Plays the events into a started app: driver commands run as the driver runs them (what
    // they print goes to `out`; a screenshot is written under its file name alone, in the current
    // folder, whatever folder the recording named), inputs reach the frame they reached when
    // recorded. `paced` holds each frame to 1/60 s (a window to watch). Stops at the recorded end,
    // or when the app quits.
    static void Play(App& app, const Replay& replay, std::ostream& out, bool paced);
};

// Writes a replay file while the app runs, one line per event as it happens, so that a run that
// crashes still leaves what led up to it.
class ReplayRecorder final : public Input::Observer {
public:
    ReplayRecorder() = default;
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Creates the file and writes the start; "" or why it cannot.
    std::string Open(const std::string& file, const ReplayStart& start);
    // Hears the app's window, the input and the driver from now on.
    void Attach(App& app);
    // Writes the frame the run ended at and stops hearing.
    void Finish();

    void OnPointer(const Input::PointerSample& sample) override;
    void OnKey(int scancode, bool down) override;
    void OnGamepadX(float x) override;
    void OnText(const std::string& text) override;
    void OnBack() override;

private:
    void Write(const std::vector<std::string>& words);
    // Input fed by a driver command is the command's: only the command is written.
    bool FromPlayer() const;

    std::FILE* out = nullptr;
    App* app = nullptr;
};

} // namespace rt
