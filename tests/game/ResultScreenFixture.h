/*
 * Gives result-screen tests a prepared player and short helpers for finding, reading and pressing
 * nodes by path. Open has to come first, because the path helpers search below the panel kept in
 * screen. Player and table data are handed out by reference or pointer, so a test that changes
 * them changes the live singletons.
 */
#pragma once

// The result screens on the built assets: the home fixture's tables, first-run save and canvas,
// the popup screen open as at start-up, and helpers to put the player at a gate.

#include "UIHomeFixture.h"

#include "game/battle/CombatManager.h"
#include "game/data/ConfigManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/UIManager.h"

#include <string>

namespace resulttest {

class ResultScreenFixture : public hometest::HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        UIManager::Initial()->UIOpenPanel(UIPanel::UIMessageTips);
        Step();
        // Count interstitial requests without ever reaching the due count.
        SDKManager::Initial()->ChangeCount(1000, false);
    }

    static PlayerDataManager* Player() { return PlayerDataManager::Initial(); }
    static Gate& PlayerGate() { return PlayerDataManager::Initial()->data.gate; }
    static CheckPoin* Row(int id) {
        for (CheckPoin& row : ConfigManager::Initial()->ConfigCheck.checkPoin) {
            // Points into the table's own vector: edits reach the game's data, and resizing
            // checkPoin makes the pointer invalid.
            if (row.id == id) return &row;
        }
        return nullptr;
    }
    static void AtGate(int stage, int gateNumber) {
        PlayerGate().stage = stage;
        PlayerGate().gateNumber = gateNumber;
    }
    static int Material() { return PlayerDataManager::Initial()->GetRealMoney(CurrencyType::strongFossil); }
    // An index outside the list throws from at(), and a negative slot does too, since it turns
    // into a huge size_t.
    static int Mark(int slot) { return PlayerGate().show.at(static_cast<size_t>(slot)).gate; }
    static int InterstitialAsks() { return SDKManager::Initial()->customsClearanceCount; }

    template <class View>
    View* Open(UIPanel panel) {
        UIManager::Initial()->UIOpenPanel(panel);
        // Null when the panel is not of the type asked for; screen is then null as well, and the
        // path helpers must not be called.
        auto* view = dynamic_cast<View*>(UIManager::Initial()->Find(panel));
        screen = view;
        Step();
        return view;
    }

    rt::Node* Under(const std::string& path) const { return screen->GetNode()->Find(path); }
    bool ShownUnder(const std::string& path) const {
        rt::Node* node = Under(path);
        return node != nullptr && node->ActiveInHierarchy();
    }
    std::string TextUnder(const std::string& path) const {
        rt::Node* node = Under(path);
        rt::Text* text = node != nullptr ? node->GetComponent<rt::Text>() : nullptr;
        // A missing node or text yields a marker with the path, so a failed comparison says which
        // one was absent.
        return text != nullptr ? text->text : "<no text at " + path + ">";
    }
    void PressUnder(const std::string& path) {
        rt::Node* node = Under(path);
        rt::Button* button = node != nullptr ? node->GetComponent<rt::Button>() : nullptr;
        // ASSERT leaves only this helper; the calling test carries on after the failure.
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }

    UIBase* screen = nullptr;
};

} // namespace resulttest
