#pragma once

#include <optional>
#include <string>

// Every screen of the game; a screen's template in "UI/Prefabs" is named like its value.
enum class UIPanel {
    UIHome = 0,
    UIEvaluate = 1,
    UISetting = 2,
    UIDisPlay = 3,
    UIRefitNew = 4,
    UINoobMission = 5,
    UINewStage = 6,
    UICombat = 7,
    UIVictory = 8,
    UIFail = 9,
    UIShopping = 10,
    UIMessageTips = 11,
    UIGuide = 12,
    UIMovehint = 13,
    UIError = 14,
    UIActivityError = 15,
    UIMysteryShop = 16,
    UIWorldBoss = 17,
    UIWorldFail = 18,
    UIWorldVictory = 19,
    UIWorldBossAward = 20,
    UIEtch = 21,
    UIBossFail = 22,
};

constexpr int kUIPanelCount = 23;
const char* UIPanelName(UIPanel panel);
std::optional<UIPanel> UIPanelFromName(const std::string& name);
