#include "battle/FightDump.h"

#include "battle/CombatManager.h"
#include "battle/FightState.h"
#include "loop/Driver.h"

nlohmann::ordered_json FightDump::Describe() {
    CombatManager* manager = CombatManager::Initial();
    const FightState* s = manager != nullptr ? manager->GetFight() : nullptr;
    if (s == nullptr) {
        return nullptr;
    }
    nlohmann::ordered_json out;
    out["kind"] = FightRule::KindName(manager->GetKind());
    out["hpPlayer"] = s->hpPlayer;
    out["hpEnemy"] = s->hpEnemy;
    out["playerInitHP"] = s->playerInitHP;
    out["enemyInitHP"] = s->enemyInitHP;
    out["defensePlayer"] = s->defensePlayer;
    out["defenseEnemy"] = s->defenseEnemy;
    out["gameTime"] = s->gameTime;
    out["playerAttackUp"] = s->playerAttackUp;
    out["enemyAttackUp"] = s->enemyAttackUp;
    out["playerDefenseUp"] = s->playerDefenseUp;
    out["enemyDefenseUp"] = s->enemyDefenseUp;
    out["playerDR"] = s->playerDR;
    out["enemyDR"] = s->enemyDR;
    out["playerMeleeThrons"] = s->playerMeleeThrons;
    out["enemyMeleeThrons"] = s->enemyMeleeThrons;
    out["playerRemoteThrons"] = s->playerRemoteThrons;
    out["enemyRemoteThrons"] = s->enemyRemoteThrons;
    out["isGame"] = s->isGame;
    out["isExplode"] = s->isExplode;
    out["surplus"] = s->surplus;
    out["isPlayer"] = s->isPlayer;
    out["isEnemy"] = s->isEnemy;
    out["enemyName"] = manager->GetName();
    out["pickAward"] = manager->GetPickAward();
    return out;
}

void FightDump::Register() {
    rt::Driver::AddDump("fight", [] { return nlohmann::json(Describe()); });
}
