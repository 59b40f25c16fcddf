// The config-table loader's reading: bounded JSON, then each table's records, as ConfigManager
// reads every shipped table.
#include "game/data/ConfigManager.h"
#include "game/save/Escaping.h"
#include "runtime/io/JsonText.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Each call starts from a fresh value-initialised table, so nothing carries over between types;
// the result and error text are dropped because only the reading itself is exercised.
template <class Table>
void Decode(const nlohmann::ordered_json& json) {
    Table table{};
    std::string error;
    Escaping::FromJson(json, table, &error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::ordered_json json;
    rt::JsonText::Error error;
    // Describe runs on rejected text too, so building the error message is exercised as well as
    // the parser.
    if (!rt::JsonText::Parse(text, json, &error)) {
        (void)error.Describe(text);
        return 0;
    }
    // The same parsed document goes to every table type, whatever its shape.
    Decode<CarConfig>(json);
    Decode<CheckConfig>(json);
    Decode<RewardConfig>(json);
    Decode<ShowConfig>(json);
    Decode<WeaponConfig>(json);
    Decode<UpgradeConfig>(json);
    Decode<SecretStoreConfig>(json);
    Decode<WorldBossConfig>(json);
    return 0;
}
