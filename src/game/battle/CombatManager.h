#pragma once

#include "game/app/SingletonAutioMono.h"
#include "game/battle/DamageModel.h"
#include "game/battle/FightRule.h"
#include "game/battle/FightState.h"
#include "game/battle/TheInjuryType.h"
#include "runtime/core/Handle.h"

#include "game/data/WeaponConfig.h"

#include <functional>
#include <string>
#include <vector>

namespace rt {
class Node;
}
class BuffItem;
class ICarBody;
class ICombatView;

// The one entry point through which every hit, heal and modifier of a fight reaches its numbers.
// Weapons on the player's car call the Enemy... operations, weapons on the enemy car the
// Player... ones, always with the raw damage; nothing else touches health.
//
// The numbers live in the combat screen's FightState (see ICombatView). CombatManager runs the
// end-of-fight check itself every frame (Update) and the hood trigger every physics step
// (FixedUpdate) while a screen is registered, so the screen only draws. Without a registered
// screen there is no fight: the operations change nothing.
class CombatManager : public SingletonAutioMono<CombatManager> {
public:
    // ---- the fight, set by the scene assembly and the combat screen
    rt::Handle<rt::Node> player;
    rt::Handle<rt::Node> enemy;
    bool isActivity = false;   // bonus round
    bool isWorld = false;      // world-boss fight
    bool isBossAgain = false;  // the next boss fight resumes at enemyHp (revive)
    int enemyHp = 0;           // enemy health saved when a boss gate was lost
    std::string enemyName;     // shown for the enemy; the result screens read it
    int pickAward = 0;         // bonus-round pick-ups collected in this fight
    // The refreshable timed debuffs (attack down, defence down) running on each side.
    std::vector<rt::Handle<BuffItem>> playerBuff;
    std::vector<rt::Handle<BuffItem>> enemyBuff;

    void SetPlayer(rt::Node* car) { player.Reset(car); }
    rt::Node* GetPlayer() const { return player.Get(); }
    void SetEnemy(rt::Node* car) { enemy.Reset(car); }
    rt::Node* GetEnemy() const { return enemy.Get(); }
    // The combat screen registers itself each time it is shown; `screen` must implement
    // ICombatView (otherwise nothing is registered). Null unregisters.
    void SetCombat(rt::Component* screen);
    // The registered screen, or null (none yet, or it was destroyed).
    ICombatView* GetCombat() const;
    // Its fight numbers, or null without a screen.
    FightState* GetFight() const;
    void SetIsActivity(bool value);    // true also resets pickAward
    bool GetIsActivity() const { return isActivity; }
    void SetWorldBoss(bool value) { isWorld = value; }
    bool GetIsWorldBoss() const { return isWorld; }
    void SetBossAgain(bool value) { isBossAgain = value; }
    bool GetBossAgain() const { return isBossAgain; }
    void SetEnemyHp(int value) { enemyHp = value; }
    int GetEnemyHp() const { return enemyHp; }
    void SetName(const std::string& value) { enemyName = value; }
    const std::string& GetName() const { return enemyName; }
    FightKind GetKind() const;

    // The knock-back primitives of each car (its PlayerParent / EnemyParent), or null.
    ICarBody* GetPlayerBody() const;
    ICarBody* GetEnemyBody() const;

    // ---- hits. The Player... ones hit the player's car, the Enemy... ones the enemy's.
    void PlayerReduceHP(int attack, TheInjuryType theInjury, bool isBloodsucking, float bloodsuckingValue);
    void EnemyReduceHP(int attack, TheInjuryType theInjury, bool isBloodsucking, float bloodsuckingValue);
    // Armour-piercing: value percent of the defence is ignored.
    void PlayerBreakDef(int attack, int value, TheInjuryType theInjury);
    void EnemyBreakDef(int attack, int value, TheInjuryType theInjury);
    void PlayerTrueDamage(int attack, TheInjuryType theInjury);
    void EnemyTrueDamage(int attack, TheInjuryType theInjury);
    // Damage over time (the toxic arena, weapon after-effects).
    void PlayerHarmHpValue(int attack);
    void EnemeyHarmHpValue(int attack);

