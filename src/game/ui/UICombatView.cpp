/*
 * Prepares each fight, draws it, and opens the matching result panel at its end. Show resets the
 * modifiers and status bars, hands the screen to CombatManager, then fills the fight state for the
 * enemy and the player before it sets the arena text and the reward hint. RefreshHealth and
 * ShowCountdown redraw from that state, and FixedUpdate lets the trailing fill sink to the health
 * bar. Two messages reach the screen from outside: one marks the fight as running, the other plays
 * the revive transition.
 */
#include "game/ui/UICombatView.h"

#include "game/app/MessageManage.h"
#include "game/app/ModelManager.h"
#include "game/app/ResourcesManager.h"
#include "game/battle/BuffItem.h"
#include "game/battle/CombatManager.h"
#include "game/battle/HarmBuffItem.h"
#include "game/data/ItemManager.h"
#include "game/data/MapManager.h"
#include "game/data/PropertyManager.h"
#include "game/data/PropertyType.h"
#include "game/save/CurrencyType.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GAManager.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/UICombatModel.h"
#include "game/ui/UIManager.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/anim/Animator.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Template.h"
#include "runtime/render/SpriteLoader.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

#include <algorithm>
#include <cmath>

RT_REGISTER_COMPONENT(UICombatView);

namespace {

constexpr const char* kTransitionStart = "Transition_start";
constexpr float kTransitionEventAt = 1.0f;   // seconds into "Transition_start"
constexpr int kAwardWeapon = 7;
constexpr int kAwardCar = 6;
constexpr int kBossGate = 1;

void SetTextColor(const rt::Handle<rt::Text>& text, const rt::Color& color) {
    rt::Text* t = text.Get();
    if (t == nullptr) {
        return;
    }
    // The text keeps its own alpha, since on the introduction line that is driven by the fade in
    // ChangeIntroduceText.
    const float alpha = t->color.a;
    t->color = color;
    t->color.a = alpha;
    // Dark text gets a light rim and light text a dark one, so either reads over any arena.
    const float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    // The weights add up to 1, so white text scores 1 and gets a black rim. Pure green scores 0.59
    // and counts as light, pure red scores 0.3 and counts as dark.
    const float rim = luminance < 0.5f ? 1.0f : 0.0f;
    t->outlineColor = rt::Color{rim, rim, rim, 0.85f};
}

void ClearSound() {
    if (AudioManager* audio = AudioManager::Initial()) {
        audio->ClearSound();
    }
}

} // namespace

// ---- making the screen ------------------------------------------------------------------------

void UICombatView::Awake() {
    model = ModelManager::Initial()->GetT<UICombatModel>();
    FindWidgets();
    // Remembered before ShowCountdown can apply the warning colour, so that the clock can be given
    // its own colour back.
    if (const rt::Text* clock = countDown.Get()) {
        countDownColor = clock->color;
    }
    // The reward's glow breathes, to catch the eye without moving the icon.
    if (rt::Node* hint = rewardHint.Get()) {
        if (rt::Node* glow = hint->Find("Glow")) {
            ButtonEvent::Initial()->ClickButtonBreath(glow);
        }
    }
    if (rt::Animator* anim = testAnim.Get()) {
        for (const rt::AnimationClip& clip : anim->Clips()) {
            clips.push_back(clip.name);
        }
        anim->AddEvent(kTransitionStart, kTransitionEventAt, "Event_0");
        anim->Rebind();
    }
    // Registered as soon as the screen exists: the camera may send ChangeGame before the screen's
    // first frame.
    MessageManage::Initial()->Logon(MessageEnum::ChangeGame, this, &UICombatView::ChangeGame);
    MessageManage::Initial()->Logon(MessageEnum::Revive, this, &UICombatView::Restart);
}

void UICombatView::OnDestroy() {
    // Undoes the two Logon calls of Awake, so that no later message is delivered to a destroyed
    // screen.
    MessageManage::Initial()->Remove(MessageEnum::ChangeGame, this, &UICombatView::ChangeGame);
    MessageManage::Initial()->Remove(MessageEnum::Revive, this, &UICombatView::Restart);
    // CombatManager holds this screen through a checked handle: nothing to unregister.
}

