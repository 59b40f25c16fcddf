/*
 * Carries each hit of a fight from the weapons to the numbers and on to the screen, and acts when
 * the fight is decided. A hit operation fetches the registered screen's FightState, lets
 * DamageModel change it, and hands the result to AfterHit for drops and health bars. Update asks
 * FightRule for an outcome every frame and runs Win or Loss, which destroy the losing car and send
 * the closing messages; FixedUpdate watches for the hood trigger. The numbers belong to the screen
 * given to SetCombat, so hits and modifiers do nothing while none is registered.
 */
#include "game/battle/CombatManager.h"

#include "game/app/MessageManage.h"
#include "game/battle/BonusEnemyHooks.h"
#include "game/battle/ICarBody.h"
#include "game/battle/ICombatView.h"
#include "game/battle/ShakeCamera.h"
#include "game/save/InterestEnum.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanel.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderServer.h"

#include <typeinfo>

// ---- accessors

void CombatManager::SetCombat(rt::Component* screen) {
    auto* view = dynamic_cast<ICombatView*>(screen);
    // The handle and the raw pointer are set together: the handle tells whether the screen still
    // lives, the pointer gives its ICombatView side, and GetCombat needs both.
    combat.Reset(view != nullptr ? screen : nullptr);
    combatView = view;
    // A hit on the previous screen's enemy must not count towards the new fight's hood trigger.
    enemyChanged = false;
}

ICombatView* CombatManager::GetCombat() const {
    return combat.Get() != nullptr ? combatView : nullptr;
}

FightState* CombatManager::GetFight() const {
    ICombatView* view = GetCombat();
    return view != nullptr ? &view->Fight() : nullptr;
}

void CombatManager::SetIsActivity(bool value) {
    isActivity = value;
    // Switching the round off keeps the count, so it can still be read afterwards.
    if (value) {
        pickAward = 0;
    }
}

FightKind CombatManager::GetKind() const {
    // isActivity is tested first, so it wins when both flags are set.
    if (isActivity) return FightKind::Activity;
    if (isWorld) return FightKind::World;
    return FightKind::Gate;
}

ICarBody* CombatManager::GetPlayerBody() const {
    rt::Node* car = player.Get();
    return car != nullptr ? car->GetComponent<ICarBody>() : nullptr;
}

ICarBody* CombatManager::GetEnemyBody() const {
    rt::Node* car = enemy.Get();
    return car != nullptr ? car->GetComponent<ICarBody>() : nullptr;
}

// ---- hits

int CombatManager::DropStep() const {
    if (!isActivity) {
        return 0;
    }
    switch (PlayerDataManager::Initial()->GetInterestEnum()) {
    case InterestEnum::Money: return 20;
    case InterestEnum::Strengthen: return 40;
    }
    return 0;
}

void CombatManager::AfterHit(bool victimIsPlayer, const DamageModel::HitResult& hit) {
    // A count of 0 still goes through to EnemyActivity; a negative one means no call.
    if (hit.drops >= 0) {
        EnemyActivity(hit.drops);
    }
    ICombatView* view = GetCombat();
    if (view == nullptr) {
        return;   // the drop may have ended the screen's life
    }
    view->Fight().CatchingUp(victimIsPlayer) = true;
    if (!victimIsPlayer) {
        enemyChanged = true;
    }
    view->RefreshHealth(victimIsPlayer);
    // Reflection and life steal change the attacker's health, so the other side's bar is out of
    // date too.
    if (hit.reflected != 0 || hit.stolen != 0) {
        view->RefreshHealth(!victimIsPlayer);
    }
}

void CombatManager::PlayerReduceHP(int attack, TheInjuryType theInjury, bool isBloodsucking, float bloodsuckingValue) {
    if (FightState* s = GetFight()) {
        // The last argument is DropStep() for hits on the enemy; the drop hook does not apply to
        // the player's car, so these operations pass 0.
        AfterHit(true, DamageModel::ReduceHP(*s, true, attack, theInjury, isBloodsucking, bloodsuckingValue, 0));
    }
}

