#include "UiTestScene.h"

#include "runtime/ui/NoBreak.h"
#include "runtime/ui/RichText.h"
#include "runtime/ui/FontCache.h"
#include "runtime/ui/Text.h"

#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace {

struct RichCase {
    const char* text;
    std::vector<rt::RichRun> runs;
};

rt::Color Hex(const char* hex) {
    rt::Color c;
    rt::Color::Parse(hex, c);
    return c;
}

class UiRichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(UiRichTextTest, SplitsIntoColouredRuns) {
    std::vector<rt::RichRun> runs;
    rt::ParseRichText(GetParam().text, runs);
    const std::vector<rt::RichRun>& want = GetParam().runs;
    ASSERT_EQ(runs.size(), want.size()) << GetParam().text;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, want[i].text) << GetParam().text << " run " << i;
        EXPECT_EQ(runs[i].coloured, want[i].coloured) << GetParam().text << " run " << i;
        if (want[i].coloured) {
            EXPECT_EQ(runs[i].color, want[i].color) << GetParam().text << " run " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, UiRichTextTest,
    ::testing::Values(
        RichCase{"<color=#9A1612>+</color>", {{"+", true, Hex("#9A1612")}}},
        RichCase{"<color=#237955>15%</color>", {{"15%", true, Hex("#237955")}}},
        RichCase{"Unlocking 40%", {{"Unlocking 40%", false, {}}}},
        RichCase{"a<color=#FF0000>b<color=#00FF0080>c</color>d</color>e",
                 {{"a", false, {}}, {"b", true, Hex("#FF0000")}, {"c", true, Hex("#00FF0080")},
                  {"d", true, Hex("#FF0000")}, {"e", false, {}}}},
        // Not colour tags: kept as written.
        RichCase{"<color=#zz>x</color>", {{"<color=#zz>x</color>", false, {}}}},
        RichCase{"<b>bold</b> 1 < 2", {{"<b>bold</b> 1 < 2", false, {}}}},
        RichCase{"</color>x", {{"</color>x", false, {}}}},
        // Never closed: coloured to the end.
        RichCase{"<color=#454E51>unlocked", {{"unlocked", true, Hex("#454E51")}}},
        RichCase{"", {}}));

TEST(UiRichTextStrip, LeavesThePlainText) {
    EXPECT_EQ(rt::StripRichText("<color=#9A1612>+</color>5%"), "+5%");
}

class UiTextTest : public UiTestScene {};

TEST_F(UiTextTest, RendersOnceUntilItsPixelsChange) {
    rt::Node* root = MakeCanvas();
    rt::Node* node = MakeRect(root, "Label", {0, 0}, {600, 100});
    auto* text = node->AddComponent<rt::Text>();
    text->text = "Tap to edit";
    SoftwareTarget target(540, 960);
    for (int i = 0; i < 5; ++i) {
        target.Draw(*scene);
    }
    EXPECT_EQ(text->RenderCount(), 1);
    EXPECT_GT(text->RenderedSize().x, 0.0f);

    // Colour, alpha and the node's scale are applied when drawing.
    text->color = {0, 0, 0, 0.5f};
    node->SetLocalScale({1.1f, 1.1f, 1});
    target.Draw(*scene);
    EXPECT_EQ(text->RenderCount(), 1);

    text->text = "Start";
    target.Draw(*scene);
    target.Draw(*scene);
    EXPECT_EQ(text->RenderCount(), 2);
}

TEST_F(UiTextTest, WrapsAtSpacesToTheWidth) {
    rt::Node* root = MakeCanvas();
    rt::Node* node = MakeRect(root, "Intro", {0, 0}, {400, 100});
    auto* text = node->AddComponent<rt::Text>();
    text->fontSize = 40;
    text->text = "Collect bonus as much as possible!";
    const rt::Vec2 wrapped = text->Prepare(0.5f, 400);
    text->wrap = false;
    text->bestFit = false;   // overflowing on purpose: the width it would take
    text->ellipsis = false;
    const rt::Vec2 single = text->Prepare(0.5f, 400);
    EXPECT_LE(wrapped.x, 400.5f);
    EXPECT_GT(single.x, 400.0f);
    EXPECT_GE(wrapped.y, single.y * 1.9f);   // two lines or more

    // A line break of its own, and colour tags take no room.
    text->wrap = true;
    text->text = "<color=#9A1612>+</color>\n5%";
    const rt::Vec2 twoLines = text->Prepare(0.5f, 400);
    text->text = "+";
    const rt::Vec2 oneLine = text->Prepare(0.5f, 400);
    EXPECT_NEAR(twoLines.y, oneLine.y * 2, oneLine.y * 0.4f);
}

// A line of words is as wide as the same line laid out as one word (no-break spaces): measuring
// word by word and adding up comes out short, and the last letter was cut off.
TEST_F(UiTextTest, ALineOfWordsIsNotNarrowerThanItsInk) {
    rt::Node* root = MakeCanvas();
    rt::Node* node = MakeRect(root, "Hint", {0, 0}, {900, 60});
    auto* text = node->AddComponent<rt::Text>();
    text->fontSize = 34;
    text->bold = true;
    text->wrap = false;
    text->text = "Extra reward and dobble coins";
    const rt::Vec2 words = text->Prepare(0.5f, 900);
    text->text = "Extra\u00A0reward\u00A0and\u00A0dobble\u00A0coins";
    const rt::Vec2 oneWord = text->Prepare(0.5f, 900);
    EXPECT_NEAR(words.x, oneWord.x, 0.01f);
}

