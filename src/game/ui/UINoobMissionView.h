#pragma once

#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Scheduler.h"

#include <array>
#include <string>

namespace rt {
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// The tutorial tasks: four one-time goals that each pay a fixed reward once, a daily quest of
// 30 fights, and the countdown to the world-boss event. Which tasks were collected is player
// state; the screen shows it and pays. A fresh screen is made at every opening.
class UINoobMissionView : public UIBase {
public:
    static constexpr int TaskCount = 4;                    // the player keeps four task records
    static constexpr int MatReward = 500;                  // material, weapons task
    static constexpr int CoinsReward = 10000;              // money, cars task
    static constexpr int DailyQuestReward = 30000;         // money
    static constexpr int StageRequire = 3;                 // the stage task wants a stage above this
    static constexpr int FrontRewardCar = 10004;
    static constexpr int FrontRewardWeapon = 10004;        // fitted at the Front
    static constexpr int StageRewardWeapon = 70002;        // Rear
    static constexpr int LevelRewardWeapon = 60004;        // Roof
    static constexpr float CountDownSeconds = 1.0f;
    static constexpr float CloseSeconds = 0.3f;
    static constexpr float AdaptiveRootY = -70.0f;
    static constexpr float AdaptiveCloseY = 880.0f;
    static constexpr float StandardRootY = -135.0f;
    static constexpr const char* SpriteFolder = "UI/NoobMission";
    static constexpr const char* EnabledSprite = "btn_green";
    static constexpr const char* DisabledSprite = "btn_currency_240_a";
    static constexpr const char* Title = "Toturial Task";
    static constexpr const char* CollectLabel = "Collect";
    static constexpr const char* ComeBackTomorrow = "Come back tomorrow";
    static constexpr const char* BossIsComing = "<color=#454E51>The boss is coming</color>  <color=#9A1612>";
    static constexpr const char* BossOpenText = "00:00:00";

    // Texts of the rows.
    static std::string WeaponsText(int held, int limit);
    static std::string CarsText(int held, int limit);
    static std::string DailyText(int count, int needed);
    // "hh:mm:ss" of whole seconds, two digits each.
    static std::string TimerText(int seconds);

    // ---- screen state -------------------------------------------------------------------------
    // The task rows in record order: "get500Mat", "getFrontWeapon", "get10000Coins", "level5_Reward".
    std::array<rt::Handle<rt::Node>, TaskCount> taskGroup;
    int weaponLimitIn500Mat = 5;
    int weaponLimitIn10kCoins = 6;
    int carNum_text_12 = 15;
    int dailyQuest_Count = 30;
    float totolTime = 0.0f;      // s left in the front-weapon window
    float secRemain = 0.0f;
    int minRemain = 0;
    bool isWorld = false;        // the world-boss event is open: its row stays hidden
    float originPos = 0.0f;      // the screen root's local y when made

    UINoobMissionView() { LayerType = UILayer::Topbar; }

    UILayer Ref() override { return UILayer::Topbar; }
    void Init() override;
    void Show() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Buttons.
    void OnClick1();
    void OnClick2();
    void OnClick3();
    void OnClick4();
    void OnClick5();
    void OnDailyQuest();
    void OnClickShutPanel();

    // One tick of the front-weapon timer; schedules the next while time is left.
    void CountDown();
    // Hides every task row whose reward is collected.
    void RefreshPanel();

    bool Closing() const { return closing; }

private:
    void ShowPanel();
    // Collection texts, the four task buttons and the daily quest from the player's state now.
    void RefreshTasks();
    void RefreshDailyQuest();
    void SetTimerText();
    // A task is collectable: its condition holds and its reward is not yet collected.
    bool Collectable(int task) const;
    bool LevelRewardCollectable() const;
    // The pay-once tail of every task: record it, grey its button, refresh.
    void Collected(int task);

    // ---- widgets ------------------------------------------------------------------------------
    rt::Handle<rt::Node> dynamic;             // "Dynamic"
    rt::Handle<rt::Image> blackBG_Image;       // "Dynamic/Image"
    rt::Handle<rt::Node> noviceTask;           // "Dynamic/NoviceTask"
    rt::Handle<rt::Text> task_text;            // "Dynamic/NoviceTask/Task_image/Text"
    rt::Handle<rt::Button> close_btn;          // "Dynamic/Close_btn"

    std::array<rt::Handle<rt::Button>, TaskCount> taskButtons;
    rt::Handle<rt::Text> weaponNumText;        // weapons row
    rt::Handle<rt::Text> timerText;            // front-weapon row
    rt::Handle<rt::Text> frontDiscriText;
    rt::Handle<rt::Text> carNumText;           // cars row
    rt::Handle<rt::Text> stageDiscriText;
    rt::Handle<rt::Text> stageCarNumText;
    rt::Handle<rt::Node> levelRow;             // "level20_Reward"
    rt::Handle<rt::Button> levelButton;
    rt::Handle<rt::Text> levelNumText;
    rt::Handle<rt::Node> worldBossRow;
    rt::Handle<rt::Text> worldBossTimer;
    rt::Handle<rt::Button> dailyButton;
    rt::Handle<rt::Text> dailyText;

    rt::Scheduler::TaskId countDownTask = 0;
    bool closing = false;
    float dimAlpha = 1.0f;    // the dimmed background's alpha as the template set it
};
