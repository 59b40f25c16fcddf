/*
 * Strikes the rival at once, without a shot in flight, in timed bursts. The base class keeps the
 * timing and the damage, while the derived coils supply the sound, the glow and the look of a
 * strike through virtual hooks. ChangeGame resets the clocks and finds the rival; Update then runs
 * attackCd between bursts and attackInterval between strikes, and calls Strike until attackCount
 * is used up. Init has to come first, because side, damage and sound are set there.
 */
#include "game/battle/weapons/LightningWeapons.h"

#include "game/app/ResourcesManager.h"
#include "game/battle/weapons/BoltLine.h"
#include "game/battle/weapons/RangedKit.h"
#include "game/battle/weapons/WeaponKit.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Template.h"

RT_REGISTER_COMPONENT(Weapon_60007);
RT_REGISTER_COMPONENT(Weapon_30006);

namespace {

constexpr float kStrikeLife = 1.0f;   // s the bolt and the spark stay

// The template is read once and kept (a strike every beat read and parsed it from disk).
rt::Node* MakeStrikeEffect(const char* name, rt::Scene& scene, rt::Node* parent) {
    ResourcesManager* cache = ResourcesManager::Initial();
    const auto model = cache != nullptr ? cache->LoadRes<rt::Template>("Effect", name)
                                        : rt::Resources::Load<rt::Template>("Effect", name);
    if (model == nullptr) {
        return nullptr;
    }
    rt::Node* effect = model->Instantiate(scene, parent);
    // Strikes come 0.2 s apart and each effect lives 1 s, so all four bolts of a long burst can be
    // on screen together.
    scene.Destroy(effect, kStrikeLife);
    return effect;
}

// Both lines of the bolt end on the rival, wherever the bolt's node is turned.
void StretchLines(rt::Node* bolt, const rt::Node* rival) {
    if (bolt == nullptr || rival == nullptr) {
        return;
    }
    for (const char* name : {"Line (1)", "Line"}) {
        rt::Node* lineNode = bolt->Find(name);
        BoltLine* line = lineNode != nullptr ? lineNode->GetComponent<BoltLine>() : nullptr;
        if (line != nullptr) {
            // The point is set in the line's own space, so the bolt must have its final rotation
            // before this runs.
            line->SetPosition(1, lineNode->InverseTransformPoint(rival->Position()));
        }
    }
}

} // namespace

// ---- shared

void LightningWeapon::Init(bool isPlayerSide, int attackValue) {
    isPlayer = isPlayerSide;
    attack = attackValue;
    BindSound();
}

void LightningWeapon::ChangeGame() {
    isCreate = false;
    isAttack = true;
    target.Reset(WeaponKit::Rival(isPlayer));
    attackInterval = 0.2f;
    attackCd = 1.0f;
    OnChangeGame();
}

void LightningWeapon::EndGame() {
    isAttack = false;
    OnEndGame();
}

void LightningWeapon::Update() {
    if (!isAttack) {
        return;
    }
    attackCd -= rt::Time::deltaTime;
    if (attackCd <= 0.0f) {
        // This clock keeps running during the burst. Four strikes take about 0.8 s and the next
        // burst is at least 2 s away, so attackCount is used up before it is drawn again.
        attackCd = rt::Random::Range(2.0f, 3.0f);
        attackCount = rt::Random::Range(3, 5);
        isCreate = true;
    }
    if (!isCreate) {
        return;
    }
    attackInterval -= rt::Time::deltaTime;
    if (WeaponKit::Due(attackInterval)) {
        Strike();
    }
}

void LightningWeapon::Strike() {
    rt::Node* rival = target.Get();
    // With no rival only the picture is skipped; the sound, the damage call and the count go on,
    // so the burst still ends.
    if (rival != nullptr) {
        ShowStrike(rival);
    }
    attackInterval = 0.2f;
    WeaponKit::PlayFromStart(attackAudio.Get());
    WeaponKit::ReduceHP(isPlayer, attack, TheInjuryType::Remote);
    if (--attackCount <= 0) {
        isCreate = false;
    }
}

// ---- 60007

void Weapon_60007::Awake() {
    lighting.Reset(GetNode()->Find("Cannonbarrel/Lighting"));
    pos.Reset(GetNode()->Find("Pos"));
    isAttack = false;
}

void Weapon_60007::BindSound() {
    attackAudio.Reset(WeaponKit::Bind(RangedKit::RoofSource(isPlayer), AudioPanel::dudio_60007_ATK, 0.2f, false));
}

void Weapon_60007::OnChangeGame() {
    WeaponKit::Show(lighting, true);
}

void Weapon_60007::OnEndGame() {
    WeaponKit::Show(lighting, false);
}

void Weapon_60007::ShowStrike(rt::Node* rival) {
    rt::Node* from = pos.Get() != nullptr ? pos.Get() : GetNode();
    rt::Node* bolt = MakeStrikeEffect("30006_ATk", *GetScene(), from);
    MakeStrikeEffect("30006_Hit", *GetScene(), rival);
    if (bolt != nullptr) {
        const float a = GetNode()->Angle();
        // For the player 360 - a turns the bolt back against the weapon's angle: a = 30 gives 330,
        // the same as -30.
        bolt->SetLocalEuler(isPlayer ? rt::Vec3(0.0f, 0.0f, 360.0f - a) : rt::Vec3(0.0f, 180.0f, a));
        StretchLines(bolt, rival);
    }
}

// ---- 30006

void Weapon_30006::BindSound() {
    attackAudio.Reset(WeaponKit::Bind(AudioSourcePanel::EnemyBossWeaponSound, AudioPanel::dudio_60007_ATK, 0.2f, false));
}

void Weapon_30006::ShowStrike(rt::Node* rival) {
    rt::Node* bolt = MakeStrikeEffect("30006_ATk", *GetScene(), GetNode());
    StretchLines(bolt, rival);
    if (rt::Node* spark = MakeStrikeEffect("30006_Hit", *GetScene(), nullptr)) {
        // Placed once and not parented to the rival, the spark stays put while the car moves on.
        spark->SetPosition(rival->Position());
    }
}
