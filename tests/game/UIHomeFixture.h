/*
 * Sets up the game's data and UI root for a test, then lets it read and press the home screen by
 * node path. SetUp brings up the managers and puts the root into the scene; OpenHome opens the
 * screen and keeps it in home. The path helpers all go through home, so they need OpenHome first.
 * The level and money helpers work on the player data directly and can be used before it.
 */
#pragma once

// The real home screen on the built assets: tables, a first-run save, the screen models, the
// property levels, the start canvas, desktop ads and analytics, all on a private data folder.

#include "AdsFixture.h"

#include "game/app/MessageManage.h"
#include "game/app/ModelManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/ItemManager.h"
#include "game/data/PropertyManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIHomeView.h"
#include "game/ui/UIManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Template.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <string>

namespace hometest {

// Stands in for screens whose templates are not part of this test (the shop).
class HomeStandInScreen : public UIBase {
public:
    // Read by ShopOpened to tell whether the shop was really shown.
    int shows = 0;
    void Show() override {
        UIBase::Show();
        ++shows;
    }
};

// Counts one message.
struct MessageCount {
    int count = 0;
    void On() { ++count; }
};

class HomeFixture : public adstest::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
        rt::Settings::Set("time_server", "");   // the first run takes the device clock
        PlayerDataManager* player = PlayerDataManager::Initial();
        player->InitModifiedLine();
        // A failed ASSERT here ends SetUp, and the test body is then not run on missing tables.
        ASSERT_TRUE(ConfigManager::Initial()->Init());
        ItemManager::Initial()->Init();
        ModelManager::Initial()->RegisterAll();
        player->PlayerStorage();
        PropertyManager::Initial()->Init();
        auto root = rt::Resources::Load<rt::Template>("UI", "UIRoot");
        ASSERT_TRUE(root);
        root->Instantiate(*scene);
        UIManager* ui = UIManager::Initial();
        // Placed in the panel cache under the shop's key, so opening the shop gives a
        // HomeStandInScreen, the type ShopOpened looks for.
        ui->m_Cache[UIPanel::UIShopping] = rt::Template::FromText(
            R"({"name": "UIShopping", "components": [{"type": "HomeStandInScreen", "LayerType": "Topbar"}]})", "shop");
    }

    // Opens the home screen and lets it run its first frame (labels, sprites, bindings).
    UIHomeView* OpenHome() {
        UIManager::Initial()->UIOpenPanel(UIPanel::UIHome);
        // Null if the panel found is not a UIHomeView.
        home = dynamic_cast<UIHomeView*>(UIManager::Initial()->Find(UIPanel::UIHome));
        Step();
        return home;
    }

    // Paths start at the screen's own node, not at the scene's root.
    rt::Node* At(const std::string& path) const { return home->GetNode()->Find(path); }
    // False stands for a missing node as well as for one hidden by itself or by a parent.
    bool Shown(const std::string& path) const {
        rt::Node* node = At(path);
        return node != nullptr && node->ActiveInHierarchy();
    }
    std::string TextAt(const std::string& path) const {
        rt::Node* node = At(path);
        rt::Text* text = node != nullptr ? node->GetComponent<rt::Text>() : nullptr;
        // The path goes into the returned text, so a failed comparison names the label that was
        // not found.
        return text != nullptr ? text->text : "<no text at " + path + ">";
    }
    std::string SpriteAt(const std::string& path) const {
        rt::Node* node = At(path);
        rt::Image* image = node != nullptr ? node->GetComponent<rt::Image>() : nullptr;
        return image != nullptr && image->sprite ? image->sprite->name : "<no sprite>";
    }
    rt::Button* ButtonAt(const std::string& path) const {
        rt::Node* node = At(path);
        return node != nullptr ? node->GetComponent<rt::Button>() : nullptr;
    }
    void Press(const std::string& path) {
        rt::Button* button = ButtonAt(path);
        // ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }

    static int Level(int type) { return PropertyManager::Initial()->GetPropertyLevel(type); }
    // Writes the level straight into the player data, with no price paid. An open screen is not
    // told, so tests set levels before OpenHome.
    static void SetLevel(int type, int level) {
        for (PlayerProperty& p : PlayerDataManager::Initial()->GetPropertyList()) {
            if (p.propertyType == type) p.propertylevel = level;
        }
    }
    static int Money() { return PlayerDataManager::Initial()->GetRealMoney(CurrencyType::Money); }
    static void SetMoney(int amount) { PlayerDataManager::Initial()->data.money = amount; }
    static bool ShopOpened() {
        auto* shop = dynamic_cast<HomeStandInScreen*>(UIManager::Initial()->Find(UIPanel::UIShopping));
        return shop != nullptr && shop->shows > 0;
    }

    // Null until OpenHome has run.
    UIHomeView* home = nullptr;
};

} // namespace hometest
