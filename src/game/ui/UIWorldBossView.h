#pragma once

#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"

#include <string>

namespace rt {
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// The world-boss event window: the boss's remaining health (kept across attempts), the time the
// event has left, and either "Begin" or the cool-down after a lost attempt with a video to skip it.
class UIWorldBossView : public UIBase {
public:
    static constexpr int WorldBossId = 30006;
    static constexpr const char* BeginLabel = "Begin";
    static constexpr const char* NameLabel = "Boss";
    static constexpr const char* RemainingPrefix = "Event time remaining ";

    // "37.50%" for 750 of 2000; a boss without life reads 0.
    static std::string HealthPercent(int hp, int life);
    static float HealthShare(int hp, int life);
    // "<color=#ff3600>Cool Down 04:10</color>" for 250 s.
    static std::string CoolDownText(int cd);

    UIWorldBossView() { LayerType = UILayer::Topbar; }

    UILayer Ref() override { return UILayer::Topbar; }
    void Show() override;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Buttons.
    void Close();
    void Begin();
    void Refresh();
    // The video has paid: the cool-down is skipped and the fight starts.
    void BeginWorldBoss();

    // The player has started a fight from this opening.
    bool HasLeft() const { return left; }

private:
    void ShowHealth();
    void ShowCoolDown();
    // The event is open, not over, and nothing has started from this opening yet.
    bool CanBegin() const;

    rt::Handle<rt::Node> reality;
    rt::Handle<rt::Button> closeButton;
    rt::Handle<rt::Node> beginNode;
    rt::Handle<rt::Button> beginButton;
    rt::Handle<rt::Text> beginText;
    rt::Handle<rt::Node> refreshNode;
    rt::Handle<rt::Button> refreshButton;
    rt::Handle<rt::Text> refreshText;
    rt::Handle<rt::Node> coolDownNode;
    rt::Handle<rt::Text> coolDown;
    rt::Handle<rt::Text> defeatWorldBoss;
    rt::Handle<rt::Text> showHP;
    rt::Handle<rt::Image> lifebar;
    rt::Handle<rt::Text> nameText;
    bool left = false;
};
