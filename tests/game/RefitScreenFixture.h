#pragma once

// The real garage screen on the built assets, opened over the real home screen: tables, a
// first-run save (car 10001 with 50001 fitted at Front; the car has no Rear mount), the screen
// models, the canvas, desktop ads and analytics.

#include "UIHomeFixture.h"

#include "game/ui/CarNewItem.h"
#include "game/ui/StrengthenItem.h"
#include "game/ui/UIRefitModel.h"
#include "game/ui/UIRefitNewView.h"
#include "game/ui/WeaponItem.h"
#include "runtime/ui/ScrollRect.h"

#include <map>
#include <string>
#include <vector>

namespace refittest {

constexpr const char* kTabs = "Reality/RefitPanel/General/Btn/";

class RefitFixture : public hometest::HomeFixture {
protected:
    UIRefitNewView* OpenGarage() {
        UIManager::Initial()->UIOpenPanel(UIPanel::UIRefitNew);
        garage = dynamic_cast<UIRefitNewView*>(UIManager::Initial()->Find(UIPanel::UIRefitNew));
        Step();
        return garage;
    }
    // Long enough for every slide and the pop-in to end.
    void Settle() { Step(30); }

    rt::Node* In(const std::string& path) const { return garage->GetNode()->Find(path); }
    bool ShownIn(const std::string& path) const {
        rt::Node* node = In(path);
        return node != nullptr && node->ActiveInHierarchy();
    }
    std::string TextIn(const std::string& path) const {
        rt::Node* node = In(path);
        rt::Text* text = node != nullptr ? node->GetComponent<rt::Text>() : nullptr;
        return text != nullptr ? text->text : "<no text at " + path + ">";
    }
    static std::string SpriteOf(const rt::Node* node) {
        const rt::Image* image = node != nullptr ? node->GetComponent<rt::Image>() : nullptr;
        return image != nullptr && image->sprite ? image->sprite->name : "";
    }
    void PressIn(const std::string& path) {
        rt::Node* node = In(path);
        rt::Button* button = node != nullptr ? node->GetComponent<rt::Button>() : nullptr;
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }
    float PageX(Content tab) const { return garage->Page(tab)->LocalPosition().x; }

    // The weapon ids of the strengthen list, with their buff and special flags.
    struct Listed {
        int id;
        bool isBuff;
        bool isSpecial;
        int index;
        bool operator==(const Listed&) const = default;
    };
    std::vector<Listed> StrengthenList() const {
        std::vector<Listed> out;
        for (const rt::Handle<rt::Node>& item : garage->streng) {
            if (const StrengthenItem* s = item ? item->GetComponent<StrengthenItem>() : nullptr) {
                out.push_back({s->weaponId, s->isBuff, s->isSpecial, s->index});
            }
        }
        return out;
    }
    // The equip-list item of a weapon, or null.
    WeaponItem* WeaponItemOf(int weaponId) const {
        for (const rt::Handle<rt::Node>& item : garage->showWeapons) {
            WeaponItem* w = item ? item->GetComponent<WeaponItem>() : nullptr;
            if (w != nullptr && w->weaponID == weaponId) return w;
        }
        return nullptr;
    }
    static UIRefitModel* Model() { return ModelManager::Initial()->GetT<UIRefitModel>(); }
    static int Material() { return PlayerDataManager::Initial()->GetRealMoney(CurrencyType::strongFossil); }

    UIRefitNewView* garage = nullptr;
};

// Counts the messages the garage sends on its way.
class MessageLog {
public:
    void Listen(std::initializer_list<MessageEnum> keys) {
        for (MessageEnum key : keys) {
            MessageManage::Initial()->Logon(key, &counters[key], &Counter::On);
        }
    }
    int Count(MessageEnum key) const {
        const auto it = counters.find(key);
        return it != counters.end() ? it->second.n : 0;
    }

private:
    struct Counter {
        int n = 0;
        void On() { ++n; }
    };
    std::map<MessageEnum, Counter> counters;   // node-based: the handlers' objects stay put
};

} // namespace refittest
