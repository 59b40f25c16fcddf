/*
 * Sends purchase requests to the desktop store in a running scene and checks the reports that come
 * back. The fixture installs the store as host, and its callbacks append to one list that Take
 * empties, so most purchase tests first settle and take the network report. Frames are then
 * stepped until an answer arrives, from an outcome set beforehand, a press on the dialog or the
 * headless fallback. The last two tests differ: one reads drawn pixels, the other checks driver
 * command words without a scene.
 */
#include "SceneFixture.h"

#include "runtime/host/DesktopStore.h"
#include "runtime/host/Store.h"
#include "runtime/host/StoreDialog.h"
#include "runtime/input/Input.h"
#include "runtime/loop/Driver.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// The desktop store in a running scene, its reports written down as "Method msg".
class DesktopStoreScene : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        rt::Input::Reset();
        // The same size goes into StoreDialogLayout::For in the tests, so the button positions
        // computed there match the dialog on screen.
        rt::Screen::width = 540;
        rt::Screen::height = 960;
        auto owned = std::make_unique<rt::DesktopStore>();
        // The raw pointer is taken before ownership moves to rt::Store, and is for use only while
        // this host stays installed.
        store = owned.get();
        store->SetListings({{"one.off", "No Ads", "$2.99"}, {"pack", "1,000 coins", "$0.99"}});
        rt::Store::SetHost(std::move(owned));
        rt::StoreReports r;
        r.OnNetwork = [this](const std::string& msg) { reports.push_back("OnNetwork " + msg); };
        r.OnAccomplish = [this](const std::string& msg) { reports.push_back("OnAccomplish " + msg); };
        store->Init(std::move(r));
    }
    void TearDown() override {
        // The report callbacks capture this fixture, so the store is taken out before the scene
        // and the fixture go.
        rt::Store::SetHost(nullptr);
        rt::Input::Reset();
        SceneFixture::TearDown();
    }
    // Long enough for a decided dialog to answer and its report to arrive.
    void Settle() { Step(60); }
    Lines Take() {
        Lines out;
        // The swap leaves the member empty, so each comparison sees only what arrived since the
        // last Take.
        out.swap(reports);
        return out;
    }
    // Queues both halves of a click before the first step. Callers read the reports straight
    // afterwards without Settle, so these two steps have to be enough for the answer to arrive.
    void Press(rt::Vec2 at) {
        rt::Input::PushPointer({rt::Input::PointerPhase::Down, at, 0});
        rt::Input::PushPointer({rt::Input::PointerPhase::Up, at, 0});
        Step();
        rt::Input::BeginFrame();
        Step();
    }

    rt::DesktopStore* store = nullptr;
    Lines reports;
};

TEST_F(DesktopStoreScene, ReportsTheNetworkOnceAfterInit) {
    ASSERT_NE(scene->FindRoot(rt::DesktopStore::DialogName), nullptr);
    Settle();
    EXPECT_EQ(Take(), (Lines{"OnNetwork 1"}));
    // Another sixty frames with nothing new show that the report is not repeated.
    Settle();
    EXPECT_TRUE(Take().empty());
}

TEST_F(DesktopStoreScene, DecidedOutcomesAnswerWithTheStoresCodes) {
    struct Case {
        const char* word;
        rt::StoreOutcome outcome;
        const char* report;
    };
    const Case cases[] = {
        {"ok", rt::StoreOutcome::Buy, "OnAccomplish 0"},
        {"cancel", rt::StoreOutcome::Cancel, "OnAccomplish 1"},
        {"fail", rt::StoreOutcome::Fail, "OnAccomplish 6"},
    };
    Settle();
    Take();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        store->SetNextOutcome(c.outcome);
        // A consumable lets the loop buy first and still ask again; a one-off would be refused as
        // owned after the "ok" case.
        store->PayConsume("pack");
        Step();
        ASSERT_NE(store->Showing(), nullptr);
        EXPECT_EQ(store->Showing()->product.price, "$0.99");
        EXPECT_EQ(rt::Input::PointerCapturedBy(), rt::DesktopStore::DialogName);
        EXPECT_TRUE(Take().empty());   // the dialog stays up a moment before it answers
        Settle();
        EXPECT_EQ(store->Showing(), nullptr);
        EXPECT_EQ(rt::Input::PointerCapturedBy(), "");
        EXPECT_EQ(Take(), (Lines{c.report}));
    }
}

TEST_F(DesktopStoreScene, OneOffsAreOwnedOnceBoughtConsumablesSellAgainUnknownIdsAreUnavailable) {
    Settle();
    Take();
    store->SetNextOutcome(rt::StoreOutcome::Buy);
    store->PayNX("one.off");
    Settle();
    EXPECT_TRUE(store->Owns("one.off"));
    store->PayNX("one.off");   // no dialog: the store knows it is owned
    EXPECT_EQ(store->Showing(), nullptr);
    Step();
    store->PayNX("nowhere");
    Step();
    // In order: the purchase, the refusal because it is owned (7), and the id missing from the
    // listings (4).
    EXPECT_EQ(Take(), (Lines{"OnAccomplish 0", "OnAccomplish 7", "OnAccomplish 4"}));

    for (int i = 0; i < 2; ++i) {
        store->SetNextOutcome(rt::StoreOutcome::Buy);
        store->PayConsume("pack");
        Settle();
    }
    EXPECT_EQ(Take(), (Lines{"OnAccomplish 0", "OnAccomplish 0"}));
    EXPECT_FALSE(store->Owns("pack"));
}

