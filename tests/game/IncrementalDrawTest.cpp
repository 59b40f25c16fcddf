#include "GameRunFixture.h"
#include "runtime/UiTestScene.h"

#include "game/app/Main.h"
#include "game/battle/CombatManager.h"
#include "game/battle/FightState.h"

#include <gtest/gtest.h>

namespace {

// The real game drawn frame after frame into one software target, which then redraws only what
// changed, checked against the same frame drawn whole into a fresh target: home with its
// animations, the garage sliding in, a gate fight with the camera gliding in and the cars moving.
class IncrementalDraw : public GameRunFixture {
protected:
    void SetUp() override {
        rt::AppDef def;
        def.headless = true;
        def.width = kWidth;
        def.height = kHeight;
        OpenGame(def);
        kept = std::make_unique<SoftwareTarget>(kWidth, kHeight);
    }
    void TearDown() override {
        kept.reset();
        GameRunFixture::TearDown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app->Frame();
            kept->Draw(app->GetScene());
            drawn += kept->renderer->LastDrawnPixels();
            ++frames;
        }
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
