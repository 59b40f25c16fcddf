/*
 * Kills a process in the middle of saving, again and again, and checks that the store still holds
 * one whole save. In each round a forked child writes rising marks in an endless loop while the
 * parent sleeps for a random time, kills it, reopens the store and compares the records. Mark and
 * Marks belong together: a record added to one needs its counterpart in the other. The parent
 * keeps the store closed while a child runs.
 */
#include "SaveFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Puts the mark n into each of the ten records, so that a reader can tell which Storage() wrote it.
void Mark(PlayerDataManager& player, int n) {
    player.show.carShow = {carShow{n, n % 2 == 1}};
    player.data.money = n;
    player.time._resetTime.savedTime = n;
    // A bool can carry only whether n is odd. The test therefore checks this record separately,
    // and Marks returns the other nine.
    player.modifiedData.modifiedLine = n % 2 == 1;
    player.interestData.residueTime = n;
    player.testToSdjust.toSdjust = n;
    player.mysteryShop.data = n;
    player.worldBoss.hp = n;
    player.mission.count = n;
    player.unlockData.unlockCount = n;
}

// The mark of every record in the store, or -1 for a record missing or undecodable.
std::vector<long long> Marks() {
    std::vector<long long> marks;
    const auto take = [&marks](const char* key, auto record, auto mark) {
        const std::string text = rt::Prefs::GetString(key);
        // An absent key reads as empty text and gives -1, as does text that fails to decode.
        marks.push_back(!text.empty() && Escaping::TrySerialize(text, record) ? mark(record) : -1);
    };
    // -2 marks a record that decoded but lost its list, which is distinct from -1 and still fails
    // the comparison.
    take("ShowData", ShowConfig{}, [](const ShowConfig& r) { return r.carShow.empty() ? -2LL : r.carShow[0].id; });
    take("PlayerData", PlayerData{}, [](const PlayerData& r) { return static_cast<long long>(r.money); });
    take("TimeData", TimeData{}, [](const TimeData& r) { return r._resetTime.savedTime; });
    take("Interest", Interest{}, [](const Interest& r) { return static_cast<long long>(r.residueTime); });
    take("TestToSdjust", TextJust{}, [](const TextJust& r) { return static_cast<long long>(r.toSdjust); });
    take("Mystery", MysteryShop{}, [](const MysteryShop& r) { return r.data; });
    take("WorldBoss", WorldBossData{}, [](const WorldBossData& r) { return static_cast<long long>(r.hp); });
    take("DailyQuestMission", DailyQuestMission{},
         [](const DailyQuestMission& r) { return static_cast<long long>(r.count); });
    take("UnlockData", CarUnlockData{}, [](const CarUnlockData& r) { return static_cast<long long>(r.unlockCount); });
    return marks;
}

class SaveCrashTest : public savetest::SaveFixture {};

TEST_F(SaveCrashTest, KilledWhileSavingLeavesOneCompleteSave) {
    // The fixed seed repeats the same delays on each run, although scheduling still shifts the
    // exact moment of the kill.
    std::mt19937 random(20240310);
    std::uniform_int_distribution<int> delayUs(500, 15000);
    // Closed before the first fork, so that no child inherits an open store.
    rt::Prefs::Close();

    int killed = 0;
    int lastMark = 0;
    int progressed = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    for (int round = 1; round <= 150 && std::chrono::steady_clock::now() < deadline; ++round) {
        // Gives each round its own range of marks: round 2 starts at 200001, so a mark above
        // 200000 there must come from this round's child.
        const int base = round * 100000;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves as fast as it can until it is killed.
            rt::Prefs::Open(file);
            PlayerDataManager player;
            // The loop has no exit, so the child never reaches the parent's code below.
            for (int n = base + 1;; ++n) {
                Mark(player, n);
                player.Storage();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must have died from the signal; one that ended by itself would not have been
        // interrupted while saving.
        ASSERT_TRUE(WIFSIGNALED(status));
        ++killed;

        ASSERT_TRUE(rt::Prefs::Open(file)) << "round " << round;
        const std::vector<long long> marks = Marks();
        ModifiedLine line;
        const bool lineRead = Escaping::TrySerialize(rt::Prefs::GetString("ModifiedLine"), line);
        rt::Prefs::Close();
        // Entry 1 is PlayerData, the record the others are measured against. A missing one is
        // accepted only as long as no finished save has been seen.
        if (marks[1] == -1 && lastMark == 0) {
            // Killed before the first save ever completed: nothing at all may be there.
            for (const long long mark : marks) {
                EXPECT_EQ(mark, -1) << "round " << round;
            }
            continue;
        }
        for (size_t i = 0; i < marks.size(); ++i) {
            ASSERT_EQ(marks[i], marks[1]) << "record " << i << " comes from another save, round " << round;
        }
        ASSERT_TRUE(lineRead);
        // For example, mark 300017 is odd, so the flag must be true.
        EXPECT_EQ(line.modifiedLine, marks[1] % 2 == 1);
        // Either this round's child completed a save, or the store still holds the last one seen.
        EXPECT_TRUE(marks[1] == lastMark || marks[1] > base) << "round " << round;
        progressed += marks[1] > base ? 1 : 0;
        lastMark = static_cast<int>(marks[1]);
    }
    // Guards against a slow machine reaching the time limit after too few rounds to mean anything.
    EXPECT_GE(killed, 20);
    EXPECT_GT(progressed, 0) << "no child ever completed a save";
}

} // namespace
