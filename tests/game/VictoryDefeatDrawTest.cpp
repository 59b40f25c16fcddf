#include "ResultScreenFixture.h"

#include "runtime/UiTestScene.h"

#include "game/ui/UIBossFailView.h"
#include "game/ui/UIFailView.h"
#include "game/ui/UIVictoryView.h"
#include "runtime/input/Input.h"
#include "runtime/ui/FontCache.h"

#include <SDL_image.h>

#include <cstdlib>
#include <string>

namespace {

// The result screens drawn from the built assets. With ZORVIK_SHOTS=DIR set, each is also
// written to DIR/result_<name>.png for a look.
class ResultDraw : public resulttest::ResultScreenFixture {
protected:
    void SetUp() override {
        rt::Screen::width = 540;
        rt::Screen::height = 960;
        rt::FontCache::AddSearchFolder("/usr/share/fonts/truetype/dejavu");
        ResultScreenFixture::SetUp();
    }

    void Shot(SoftwareTarget& target, const std::string& name) {
        if (const char* dir = std::getenv("ZORVIK_SHOTS")) {
            IMG_SavePNG(target.surface, (std::string(dir) + "/result_" + name + ".png").c_str());
        }
    }
};

TEST_F(ResultDraw, EachScreenDrawsItsPanelOverTheDimmedHome) {
    struct Case {
        const char* name;
        UIPanel panel;
        int stage, gate;
        bool bluePanel;   // the victory panel is blue, the defeat panels slate grey
    };
    const Case cases[] = {
        {"victory_coin", UIPanel::UIVictory, 1, 1, true},
        {"victory_material", UIPanel::UIVictory, 1, 10, true},
        {"fail", UIPanel::UIFail, 1, 7, false},
        {"bossfail", UIPanel::UIBossFail, 1, 15, false},
    };
    OpenHome();
    SoftwareTarget target(540, 960);
    for (const Case& c : cases) {
        AtGate(c.stage, c.gate);
        UIManager::Initial()->UIOpenPanel(c.panel);
        Seconds(2.5f);   // pop-ups and the unlock counter have finished
        target.Draw(*scene);
        Shot(target, c.name);
        // Inside the panel near its left edge.
        const SDL_Color panel = target.At(60, 560);
        if (c.bluePanel) {
            EXPECT_GT(panel.b, panel.r + 40) << c.name;
        } else {
            EXPECT_LT(std::abs(static_cast<int>(panel.b) - static_cast<int>(panel.r)), 70) << c.name;
            EXPECT_GT(panel.b, 40) << c.name;
        }
        UIManager::Initial()->UIFreezePanel(c.panel);
    }
}

} // namespace
