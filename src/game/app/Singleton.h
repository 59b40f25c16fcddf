#pragma once

#include "runtime/core/ProcessReset.h"

// A plain single-instance manager, made on first access with T's parameterless constructor and
// kept for the whole run. A restart of the app (as a new process would start) drops it.
template <typename T>
class Singleton {
public:
    static T* Initial() {
        if (singleton == nullptr) {
            singleton = new T();
            rt::ProcessReset::Add([] {
                delete singleton;
                singleton = nullptr;
            });
        }
        return singleton;
    }

protected:
    Singleton() = default;

private:
    static inline T* singleton = nullptr;
};