void UICombatView::FindWidgets() {
    playerHP = ComponentAt<rt::Slider>(Widget("PlayerHP/HPBaseplate/HP"));
    playerTweenFill = ComponentAt<rt::Image>(Widget("PlayerHP/HPBaseplate/HP/Fill Area/TweenFill"));
    playerHPShow = ComponentAt<rt::Text>(Widget("PlayerHP/HPBaseplate/HPShow"));
    playerNameShow = ComponentAt<rt::Text>(Widget("PlayerHP/HPBaseplate/NameShow"));
    enemyHP = ComponentAt<rt::Slider>(Widget("EnemyHP/HPBaseplate/HP"));
    enemyTweenFill = ComponentAt<rt::Image>(Widget("EnemyHP/HPBaseplate/HP/Fill Area/TweenFill"));
    enemyHPShow = ComponentAt<rt::Text>(Widget("EnemyHP/HPBaseplate/HPShow"));
    enemyNameShow = ComponentAt<rt::Text>(Widget("EnemyHP/HPBaseplate/NameShow"));
    countDown = ComponentAt<rt::Text>(Widget("CountDown"));
    playerPlate.Reset(Widget("PlayerHP/HPBaseplate"));
    enemyPlate.Reset(Widget("EnemyHP/HPBaseplate"));
    playerBar.Reset(Widget("StatusBar/PlayerBar"));
    enemyBar.Reset(Widget("StatusBar/EnemyBar"));
    introduceText = ComponentAt<rt::Text>(Widget("Introduce"));
    transition.Reset(Widget("Transition"));
    // Looked up on the overlay node found just above, so transition must be set first.
    testAnim = ComponentAt<rt::Animator>(transition.Get());
    rewardHint.Reset(Widget("RewardHint"));
    reward_text = ComponentAt<rt::Text>(Widget("RewardHint/Reward_text"));
    reward_Icon = ComponentAt<rt::Image>(Widget("RewardHint/Reward_Icon"));
}

void UICombatView::Init() {
    // Stored as well as applied, because Show puts the screen back at this height before each
    // fight.
    originPos = UIManager::Initial()->IsAdaptive() ? AdaptiveY : 0.0f;
    GetNode()->SetLocalPosition(rt::Vec3(0.0f, originPos, 0.0f));
}

// ---- each fight -------------------------------------------------------------------------------

void UICombatView::Show() {
    UIBase::Show();
    GetNode()->SetLocalPosition(rt::Vec3(0.0f, originPos, 0.0f));

    BuffInit();
    ClearStatusBars();
    CombatManager::Initial()->SetCombat(this);

    EnemyInit();
    PlayerInit();
    fight.isPlayer = false;
    fight.isEnemy = false;
    // Must follow ClearStatusBars, which would destroy the items added here, and EnemyInit, whose
    // bonus line and black colour the arena's text and colour may replace.
    HarmBuff();
    RewardShowInit();
}

void UICombatView::BuffInit() {
    fight.ResetModifiers();
}

