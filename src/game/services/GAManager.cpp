/*
 * Forwards design events to the host's analytics and keeps the play-day counter in the
 * preferences. Dimensionality reads the stored record, raises it if the local date has moved on,
 * and writes it back; later calls on the same day return the count without writing.
 */
#include "game/services/GAManager.h"

#include "game/save/DateTime.h"
#include "game/save/Escaping.h"
#include "game/services/GADimensionality.h"
#include "runtime/host/Analytics.h"
#include "runtime/io/Prefs.h"

#include <cstdio>
#include <SDL_log.h>

void GAManager::Init() {
    rt::Analytics::Host().Initialize();
}

void GAManager::GADesignEvent(const std::string& str) {
    rt::Analytics::Host().NewDesignEvent(str);
}

int GAManager::Dimensionality() {
    // As yyyyMMdd the date grows across months and years (20240131 < 20240201), so a plain
    // comparison orders two days.
    const int today = DateTime::LocalNow().DayNumber();
    const std::string text = rt::Prefs::GetString(DimensionalityKey);

    GADimensionality record;
    std::string error;
    if (text.empty()) {
        record.count = 1;
        record.dimensionalityTime = today;
    } else if (!Escaping::TrySerialize(text, record, &error)) {
        // Kept aside as the save does with a damaged record; the count starts over.
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "analytics: the stored play-day record cannot be read (%s); it starts over",
                     error.c_str());
        rt::Prefs::SetString(std::string(DimensionalityKey) + ".damaged", text);
        record = GADimensionality{1, today};
    } else if (record.dimensionalityTime >= today) {
        // This also covers a clock set back: the later date stays stored, so no day is counted
        // twice.
        return record.count;
    } else {
        // Days played are counted, not days passed: day 3 followed by a week's break gives 4.
        if (record.count < MaxPlayDay) {
            ++record.count;
        }
        record.dimensionalityTime = today;
    }
    rt::Prefs::SetString(DimensionalityKey, Escaping::Deserialization(record));
    return record.count;
}