TEST_F(DesktopStoreScene, TheDialogTakesThePointerAndAnswersItsButtons) {
    const rt::StoreDialogLayout layout = rt::StoreDialogLayout::For(540, 960);
    Settle();
    Take();
    store->PayNX("one.off");   // undecided, in a window: it waits for the player
    // Twice the time Settle allows a decided dialog, so one still showing here is really waiting.
    Step(120);
    ASSERT_NE(store->Showing(), nullptr);
    // Nothing under the dialog sees a press.
    rt::Input::PushPointer({rt::Input::PointerPhase::Down, {5, 5}, 0});
    EXPECT_TRUE(rt::Input::PointerSamples().empty());
    rt::Input::BeginFrame();
    // Five units in from the card's corner is on the sheet but clear of both buttons.
    Press({layout.card.x + 5, layout.card.y + 5});   // the sheet itself does nothing
    ASSERT_NE(store->Showing(), nullptr);
    Press(layout.cancel.Centre());
    EXPECT_EQ(store->Showing(), nullptr);
    EXPECT_EQ(Take(), (Lines{"OnAccomplish 1"}));

    store->PayNX("one.off");
    Step();
    // A second request while one asks is refused; the first one still asks.
    store->PayConsume("pack");
    Step();
    // The refusal carries the same code as a failed purchase, so the product still showing is what
    // proves the first request survived.
    EXPECT_EQ(Take(), (Lines{"OnAccomplish 6"}));
    EXPECT_EQ(store->Showing()->product.id, "one.off");
    Press(layout.buy.Centre());
    EXPECT_EQ(Take(), (Lines{"OnAccomplish 0"}));
    EXPECT_EQ(rt::Input::PointerCapturedBy(), "");
}

TEST_F(DesktopStoreScene, HeadlessAnUndecidedDialogCancelsItself) {
    store->SetHeadless(true);
    Settle();
    Take();
    store->PayNX("one.off");
    // Sixty frames are enough here, while the same undecided request in a window outlasts 120.
    Settle();
    EXPECT_EQ(Take(), (Lines{"OnAccomplish 1"}));
    EXPECT_FALSE(store->Owns("one.off"));
}

TEST_F(DesktopStoreScene, DrawsTheSheetWithItsButtonsOverEverything) {
    store->PayNX("one.off");
    Step();
    // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any machine, which the
    // pixel reader below relies on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner scope ends the wrapper's life before the SDL renderer it was given is
        // destroyed.
        rt::Renderer renderer(soft);
        scene->System<rt::RenderServer>().Render(renderer);
        SDL_RenderPresent(soft);
    }
    auto pixel = [surface](rt::Vec2 at) {
        // Rows are pitch bytes apart, which may be more than width times four. For the point (10,
        // 2) the offset is 2 * pitch + 40.
        const Uint8* p = static_cast<const Uint8*>(surface->pixels) + static_cast<int>(at.y) * surface->pitch +
                         static_cast<int>(at.x) * 4;
        return SDL_Color{p[0], p[1], p[2], p[3]};
    };
    const rt::StoreDialogLayout layout = rt::StoreDialogLayout::For(540, 960);
    const SDL_Color buy = pixel({layout.buy.x + 4, layout.buy.y + 4});
    const SDL_Color cancel = pixel({layout.cancel.x + 4, layout.cancel.y + 4});
    const SDL_Color header = pixel({layout.header.x + 4, layout.header.y + 4});
    // The colours are copied out by now. The renderer goes before the surface because it draws
    // into that surface's memory.
    SDL_DestroyRenderer(soft);
    SDL_FreeSurface(surface);
    EXPECT_GT(buy.g, buy.r + 60);         // green Buy
    EXPECT_GT(cancel.r, 180);             // light grey Cancel
    EXPECT_GT(header.b, header.r + 100);  // blue header
}

TEST(StoreDriverCommands, CheckTheirWords) {
    struct Case {
        std::vector<std::string> words;
        bool ok;
    };
    const Case cases[] = {
        {{"store", "next", "ok"}, true},       {{"store", "next", "cancel"}, true},
        {{"store", "next", "fail"}, true},     {{"store", "next", "maybe"}, false},
        {{"store", "ok"}, false},              {{"host", "OnAccomplish", "7"}, true},
        {{"host", "OnNetwork", "0"}, true},    {{"host", "OnSomething", "0"}, false},
        {{"host", "OnAccomplish"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.words[1]);
        // Check returns an empty string for accepted words and otherwise a message, which is
        // printed if the expectation fails.
        EXPECT_EQ(rt::Driver::Check(c.words).empty(), c.ok) << rt::Driver::Check(c.words);
    }
}

} // namespace
