/*
 * Finds a vibrator by class name and provides the desktop one, which logs, records and rumbles.
 * Find looks among registered objects first and then at the desktop class name. The record lives
 * apart from the vibrator, so it can be read or cleared without touching the haptic device.
 */
#include "runtime/host/Vibration.h"

#include "runtime/core/ProcessReset.h"

#include <SDL.h>

#include <cstdio>
#include <map>

namespace rt {

namespace {

constexpr size_t kKeptRequests = 256;

struct Recorded {
    std::vector<VibrationRequest> requests;
    // Counts every request since the last clear, including dropped ones: after 300 requests it is
    // 300 while the list holds 256.
    int count = 0;
};

Recorded& Record() {
    static Recorded recorded;
    return recorded;
}

// Rumbles the first haptic device, opened on first use; none found means none is used.
class DesktopVibrator : public Vibrator {
public:
    ~DesktopVibrator() override {
        if (haptic != nullptr) {
            SDL_HapticClose(haptic);
        }
    }

    void PlayVibrate(const std::vector<int64_t>& pattern, int repeat) override {
        std::string text;
        int64_t onMs = 0;
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (i > 0) text += ',';
            text += std::to_string(pattern[i]);
            // Odd indexes are the "on" times: {0, 200, 100, 300} adds up to 500 ms, played as one
            // unbroken rumble.
            if (i % 2 == 1 && pattern[i] > 0) {
                onMs += pattern[i];
            }
        }
        SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "vibrate: pattern %s ms, repeat %d", text.c_str(), repeat);

        Recorded& r = Record();
        if (r.requests.size() == kKeptRequests) {
            r.requests.erase(r.requests.begin());
        }
        r.requests.push_back({pattern, repeat});
        ++r.count;

        if (Open() && onMs > 0) {
            SDL_HapticRumblePlay(haptic, 0.75f, static_cast<Uint32>(onMs));
        }
    }

private:
    bool Open() {
        if (!tried) {
            // Set before the attempt, so a failed one is not repeated on later requests.
            tried = true;
            if (SDL_WasInit(SDL_INIT_HAPTIC) == 0 && SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
                return false;
            }
            if (SDL_NumHaptics() > 0) {
                haptic = SDL_HapticOpen(0);
                // A device that cannot rumble is closed again, so a non-null haptic is always
                // ready to play.
                if (haptic != nullptr && SDL_HapticRumbleInit(haptic) != 0) {
                    SDL_HapticClose(haptic);
                    haptic = nullptr;
                }
            }
        }
        return haptic != nullptr;
    }

    bool tried = false;
    SDL_Haptic* haptic = nullptr;
};

std::map<std::string, std::unique_ptr<Vibrator>>& Hosts() {
    static std::map<std::string, std::unique_ptr<Vibrator>> hosts;
    return hosts;
}

Vibrator& Desktop() {
    static DesktopVibrator desktop;
    return desktop;
}

std::string& DesktopClassName() {
    static std::string name;
    return name;
}

const StaticReset resetRecord{[] { Vibration::ClearRequests(); }};

} // namespace

Vibrator* Vibration::Find(const std::string& className) {
    auto& hosts = Hosts();
    const auto it = hosts.find(className);
    // A registered entry wins over the desktop one, even if it holds null.
    if (it != hosts.end()) {
        return it->second.get();
    }
    return !className.empty() && className == DesktopClassName() ? &Desktop() : nullptr;
}

void Vibration::SetDesktopClass(const std::string& className) {
    DesktopClassName() = className;
}

void Vibration::Register(const std::string& className, std::unique_ptr<Vibrator> vibrator) {
    // Registering a class again destroys the former object, so pointers Find gave out for it
    // become invalid.
    Hosts()[className] = std::move(vibrator);
}

const std::vector<VibrationRequest>& Vibration::Requests() {
    return Record().requests;
}

int Vibration::RequestCount() {
    return Record().count;
}

void Vibration::ClearRequests() {
    Record() = Recorded{};
}

} // namespace rt
