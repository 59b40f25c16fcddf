/*
 * Drives one status-bar icon through its life. An Init overload or PerpetualBuffInit sets it up,
 * Update counts a timed item down, and EndGame, reached by timeout or by message, hands the amount
 * back through callBack and destroys the node. Discard ends it without the callback. Both exits
 * share the ended flag, so whichever comes first wins and the other does nothing.
 */
#include "game/battle/BuffItem.h"

#include "game/app/MessageManage.h"
#include "game/battle/CombatManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/render/SpriteLoader.h"
#include "runtime/ui/Image.h"

RT_REGISTER_COMPONENT(BuffItem);

void BuffItem::Awake() {
    rt::Node* icon = GetNode()->Find("Icon");
    image.Reset(icon != nullptr ? icon->GetComponent<rt::Image>() : GetNode()->GetComponent<rt::Image>());
    if (rt::Node* ring = GetNode()->Find("Timer")) {
        timer.Reset(ring->GetComponent<rt::Image>());
        ring->SetActive(false);
    }
    // Registered as soon as the item exists, so an item made in the frame the fight ends is
    // still undone.
    MessageManage::Initial()->Logon(MessageEnum::EndGame, this, &BuffItem::EndGame);
}

void BuffItem::OnDestroy() {
    MessageManage::Initial()->Remove(MessageEnum::EndGame, this, &BuffItem::EndGame);
}

void BuffItem::Init(bool isPlayer, float value, const std::string& icon, int duration, Callback Callback) {
    this->isPlayer = isPlayer;
    this->value = value;
    this->duration = static_cast<float>(duration);
    fullDuration = this->duration;
    SetIcon(icon);
    callBack = std::move(Callback);
    // Ending this item leaves CombatManager's buff list alone; it only undoes its own value.
    isDele = false;
    isPerpetual = true;
    ShowTimer();
}

void BuffItem::Init(bool isPlayer, float value, const std::string& icon, float duration, Callback Callback,
                    int weaponId, int buffId) {
    this->isPlayer = isPlayer;
    this->value = value;
    this->duration = duration;
    fullDuration = duration;
    SetIcon(icon);
    callBack = std::move(Callback);
    this->weaponId = weaponId;
    this->buffId = buffId;
    isDele = true;
    isPerpetual = true;
    ShowTimer();
}

void BuffItem::PerpetualBuffInit(const std::string& icon) {
    SetIcon(icon);
    // Stops the countdown in Update and the callback in EndGame; the ring stays hidden as Awake
    // left it.
    isPerpetual = false;
}

void BuffItem::SetDuration(float value, float duration) {
    // callBack gets this new value at the end, so the modifier must by then hold the new amount,
    // not the old one.
    this->value = value;
    this->duration = duration;
    fullDuration = duration;
    ShowTimer();
}

void BuffItem::SetIcon(const std::string& icon) {
    if (rt::Image* picture = image.Get()) {
        picture->SetSprite(rt::SpriteLoader::Load("UI/Buff", icon));
    }
}

void BuffItem::ShowTimer() {
    if (rt::Image* ring = timer.Get()) {
        ring->GetNode()->SetActive(fullDuration > 0.0f);
        ring->SetFillAmount(0.0f);
    }
}

void BuffItem::Update() {
    if (!isPerpetual || ended) {
        return;
    }
    duration -= rt::Time::deltaTime;
    // The test on fullDuration also guards the division below; with 10 s in full and 4 s left the
    // fill is 1 - 4 / 10 = 0.6.
    if (rt::Image* ring = timer.Get(); ring != nullptr && fullDuration > 0.0f) {
        // The ring darkens the part of the time already gone.
        ring->SetFillAmount(duration > 0.0f ? 1.0f - duration / fullDuration : 1.0f);
    }
    if (duration <= 0.0f) {
        EndGame();
    }
}

void BuffItem::EndGame() {
    if (ended) {
        return;
    }
    // Set before the callback and DeleBuffItem, so a call back into EndGame or Discard from either
    // returns at once.
    ended = true;
    if (isPerpetual && callBack) {
        callBack(isPlayer, value);
    }
    if (isDele) {
        CombatManager::Initial()->DeleBuffItem(this, isPlayer);
        isDele = false;
    }
    GetScene()->Destroy(GetNode());
}

void BuffItem::Discard() {
    if (ended) {
        return;
    }
    ended = true;
    if (isDele) {
        CombatManager::Initial()->DeleBuffItem(this, isPlayer);
        isDele = false;
    }
    GetScene()->Destroy(GetNode());
}
