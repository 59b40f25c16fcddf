#pragma once

#include "game/battle/FightState.h"
#include "game/battle/ICombatView.h"
#include "game/data/CheckConfig.h"
#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"

#include <string>
#include <vector>

class UICombatModel;

namespace rt {
class Animator;
class Image;
class Node;
class Slider;
class Text;
} // namespace rt

// The fight's HUD over the arena: both cars' health bars with a trailing damage fill, names and
// health numbers, the countdown, a status bar of buff icons per side, the arena's introduction
// text that fades out, and the hint of the reward the gate can drop. It owns the fight's numbers
// (CombatManager applies every hit to them and decides the end), sets them up each time it opens,
// and runs the short result sequences and the revive transition of a boss fight.
class UICombatView : public UIBase, public ICombatView {
public:
    static constexpr float AdaptiveY = 100.0f;            // canvas units, tall screens
    static constexpr float TrailStep = 0.01f;             // trailing fill per physics step, bar share
    static constexpr float ResultDelay = 1.0f;            // seconds from the death to the result screen
    static constexpr float IntroHold = 3.0f;              // seconds the intro text stays fully visible
    static constexpr float IntroFade = 2.0f;              // seconds of its fade, real time
    static constexpr float PunchScale = 1.06f;            // a hit bumps the side's bar this much
    static constexpr float PunchSeconds = 0.18f;
    static constexpr float WarningSeconds = 10.0f;        // the countdown turns red from here
    static constexpr int WorldBossId = 30006;
    static constexpr int WorldChallengeCoolDown = 300;    // seconds
    static constexpr const char* BonusIntroduce = "Collect bonus as much as possible!";
    static constexpr const char* BonusEnemyName = "BOSS - Drill";
    // The world-boss fight has no time limit; the countdown shows this instead of seconds.
    static constexpr const char* NoTimeLimit = "\xE2\x88\x9E";   // infinity sign
    static constexpr const char* PoisonIcon = "icon_buff_Poison";

    // ---- widgets
    rt::Handle<rt::Slider> playerHP;
    rt::Handle<rt::Image> playerTweenFill;
    rt::Handle<rt::Text> playerHPShow;
    rt::Handle<rt::Text> playerNameShow;
    rt::Handle<rt::Slider> enemyHP;
    rt::Handle<rt::Image> enemyTweenFill;
    rt::Handle<rt::Text> enemyHPShow;
    rt::Handle<rt::Text> enemyNameShow;
    rt::Handle<rt::Text> countDown;
    rt::Handle<rt::Node> playerBar;
    rt::Handle<rt::Node> enemyBar;
    rt::Handle<rt::Text> introduceText;
    rt::Handle<rt::Node> transition;
    rt::Handle<rt::Animator> testAnim;
    rt::Handle<rt::Node> rewardHint;
    rt::Handle<rt::Text> reward_text;
    rt::Handle<rt::Image> reward_Icon;

    // ---- state
    FightState fight;
    CheckPoin poin;                 // the row of the last ordinary gate shown
    UICombatModel* model = nullptr;
    std::vector<std::string> clips; // the transition animator's clip names
    float originPos = 0.0f;         // the screen's resting y, canvas units

    UICombatView() { LayerType = UILayer::Normal; }

    // ---- screen contract
    UILayer Ref() override { return UILayer::Normal; }
    void Init() override;
    void Show() override;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // ---- message handlers
    void ChangeGame();
    void Restart();

    // ---- fight operations
    // All ten modifiers back to 0.
    void BuffInit();
    // The Earnings percent at the player's Earnings level, 0 when there is no row.
    int GetCurrentCoinLevel() const;
    // Colour of the intro, name and health texts; the intro shows the arena's introduction.
    void SetColor(const rt::Color& color);
    // The intro text: fully visible for IntroHold seconds, then fades out.
    void ChangeIntroduceText();
    void RewardShowInit();

    // ---- ICombatView
    FightState& Fight() override { return fight; }
    void RefreshHealth(bool isPlayer) override;
    void ShowCountdown() override;
    rt::Node* StatusBar(bool isPlayer) override;
    void IntoVictory() override;
    void IntoFail() override;
    void IntoWorldVictory() override;
    void IntoWorldFail() override;

    // The countdown's text for a number of seconds: whole seconds, at least two digits.
    static std::string CountdownText(float seconds);
    // A health text: the integer part, "0" at or below 0.
    static std::string HealthText(float health);

private:
    void FindWidgets();
    void EnemyInit();
    void PlayerInit();
    void HarmBuff();
    // Removes icons a previous fight left behind without undoing anything (the modifiers were
    // just reset).
    void ClearStatusBars();
    void SetBar(bool isPlayer, float share, bool withTrail);
    void HideTransition();
    // The side's bar bumps once: it was hit.
    void Punch(bool isPlayer);

    rt::Handle<rt::Node> playerPlate;     // "PlayerHP/HPBaseplate", bumped by hits
    rt::Handle<rt::Node> enemyPlate;
    rt::Color countDownColor;       // the template's countdown colour
    rt::Color countDownWarning{1.0f, 0.35f, 0.29f, 1.0f};
    long shownSeconds = -1;         // the whole seconds in shownCountdown
    std::string shownCountdown;
};