// Sizes of one font share a face: each call hands it back at the size it asks for, in any order.
TEST_F(UiTextTest, SizesOfOneFontAskedInTurnMeasureAsTheirOwn) {
    int first[2] = {};
    int again[2] = {};
    for (int round = 0; round < 2; ++round) {
        for (const int size : {40, 12}) {
            TTF_Font* face = rt::FontCache::Get("Fonts/DejaVuSans.ttf", size, false);
            ASSERT_NE(face, nullptr);
            int w = 0;
            ASSERT_EQ(TTF_SizeUTF8(face, "Start", &w, nullptr), 0);
            (round == 0 ? first : again)[size == 40 ? 0 : 1] = w;
        }
    }
    EXPECT_GT(first[0], first[1] * 3);
    EXPECT_EQ(first[0], again[0]);
    EXPECT_EQ(first[1], again[1]);
}

TEST_F(UiTextTest, MissingFontDrawsNothingAndCarriesOn) {
    rt::Node* root = MakeCanvas();
    rt::Node* node = MakeRect(root, "Label", {0, 0}, {600, 100});
    auto* text = node->AddComponent<rt::Text>();
    text->font = "Fonts/NoSuchFont.ttf";
    text->text = "Start";
    SoftwareTarget target(540, 960);
    target.Draw(*scene);
    EXPECT_EQ(text->RenderedSize().x, 0.0f);
}

} // namespace

namespace {

// A number and its unit never part: the space between them becomes a no-break space.
TEST(UiTextNoBreak, JoinsNumbersToTheirUnits) {
    const std::string nb = "\u00A0";
    const struct {
        const char* in;
        std::string want;
    } cases[] = {
        {"Fires a round every 8 s.", "Fires a round every 8" + nb + "s."},
        {"heals every 5 / s", "heals every 5" + nb + "/" + nb + "s"},
        {"30 % more, 2 min left", "30" + nb + "% more, 2" + nb + "min left"},
        {"gate 5 of 15", "gate 5 of 15"},              // "of" is no unit
        {"s 5 s", "s 5" + nb + "s"},
        {"Level 3\ns left", "Level 3\ns left"},        // a line break stays a break
        {"8  s", "8  s"},                              // two spaces: set apart on purpose
    };
    for (const auto& c : cases) {
        std::vector<rt::RichRun> runs{{c.in, false, {}}};
        rt::JoinNumbersToUnits(runs);
        EXPECT_EQ(runs[0].text, c.want) << c.in;
    }
    // Across colour runs: "<color=#F00>8</color> s".
    std::vector<rt::RichRun> runs;
    rt::ParseRichText("<color=#FF0000>8</color> s", runs);
    rt::JoinNumbersToUnits(runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].text, nb + "s");
}

struct FitCase {
    const char* text;
    float fontSize;
    rt::Vec2 box;      // canvas units
    bool wrap;
    bool shrinks;      // laid out below its font size
    bool ellipsised;
};

class UiTextFitTest : public UiTestScene, public ::testing::WithParamInterface<FitCase> {};

// At two canvas scales the laid-out block stays inside its box: shrunk down to the floor (60% of
// the font size), then cut with an ellipsis; text that fits keeps its size.
TEST_P(UiTextFitTest, StaysInsideItsBox) {
    const FitCase& c = GetParam();
    rt::Node* root = MakeCanvas();
    rt::Node* node = MakeRect(root, "Label", {0, 0}, c.box);
    auto* text = node->AddComponent<rt::Text>();
    text->text = c.text;
    text->fontSize = c.fontSize;
    text->wrap = c.wrap;
    text->bold = true;
    for (float scale : {0.6667f, 1.0f}) {
        const rt::Vec2 size = text->Prepare(scale, c.box);
        if (c.box.x > 0.0f) {
            EXPECT_LE(size.x, c.box.x + 0.01f) << c.text << " at " << scale;
        }
        EXPECT_EQ(text->FittedFontSize() < c.fontSize - 0.5f, c.shrinks) << c.text << " at " << scale;
        EXPECT_GE(text->FittedFontSize(), c.fontSize * 0.6f - 1.0f) << c.text << " at " << scale;
        EXPECT_EQ(text->Ellipsised(), c.ellipsised) << c.text << " at " << scale;
        // The lines' ink fills no more than the box's height (their line box adds a little).
        if (c.box.y > 0.0f) {
            EXPECT_LE(size.y, c.box.y + text->FittedFontSize() * 0.2f) << c.text << " at " << scale;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, UiTextFitTest,
    ::testing::Values(
        FitCase{"Save", 40, {200, 60}, false, false, false},
        // The world-boss award in its pill: one line, shrunk to fit.
        FitCase{"20000 <color=#C0392B>+10000</color>", 56, {330, 70}, false, true, false},
        // A nickname far longer than its field: the floor, then an ellipsis.
        FitCase{"Sir Reginald Maximilian Thunderbolt the Third", 44, {380, 70}, false, true, true},
        // Two lines fit the box once shrunk a little.
        FitCase{"Fires a homing round at the enemy every 8 s.", 40, {420, 100}, true, true, false},
        // Far too long for three lines even at the floor: cut on the last line that fits.
        FitCase{"Fires a homing round at the enemy every 8 s. and keeps firing while the enemy is in "
                "sight, doubling its damage on a boss and healing you by 5 / s meanwhile",
                40, {420, 110}, true, true, true},
        // A centre-placed label with no box keeps its size.
        FitCase{"LEVEL-12", 48, {0, 0}, false, false, false}));

} // namespace
