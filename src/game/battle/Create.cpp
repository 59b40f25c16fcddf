/*
 * Builds and swaps the pieces of a fight as messages arrive. An enemy build replaces the
 * background, then the enemy car, and only then sets up the shadow, because a new shadow is placed
 * on a wall inside the background. The car then goes to CombatManager with two flags that tell a
 * gate, a bonus round and a world boss apart. The player's car is rebuilt on its own path, which
 * shares the shadow and livery steps.
 */
#include "game/battle/Create.h"

#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/battle/CombatManager.h"
#include "game/battle/EnemyParent.h"
#include "game/battle/PlayerParent.h"
#include "game/data/CheckPointManager.h"
#include "game/data/ItemManager.h"
#include "game/data/MapManager.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Template.h"
#include "runtime/render/SpriteLoader.h"
#include "runtime/render/SpriteRenderer.h"

#include <cstdio>
#include <SDL_log.h>

RT_REGISTER_COMPONENT(Create);

namespace {

constexpr int kActivityMapId = 1;
constexpr int kWorldBossId = 30006;
constexpr const char* kActivityCar = "20003";

// Takes the old object out of the arena at once (its colliders, drawing and handlers stop this
// frame) and frees it at the end of the frame.
void Discard(rt::Handle<rt::Node>& slot) {
    if (rt::Node* old = slot.Get()) {
        old->SetActive(false);
        old->GetScene()->Destroy(old);
    }
    // Emptied here rather than when the replacement arrives, so a failed load leaves no reference
    // to a node that is being destroyed.
    slot.Reset();
}

rt::Node* InstantiateUnder(const std::string& folder, const std::string& name, rt::Node* parent) {
    const auto prefab = ResourcesManager::Initial()->LoadRes<rt::Template>(folder, name);
    if (!prefab || parent == nullptr) {
        return nullptr;
    }
    return prefab->Instantiate(*parent->GetScene(), parent);
}

} // namespace

// The parent handles are filled first, since each build instantiates under one of them. The gate
// is built before the player so that the player's first shadow can find the ground wall in the
// background.
void Create::Awake() {
    carPos.Reset(ChildOrMake("Car", kCarX, kCarY));
    BGPos.Reset(ChildOrMake("Background", 0.0f, 0.0f));
    enemyPos.Reset(ChildOrMake("Enemy", kEnemyX, kCarY));

    MessageManage* bus = MessageManage::Initial();
    bus->Logon(MessageEnum::CreateSceneInfo, this, &Create::CreateSceneInfo);
    bus->Logon(MessageEnum::CreatePlayer, this, &Create::CreatePlayer);
    bus->Logon(MessageEnum::CreateActivity, this, &Create::CreateActivity);
    bus->Logon(MessageEnum::CreateWorldBoss, this, &Create::CreateWorldBoss);
    bus->Logon(MessageEnum::SelectCreatePlayer, this, &Create::SelectCreatePlayer);
    registered = true;

    CreateSceneInfo();
    SelectCreatePlayer();
}

// Removes the same pairs that Awake logged on; a handler added there needs its line here too.
void Create::OnDestroy() {
    if (!registered) {
        return;
    }
    MessageManage* bus = MessageManage::Initial();
    bus->Remove(MessageEnum::CreateSceneInfo, this, &Create::CreateSceneInfo);
    bus->Remove(MessageEnum::CreatePlayer, this, &Create::CreatePlayer);
    bus->Remove(MessageEnum::CreateActivity, this, &Create::CreateActivity);
    bus->Remove(MessageEnum::CreateWorldBoss, this, &Create::CreateWorldBoss);
    bus->Remove(MessageEnum::SelectCreatePlayer, this, &Create::SelectCreatePlayer);
}

void Create::CreateSceneInfo() {
    const CheckPointManager* gates = CheckPointManager::Initial();
    const CheckPoin* row = gates->GetCheckPoin();
    if (row == nullptr) {
        // Past the last gate: nothing to build, the arena stays as it stands.
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Create: no gate row for gate %d", PlayerDataManager::Initial()->GetNumber());
        return;
    }
    if (const Map* map = gates->GetMap()) {   // without an arena row the current one stays
        BuildBackground(*map);
    }
    rt::Node* car = BuildEnemy(std::to_string(row->carID));
    rt::Node* shadow = PlaceShadow(enemyShadow);
    if (car != nullptr) {
        car->AddComponent<EnemyParent>()->Init(*row, shadow);
    }
    CombatManager* combat = CombatManager::Initial();
    // The car is handed over even when null, and both flags are written each time, because the
    // previous fight may have been a bonus round or a world boss.
    combat->SetEnemy(car);
    combat->SetIsActivity(false);
    combat->SetWorldBoss(false);
    DressRival();
    MessageManage::Initial()->Send(MessageEnum::SetColor);
}

void Create::CreatePlayer() {
    BuildPlayer(false);
}

void Create::SelectCreatePlayer() {
    BuildPlayer(true);
}

void Create::CreateActivity() {
    if (const Map* map = CheckPointManager::Initial()->GetMap(kActivityMapId)) {
        BuildBackground(*map);
    }
    rt::Node* car = BuildEnemy(kActivityCar);
    rt::Node* shadow = PlaceShadow(enemyShadow);
    if (car != nullptr) {
        car->AddComponent<EnemyParent>()->Init(shadow);
    }
    CombatManager* combat = CombatManager::Initial();
    combat->SetEnemy(car);
    combat->SetWorldBoss(false);
    combat->SetIsActivity(true);   // also resets pickAward
}

