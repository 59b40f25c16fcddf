/*
 * Joins both messages with pointers to virtual methods, so a member's own overrides are called.
 */
#include "game/battle/FightMember.h"

void FightMember::JoinFight() {
    changeGame.Join(MessageEnum::ChangeGame, this, &FightMember::ChangeGame);
    endGame.Join(MessageEnum::EndGame, this, &FightMember::EndGame);
}

void FightMember::OnDestroy() {
    changeGame.Leave();
    endGame.Leave();
}
