// A first run played through the real screens, gate by gate, the way a player would: start, drive
// at the enemy, take the reward or move on, close the notices and follow the guide. After every
// gate the store must show the gate, stage, marks, money, material, daily count and unlock count
// exactly where the rules put them, already written at the moment the player left the result
// screen. Losses are arranged by taking the car's weapons off in the save between two runs of
// the game (an unarmed car cannot win); the expectations come from the shipped tables.
#include "DriverSession.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

using nlohmann::json;

constexpr long long kStart = 1767225600;   // 2026-01-01 00:00:00 UTC

const char* const kStartButton = "UIHome/Dynamic/StartGame";
const char* const kContinue = "UIVictory/VictoryPanel/Dynamic/ContinueBtn";
const char* const kVictoryAd = "UIVictory/VictoryPanel/Static/getReward_Btn";
const char* const kFailNext = "UIFail/FailPanel/Dynamic/First/NextBtn";
const char* const kFailReplay = "UIFail/FailPanel/Dynamic/First/RestartBtn";
const char* const kBossNext = "UIBossFail/Panel/Btn/NextBtn";
const char* const kBossRevive = "UIBossFail/Panel/Btn/RestartBtn";
const char* const kRatingSkip = "UIEvaluate/Reality/Dynamic/Skip/Btn_Close";
const std::vector<std::string> kTipWindows = {"GetNormalTips", "GetCoinOrMat", "GetTwoTypeOfMoney",
                                              "GetFragmentCar", "GetFragmentWeapon", "FoundNewCar"};

json ReadJson(const std::string& relative) {
    std::ifstream in(std::string(ZORVIK_SOURCE_DIR) + "/assets/" + relative);
    return json::parse(in, nullptr, false);
}

// What the store should hold, moved by the same rules the screens follow.
struct Expected {
    int stage = 1;
    int gate = 1;
    std::array<int, 5> marks{};
    long long money = 0;
    long long material = 0;
    int daily = 0;
    int unlock = 0;

    static int Slot(int gate) { return gate % 5 == 0 ? 4 : gate % 5 - 1; }
    void ClearMarks() { marks.fill(0); }
};