// One row supplies both the arena (row->map) and the car template (row->bossId). It is tested
// before any Discard, so a missing row leaves the current objects in place.
void Create::CreateWorldBoss() {
    const WorldBoss* row = ItemManager::Initial()->GetWorldBoss(kWorldBossId);
    if (row == nullptr) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "Create: no world-boss row %d", kWorldBossId);
        return;
    }
    if (const Map* map = CheckPointManager::Initial()->GetMap(row->map)) {
        BuildBackground(*map);
    }
    rt::Node* car = BuildEnemy(std::to_string(row->bossId));
    rt::Node* shadow = PlaceShadow(enemyShadow);
    if (car != nullptr) {
        car->AddComponent<EnemyParent>()->Init(*row, shadow);
    }
    CombatManager* combat = CombatManager::Initial();
    combat->SetEnemy(car);
    combat->SetWorldBoss(true);
    combat->SetIsActivity(false);
    MessageManage::Initial()->Send(MessageEnum::SetColor);
}

// Reads the selection from the player data, so a new car id has to be stored there before the
// message is sent. Id 5, for example, loads template "5" from Model/Car.
void Create::BuildPlayer(bool isPlay) {
    Discard(player);
    rt::Node* car = InstantiateUnder("Model/Car", std::to_string(PlayerDataManager::Initial()->GetSelectCar()), carPos.Get());
    if (car != nullptr) {
        car->tag = "Player";
        player.Reset(car);
    }
    rt::Node* shadow = PlaceShadow(playerShadow);
    if (car != nullptr) {
        car->AddComponent<PlayerParent>()->Init(shadow, isPlay);
    }
    CombatManager::Initial()->SetPlayer(car);
    // The enemy car is not rebuilt here, but its livery depends on the player's choice and may
    // have to change.
    DressRival();
}

void Create::BuildBackground(const Map& map) {
    Discard(bg);
    // Set before the arena is instantiated, and set even if its template turns out to be missing.
    MapManager::Initial()->SetMapType(map);
    if (rt::Node* arena = InstantiateUnder("Background", map.mapName, BGPos.Get())) {
        bg.Reset(arena);
    }
}

rt::Node* Create::BuildEnemy(const std::string& carId) {
    Discard(enemy);
    enemyCarId = carId;
    // The new car wears its template's own sprites. If the flag stayed true from the previous car,
    // DressRival would skip a twin that still needs changing.
    rivalDressed = false;
    rt::Node* car = InstantiateUnder("Model/Car", carId, enemyPos.Get());
    if (car != nullptr) {
        car->tag = "Enemy";
        enemy.Reset(car);
    }
    return car;
}

void Create::DressRival() {
    rt::Node* car = enemy.Get();
    rt::Node* body = car != nullptr ? car->Find("Body") : nullptr;
    auto* art = body != nullptr ? body->GetComponent<rt::SpriteRenderer>() : nullptr;
    if (art == nullptr) {
        return;
    }
    // With enemy 5 and player 5, twin is true and rivalDressed false, so the rival sprites go on.
    // When the player moves to car 6, the two values are reversed and the plain sprites return.
    // Equal values mean there is nothing to change.
    const bool twin = enemyCarId == std::to_string(PlayerDataManager::Initial()->GetSelectCar());
    if (twin == rivalDressed) {
        return;
    }
    const std::string folder = "Model/Car/Sprites/" + enemyCarId;
    const char* suffix = twin ? "_rival" : "";
    std::shared_ptr<rt::Sprite> livery = rt::SpriteLoader::Load(folder + "_body" + suffix);
    std::shared_ptr<rt::Sprite> wheel = rt::SpriteLoader::Load(folder + "_wheel" + suffix);
    // Both sprites must load before either is applied, so body and wheels cannot end up in
    // different liveries. On failure rivalDressed keeps its value and the next call tries again.
    if (livery == nullptr || wheel == nullptr) {
        return;
    }
    art->SetSprite(std::move(livery));
    // A car that lacks one of these nodes just skips it. The wheel sprite is copied, not moved,
    // because up to three renderers share it.
    for (const char* tyre : {"TyreL/Sprite", "TyreR/Sprite", "TyreZ/Sprite"}) {
        rt::Node* node = car->Find(tyre);
        if (auto* rim = node != nullptr ? node->GetComponent<rt::SpriteRenderer>() : nullptr) {
            rim->SetSprite(wheel);
        }
    }
    rivalDressed = twin;
}

rt::Node* Create::PlaceShadow(rt::Handle<rt::Node>& shadow) {
    if (!shadow) {
        // First placed on the arena's ground line, then kept outside the background so that it
        // survives the background's changes.
        rt::Node* arena = bg.Get();
        rt::Node* ground = arena != nullptr ? arena->Find("AirWall/Wall3") : nullptr;
        rt::Node* made = InstantiateUnder("Model/Car", "shadow", ground != nullptr ? ground : GetNode());
        if (made == nullptr) {
            return nullptr;
        }
        made->SetParent(GetNode()->Parent(), true);
        shadow.Reset(made);
    }
    rt::Node* node = shadow.Get();
    node->SetActive(true);
    // The shadow outlives its car, and Enemy::Init narrows it to 0.85 in x, so the scale is put
    // back before the next car uses it.
    node->SetLocalScale(rt::Vec3(1.0f, 1.0f, 1.0f));
    return node;
}

rt::Node* Create::ChildOrMake(const char* name, float x, float y) {
    rt::Node* self = GetNode();
    if (rt::Node* child = self->Find(name)) {
        return child;
    }
    rt::Node* made = self->CreateChild(name);
    // Only a node made here gets the default position; one already in the scene keeps its own. The
    // defaults put the enemy 10 units right of the player, 12.2 against 2.2.
    made->SetLocalPosition(rt::Vec3(x, y, 0.0f));
    return made;
}
