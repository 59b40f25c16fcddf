/*
 * Turns panel and layer values into names, and panel names back into values, through arrays
 * indexed by the enum value; a value out of range gives an empty string, an unmatched name gives
 * nullopt.
 */
#include "game/ui/UIPanel.h"

#include "game/ui/UILayer.h"

namespace {

// Entry i must name value i. A missing entry would be a null pointer, which the string comparison
// in UIPanelFromName cannot take.
constexpr const char* kPanelNames[kUIPanelCount] = {
    "UIHome", "UIEvaluate", "UISetting", "UIDisPlay", "UIRefitNew", "UINoobMission", "UINewStage", "UICombat",
    "UIVictory", "UIFail", "UIShopping", "UIMessageTips", "UIGuide", "UIMovehint", "UIError", "UIActivityError",
    "UIMysteryShop", "UIWorldBoss", "UIWorldFail", "UIWorldVictory", "UIWorldBossAward", "UIEtch", "UIBossFail",
};

constexpr const char* kLayerNames[kUILayerCount] = {
    "Background", "Permanent", "Normal", "Topbar", "Guide", "Popup", "Etch",
};

} // namespace

const char* UIPanelName(UIPanel panel) {
    const int i = static_cast<int>(panel);
    return i >= 0 && i < kUIPanelCount ? kPanelNames[i] : "";
}

std::optional<UIPanel> UIPanelFromName(const std::string& name) {
    for (int i = 0; i < kUIPanelCount; ++i) {
        if (name == kPanelNames[i]) {
            return static_cast<UIPanel>(i);
        }
    }
    return std::nullopt;
}

const char* UILayerName(UILayer layer) {
    const int i = static_cast<int>(layer);
    return i >= 0 && i < kUILayerCount ? kLayerNames[i] : "";
}
