// CombatManager's heals and modifiers: the numbers here, the icons and timers in BuffItem.
#include "game/battle/CombatManager.h"

#include "game/app/ResourcesManager.h"
#include "game/battle/BuffItem.h"
#include "game/battle/ICombatView.h"
#include "game/data/ItemManager.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Template.h"

#include <algorithm>

namespace {

constexpr float kEffectSeconds = 2.0f;

// A missing row gives an empty icon name, and the item with its timer is still created.
std::string BuffIcon(int buffId) {
    const Buff* row = ItemManager::Initial()->GetBuff(buffId);
    return row != nullptr ? row->buffIcon : std::string();
}

} // namespace

// An item's expiry action: one of the ...CasttoTime operations through a checked handle, so an item
// that ends after this manager (the scene being torn down) has nothing left to undo.
BuffItem::Callback CombatManager::Expiry(void (CombatManager::*action)(bool, float)) {
    return [self = rt::Handle<CombatManager>(this), action](bool isPlayer, float value) {
        if (CombatManager* manager = self.Get()) {
            (manager->*action)(isPlayer, value);
        }
    };
}

void CombatManager::ShowBuffEffect(bool isPlayer, int buffId) {
    rt::Node* car = isPlayer ? player.Get() : enemy.Get();
    const Buff* row = ItemManager::Initial()->GetBuff(buffId);
    if (car == nullptr || row == nullptr || car->GetScene() == nullptr) {
        return;
    }
    auto effect = ResourcesManager::Initial()->LoadRes<rt::Template>("Effect/Buff", row->buffEffect);
    if (effect == nullptr) {
        return;
    }
    rt::Node* shown = effect->Instantiate(*car->GetScene(), car);
    if (shown != nullptr) {
        car->GetScene()->Destroy(shown, kEffectSeconds);
    }
}

BuffItem* CombatManager::MakeBarItem(bool isPlayer) {
    rt::Scene* scene = GetScene();
    if (scene == nullptr) {
        return nullptr;
    }
    rt::Node* bar = nullptr;
    if (ICombatView* view = GetCombat()) {
        bar = view->StatusBar(isPlayer);
    }
    if (bar == nullptr) {
        bar = GetNode();
    }
    rt::Node* itemNode = nullptr;
    if (auto prefab = ResourcesManager::Initial()->LoadRes<rt::Template>("UI/Prefabs", "BarItem")) {
        itemNode = prefab->Instantiate(*scene, bar);
    }
    // Falls back to a bare node when the prefab gives none, because the callers rely on the item
    // for the timer that ends the bonus.
    if (itemNode == nullptr) {
        itemNode = bar->CreateChild("BarItem");
    }
    BuffItem* item = itemNode->GetComponent<BuffItem>();
    // A BuffItem that came with the prefab is reused, so the node does not carry two.
    return item != nullptr ? item : itemNode->AddComponent<BuffItem>();
}

BuffItem* CombatManager::FindBuffItem(bool isPlayer, int buffId, int weaponId) {
    std::vector<rt::Handle<BuffItem>>& list = isPlayer ? playerBuff : enemyBuff;
    // Pruned first for two reasons: the loop below dereferences each handle unchecked, and an item
    // that has ended but still exists must not be found and renewed.
    std::erase_if(list, [](const rt::Handle<BuffItem>& h) { return h.Get() == nullptr || h->HasEnded(); });
    for (const rt::Handle<BuffItem>& h : list) {
        if (h->GetBuffId() == buffId && h->GetWeaponId() == weaponId) {
            return h.Get();
        }
    }
    return nullptr;
}

void CombatManager::AddHP(bool isPlayer, float value, const BuffAttributes& attributes) {
    FightState* s = GetFight();
    if (s == nullptr) {
        return;
    }
    ShowBuffEffect(isPlayer, attributes.id);
    DamageModel::AddHP(*s, isPlayer, value);
    if (ICombatView* view = GetCombat()) {
        view->RefreshHealth(isPlayer);
    }
}