// Picks the enemy by mode: a bonus round computes it from the stage, a world boss takes its own
// row and the saved health, and an ordinary gate uses the gate table. The bonus test comes first,
// so it wins if both mode flags are set. The name, clock, bar and labels are then set from the
// values the chosen branch left in fight.
void UICombatView::EnemyInit() {
    CombatManager* manager = CombatManager::Initial();
    PlayerDataManager* data = PlayerDataManager::Initial();
    std::string name;
    if (manager->GetIsActivity()) {
        fight.gameTime = static_cast<float>(data->GetInterestNumber());
        // The stage is capped at 7 and counted from 0. Stage 1 gives 10000 health and no defence,
        // stage 3 gives 20000 and 10, and stage 7 or later gives 40000 and 30.
        const int s = std::min(data->GetGate().stage, 7) - 1;
        fight.enemyInitHP = fight.hpEnemy = static_cast<float>(10000 + 5000 * s);
        fight.defenseEnemy = static_cast<float>(5 * s);
        name = BonusEnemyName;
        fight.isExplode = false;
        fight.surplus = 0;
    } else if (manager->GetIsWorldBoss()) {
        if (const WorldBoss* row = ItemManager::Initial()->GetWorldBoss(WorldBossId)) {
            fight.enemyInitHP = static_cast<float>(row->life);
            fight.defenseEnemy = static_cast<float>(row->defense);
            name = row->name;
        }
        // Damage carries over between attempts: IntoWorldFail stores the health left and it is
        // read back here. With 5000 left of 20000 the bar opens at 0.25.
        fight.hpEnemy = static_cast<float>(data->GetWorldBossHP());
        fight.isExplode = false;
        // A name that is empty or the word null is replaced by a random one, so the same enemy may
        // be called something else next time.
        if (name.empty() || name == "null") {
            name = model != nullptr ? model->GetName() : std::string();
        }
    } else {
        const CheckPoin* row = model != nullptr ? model->GetCheckPoin() : nullptr;
        // The row is copied because IntoVictory and IntoFail still need its pointType when the
        // fight ends.
        if (row != nullptr) {
            poin = *row;
        }
        fight.gameTime = static_cast<float>(poin.time);
        fight.enemyInitHP = static_cast<float>(poin.life);
        fight.defenseEnemy = static_cast<float>(poin.defense);
        fight.hpEnemy = static_cast<float>(poin.life);
        // After a revive the boss resumes with the health IntoFail stored. The flag is used up at
        // once, so the next gate starts at full health. enemyInitHP keeps the table value, so a
        // boss of 10000 with 2500 left opens with a quarter of its bar.
        if (manager->GetBossAgain()) {
            fight.hpEnemy = static_cast<float>(manager->GetEnemyHp());
            manager->SetBossAgain(false);
        }
        name = poin.name;
        if (name.empty() || name == "null") {
            name = model != nullptr ? model->GetName() : std::string();
        }
        fight.isExplode = poin.pointType == 2 || poin.pointType == 3;
    }
    manager->SetName(name);

    if (manager->GetIsWorldBoss()) {
        // This mode has no clock, so the text is fixed and a warning colour left by an earlier
        // fight is undone.
        SetText(countDown, NoTimeLimit);
        if (rt::Text* clock = countDown.Get()) {
            clock->color = countDownColor;
        }
    } else {
        ShowCountdown();
    }
    // A starting health of 0 would divide by zero, so the bar is simply empty then.
    const float share = fight.enemyInitHP > 0.0f ? fight.hpEnemy / fight.enemyInitHP : 0.0f;
    // The trail is moved together with the bar, or a reduced start would look like health just
    // lost.
    SetBar(false, share, true);
    SetText(enemyHPShow, HealthText(fight.hpEnemy));
    SetText(enemyNameShow, name);

    if (manager->GetIsActivity()) {
        if (rt::Text* intro = introduceText.Get()) {
            intro->GetNode()->SetActive(true);
            intro->SetText(BonusIntroduce);
            intro->color = rt::Color{0.0f, 0.0f, 0.0f, 1.0f};
        }
        ChangeIntroduceText();
    }
}

void UICombatView::PlayerInit() {
    // P(t): the percent of property t at the player's level in it, 0 without a row.
    const PropertyManager* properties = PropertyManager::Initial();
    auto percent = [this, properties](PropertyType type) {
        const int t = static_cast<int>(type);
        return model != nullptr ? model->GetProperty(t, properties->GetPropertyLevel(t)) : 0;
    };
    const CarAll* car = model != nullptr ? model->GetCarAll(PlayerDataManager::Initial()->GetSelectCar()) : nullptr;
    // Multiplied before dividing, so the fraction is cut only at the end: 255 life at 110 percent
    // is 28050 / 100 = 280. The percent is the whole factor and not a bonus on top, so a missing
    // ladder row gives 0.
    const int life = car != nullptr ? car->life * percent(PropertyType::Life) / 100 : 0;
    const int defense = car != nullptr ? car->defense * percent(PropertyType::Defend) / 100 : 0;
    fight.hpPlayer = fight.playerInitHP = static_cast<float>(life);
    fight.defensePlayer = static_cast<float>(defense);

    SetBar(true, 1.0f, true);
    SetText(playerHPShow, HealthText(fight.playerInitHP));
    // Without a stored name the label keeps the text it has.
    if (const auto& name = PlayerDataManager::Initial()->GetName(); name.has_value() && !name->empty()) {
        SetText(playerNameShow, *name);
    }
}

