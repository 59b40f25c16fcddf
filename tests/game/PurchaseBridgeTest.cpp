/*
 * Drives the BMSUrl purchase bridge against a recording store in place of the platform's. A
 * request goes from the bridge to the store's calls list; Deliver then plays the store's answer
 * back, which runs the stored action and sends a tip message. The fixture collects the tip texts,
 * so each test can compare what was requested, what was granted and what the player was told.
 */
#include "RecordingStore.h"
#include "SceneFixture.h"

#include "game/app/MessageManage.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/BMSUrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using storetest::RecordingStore;

class PurchaseBridge : public SceneFixture {
protected:
    // Installs a recording host store and starts the bridge on it.
    BMSUrl* Start(bool activity = true) {
        auto owned = std::make_unique<RecordingStore>(activity);
        // The raw pointer is kept because ownership moves to rt::Store on the next line; it is
        // usable only while that host stays installed.
        store = owned.get();
        rt::Store::SetHost(std::move(owned));
        BMSUrl* bridge = BMSUrl::Initial();
        // Must follow SetHost, since this is where the bridge initialises the store that is
        // installed.
        bridge->AndroidInit();
        MessageManage::Initial()->Logon(MessageEnum::NormalTipMessage, this, &PurchaseBridge::OnTip);
        return bridge;
    }
    void TearDown() override {
        // The registration points at this fixture, so it is removed before the fixture goes away.
        MessageManage::Initial()->Remove(MessageEnum::NormalTipMessage, this, &PurchaseBridge::OnTip);
        SceneFixture::TearDown();
    }
    // The message carries no text itself; it is read from the player's payload slot at the moment
    // of the call.
    void OnTip() { tips.push_back(PlayerDataManager::Initial()->MessageGetText()->context); }

    RecordingStore* store = nullptr;
    std::vector<std::string> tips;
};

TEST_F(PurchaseBridge, ResultCodesGrantOnSuccessOrOwnedAndTipEveryOutcome) {
    struct Case {
        const char* code;
        bool grants;
        const char* tip;
    };
    const Case cases[] = {
        {"0", true, "Purchase Succeed !"},
        {"7", true, "Purchased !"},   // already owned: passed on as a success
        {"1", false, "Purchase Fail !"},
        {"6", false, "Purchase Fail !"},
        {"", false, "Purchase Fail !"},
    };
    BMSUrl* bridge = Start();
    ASSERT_EQ(store->inits, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::vector<std::string> results;
        // The tips belong to the fixture and would otherwise pile up from case to case.
        tips.clear();
        bridge->PurcherConsume("zorvikmotoios.coin499", [&results](const std::string& msg) { results.push_back(msg); });
        EXPECT_TRUE(store->Deliver("OnAccomplish", c.code));
        // The action receives "2" for either granting code, not the code itself; a failure does
        // not call it at all.
        EXPECT_EQ(results, c.grants ? std::vector<std::string>{"2"} : std::vector<std::string>{});
        EXPECT_EQ(tips, std::vector<std::string>{c.tip});
    }
}

TEST_F(PurchaseBridge, OnlyTheLatestRequestIsAnsweredAndEachKindGoesToItsHostMethod) {
    BMSUrl* bridge = Start();
    int first = 0;
    int second = 0;
    bridge->PurcherNX("zorvikmoto.ads", [&first](const std::string&) { ++first; });
    bridge->PurcherConsume("zorvikmotoios.pack2999", [&second](const std::string&) { ++second; });
    store->Deliver("OnAccomplish", "0");
    // A second request overwrites the stored action, so the first is not answered even though both
    // reached the store.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    const std::vector<std::pair<std::string, std::string>> expected = {{"PayNX", "zorvikmoto.ads"},
                                                                       {"PayConsume", "zorvikmotoios.pack2999"}};
    EXPECT_EQ(store->calls, expected);
    // The action stays stored: a late second report answers it again.
    store->Deliver("OnAccomplish", "7");
    EXPECT_EQ(second, 2);
}

TEST_F(PurchaseBridge, FirstNetworkLossIsSilentAndLaterOnesSayDisconnect) {
    BMSUrl* bridge = Start();
    EXPECT_FALSE(bridge->isNetWork);
    store->Deliver("OnNetwork", "0");
    EXPECT_TRUE(tips.empty());
    // The first loss sets this flag without a tip. With the flag set, the next "0" after a "1"
    // brings the message.
    EXPECT_TRUE(bridge->isNetWork);
    store->Deliver("OnNetwork", "1");
    store->Deliver("OnNetwork", "0");
    EXPECT_EQ(tips, std::vector<std::string>{"Disconnect !"});
}

TEST_F(PurchaseBridge, WithoutAHostActivityRequestsOnlyStoreTheirAction) {
    BMSUrl* bridge = Start(false);
    EXPECT_EQ(bridge->m_curActivity, nullptr);
    EXPECT_EQ(store->inits, 0);
    int answered = 0;
    bridge->PurcherNX("zorvikmoto.ads", [&answered](const std::string&) { ++answered; });
    EXPECT_TRUE(store->calls.empty());
    // The action is kept although no request reached the store.
    EXPECT_TRUE(bridge->CallBack);
    // Nothing was initialised, so a stray report reaches nobody.
    store->Deliver("OnAccomplish", "0");
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(tips.empty());
}

} // namespace
