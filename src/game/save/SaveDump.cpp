/*
 * Builds a JSON picture of the saved preferences in two passes that share one table of decoders,
 * keyed by stored key. The first pass turns each known record from text into its struct and back
 * into JSON; the second takes the remaining keys and parses them as plain JSON. In both passes,
 * text that cannot be read goes in as a JSON string, so a damaged entry still shows.
 */
#include "game/save/SaveDump.h"

#include "game/save/Escaping.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/io/JsonText.h"
#include "runtime/io/Prefs.h"

#include <functional>
#include <map>

namespace {

template <class T>
std::function<bool(const std::string&, nlohmann::ordered_json&)> Decoder() {
    return [](const std::string& text, nlohmann::ordered_json& out) {
        T record{};
        if (!Escaping::TrySerialize(text, record)) {
            return false;
        }
        out = Escaping::ToJson(record);
        return true;
    };
}

const std::map<std::string, std::function<bool(const std::string&, nlohmann::ordered_json&)>>& Decoders() {
    static const std::map<std::string, std::function<bool(const std::string&, nlohmann::ordered_json&)>> decoders{
        {"ShowData", Decoder<ShowConfig>()},
        {"PlayerData", Decoder<PlayerData>()},
        {"TimeData", Decoder<TimeData>()},
        {"ModifiedLine", Decoder<ModifiedLine>()},
        {"Interest", Decoder<Interest>()},
        {"TestToSdjust", Decoder<TextJust>()},
        {"Mystery", Decoder<MysteryShop>()},
        {"WorldBoss", Decoder<WorldBossData>()},
        {"DailyQuestMission", Decoder<DailyQuestMission>()},
        {"UnlockData", Decoder<CarUnlockData>()},
    };
    return decoders;
}

} // namespace

nlohmann::ordered_json SaveDump::Stored() {
    nlohmann::ordered_json dump = nlohmann::ordered_json::object();
    // The records first, in the order they are written; then everything else.
    for (const char* key : PlayerDataManager::StoredKeys) {
        if (!rt::Prefs::HasKey(key)) {
            continue;
        }
        const std::string text = rt::Prefs::GetString(key);
        nlohmann::ordered_json value;
        // at() throws for a key without a decoder, so each entry of StoredKeys needs one in
        // Decoders().
        dump[key] = Decoders().at(key)(text, value) ? value : nlohmann::ordered_json(text);
    }
    for (const std::string& key : rt::Prefs::Keys()) {
        // Keys in the table count as done by the first loop, so a decoder whose key is absent from
        // StoredKeys would drop that key from the dump.
        if (Decoders().count(key) != 0) {
            continue;
        }
        const std::string text = rt::Prefs::GetString(key);
        nlohmann::ordered_json value;
        dump[key] = rt::JsonText::Parse(text, value) ? value : nlohmann::ordered_json(text);
    }
    return dump;
}

std::string SaveDump::Text() {
    // Raw text may hold invalid UTF-8; replace substitutes such bytes, where the default handler
    // would throw.
    return Stored().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