void UICombatView::HarmBuff() {
    const MapManager* map = MapManager::Initial();
    // Black unless the arena type turns it white. The cases break and do not return, because
    // SetColor at the end also writes the arena's introduction and must run for each type.
    rt::Color color{0.0f, 0.0f, 0.0f, 1.0f};
    switch (map->GetMapType()) {
    case MapType::without:
        break;
    case MapType::weightlessness:
        color = rt::Color{1.0f, 1.0f, 1.0f, 1.0f};
        break;
    case MapType::toxicosis: {
        color = rt::Color{1.0f, 1.0f, 1.0f, 1.0f};
        const auto prefab = ResourcesManager::Initial()->LoadRes<rt::Template>("UI/Prefabs", "BarItem");
        // Each side gets an item with the same attack value, told apart by isPlayer. A side
        // without a status bar is skipped and the other still gets its own.
        for (const bool isPlayer : {true, false}) {
            rt::Node* bar = StatusBar(isPlayer);
            if (bar == nullptr) {
                continue;
            }
            // If the template cannot be loaded, a bare child node takes its place. The
            // HarmBuffItem is added when the node has none, so Init runs either way.
            rt::Node* item = prefab ? prefab->Instantiate(*GetScene(), bar) : bar->CreateChild("BarItem");
            if (item == nullptr) {
                continue;
            }
            HarmBuffItem* harm = item->GetComponent<HarmBuffItem>();
            if (harm == nullptr) {
                harm = item->AddComponent<HarmBuffItem>();
            }
            harm->Init(PoisonIcon, map->GetAttack(), isPlayer);
        }
        break;
    }
    }
    SetColor(color);
}

void UICombatView::SetColor(const rt::Color& color) {
    const std::string& introduce = MapManager::Initial()->GetIntroduce();
    const bool bonusText = CombatManager::Initial()->GetIsActivity() && introduce.empty();
    // A bonus round on an arena without an introduction keeps its own line.
    if (!bonusText) {
        // An empty introduction is written too, which wipes the line of the previous arena. Only a
        // non-empty one is made visible and given a new fade.
        SetText(introduceText, introduce);
        if (!introduce.empty()) {
            if (rt::Text* intro = introduceText.Get()) {
                intro->GetNode()->SetActive(true);
            }
            ChangeIntroduceText();
        }
    }
    SetTextColor(introduceText, color);
    SetTextColor(playerNameShow, color);
    SetTextColor(enemyNameShow, color);
    SetTextColor(playerHPShow, color);
    SetTextColor(enemyHPShow, color);
}

void UICombatView::ChangeIntroduceText() {
    rt::Text* intro = introduceText.Get();
    if (intro == nullptr) {
        return;
    }
    // The running fade and the waiting timer both have to go, or a timer from an earlier call
    // would fade the new line too soon.
    rt::Tween::Kill(intro);
    GetScene()->GetScheduler().CancelAll(intro);
    intro->SetAlpha(1.0f);
    // The callback keeps a checked handle instead of the raw pointer, because the text may be
    // destroyed during the hold.
    rt::Handle<rt::Text> target(intro);
    GetScene()->GetScheduler().After(intro, IntroHold, [target] {
        if (rt::Text* t = target.Get()) {
            rt::Tween::Fade(t, 0.0f, IntroFade).SetUnscaled();
        }
    });
}

