#include "runtime/UiTestScene.h"

#include "game/app/Main.h"
#include "game/battle/CombatManager.h"
#include "game/battle/FightState.h"
#include "runtime/core/Clock.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/io/Prefs.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Settings.h"
#include "runtime/io/Template.h"
#include "runtime/loop/App.h"
#include "runtime/loop/Driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// The real game drawn frame after frame into one software target, which then redraws only what
// changed, checked against the same frame drawn whole into a fresh target: home with its
// animations, the garage sliding in, a gate fight with the camera gliding in and the cars moving.
class IncrementalDraw : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() / ("zorvik-incremental-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        rt::ProcessReset::RunAll();
        rt::Paths::SetDataDir(dataDir.string());
        rt::Settings::Clear();
        rt::Settings::Load(ZORVIK_ASSETS_DIR);
        rt::Settings::Set("time_server", "");
        rt::Clock::UseSimulated(1767225600.0);
        rt::Clock::SetUtcOffset(0);
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
        rt::AppDef def;
        def.headless = true;
        def.width = kWidth;
        def.height = kHeight;
        def.assetDir = ZORVIK_ASSETS_DIR;
        def.buildStartScene = [](rt::Scene& scene) {
            if (const auto start = rt::Resources::Load<rt::Template>("Scene", "Start")) {
                start->Instantiate(scene);
            }
        };
        app = std::make_unique<rt::App>(def);
        ASSERT_TRUE(app->Open());
        app->Start();
        kept = std::make_unique<SoftwareTarget>(kWidth, kHeight);
    }
    void TearDown() override {
        kept.reset();
        app->Leave();
        app.reset();
        rt::ProcessReset::RunAll();
        rt::Prefs::Close();
        rt::Clock::Reset();
        std::filesystem::remove_all(dataDir);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app->Frame();
            kept->Draw(app->GetScene());
            drawn += kept->renderer->LastDrawnPixels();
            ++frames;
        }
    }
    void Run(const std::vector<std::string>& words) {
        std::ostringstream sink;
        ASSERT_EQ(rt::Driver::Run(*app, words, sink), "");
    }
    // Pixels of the kept target that differ from a whole drawing of the same frame.
    int DifferingPixels() {
        SoftwareTarget fresh(kWidth, kHeight);
        fresh.Draw(app->GetScene());
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            const auto* a = static_cast<const Uint32*>(kept->surface->pixels) + y * kept->surface->pitch / 4;
            const auto* b = static_cast<const Uint32*>(fresh.surface->pixels) + y * fresh.surface->pitch / 4;
            for (int x = 0; x < kWidth; ++x) differing += a[x] != b[x];
        }
        return differing;
    }

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    std::filesystem::path dataDir;
    std::unique_ptr<rt::App> app;
    std::unique_ptr<SoftwareTarget> kept;
    long long drawn = 0;
    int frames = 0;
};

TEST_F(IncrementalDraw, RedrawingOnlyTheChangesGivesTheWholeFrame) {
    Frames(1);
    EXPECT_EQ(kept->renderer->LastDrawnPixels(), kWidth * kHeight);   // the first frame is drawn whole
    for (int i = 0; i < 4; ++i) {
        Frames(30);
        EXPECT_EQ(DifferingPixels(), 0) << "home, frame " << frames;
    }
    // Once settled, a home frame redraws a small part of the screen.
    drawn = 0;
    Frames(30);
    EXPECT_LT(drawn / 30, kWidth * kHeight / 4);

    Run({"tap", "UIHome/Refit/Btn_Refit"});
    for (int i = 0; i < 6; ++i) {
        Frames(10);
        EXPECT_EQ(DifferingPixels(), 0) << "garage, frame " << frames;
    }

    app->Restart();
    Frames(30);
    Run({"tap", "UIHome/Dynamic/StartGame"});
    Run({"drive", "right"});
    for (int i = 0; i < 12; ++i) {
        Frames(20);
        EXPECT_EQ(DifferingPixels(), 0) << "fight, frame " << frames;
    }
    const FightState* fight = CombatManager::Initial()->GetFight();
    EXPECT_TRUE(fight != nullptr && fight->isGame);
}

} // namespace
