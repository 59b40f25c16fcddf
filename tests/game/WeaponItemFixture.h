#pragma once

// The garage's list items on the built assets and the shipped tables, from a first-run save:
// items made from their templates on a page seven levels below a stand-in garage screen, as the
// garage lays them out, and initialised as the garage does.

#include "UIHomeFixture.h"

#include "game/data/ConfigManager.h"
#include "game/ui/StrengthenItem.h"
#include "game/ui/WeaponItem.h"
#include "runtime/ui/RectTransform.h"

#include <string>
#include <vector>

namespace garagetest {

class GarageItemFixture : public hometest::HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        player = PlayerDataManager::Initial();
        items = ItemManager::Initial();
        // The garage screen's chain down to a weapon page: the joint note rises to its top.
        rt::Node* node = screen = UIManager::Initial()->M_Canvas()->CreateChild("UIRefitNew");
        Stretch(node);
        for (const char* name : {"Reality", "RefitPanel", "WeaponDepotPanel", "WeaponDepot", "WeaponViewport", "Page"}) {
            node = node->CreateChild(name);
            Stretch(node);
        }
        page = node;
    }

    static void Stretch(rt::Node* node) {
        auto* rect = node->AddComponent<rt::RectTransform>();
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {1.0f, 1.0f};
        rect->sizeDelta = {0.0f, 0.0f};
    }

    rt::Node* Instantiate(const char* templateName) {
        auto item = rt::Resources::Load<rt::Template>("UI/Prefabs", templateName);
        EXPECT_TRUE(item) << templateName;
        if (!item) return nullptr;
        rt::Node* node = item->Instantiate(*scene, page);
        // One row under another from the top, as the garage's list lays them out.
        node->SetLocalPosition(rt::Vec2{0.0f, 700.0f - 240.0f * static_cast<float>(page->ChildCount() - 1)});
        return node;
    }

    // As the garage's weapon list does for one revealed weapon: its level, its rows, one Init.
    WeaponItem* AddWeaponItem(int id) {
        const ConfigManager* config = ConfigManager::Initial();
        const BuyWeapon* buy = Find(config->ConfigWeapon.buyWeapon, id);
        const WeaponShow* show = player->GetWeaponShow(id);
        EXPECT_TRUE(buy != nullptr && show != nullptr) << id;
        rt::Node* node = Instantiate("WeaponItem");
        if (buy == nullptr || show == nullptr || node == nullptr) return nullptr;
        WeaponItem* item = node->GetComponent<WeaponItem>();
        const int level = player->GetWeaponReinforce(id);
        if (show->weaponType >= 2) {
            item->Init(*buy, *items->GetBuffWeapon(id), *items->GetBuffWeaponUpgrade(id, level), show->weaponType == 3);
        } else {
            item->Init(*buy, *items->GetWeapon(id), *items->GetWeaponUpgrade(id, level));
        }
        return item;
    }

    StrengthenItem* AddStrengthenItem(int id, bool isBuff, bool isSpecial) {
        rt::Node* node = Instantiate("StrengthenItem");
        if (node == nullptr) return nullptr;
        StrengthenItem* item = node->GetComponent<StrengthenItem>();
        item->Init(id, isBuff, 0, isSpecial);
        return item;
    }

    // The list rebuilt: every item goes at the end of the frame.
    void ClearList() {
        for (const auto& child : page->Children()) scene->Destroy(child.get());
        Step();
    }

    template <class Row>
    static const Row* Find(const std::vector<Row>& rows, int id) {
        for (const Row& row : rows) {
            if (row._id == id) return &row;
        }
        return nullptr;
    }

    static bool ShownIn(const rt::Component* item, const std::string& path) {
        rt::Node* node = item->GetNode()->Find(path);
        return node != nullptr && node->ActiveInHierarchy();
    }
    static std::string TextIn(const rt::Component* item, const std::string& path) {
        rt::Node* node = item->GetNode()->Find(path);
        rt::Text* text = node != nullptr ? node->GetComponent<rt::Text>() : nullptr;
        return text != nullptr ? text->text : "<no text at " + path + ">";
    }
    static std::string SpriteIn(const rt::Component* item, const std::string& path) {
        rt::Node* node = item->GetNode()->Find(path);
        rt::Image* image = node != nullptr ? node->GetComponent<rt::Image>() : nullptr;
        return image != nullptr && image->sprite ? image->sprite->name : "<no sprite>";
    }
    static void PressIn(const rt::Component* item, const std::string& path) {
        rt::Node* node = item->GetNode()->Find(path);
        rt::Button* button = node != nullptr ? node->GetComponent<rt::Button>() : nullptr;
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(node->ActiveInHierarchy()) << path;
        button->Click();
    }

    int Material() const { return player->GetRealMoney(CurrencyType::strongFossil); }

    PlayerDataManager* player = nullptr;
    ItemManager* items = nullptr;
    rt::Node* screen = nullptr;
    rt::Node* page = nullptr;
};

} // namespace garagetest