void UICombatView::RewardShowInit() {
    rt::Node* hint = rewardHint.Get();
    if (hint == nullptr) {
        return;
    }
    const CheckPoin* row = model != nullptr ? model->GetCheckPoin() : nullptr;
    // A missing gate row counts as 0, the value of a gate without a reward, so both hide the hint.
    // Past that test a row was found, so the model is known to exist.
    const int debris = row != nullptr ? row->debris : 0;
    if (debris == 0) {
        hint->SetActive(false);
        return;
    }
    const AwardList* award = model->GetAwardList(debris);
    if (award == nullptr) {
        return;
    }
    const PlayerDataManager* data = PlayerDataManager::Initial();
    if (award->awardType == kAwardWeapon) {
        // The hint shows only while the player lacks the prize, the same ownership test the
        // boss-fail popup makes.
        const bool show = !data->GetWeaponExist(award->awardID);
        hint->SetActive(show);
        if (show && reward_Icon) {
            reward_Icon->SetSprite(rt::SpriteLoader::Load("UI/icon/Weapon", std::to_string(award->awardID)));
        }
    } else if (award->awardType == kAwardCar) {
        const bool show = !data->GetCarExist(award->awardID);
        hint->SetActive(show);
        if (show && reward_Icon) {
            reward_Icon->SetSprite(rt::SpriteLoader::Load("UI/icon/Car", "icon_car_" + std::to_string(award->awardID)));
        }
    }
}

void UICombatView::ClearStatusBars() {
    for (const bool isPlayer : {true, false}) {
        rt::Node* bar = StatusBar(isPlayer);
        if (bar == nullptr) {
            continue;
        }
        for (const auto& child : bar->Children()) {
            // The items are told first, while their node still exists. Either call may destroy the
            // node by itself, hence the IsDestroyed test before Destroy.
            if (BuffItem* item = child->GetComponent<BuffItem>()) {
                item->Discard();
            }
            if (HarmBuffItem* harm = child->GetComponent<HarmBuffItem>()) {
                harm->EndGame();
            }
            if (!child->IsDestroyed()) {
                GetScene()->Destroy(child.get());
            }
        }
    }
}

// The result is a percentage and not a level: IntoWorldVictory multiplies the award by it and
// divides by 100.
int UICombatView::GetCurrentCoinLevel() const {
    if (model == nullptr) {
        return 0;
    }
    const int earnings = static_cast<int>(PropertyType::Earnings);
    return model->GetProperty(earnings, PropertyManager::Initial()->GetPropertyLevel(earnings));
}

// ---- what CombatManager asks ------------------------------------------------------------------

void UICombatView::ChangeGame() {
    // Show only prepares the numbers; isGame turns true when the ChangeGame message arrives.
    fight.isGame = true;
}

void UICombatView::SetBar(bool isPlayer, float share, bool withTrail) {
    if (rt::Slider* bar = (isPlayer ? playerHP : enemyHP).Get()) {
        bar->SetValueWithoutNotify(share);
    }
    if (withTrail) {
        if (rt::Image* trail = (isPlayer ? playerTweenFill : enemyTweenFill).Get()) {
            trail->SetFillAmount(share);
        }
    }
}

void UICombatView::RefreshHealth(bool isPlayer) {
    const float hp = isPlayer ? fight.hpPlayer : fight.hpEnemy;
    const float init = fight.InitHp(isPlayer);
    // Clamped so that health below zero or above its start still gives a fill from 0 to 1.
    const float share = init > 0.0f ? std::clamp(hp / init, 0.0f, 1.0f) : 0.0f;
    const rt::Slider* bar = (isPlayer ? playerHP : enemyHP).Get();
    // Compared with the value still on the bar, so this has to be read before SetBar overwrites
    // it.
    const bool hurt = bar != nullptr && share < bar->Value();
    // The trail is left behind on purpose. When the bar drops from 0.8 to 0.6 the trail waits at
    // 0.8, and a later heal to 0.9 lifts it to 0.9 through the test below.
    SetBar(isPlayer, share, false);
    // A heal is never trailed: the trailing fill only ever shows health just lost.
    if (rt::Image* trail = (isPlayer ? playerTweenFill : enemyTweenFill).Get(); trail != nullptr && trail->fillAmount < share) {
        trail->SetFillAmount(share);
    }
    SetText(isPlayer ? playerHPShow : enemyHPShow, HealthText(hp));
    if (hurt) {
        Punch(isPlayer);
    }
}

