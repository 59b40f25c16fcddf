/*
 * Follows a vibration request from PlatformTools through its controller to the host object named
 * by the "vibrator_class" setting, and checks what arrives there. A request that gets through
 * closes a gate, which reopens only after enough CountdownManager::Updata calls, so tests that
 * expect several vibrations step between them. Settings, clock, controller and gate are
 * process-wide, so the fixture resets them before and after each test.
 */
#include "game/app/AndroidVibrateCtrler.h"
#include "game/app/CountdownManager.h"
#include "game/app/FakeVibrateCtrler.h"
#include "game/app/PlatformTools.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/host/Vibration.h"
#include "runtime/io/Settings.h"

#include <gtest/gtest.h>

namespace {

// The class the desktop stand-in answers to in these tests.
constexpr const char* kDesktopClass = "test.SystemUtils";

// Remembers what the host was asked, under a class name of its own.
class RecordingVibrator : public rt::Vibrator {
public:
    void PlayVibrate(const std::vector<int64_t>& pattern, int repeat) override {
        patterns.push_back(pattern);
        repeats.push_back(repeat);
    }
    std::vector<std::vector<int64_t>> patterns;
    std::vector<int> repeats;
};

class VibrationTest : public ::testing::Test {
protected:
    // The reset comes first so that it cannot undo the set-up after it. The recorder is registered
    // and named in the settings before the first request looks it up. One test also calls this by
    // hand to start afresh.
    void SetUp() override {
        rt::ProcessReset::RunAll();
        rt::Clock::UseSimulated(1710072000.0);
        auto owned = std::make_unique<RecordingVibrator>();
        // Taken before the move, since the registry owns the recorder afterwards.
        host = owned.get();
        rt::Vibration::Register("test.Vibrator", std::move(owned));
        rt::Settings::Set("vibrator_class", "test.Vibrator");
        rt::Vibration::SetDesktopClass(kDesktopClass);
        PlatformTools::InitVibrate(new AndroidVibrateCtrler());
        PlatformTools::isVibrate = true;
    }
    void TearDown() override {
        // Puts the desktop class name back, so that later code does not ask for a recorder
        // belonging to this test.
        rt::Settings::Set("vibrator_class", kDesktopClass);
        rt::ProcessReset::RunAll();
        rt::Clock::Reset();
    }

    static void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            CountdownManager::Updata();
        }
    }

    RecordingVibrator* host = nullptr;
};

TEST_F(VibrationTest, OneVibrationPerGate) {
    struct Case {
        int stepsBetween;   // physics steps of 1/60 s between two hits
        size_t vibrations;
    };
    // At 1/60 s a step, 41 steps are about 0.683 s and still blocked, while 43 are about 0.717 s
    // and let the second hit through. The edge itself, 42 steps or 0.7 s, is left out.
    const Case cases[] = {{0, 1}, {30, 1}, {41, 1}, {43, 2}, {48, 2}};
    for (const Case& c : cases) {
        // Gives each case an open gate and an empty recorder; host then points at the new one.
        SetUp();
        PlatformTools::VibrateShortHeavy();
        Steps(c.stepsBetween);
        PlatformTools::VibrateShortLight();
        EXPECT_EQ(host->patterns.size(), c.vibrations) << c.stepsBetween << " steps apart";
    }
    // The first request's pattern: no delay, 60 ms on, no pause, played once.
    ASSERT_FALSE(host->patterns.empty());
    EXPECT_EQ(host->patterns[0], (std::vector<int64_t>{0, 60, 0}));
    EXPECT_EQ(host->repeats[0], -1);
    // host still belongs to the last case, 48 steps, where both hits arrived: the heavy one first,
    // the light one last.
    EXPECT_EQ(host->patterns.back(), (std::vector<int64_t>{0, 30, 0}));
}

TEST_F(VibrationTest, DurationsOfEveryOperation) {
    const std::pair<void (*)(), int64_t> operations[] = {
        {PlatformTools::VibrateLong, 1000},       {PlatformTools::VibrateShortLight, 30},
        {PlatformTools::VibrateShortHeavy, 60},   {PlatformTools::Vibrate, 100},
        {PlatformTools::VibrateLongIG, 1000},     {PlatformTools::VibrateShortLightIG, 30},
        {PlatformTools::VibrateShortHeavyIG, 60}, {PlatformTools::VibrateIG, 100},
    };
    for (const auto& [operation, ms] : operations) {
        operation();
        // Reopens the gate for the next operation; without it the following request would be
        // swallowed.
        Steps(43);
        ASSERT_FALSE(host->patterns.empty());
        EXPECT_EQ(host->patterns.back()[1], ms);
    }
    // One pattern for each of the eight operations, so none was dropped or sent twice.
    EXPECT_EQ(host->patterns.size(), 8u);
}

TEST_F(VibrationTest, SettingOffOrNoControllerSendsNothing) {
    PlatformTools::isVibrate = false;
    PlatformTools::VibrateShortHeavy();
    EXPECT_TRUE(host->patterns.empty());
    // A request refused by the setting must not close the gate, or it would hold back the next
    // real one.
    EXPECT_FALSE(CountdownManager::isVibrating);

    PlatformTools::isVibrate = true;
    PlatformTools::InitVibrate(new FakeVibrateCtrler());
    PlatformTools::VibrateShortHeavy();
    PlatformTools::InitVibrate(nullptr);
    PlatformTools::VibrateShortHeavy();
    EXPECT_TRUE(host->patterns.empty());
}

TEST_F(VibrationTest, DesktopHostRecordsAndLogs) {
    // The setting is changed before the reset, so the new controller's lookup finds the desktop
    // class instead of the recorder.
    rt::Settings::Set("vibrator_class", kDesktopClass);
    rt::ProcessReset::RunAll();   // the controller looks its host object up again
    PlatformTools::InitVibrate(new AndroidVibrateCtrler());
    PlatformTools::isVibrate = true;
    rt::Log::Setup(true);   // vibration is a verbose line
    testing::internal::CaptureStderr();
    PlatformTools::VibrateShortHeavy();
    const std::string log = testing::internal::GetCapturedStderr();
    rt::Log::Setup(false);
    EXPECT_NE(log.find("vibrate: pattern 0,60,0 ms, repeat -1"), std::string::npos) << log;
    ASSERT_EQ(rt::Vibration::Requests().size(), 1u);
    EXPECT_EQ(rt::Vibration::Requests()[0].pattern, (std::vector<int64_t>{0, 60, 0}));

    // A host without the named class: said once, no vibration, no crash.
    rt::Settings::Set("vibrator_class", "no.such.Class");
    rt::ProcessReset::RunAll();
    PlatformTools::InitVibrate(new AndroidVibrateCtrler());
    PlatformTools::isVibrate = true;
    testing::internal::CaptureStderr();
    PlatformTools::VibrateShortHeavy();
    // Opens the gate in case the first request closed it, so the second has its own chance to
    // repeat the message.
    Steps(43);
    PlatformTools::VibrateShortHeavy();
    const std::string missing = testing::internal::GetCapturedStderr();
    EXPECT_NE(missing.find("no.such.Class"), std::string::npos);
    // First and last match at the same place means the name appears once; the check above rules
    // out both being npos.
    EXPECT_EQ(missing.find("no.such.Class"), missing.rfind("no.such.Class"));
    EXPECT_TRUE(rt::Vibration::Requests().empty());
}

} // namespace