    // ---- heals and modifiers
    // Heal by value percent of the side's starting health, capped at it; shows the buff's effect.
    void AddHP(bool isPlayer, float value, const BuffAttributes& attributes);
    // Timed bonus of value percent for attributes.duration seconds, with an icon and the effect.
    // Stacks: every call adds its own amount and its own icon, each expiring on its own.
    void AttackUp(bool isPlayer, float value, const BuffAttributes& attributes);
    void DefenseUp(bool isPlayer, float value, const BuffAttributes& attributes);
    // Timed attack-down / defence-down of value percent, one per (buff id, weapon) on each side:
    // a repeat while it runs only restarts its time; the amount stays as first applied.
    void AgainstFalling(int id, int value, float duration, bool isPlayer, int weaponId);
    void LessArmor(int id, int value, float duration, bool isPlayer, int weaponId);
    // Replace the side's damage reduction / melee reflection / ranged reflection percent until
    // the screen reopens; the ranged one also shows buff buffid's icon for the rest of the fight.
    void DamageReduction(bool isPlayer, float value);
    void MeleeThrons(bool isPlayer, float value);
    void RemoteThrons(bool isPlayer, float value, int buffid);
    // A refreshable item leaves its side's list (it ended).
    void DeleBuffItem(BuffItem* item, bool isPlayer);
    // Expiry actions of the timed items: subtract value from the side's modifier.
    void AttackUpCasttoTime(bool isPlayer, float value);
    void AttackDownCasttoTime(bool isPlayer, float value);
    void DefenseUpCasttoTime(bool isPlayer, float value);
    void DefenseDownCasttoTime(bool isPlayer, float value);

    // ---- death and the bonus enemies
    void DestroyPlayer();
    void DestroyEnemy();
    // The material enemy's hood blows off; nothing for any other enemy.
    void HoodExplode();
    // The bonus-round target spits out num pick-ups.
    void EnemyActivity(int num);
    void AddAward() { ++pickAward; }
    int GetPickAward() const { return pickAward; }

    // ---- the fight's course (run by Update / FixedUpdate; public for tests)
    // One frame of the end-of-fight check; starts the result when it decides.
    FightEnd CheckEndOfFight(float deltaTime);
    // One physics step of the hood trigger.
    void CheckHoodExplode();

    void Update() override;
    void FixedUpdate() override;

private:
    // The bonus-round drop hook's divisor for the current fight (0: no hook).
    int DropStep() const;
    // After a hit: the drops, then the bars of the sides it changed.
    void AfterHit(bool victimIsPlayer, const DamageModel::HitResult& hit);
    void Win();
    void Loss();
    void DestroyCar(bool isPlayer);
    // The effect "Effect/Buff"/buffEffect of the buff row on the side's car, for 2 seconds.
    void ShowBuffEffect(bool isPlayer, int buffId);
    // A new icon item in the side's status bar (or, without one, on this manager's node, so its
    // timer still runs).
    BuffItem* MakeBarItem(bool isPlayer);
    // The expiry action that runs `action` on this manager while it lives.
    std::function<void(bool, float)> Expiry(void (CombatManager::*action)(bool, float));
    // The running refreshable item (buffId, weaponId) of the side, or null.
    BuffItem* FindBuffItem(bool isPlayer, int buffId, int weaponId);
    void LayRefreshableDown(int id, int value, float duration, bool isPlayer, int weaponId,
                            float& (FightState::*modifier)(bool), void (CombatManager::*expiry)(bool, float));

    rt::Handle<rt::Component> combat;
    ICombatView* combatView = nullptr;   // the same object as combat, valid while it lives
    // The enemy was hit since the last hood check: counts as catching up even if the screen's
    // trailing fill has already caught up in this step (the two steps may run in either order).
    bool enemyChanged = false;
};
