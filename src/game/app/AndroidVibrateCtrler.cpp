/*
 * Sends a timed vibration to a host object looked up on first use, dropping requests until the
 * countdown's callback reopens the gate.
 */
#include "game/app/AndroidVibrateCtrler.h"

#include "game/app/CountdownManager.h"
#include "runtime/host/Vibration.h"
#include "runtime/io/Settings.h"

#include <cstdio>
#include <SDL_log.h>

void AndroidVibrateCtrler::PlayFor(int64_t ms) {
    if (isVibrating) {
        return;
    }
    // The flag is set before the lookup, so a failed one is logged once and not retried.
    if (!ajoLooked) {
        ajoLooked = true;
        const std::string className = rt::Settings::Get(rt::Vibration::ClassSetting, SystemUtilsClass);
        ajo = rt::Vibration::Find(className);
        if (ajo == nullptr) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "vibrate: the host has no object of class \"%s\"; vibration is off",
                         className.c_str());
        }
    }
    isVibrating = true;
    pattern = {0, ms, 0};
    if (ajo != nullptr) {
        ajo->PlayVibrate({pattern.begin(), pattern.end()}, -1);
    }
    // The gate runs even without a host object; only this callback lets the next request through.
    CountdownManager::Shake([] { isVibrating = false; });
}
