#pragma once

#include "game/app/Singleton.h"

#include <string>

// The one entry for design events, and the owner of the play-day counter.
class GAManager : public Singleton<GAManager> {
public:
    static constexpr const char* DimensionalityKey = "Dimensionality";
    static constexpr int MaxPlayDay = 10;

    // Starts the analytics SDK (start-up, before any event).
    void Init();
    void GADesignEvent(const std::string& str);
    // The play day, raised once on each new local calendar day (at most 10) and stored.
    int Dimensionality();
};
