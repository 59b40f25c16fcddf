/*
 * Decodes short JSON texts into config records and checks the resulting fields, the message raised
 * when a value has the wrong kind, and the text and values of a record written out and read again.
 * Decode parses and converts in one step. DecodeError goes through Decode and turns a type error
 * into its message, so accepted and rejected documents take the same route. The records come from
 * inline text or are built in place, so no config file is needed.
 */
#include "game/data/CarConfig.h"
#include "game/data/CheckConfig.h"
#include "game/data/ConfigJson.h"
#include "game/data/ShowConfig.h"
#include "game/data/UpgradeConfig.h"
#include "game/data/WorldBossConfig.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

namespace {

template <class T>
T Decode(const char* text) {
    return nlohmann::json::parse(text).get<T>();
}

// The message of the type error a document raises, or "" when it decodes.
template <class T>
std::string DecodeError(const char* text) {
    // Catches type errors alone. Malformed JSON raises a parse error instead, which escapes and
    // fails the test, so a typo in a test document cannot pass for a wrong kind.
    try {
        (void)Decode<T>(text);
    } catch (const nlohmann::json::type_error& error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(ConfigRecordTest, AbsentMembersKeepConstructedValues) {
    const CarConfig config = Decode<CarConfig>(R"({"carAll":[{"id":10002,"life":900}]})");
    // Stops the test on a wrong size, because indexing an empty vector below would be undefined
    // behaviour.
    ASSERT_EQ(config.carAll.size(), 1u);
    const CarAll& car = config.carAll[0];
    EXPECT_EQ(car.id, 10002);
    EXPECT_EQ(car.life, 900);
    EXPECT_EQ(car.weight, 0);
    EXPECT_FALSE(car.bring);
    EXPECT_TRUE(car.bonusValue.empty());
    EXPECT_TRUE(car.bringWeapon.empty());
    EXPECT_EQ(car.introduce, "");
    EXPECT_TRUE(config.buyCar.empty());
    EXPECT_TRUE(config.carUnlock.empty());

    // JSON null counts as absent: the save writes a null string as null.
    const WorldBoss boss = Decode<WorldBoss>(R"({"bossId":30006,"name":null,"ew":null})");
    EXPECT_EQ(boss.bossId, 30006);
    EXPECT_EQ(boss.name, "");
    EXPECT_TRUE(boss.ew.empty());
}

TEST(ConfigRecordTest, NestedRecordsListsAndScalarKinds) {
    const CarConfig config = Decode<CarConfig>(R"({
        "buyCar":[{"_id":10009,"purchase":4,"price":30,"pointType":{"one":true,"two":false,"three":true}}],
        "carAll":[{"id":10009,"bring":true,"bringWeapon":[{"bringWeaponSite":1,"bringWeaponID":10009}],
                   "specialAttributes":1,"introduce":"Three wheels","bonusValue":[{"id":17,"value":15}]}],
        "carUnlock":[{"taskId":1,"openTask":true,"carId":10009,"nextTaskId":-1}]})");
    ASSERT_EQ(config.buyCar.size(), 1u);
    EXPECT_EQ(config.buyCar[0].purchase, 4);
    EXPECT_TRUE(config.buyCar[0].pointType.one);
    EXPECT_FALSE(config.buyCar[0].pointType.two);
    EXPECT_TRUE(config.buyCar[0].pointType.three);
    ASSERT_EQ(config.carAll[0].bringWeapon.size(), 1u);
    EXPECT_EQ(config.carAll[0].bringWeapon[0].bringWeaponID, 10009);
    EXPECT_EQ(config.carAll[0].bonusValue[0].value, 15);
    EXPECT_EQ(config.carUnlock[0].nextTaskId, -1);

    const UpgradeConfig upgrade = Decode<UpgradeConfig>(
        R"({"buffWeaponUpgrade":[{"buffWeaponID":70002,"level":3,"buffUpgradeAttack":12.5}]})");
    EXPECT_FLOAT_EQ(upgrade.buffWeaponUpgrade[0].buffUpgradeAttack, 12.5f);
    // A float member takes an integer literal too.
    EXPECT_FLOAT_EQ(Decode<BuffWeaponUpgrade>(R"({"buffUpgradeAttack":10})").buffUpgradeAttack, 10.0f);
}

TEST(ConfigRecordTest, WrongKindNamesTheMemberPath) {
    struct Case {
        const char* text;
        // A fragment of the message, not the whole: a case may end before the "found" part.
        const char* path;
    };
    // List positions count from zero, so a good first car and a bad second one give carAll[1].
    // 4294967296 is 2 to the 32nd: cut down to 32 bits it would become 0 without a sign of
    // trouble, so it has to be refused.
    const Case cases[] = {
        {R"({"carAll":[{"id":1},{"id":"2"}]})", "carAll[1].id: expected an integer, found string"},
        {R"({"carAll":[{"bonusValue":[{"id":17,"value":1.5}]}]})", "carAll[0].bonusValue[0].value: expected an integer"},
        {R"({"buyCar":[{"pointType":{"one":1}}]})", "buyCar[0].pointType.one: expected true or false"},
        {R"({"carUnlock":{"taskId":1}})", "carUnlock: expected an array, found object"},
        {R"({"carAll":[{"id":4294967296}]})", "carAll[0].id: expected an integer within 32 bits"},
        {R"([1,2])", "(document): expected an object, found array"},
    };
    for (const Case& c : cases) {
        // A document that decodes yields "", where no fragment is found, so a missing error fails
        // too. The second decode runs only when the check fails.
        EXPECT_NE(DecodeError<CarConfig>(c.text).find(c.path), std::string::npos)
            << c.text << " gave: " << DecodeError<CarConfig>(c.text);
    }
    // A failed decode leaves no path behind for the next one.
    EXPECT_EQ(DecodeError<CarConfig>(R"({"carAll":[]})"), "");
    EXPECT_NE(DecodeError<CheckConfig>(R"({"map":[{"mapName":3}]})").find("map[0].mapName: expected a string"),
              std::string::npos);
}

TEST(ConfigRecordTest, WritesEveryFieldAndReadsItBack) {
    ShowConfig show;
    show.weaponShow.push_back({50001, true, 0});
    show.carShow.push_back({10001, true});
    show.carShow.push_back({10002, false});
    // A plain nlohmann::json sorts its keys and would put carShow before weaponShow, breaking the
    // exact comparison of text below.
    const nlohmann::ordered_json written = show;
    // The writer keeps the declared field order when the document type keeps order.
    EXPECT_EQ(written.dump(),
              R"({"weaponShow":[{"id":50001,"reveal":true,"weaponType":0}],"carShow":[{"id":10001,"reveal":true},{"id":10002,"reveal":false}]})");
    // Reads from the document in memory, not from the dumped text.
    const ShowConfig read = written.get<ShowConfig>();
    ASSERT_EQ(read.carShow.size(), 2u);
    EXPECT_EQ(read.carShow[1].id, 10002);
    EXPECT_FALSE(read.carShow[1].reveal);
    EXPECT_EQ(read.weaponShow[0].id, 50001);
}