void CombatManager::AttackUp(bool isPlayer, float value, const BuffAttributes& attributes) {
    FightState* s = GetFight();
    if (s == nullptr) {
        return;
    }
    ShowBuffEffect(isPlayer, attributes.id);
    // Each call adds its own share, and its own item takes the same value off again: two bonuses
    // of 20 lasting 5 and 8 seconds give +40, then +20, then 0. The item is not put in playerBuff
    // or enemyBuff, so FindBuffItem does not see it.
    s->AttackUp(isPlayer) += value;
    if (BuffItem* item = MakeBarItem(isPlayer)) {
        item->Init(isPlayer, value, BuffIcon(attributes.id), attributes.duration,
                   Expiry(&CombatManager::AttackUpCasttoTime));
    }
}

void CombatManager::DefenseUp(bool isPlayer, float value, const BuffAttributes& attributes) {
    FightState* s = GetFight();
    if (s == nullptr) {
        return;
    }
    ShowBuffEffect(isPlayer, attributes.id);
    s->DefenseUp(isPlayer) += value;
    if (BuffItem* item = MakeBarItem(isPlayer)) {
        // The item must hold exactly the value added above, since DefenseUpCasttoTime subtracts
        // what the item hands it.
        item->Init(isPlayer, value, BuffIcon(attributes.id), attributes.duration,
                   Expiry(&CombatManager::DefenseUpCasttoTime));
    }
}

void CombatManager::AgainstFalling(int id, int value, float duration, bool isPlayer, int weaponId) {
    // The debuff lowers the same modifier that AttackUp raises, so the two add up: a bonus of 20
    // and a debuff of 15 leave +5 until one of them ends.
    LayRefreshableDown(id, value, duration, isPlayer, weaponId, &FightState::AttackUp,
                       &CombatManager::AttackDownCasttoTime);
}

void CombatManager::LessArmor(int id, int value, float duration, bool isPlayer, int weaponId) {
    // Modifier and expiry action must be a matching pair: DefenseDownCasttoTime undoes what is
    // added to DefenseUp.
    LayRefreshableDown(id, value, duration, isPlayer, weaponId, &FightState::DefenseUp,
                       &CombatManager::DefenseDownCasttoTime);
}

// Attack-down and defence-down: one item per (kind, weapon); a second hit only renews its time.
void CombatManager::LayRefreshableDown(int id, int value, float duration, bool isPlayer, int weaponId,
                                       float& (FightState::*modifier)(bool), void (CombatManager::*expiry)(bool, float)) {
    FightState* s = GetFight();
    if (s == nullptr) {
        return;
    }
    // A repeat passes the running item's own value back and leaves the modifier alone: if 10 is
    // running and the same weapon lands 30 with the same id, its share stays at -10 and just the
    // time starts anew.
    if (BuffItem* running = FindBuffItem(isPlayer, id, weaponId)) {
        running->SetDuration(running->value, duration);
        return;
    }
    // Negative, and stored in the item with that sign, since the expiry action subtracts what it
    // is given.
    const float amount = -static_cast<float>(value);
    (s->*modifier)(isPlayer) += amount;
    if (BuffItem* item = MakeBarItem(isPlayer)) {
        // weaponId and id are the key FindBuffItem looks for; without them a repeat would stack.
        item->Init(isPlayer, amount, BuffIcon(id), duration, Expiry(expiry), weaponId, id);
        (isPlayer ? playerBuff : enemyBuff).emplace_back(item);
    }
}

void CombatManager::RemoteThrons(bool isPlayer, float value, int buffid) {
    FightState* s = GetFight();
    if (s == nullptr) {
        return;
    }
    // Assigned, not added; PerpetualBuffInit is given no duration or expiry action, so no timer
    // takes the value off.
    s->RemoteThrons(isPlayer) = value;
    if (BuffItem* item = MakeBarItem(isPlayer)) {
        item->PerpetualBuffInit(BuffIcon(buffid));
    }
}

void CombatManager::DeleBuffItem(BuffItem* item, bool isPlayer) {
    std::vector<rt::Handle<BuffItem>>& list = isPlayer ? playerBuff : enemyBuff;
    // Dead handles go in the same pass, so the list holds just live items afterwards.
    std::erase_if(list, [item](const rt::Handle<BuffItem>& h) { return h.Get() == nullptr || h.Get() == item; });
}