void UICombatView::Punch(bool isPlayer) {
    rt::Node* plate = (isPlayer ? playerPlate : enemyPlate).Get();
    if (plate == nullptr || !plate->ActiveInHierarchy()) {
        return;
    }
    // A punch still running is stopped and the scale put back to 1, so quick hits do not leave two
    // sequences pulling at one plate. Growing takes 35 percent of PunchSeconds and settling back
    // the other 65.
    rt::Tween::Kill(plate);
    plate->SetLocalScale(rt::Vec3(1.0f, 1.0f, 1.0f));
    rt::Tween::NewSequence(plate)
        .Append(rt::Tween::Scale(plate, PunchScale, PunchSeconds * 0.35f))
        .Append(rt::Tween::Scale(plate, 1.0f, PunchSeconds * 0.65f));
}

void UICombatView::ShowCountdown() {
    rt::Text* clock = countDown.Get();
    if (clock == nullptr) {
        return;
    }
    // Asked every frame; the text changes once a second.
    const long whole = std::lround(std::max(0.0f, fight.gameTime));
    if (whole != shownSeconds) {
        shownSeconds = whole;
        shownCountdown = CountdownText(fight.gameTime);
    }
    clock->SetText(shownCountdown);
    // Judged on the exact time, not the rounded one, and set on each call, so a new fight with
    // more time loses the warning colour by itself.
    clock->color = fight.gameTime <= WarningSeconds ? countDownWarning : countDownColor;
}

rt::Node* UICombatView::StatusBar(bool isPlayer) {
    return (isPlayer ? playerBar : enemyBar).Get();
}

void UICombatView::FixedUpdate() {
    for (const bool isPlayer : {true, false}) {
        // A reference into fight, so clearing it below ends the catch-up in the shared state.
        // Until the flag is set, the trail stays where it is.
        bool& catching = fight.CatchingUp(isPlayer);
        if (!catching) {
            continue;
        }
        rt::Image* trail = (isPlayer ? playerTweenFill : enemyTweenFill).Get();
        rt::Slider* bar = (isPlayer ? playerHP : enemyHP).Get();
        if (trail == nullptr || bar == nullptr) {
            // With a widget missing there is nothing to move, so the flag is dropped and not tried
            // again on each step.
            catching = false;
            continue;
        }
        // The trail sinks by a fixed amount per step, so a larger loss takes longer to drain. It
        // is pinned to the bar once it reaches or passes it: with a step of 0.02, a trail at 0.61
        // over a bar at 0.60 would fall to 0.59 and be set to 0.60.
        trail->SetFillAmount(trail->fillAmount - TrailStep);
        if (bar->Value() >= trail->fillAmount) {
            trail->SetFillAmount(bar->Value());
            catching = false;
        }
    }
}

std::string UICombatView::CountdownText(float seconds) {
    // Rounded to the nearest second and padded to two digits: 0.4 reads "00" and 9.4 reads "09".
    // No minutes are split off, so 120 reads "120". A negative time counts as 0.
    const long whole = std::lround(std::max(0.0f, seconds));
    char text[24];
    std::snprintf(text, sizeof text, "%02ld", whole);
    return text;
}

std::string UICombatView::HealthText(float health) {
    // The fraction is cut, not rounded: 99.9 reads "99", and 0.5 reads "0" although some health is
    // left. Negative health reads "0".
    const long whole = health > 0.0f ? static_cast<long>(health) : 0;
    return std::to_string(whole);
}

// ---- result sequences -------------------------------------------------------------------------