void CombatManager::EnemyReduceHP(int attack, TheInjuryType theInjury, bool isBloodsucking, float bloodsuckingValue) {
    if (FightState* s = GetFight()) {
        AfterHit(false, DamageModel::ReduceHP(*s, false, attack, theInjury, isBloodsucking, bloodsuckingValue,
                                              DropStep()));
    }
}

void CombatManager::PlayerBreakDef(int attack, int value, TheInjuryType theInjury) {
    if (FightState* s = GetFight()) {
        AfterHit(true, DamageModel::BreakDef(*s, true, attack, value, theInjury, 0));
    }
}

void CombatManager::EnemyBreakDef(int attack, int value, TheInjuryType theInjury) {
    if (FightState* s = GetFight()) {
        AfterHit(false, DamageModel::BreakDef(*s, false, attack, value, theInjury, DropStep()));
    }
}

void CombatManager::PlayerTrueDamage(int attack, TheInjuryType theInjury) {
    if (FightState* s = GetFight()) {
        AfterHit(true, DamageModel::TrueDamage(*s, true, attack, theInjury, 0));
    }
}

void CombatManager::EnemyTrueDamage(int attack, TheInjuryType theInjury) {
    if (FightState* s = GetFight()) {
        AfterHit(false, DamageModel::TrueDamage(*s, false, attack, theInjury, DropStep()));
    }
}

void CombatManager::PlayerHarmHpValue(int attack) {
    if (FightState* s = GetFight()) {
        AfterHit(true, DamageModel::HarmHpValue(*s, true, attack, 0));
    }
}

void CombatManager::EnemeyHarmHpValue(int attack) {
    if (FightState* s = GetFight()) {
        AfterHit(false, DamageModel::HarmHpValue(*s, false, attack, DropStep()));
    }
}

// ---- modifiers

void CombatManager::DamageReduction(bool isPlayer, float value) {
    if (FightState* s = GetFight()) s->DR(isPlayer) = value;
}

void CombatManager::MeleeThrons(bool isPlayer, float value) {
    if (FightState* s = GetFight()) s->MeleeThrons(isPlayer) = value;
}

void CombatManager::AttackUpCasttoTime(bool isPlayer, float value) {
    if (FightState* s = GetFight()) s->AttackUp(isPlayer) -= value;
}

void CombatManager::AttackDownCasttoTime(bool isPlayer, float value) {
    // The item's value is the negative amount that was added, so subtracting it gives the attack
    // back: a debuff of 15 added -15, and taking -15 away returns the 15.
    if (FightState* s = GetFight()) s->AttackUp(isPlayer) -= value;
}

void CombatManager::DefenseUpCasttoTime(bool isPlayer, float value) {
    if (FightState* s = GetFight()) s->DefenseUp(isPlayer) -= value;
}

void CombatManager::DefenseDownCasttoTime(bool isPlayer, float value) {
    if (FightState* s = GetFight()) s->DefenseUp(isPlayer) -= value;
}

// ---- the fight's course

FightEnd CombatManager::CheckEndOfFight(float deltaTime) {
    ICombatView* view = GetCombat();
    if (view == nullptr) {
        return FightEnd::None;
    }
    FightState& s = view->Fight();
    // Win and Loss clear isGame, so the result runs once and later frames stop here.
    if (!s.isGame) {
        return FightEnd::None;
    }
    const FightKind kind = GetKind();
    const FightEnd end = FightRule::Check(s, kind, deltaTime);
    if (kind != FightKind::World) {
        view->ShowCountdown();
    }
    if (end == FightEnd::None) {
        return end;
    }
    // The side the rule set to 0 shows "0".
    view->RefreshHealth(true);
    view->RefreshHealth(false);
    // Whatever is neither None nor Win is handled as a loss.
    if (end == FightEnd::Win) {
        Win();
    } else {
        Loss();
    }
    return end;
}