class FirstRunPlaythrough : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dataDir = (std::filesystem::temp_directory_path() /
                   ("zorvik-e2e-play-" + std::to_string(::getpid()) + "-" + name)).string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        checkPoin = ReadJson("Config/CheckConfig.json")["checkPoin"];
        buyCar = ReadJson("Config/CarConfig.json")["buyCar"];
        guideSequences = ReadJson("UI/Prefabs/UIGuide.prefab.json")["children"][0]["components"][1]["targetsPath"];
        ASSERT_TRUE(checkPoin.is_array());
        ASSERT_TRUE(guideSequences.is_array());
    }

    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(dataDir);
        for (const std::string& dir : extraDirs) {
            std::filesystem::remove_all(dir);
        }
    }

    // ---- the game process

    void Launch() {
        game = std::make_unique<DriverSession>(
            dataDir, std::vector<std::string>{"--clock", std::to_string(kStart), "--utc-offset", "0", "--seed", "7"});
        ASSERT_TRUE(game->Do("frames 30")) << game->ErrorText();
    }

    // Ends the input: the game leaves as a closed app does, and saves.
    void Quit() {
        ASSERT_EQ(game->Close(), 0) << game->ErrorText();
        game.reset();
    }

    void Do(const std::string& command) { ASSERT_TRUE(game->Do(command)) << command << "\n" << game->ErrorText(); }

    // Waits in steps of half a second of game time until `ready`, at most `seconds`.
    bool WaitFor(const std::function<bool()>& ready, double seconds) {
        for (double waited = 0.0; waited <= seconds; waited += 0.5) {
            if (ready()) {
                return true;
            }
            if (!game->Do("wait 0.5")) {
                return false;
            }
        }
        return false;
    }

    bool Tappable(const std::string& path) {
        const json node = game->Dump("node " + path);
        return node.is_object() && node.value("tap", "?").empty();
    }

    // Taps as soon as the widget takes it (an ad or an animation may be in the way for a moment).
    void Tap(const std::string& path, double patience = 20.0) {
        ASSERT_TRUE(WaitFor([&] { return Tappable(path); }, patience))
            << path << ": " << game->Dump("node " + path).dump();
        Do("tap " + path);
    }

    bool HomeReady() {
        return Tappable(kStartButton) && !game->IsShown("UICombat") && !game->IsShown("UIGuide");
    }

    // Start, drive (at the enemy, or not at all) and wait for the result screen; its name.
    std::string Fight(const std::string& drive = "right", bool fromHome = true) {
        std::string result;
        if (fromHome) {
            [&] { Tap(kStartButton); }();
            if (HasFatalFailure()) {
                return result;
            }
        }
        Do("drive " + drive);
        WaitFor(
            [&] {
                for (const char* screen : {"UIVictory", "UIFail", "UIBossFail"}) {
                    if (game->IsShown(screen)) {
                        result = screen;
                        return true;
                    }
                }
                return false;
            },
            160.0);
        Do("drive none");
        return result;
    }

    // A notice window is up, waiting for its OK.
    bool TipUp() {
        for (const std::string& window : kTipWindows) {
            if (Tappable("UIMessageTips/" + window + "/Btn_OK")) {
                return true;
            }
        }
        return false;
    }

    // Closes whatever notice is up (their OK buttons).
    void CloseTips() {
        for (int round = 0; round < 4; ++round) {
            bool closed = false;
            for (const std::string& window : kTipWindows) {
                const std::string ok = "UIMessageTips/" + window + "/Btn_OK";
                if (Tappable(ok)) {
                    Do("tap " + ok);
                    Do("wait 0.6");
                    closed = true;
                }
            }
            if (!closed) {
                return;
            }
        }
    }

    // Walks the open guide through its sequence, one highlighted widget at a time; the sequence
    // walked (empty when no guide was up).
    std::vector<std::string> FollowGuide() {
        std::vector<std::string> walked;
        if (!WaitFor([&] { return game->IsShown("UIGuide"); }, 1.0)) {
            return walked;
        }
        const int index = game->Save()["PlayerData"]["guideIndex"]["guiIndex"];
        EXPECT_LT(index, static_cast<int>(guideSequences.size()));
        if (index >= static_cast<int>(guideSequences.size())) {
            return walked;
        }
        for (const json& path : guideSequences[static_cast<size_t>(index)]) {
            Tap(path.get<std::string>(), 5.0);
            if (HasFatalFailure()) {
                return walked;
            }
            walked.push_back(path.get<std::string>());
        }
        EXPECT_TRUE(WaitFor([&] { return !game->IsShown("UIGuide"); }, 2.0)) << "the guide stayed up";
        return walked;
    }

    // Back on the home screen with the next fight set up.
    // The rating screen may ask on the way (at gate 5): skipped, and remembered.
    void BackHome() {
        ASSERT_TRUE(WaitFor(
            [&] {
                if (Tappable(kRatingSkip) && game->Do(std::string("tap ") + kRatingSkip)) {
                    ratingAsked.push_back(want.gate);
                }
                return HomeReady();
            },
            20.0))
            << game->Dump("screens").dump() << "\n" << game->Dump(std::string("node ") + kStartButton).dump() << "\n" << game->ErrorText().substr(game->ErrorText().size() > 600 ? game->ErrorText().size() - 600 : 0);
    }

    // ---- the save

    void SetWeapons(bool armed) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dataDir + "/prefs.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* read = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key='PlayerData'", -1, &read, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
        json player = json::parse(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)));
        sqlite3_finalize(read);
        for (json& car : player["holdCar"]) {
            const std::string id = std::to_string(car["id"].get<int>());
            if (armed) {
                car["weapons"] = keptWeapons.value(id, json::array());
            } else {
                keptWeapons[id] = car["weapons"];
                car["weapons"] = json::array();
            }
        }
        sqlite3_stmt* write = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE prefs SET value=? WHERE key='PlayerData'", -1, &write, nullptr), SQLITE_OK);
        const std::string text = player.dump();
        sqlite3_bind_text(write, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(write), SQLITE_DONE);
        sqlite3_finalize(write);
        sqlite3_close(db);
    }

    // The next fight with the car unarmed: the game is closed, the save edited, started again.
    void Disarm() {
        Quit();
        SetWeapons(false);
        Launch();
    }

    void Rearm() {
        Quit();
        SetWeapons(true);
        Launch();
    }

    const json& Row(int gate) const {
        for (const json& row : checkPoin) {
            if (row["id"] == gate) {
                return row;
            }
        }
        static const json none = json::object();
        return none;
    }

    // The store as the leaving point wrote it (no pause first), then checked against `want`.
    void CheckStored(const std::string& when) {
        const json stored = game->Dump("save");
        ASSERT_TRUE(stored.is_object()) << when;
        const json& player = stored["PlayerData"];
        const json& gate = player["gate"];
        EXPECT_EQ(gate["stage"], want.stage) << when;
        EXPECT_EQ(gate["gateNumber"], want.gate) << when;
        std::array<int, 5> marks{};
        for (size_t i = 0; i < 5 && i < gate["show"].size(); ++i) {
            marks[i] = gate["show"][i]["gate"];
        }
        EXPECT_EQ(marks, want.marks) << when;
        EXPECT_EQ(player["money"], want.money) << when;
        EXPECT_EQ(player["strongFossil"], want.material) << when;
        EXPECT_EQ(stored["DailyQuestMission"]["count"], want.daily) << when;
        // A win counts toward the car of the open unlock task. When the count reaches that car's
        // price, the home strip hands the car over as it is built, after the leaving point saved:
        // the newest state then holds the car and the next task's count from 0.
        EXPECT_EQ(stored["UnlockData"]["unlockCount"], want.unlock) << when;
        json unlockData = stored["UnlockData"];
        if (openCar != 0 && want.unlock >= CarPrice(openCar)) {
            const json newest = game->Save();
            bool held = false;
            for (const json& car : newest["PlayerData"]["holdCar"]) {
                held = held || car["id"] == openCar;
            }
            EXPECT_TRUE(held) << when << ": car " << openCar << " was not handed over";
            EXPECT_EQ(newest["UnlockData"]["unlockCount"], 0) << when;
            want.unlock = 0;
            unlockData = newest["UnlockData"];
        }
        openCar = 0;
        for (const json& task : unlockData["carUnlock"]) {
            if (task["openTask"] == true) {
                openCar = task["carId"];
                break;
            }
        }
    }

    int CarPrice(int carId) const {
        for (const json& row : buyCar) {
            if (row["_id"] == carId) {
                return row["price"];
            }
        }
        return 0;
    }

    // ---- one gate each way

    int Earned(int gate, int earningsPercent = 100) const {
        return Row(gate)["award"].get<int>() * earningsPercent / 100;
    }

    void PayWin(int gate, bool byAd) {
        const json& row = Row(gate);
        if (row["awardid"] == 1) {
            want.material += row["award"].get<int>();
        } else {
            want.money += static_cast<long long>(Earned(gate)) * (byAd ? 10 : 1);
        }
        if (row["pointType"] == 1 || gate % 5 == 0) {
            want.ClearMarks();
        }
        want.marks[static_cast<size_t>(Expected::Slot(gate))] = 1;
        want.daily += 1;
        want.unlock += 1;
        if (row["pointType"] == 1) {
            want.stage += 1;
        }
        want.gate = gate + 1;
    }

    void WinGate(bool byAd = false) {
        const int gate = want.gate;
        ASSERT_EQ(Fight(), "UIVictory") << "gate " << gate;
        CloseTips();   // a fragment or unlock notice comes before the continue button
        if (byAd) {
            Do("ad next ok");
            Tap(kVictoryAd);
            ASSERT_TRUE(WaitFor([&] { return TipUp(); }, 30.0)) << "no reward notice after the video";
            CloseTips();
        } else {
            Tap(kContinue);
        }
        PayWin(gate, byAd);
        guideWalked = FollowGuide();
        BackHome();
        CloseTips();
        CheckStored("after winning gate " + std::to_string(gate));
    }

    void LoseGate() {
        const int gate = want.gate;
        Disarm();
        ASSERT_EQ(Fight("none"), "UIFail") << "gate " << gate;   // sitting still, unarmed
        Tap(kFailNext);
        want.daily += 1;
        if (gate % 5 == 0) {
            want.ClearMarks();
        }
        want.marks[static_cast<size_t>(Expected::Slot(gate))] = 2;
        want.gate = gate + 1;
        guideWalked = FollowGuide();
        BackHome();
        CheckStored("after losing gate " + std::to_string(gate));
        Rearm();
    }

    // Lost, then the ad's consolation and the same gate again.
    void LoseAndReplay() {
        const int gate = want.gate;
        Disarm();
        ASSERT_EQ(Fight("none"), "UIFail") << "gate " << gate;   // sitting still, unarmed
        Do("ad next ok");
        Tap(kFailReplay);
        ASSERT_TRUE(WaitFor([&] { return TipUp(); }, 30.0)) << "no consolation notice after the video";
        CloseTips();
        want.daily += 1;
        want.money += want.stage < 6 ? want.stage * 500 + 1500 : 4000;
        want.material += want.stage < 6 ? want.stage * 50 + 50 : 300;
        BackHome();
        CheckStored("after the consolation at gate " + std::to_string(gate));
        Rearm();
    }

    // The boss beats the player, a video revives them (the boss keeps its damage) and the fight
    // goes on, driven at the boss or sat out; the result screen of the revived fight.
    std::string LoseToTheBossThenRevive(const std::string& revivedDrive) {
        std::string result;
        [&] {
            ASSERT_EQ(Fight(), "UIBossFail");
            Do("ad next ok");
            Tap(kBossRevive);
            want.daily += 1;
            ASSERT_TRUE(WaitFor([&] { return !game->IsShown("UIBossFail") && game->IsShown("UICombat"); }, 30.0));
            Do("wait 1");
            result = Fight(revivedDrive, false);
        }();
        return result;
    }

    std::string dataDir;
    std::vector<std::string> extraDirs;
    std::unique_ptr<DriverSession> game;
    json checkPoin;
    json guideSequences;
    json keptWeapons = json::object();
    Expected want;
    json buyCar;
    int openCar = 0;   // the car of the open unlock task at the last check
    std::vector<std::string> guideWalked;
    std::vector<int> ratingAsked;   // the gate numbers at which the rating screen asked
};

