// The save-record decoder: any stored text, for every record the game keeps.
#include "game/save/Escaping.h"
#include "game/save/PlayerDataManager.h"
#include "game/save/SaveDump.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

template <class T>
void Decode(const std::string& text) {
    T record{};
    if (Escaping::TrySerialize(text, record)) {
        // What decodes must encode and decode again.
        T again{};
        if (!Escaping::TrySerialize(Escaping::Deserialization(record), again)) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Decode<ShowConfig>(text);
    Decode<PlayerData>(text);
    Decode<TimeData>(text);
    Decode<ModifiedLine>(text);
    Decode<Interest>(text);
    Decode<TextJust>(text);
    Decode<MysteryShop>(text);
    Decode<WorldBossData>(text);
    Decode<DailyQuestMission>(text);
    Decode<CarUnlockData>(text);
    return 0;
}
