#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// The host's system-utilities object that vibrates the device, as a phone's vibrator does.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    // pattern: durations in ms, alternately off and on, starting with a delay;
    // repeat: index in the pattern to loop from, -1 to play it once.
    virtual void PlayVibrate(const std::vector<int64_t>& pattern, int repeat) = 0;
};

struct VibrationRequest {
    std::vector<int64_t> pattern;   // ms
    int repeat = -1;
};

// The host objects by class name. The desktop host offers one, under the class the game names
// at launch (the phone host's own class): it logs each request in one line, rumbles the first
// haptic device if there is one, and keeps the recent requests so that tests and the driver can
// see them.
class Vibration {
public:
    // The setting through which the game names the class it asks for.
    static constexpr const char* ClassSetting = "vibrator_class";

    // The class the desktop stand-in answers to; none until the game names one.
    static void SetDesktopClass(const std::string& className);

    // The host object of that class, or null when the host has none.
    static Vibrator* Find(const std::string& className);
    // A phone host (or a test) adds its own object under its class name.
    static void Register(const std::string& className, std::unique_ptr<Vibrator> vibrator);

    // Requests seen by the desktop object, oldest first (the last 256).
    static const std::vector<VibrationRequest>& Requests();
    static int RequestCount();
    static void ClearRequests();
};

} // namespace rt