TEST_F(FirstRunPlaythrough, GatesOneToSixteenMoveTheSaveAsTheRulesSay) {
    Launch();
    CheckStored("on the first run");

    WinGate();   // 1
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(guideWalked.empty());

    WinGate();   // 2: the first weapon is a gift, and the guide shows where it goes
    ASSERT_FALSE(HasFatalFailure());
    {
        const json save = game->Save();
        bool held = false;
        for (const json& weapon : save["PlayerData"]["holdWeapon"]) {
            held = held || (weapon["weaponId"] == 60001 && weapon["weaponType"] == 1);
        }
        EXPECT_TRUE(held) << save["PlayerData"]["holdWeapon"].dump();
        // The guide led to it: the gun now sits on the starter car's roof.
        bool fitted = false;
        for (const json& car : save["PlayerData"]["holdCar"]) {
            for (const json& weapon : car["weapons"]) {
                fitted = fitted || (car["id"] == 10001 && weapon["weaponType"] == 1 && weapon["weaponId"] == 60001);
            }
        }
        EXPECT_TRUE(fitted) << save["PlayerData"]["holdCar"].dump();
        EXPECT_EQ(guideWalked, guideSequences[0].get<std::vector<std::string>>());
        EXPECT_EQ(save["PlayerData"]["guideIndex"]["guiIndex"], 1);
        EXPECT_EQ(save["PlayerData"]["playerGuide"][0]["hasDown"], true);
    }

    WinGate(true);   // 3: ten times the coins for a video
    ASSERT_FALSE(HasFatalFailure());
    LoseGate();      // 4: the player now stands at gate 5, and the rating screen asks
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ratingAsked, std::vector<int>{5});
    WinGate();       // 5: the coin gate; a multiple of five clears the row first
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(guideWalked, guideSequences[1].get<std::vector<std::string>>()) << "the strengthen guide";
    EXPECT_EQ(game->Save()["PlayerData"]["guideIndex"]["guiIndex"], 2);

    LoseAndReplay();   // 6, then fought again
    ASSERT_FALSE(HasFatalFailure());
    WinGate();         // 6
    ASSERT_FALSE(HasFatalFailure());
    for (int gate = 7; gate <= 10; ++gate) {   // 8 offers the gifted weapon again: skipped
        WinGate();
        ASSERT_FALSE(HasFatalFailure());
    }
    LoseGate();   // 11
    ASSERT_FALSE(HasFatalFailure());
    WinGate();   // 12
    ASSERT_FALSE(HasFatalFailure());
    for (int gate = 13; gate <= 14; ++gate) {   // the stage's toughest cars: too much for the starter car without upgrades
        LoseGate();
        ASSERT_FALSE(HasFatalFailure());
    }

    // Restarting keeps what the leaving point saved.
    const json beforeRestart = game->Dump("save");
    Do("restart");
    Do("frames 30");
    EXPECT_EQ(game->Dump("save")["PlayerData"], beforeRestart["PlayerData"]);

    // A copy of this save fights the boss on another run, below.
    Quit();
    const std::string bossRunDir = dataDir + "-boss";
    extraDirs.push_back(bossRunDir);
    std::filesystem::remove_all(bossRunDir);
    std::filesystem::copy(dataDir, bossRunDir);
    const Expected beforeBoss = want;
    const int openCarBeforeBoss = openCar;
    SetWeapons(false);
    Launch();

    // 15, the boss, unarmed: lost, revived by a video, lost again, left for the next stage.
    ASSERT_EQ(LoseToTheBossThenRevive("none"), "UIBossFail") << "the revived boss fight was won";
    Tap(kBossNext);
    want.daily += 1;
    want.stage = 2;
    want.gate = 16;
    want.ClearMarks();
    BackHome();
    CheckStored("after leaving the boss");
    EXPECT_EQ(game->Save()["PlayerData"]["gate"]["seeBoos"], false);

    LoseGate();   // 16, the first gate of stage 2: too much without the garage and upgrades
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ratingAsked, std::vector<int>{5}) << "the rating screen asks only at gate 5";
    Quit();

    // The other run: the coins of stage 1 go into Life and Defend first (the video rungs by
    // video), then the boss is beaten with the guide's gun on the roof.
    dataDir = bossRunDir;
    want = beforeBoss;
    openCar = openCarBeforeBoss;
    Launch();
    for (int round = 0; round < 6; ++round) {
        for (const char* upgrade : {"UIHome/Dynamic/Upgrade/Btn_Life", "UIHome/Dynamic/Upgrade/Btn_Defend"}) {
            Do("ad next ok");
            Tap(upgrade, 30.0);
            ASSERT_FALSE(HasFatalFailure());
            // A video rung shows its video; the next one loads a moment after it closes.
            ASSERT_TRUE(WaitFor([&] { return Tappable(upgrade); }, 30.0));
            Do("wait 1");
        }
    }
    ASSERT_TRUE(WaitFor([&] { return HomeReady(); }, 30.0));
    const json upgraded = game->Save();
    EXPECT_GT(upgraded["PlayerData"]["property"][0]["propertylevel"], 0);
    want.money = upgraded["PlayerData"]["money"];

    ASSERT_EQ(Fight(), "UIVictory") << "the boss beat the upgraded car";
    CloseTips();
    Tap(kContinue);
    PayWin(15, false);   // material, the row cleared first; on to stage 2 at gate 16
    EXPECT_EQ(want.stage, 2);
    EXPECT_EQ(want.gate, 16);
    BackHome();
    CloseTips();
    CheckStored("after beating the boss");
    Do("restart");
    Do("frames 30");
    CheckStored("after beating the boss, restarted");
    Quit();
}

} // namespace
