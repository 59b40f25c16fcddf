#include "app/AndroidVibrateCtrler.h"

#include "app/CountdownManager.h"
#include "host/Vibration.h"
#include "io/Settings.h"

#include <cstdio>

void AndroidVibrateCtrler::PlayFor(int64_t ms) {
    if (isVibrating) {
        return;
    }
    if (!ajoLooked) {
        ajoLooked = true;
        const std::string className = rt::Settings::Get(rt::Vibration::ClassSetting, SystemUtilsClass);
        ajo = rt::Vibration::Find(className);
        if (ajo == nullptr) {
            std::fprintf(stderr, "vibrate: the host has no object of class \"%s\"; vibration is off\n",
                         className.c_str());
        }
    }
    isVibrating = true;
    pattern = {0, ms, 0};
    if (ajo != nullptr) {
        ajo->PlayVibrate({pattern.begin(), pattern.end()}, -1);
    }
    CountdownManager::Shake([] { isVibrating = false; });
}
