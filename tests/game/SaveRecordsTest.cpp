/*
 * Checks how save records become JSON text and come back: member names and order, kept values,
 * missing members, refused texts, and the dump of what is stored. Escaping::Deserialization turns
 * a record into text here and Escaping::Serialize turns text into a record, the reverse of what
 * the words usually mean. The record tests work on plain values, while the dump test first starts
 * the game through the save fixture, since the dump reads stored preferences.
 */
#include "SaveFixture.h"
#include "game/save/Escaping.h"
#include "game/save/SaveDump.h"

#include <gtest/gtest.h>

namespace {

// Parses into ordered_json because the plain nlohmann::json sorts object keys, which would hide
// the written order from the checks below.
std::vector<std::string> MemberNames(const std::string& text) {
    std::vector<std::string> names;
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text);
    for (const auto& [key, value] : json.items()) {
        names.push_back(key);
    }
    return names;
}

TEST(SaveRecordsTest, MembersAreTheFieldsInTheirOrder) {
    using Names = std::vector<std::string>;
    // The lists are compared whole, so a missing, extra, renamed or moved member fails. Names
    // matter for existing saves: a member stored under an old name would be passed over on
    // reading, and the field would keep its constructed value.
    EXPECT_EQ(MemberNames(Escaping::Deserialization(PlayerData{})),
              (Names{"money", "strongFossil", "name", "gate", "audio", "isAdv", "property", "selectCar", "holdCar",
                     "carDebri", "holdWeapon", "weaponDebri", "obtainReward", "isAgain", "isRestart", "rollingData",
                     "shoppingData", "resetTime", "firstLogon", "playerGuide", "guideIndex"}));
    EXPECT_EQ(MemberNames(Escaping::Deserialization(Gate{})),
              (Names{"stage", "gateNumber", "seeBoos", "getDebris", "show", "beyondStage", "beyondGateNumber",
                     "failBack", "gameClear"}));
    EXPECT_EQ(MemberNames(Escaping::Deserialization(TimeData{})), (Names{"_firstLogon", "_resetTime"}));
    EXPECT_EQ(MemberNames(Escaping::Deserialization(Interest{})),
              (Names{"number", "day", "residueTime", "recordTime", "interest"}));
    EXPECT_EQ(MemberNames(Escaping::Deserialization(MysteryShop{})), (Names{"data", "all", "goods", "debris"}));
    EXPECT_EQ(MemberNames(Escaping::Deserialization(WorldBossData{})),
              (Names{"hp", "cd", "isEndBoss", "isOpenBoss", "openBossRemainingTimeOn", "defeatBoosRemainingTimeOn",
                     "logonTime", "recordTime"}));
    EXPECT_EQ(MemberNames(Escaping::Deserialization(CarUnlockData{})),
              (Names{"isShake", "unlockCount", "isFinish", "carUnlock"}));
    EXPECT_EQ(MemberNames(Escaping::Deserialization(ShowConfig{})), (Names{"weaponShow", "carShow"}));
}

TEST(SaveRecordsTest, RoundTripKeepsEveryValue) {
    PlayerData player;
    player.money = 99999999;
    // The two escaped bytes are one UTF-8 letter, and the inner quotes have to be escaped in the
    // JSON, so the name tests both on the way out and back.
    player.name = "Zo\xC3\xABy \"the\" driver";
    player.gate.show = {GateShow{1}, GateShow{2}, GateShow{0}, GateShow{3}, GateShow{0}};
    player.holdCar = {PlayerHoldCar{10001, {EquipWeapon{1, 50001}, EquipWeapon{0, 50002}}}};
    player.resetTime.savedTime = 638'450'000'000'000'000LL;   // ticks need 64 bits
    player.firstLogon.firstLogonTime = -1;
    const PlayerData back = Escaping::Serialize<PlayerData>(Escaping::Deserialization(player));
    // Comparing texts covers the written members at once, but a value lost while writing would be
    // missing from both sides. The name and the ticks are therefore also compared directly.
    EXPECT_EQ(Escaping::Deserialization(back), Escaping::Deserialization(player));
    EXPECT_EQ(back.name, player.name);
    EXPECT_EQ(back.resetTime.savedTime, 638'450'000'000'000'000LL);

    // A name never set stays null, written as JSON null.
    const std::string unnamed = Escaping::Deserialization(PlayerData{});
    EXPECT_NE(unnamed.find("\"name\":null"), std::string::npos);
    EXPECT_FALSE(Escaping::Serialize<PlayerData>(unnamed).name.has_value());
}

TEST(SaveRecordsTest, AbsentMembersKeepConstructedValues) {
    // The nested gate is filled member by member like the outer record: only stage is given, so
    // gateNumber and show stay as constructed. The unknown member "extra" is no error.
    const PlayerData partial = Escaping::Serialize<PlayerData>(R"({"money": 12, "gate": {"stage": 3}, "extra": 1})");
    EXPECT_EQ(partial.money, 12);
    EXPECT_EQ(partial.gate.stage, 3);
    EXPECT_EQ(partial.gate.gateNumber, 0);
    EXPECT_TRUE(partial.gate.show.empty());
    EXPECT_TRUE(partial.holdCar.empty());
    EXPECT_FALSE(partial.name.has_value());
    EXPECT_FALSE(partial.audio.isMusic);
    const Interest empty = Escaping::Serialize<Interest>("{}");
    EXPECT_EQ(empty.number, 0);
    EXPECT_EQ(empty.recordTime, 0);
}

TEST(SaveRecordsTest, UndecodableTextIsRefusedWithItsPlace) {
    struct Case {
        const char* text;
        const char* says;
    };
    // 4294967296 is 2^32, too large for a 32-bit integer. In the gate case the first entry is good
    // and the second holds a boolean, so the reported place is index 1, counted from zero.
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"money\": 1", "not JSON"},
        {"[1, 2]", "expected an object"},
        {R"({"money": "lots"})", "money"},
        {R"({"money": 4294967296})", "money"},
        {R"({"gate": {"show": [{"gate": 1}, {"gate": true}]}})", "gate.show[1].gate"},
        {R"({"name": 5})", "name"},
    };
    for (const Case& c : cases) {
        PlayerData record;
        // None of the texts carries 7, so a value written before the refusal would show.
        record.money = 7;
        std::string why;
        EXPECT_FALSE(Escaping::TrySerialize(c.text, record, &why)) << c.text;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.text << " -> " << why;
        EXPECT_EQ(record.money, 7) << "a refused text leaves the record as it was";
    }
}

class SaveDumpTest : public savetest::SaveFixture {};

TEST_F(SaveDumpTest, DumpsEveryStoredKeyDecoded) {
    StartUp()->Storage();
    rt::Prefs::SetString("Dimensionality", R"({"count":2})");
    const nlohmann::ordered_json dump = SaveDump::Stored();
    for (const char* key : PlayerDataManager::StoredKeys) {
        // Indexing a const JSON object with an absent key is undefined in nlohmann::json, so the
        // test stops here before the next line looks the key up.
        ASSERT_TRUE(dump.contains(key)) << key;
        EXPECT_TRUE(dump[key].is_object()) << key;
    }
    EXPECT_EQ(dump["PlayerData"]["gate"]["stage"], 1);
    EXPECT_EQ(dump["PlayerData"]["name"], nullptr);
    EXPECT_EQ(dump["Dimensionality"]["count"], 2);
    // This entry comes out as an empty string, not an object, unlike the keys of the loop above.
    EXPECT_EQ(dump["Show"], "");
    EXPECT_EQ(SaveDump::Text().find('\n'), std::string::npos);
}

} // namespace
