#pragma once

namespace rt {

// Whether a window shows the app to a person. Hosts that wait for a press (an ad's close button,
// a store dialog's buttons) decide for themselves when nobody can press; the app loop sets it.
class Presence {
public:
    static bool HasWindow() { return hasWindow; }
    static void SetHasWindow(bool value) { hasWindow = value; }

private:
    static inline bool hasWindow = false;
};

} // namespace rt
