#pragma once

#include "game/battle/TheInjuryType.h"
#include "game/services/AudioPanel.h"
#include "game/services/AudioSourcePanel.h"
#include "runtime/core/Handle.h"

#include <string>

namespace rt {
class AudioSource;
class Collider2D;
class Node;
} // namespace rt
class ICarBody;

// What every weapon class asks of the fight around it: which side it strikes, the sound sources
// of its slot, the rival's knock-backs and the hits on the rival's side. Weapons on the player's
// car (isPlayer) strike "Enemy", the others "Player".
namespace WeaponKit {

// ---- timers
// A weapon timer counted down in frame time is due within TimerSlack of zero: twelve frames of
// 1/60 s leave float dust above 0 after 0.2 s, which would make a 0.2 s beat every thirteenth
// frame (0.217 s). Every repeating weapon timer uses this one rule.
constexpr float TimerSlack = 1e-4f;   // s
inline bool Due(float timeLeft) { return timeLeft <= TimerSlack; }

// ---- sides
const char* RivalTag(bool isPlayer);
// The collider touched belongs to the rival's car body (its tag, not a wheel or a wall).
bool IsRival(const rt::Collider2D* other, bool isPlayer);
// The rival car's root, or null outside a fight.
rt::Node* Rival(bool isPlayer);
// The knock-backs of a side's car (PlayerParent / EnemyParent), or null.
ICarBody* Body(bool playerSide);
inline ICarBody* RivalBody(bool isPlayer) { return Body(!isPlayer); }
// The knock-backs of the car a collider belongs to, or null.
ICarBody* BodyOf(const rt::Node* touched);

// ---- hits on the rival's side
void ReduceHP(bool isPlayer, int attack, TheInjuryType kind, bool isBloodsucking = false, float value = 0.0f);
void TrueDamage(bool isPlayer, int attack, TheInjuryType kind);
void BreakDef(bool isPlayer, int attack, int value, TheInjuryType kind);

// ---- sound: the slot sources of a side
AudioSourcePanel FrontSource(bool isPlayer);
AudioSourcePanel RearSource(bool isPlayer);
// Where a rear shell or ray fired by this side sounds its hit.
AudioSourcePanel RearHitSource(bool isPlayer);
rt::AudioSource* Bind(AudioSourcePanel source, AudioPanel clip, float volume, bool loop);
void Play(rt::AudioSource* source);          // start unless playing
void PlayFromStart(rt::AudioSource* source);
void Stop(rt::AudioSource* source);

// ---- effects from the "Effect" folder
// A copy of the effect under parent, shown or hidden; null when there is no such effect.
rt::Node* MakeEffect(const std::string& name, rt::Node* parent, bool visible);
void Show(const rt::Handle<rt::Node>& effect, bool visible);

} // namespace WeaponKit