void CombatManager::Win() {
    // Cleared before the screen and the listeners are called, so code they run already sees the
    // fight as over.
    if (FightState* s = GetFight()) s->isGame = false;
    if (ICombatView* view = GetCombat()) {
        if (isWorld) {
            view->IntoWorldVictory();
        } else {
            view->IntoVictory();
        }
    }
    DestroyEnemy();
    MessageManage::Initial()->Send(MessageEnum::CloseCombat);
    MessageManage::Initial()->Send(MessageEnum::EndGame);
}

void CombatManager::Loss() {
    if (FightState* s = GetFight()) s->isGame = false;
    if (ICombatView* view = GetCombat()) {
        if (isWorld) {
            view->IntoWorldFail();
        } else {
            view->IntoFail();
        }
    }
    DestroyPlayer();
    MessageManage::Initial()->Send(MessageEnum::CloseCombat);
    MessageManage::Initial()->Send(MessageEnum::EndGame);
}

void CombatManager::CheckHoodExplode() {
    FightState* s = GetFight();
    if (s == nullptr) {
        return;
    }
    // Worked on a copy, so that the enemyChanged hint reaches the rule without being written into
    // the screen's own isEnemy.
    FightState seen = *s;
    seen.isEnemy = seen.isEnemy || enemyChanged;
    // Cleared whether or not the rule fires: a hit counts for the next hood check only.
    enemyChanged = false;
    if (FightRule::HoodExplodeDue(seen)) {
        s->isExplode = false;   // before the call: once per fight, whatever the hood does
        HoodExplode();
    }
}

void CombatManager::Update() {
    CheckEndOfFight(rt::Time::deltaTime);
}

void CombatManager::FixedUpdate() {
    CheckHoodExplode();
}

// ---- death and the bonus enemies

void CombatManager::DestroyPlayer() {
    DestroyCar(true);
}

void CombatManager::DestroyEnemy() {
    DestroyCar(false);
}

void CombatManager::DestroyCar(bool isPlayer) {
    UIManager::Initial()->UIFreezePanel(UIPanel::UIEtch);
    // The death shake is the camera's ShakeCamera itself, not weapon 70005's copy.
    if (rt::Scene* scene = rt::Scene::Current()) {
        if (const rt::Camera* camera = scene->System<rt::RenderServer>().MainCamera()) {
            for (const auto& component : camera->GetNode()->Components()) {
                const rt::Component& held = *component;
                // typeid matches the exact class, where a dynamic_cast would also accept classes
                // derived from ShakeCamera.
                if (typeid(held) == typeid(ShakeCamera) && !component->IsDestroyed()) {
                    component->SetEnabled(true);
                }
            }
        }
    }
    AudioManager* audio = AudioManager::Initial();
    // Cleared before PlayExplode, so the explosion sound starts after the clear and is not caught
    // by it.
    if (audio != nullptr) audio->ClearSound();
    // Sent before the car is destroyed below, so listeners can still reach it through GetPlayer or
    // GetEnemy.
    MessageManage::Initial()->Send(isPlayer ? MessageEnum::PlayerDie : MessageEnum::EnemyDie);
    if (audio != nullptr) audio->PlayExplode();
    // Read after the message: if a listener has already destroyed the car, the handle gives null
    // and nothing is destroyed twice.
    rt::Node* car = isPlayer ? player.Get() : enemy.Get();
    if (car != nullptr && car->GetScene() != nullptr) {
        car->GetScene()->Destroy(car);
    }
}

void CombatManager::HoodExplode() {
    rt::Node* car = enemy.Get();
    if (car == nullptr) return;
    if (IHoodExplode* hood = car->GetComponent<IHoodExplode>()) {
        hood->HoodExplode();
    }
}

void CombatManager::EnemyActivity(int num) {
    rt::Node* car = enemy.Get();
    if (car == nullptr) return;
    // Found by interface, so an enemy without IDisgorge is left alone and num is dropped.
    if (IDisgorge* target = car->GetComponent<IDisgorge>()) {
        target->Disgorge(num);
    }
}