void UICombatView::HideTransition() {
    if (rt::Node* overlay = transition.Get()) {
        overlay->SetActive(false);
    }
}

void UICombatView::IntoVictory() {
    // Read now and carried into the callback, so a change of poin during the delay cannot alter
    // the choice.
    const bool bossGate = poin.pointType == kBossGate;
    GetScene()->GetScheduler().After(this, ResultDelay, [this, bossGate] {
        // Cleared before the panel opens, so that a sound the panel starts is not cut off.
        ClearSound();
        UIManager::Initial()->UIOpenPanel(UIPanel::UIVictory);
        if (bossGate) {
            HideTransition();
        }
    });
}

void UICombatView::IntoFail() {
    const bool bossGate = poin.pointType == kBossGate;
    GetScene()->GetScheduler().After(this, ResultDelay, [this, bossGate] {
        ClearSound();
        if (bossGate) {
            UIManager::Initial()->UIOpenPanel(UIPanel::UIBossFail);
            // EnemyInit starts the boss from this value once the popup's revive has set the
            // boss-again flag. An ordinary gate takes the other branch and stores nothing.
            CombatManager::Initial()->SetEnemyHp(static_cast<int>(fight.hpEnemy));
            HideTransition();
        } else {
            UIManager::Initial()->UIOpenPanel(UIPanel::UIFail);
        }
    });
}

void UICombatView::IntoWorldVictory() {
    PlayerDataManager* data = PlayerDataManager::Initial();
    // The rewards are booked at once and not in the delayed callback, so the player data already
    // holds them when the award panel opens.
    if (const WorldBoss* row = ItemManager::Initial()->GetWorldBoss(WorldBossId)) {
        data->SetWorldBossDefeat();
        if (row->awardType == 1) {
            // Only money is scaled by the earnings percent, with the fraction dropped: 555 at 110
            // percent is 61050 / 100 = 610. The other currency is paid as the table has it.
            data->AddMoney(row->award * GetCurrentCoinLevel() / 100, CurrencyType::Money);
        } else {
            data->AddMoney(row->award, CurrencyType::strongFossil);
        }
        // For reward types 4 and 5 no weapon is added and no unlock event is sent.
        if (row->rewardType != 4 && row->rewardType != 5) {
            GAManager::Initial()->GADesignEvent("Unlock_weapon_" + std::to_string(row->rewardID));
            data->AddWeapon(row->rewardID, row->rewardType);
            data->SetWeaponShow(row->rewardID);
        }
    }
    GetScene()->GetScheduler().After(this, ResultDelay, [] {
        ClearSound();
        UIManager::Initial()->UIOpenPanel(UIPanel::UIWorldBossAward);
    });
}

void UICombatView::IntoWorldFail() {
    // Stored before the delay, so the next attempt can go on from this health.
    PlayerDataManager::Initial()->SetWorldBossHP(static_cast<int>(fight.hpEnemy));
    GetScene()->GetScheduler().After(this, ResultDelay, [] {
        ClearSound();
        UIManager::Initial()->UIOpenPanel(UIPanel::UIWorldFail);
        // Set inside the callback, so ResultDelay has passed before the cool-down is reset.
        PlayerDataManager::Initial()->ChallengeTimeReset(WorldChallengeCoolDown);
    });
}

// ---- the revive transition --------------------------------------------------------------------

void UICombatView::Restart() {
    // The overlay lives on this screen: it must be showing for the transition to play.
    GetNode()->SetActive(true);
    // HideTransition switched the overlay off when the boss-fail popup opened. It has to be on
    // again before Play, because the animator sits on this node.
    if (rt::Node* overlay = transition.Get()) {
        overlay->SetActive(true);
    }
    if (rt::Animator* anim = testAnim.Get()) {
        // None of the fight's numbers change here; the boss's stored health is taken up when Show
        // next runs EnemyInit.
        anim->Play(kTransitionStart);
    }
    if (AudioManager* audio = AudioManager::Initial()) {
        audio->Transition();
    }
}
