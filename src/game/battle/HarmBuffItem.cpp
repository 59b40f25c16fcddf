/*
 * Deals timed damage to one side while its icon is shown. The item does nothing until Init arms it
 * through isEntire; Update then counts up to each tick and calls the CombatManager entry for its
 * side. The EndGame message, subscribed from Awake to OnDestroy, disarms it and destroys its node.
 */
#include "game/battle/HarmBuffItem.h"

#include "game/app/MessageManage.h"
#include "game/battle/CombatManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/render/SpriteLoader.h"
#include "runtime/ui/Image.h"

RT_REGISTER_COMPONENT(HarmBuffItem);

void HarmBuffItem::Awake() {
    rt::Node* icon = GetNode()->Find("Icon");
    image.Reset(icon != nullptr ? icon->GetComponent<rt::Image>() : GetNode()->GetComponent<rt::Image>());
    // Damage over time has no end of its own: hide the timer ring of the shared item template.
    if (rt::Node* ring = GetNode()->Find("Timer")) {
        ring->SetActive(false);
    }
    MessageManage::Initial()->Logon(MessageEnum::EndGame, this, &HarmBuffItem::EndGame);
}

void HarmBuffItem::OnDestroy() {
    MessageManage::Initial()->Remove(MessageEnum::EndGame, this, &HarmBuffItem::EndGame);
}

void HarmBuffItem::Init(const std::string& icon, int attack, bool isPlayer) {
    this->attack = attack;
    this->isPlayer = isPlayer;
    if (rt::Image* picture = image.Get()) {
        picture->SetSprite(rt::SpriteLoader::Load("UI/Buff", icon));
    }
    // Starting from zero puts the first damage a full TickSeconds after Init, not at once.
    triggeringTime = 0.0f;
    isEntire = true;
}

void HarmBuffItem::Update() {
    if (!isEntire) {
        return;
    }
    triggeringTime += rt::Time::deltaTime;
    if (triggeringTime < TickSeconds) {
        return;
    }
    // The overshoot is dropped, so a frame deals one tick at most: with 0.3 s frames the ticks
    // come every 1.2 s.
    triggeringTime = 0.0f;
    CombatManager* manager = CombatManager::Initial();
    if (isPlayer) {
        manager->PlayerHarmHpValue(attack);
    } else {
        manager->EnemeyHarmHpValue(attack);
    }
}

void HarmBuffItem::EndGame() {
    if (!isEntire && GetNode()->IsDestroyed()) {
        return;
    }
    isEntire = false;
    GetScene()->Destroy(GetNode());
}
