#pragma once

#include "game/app/Singleton.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIPanel.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Node.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <vector>

namespace rt {
class Template;
}

// Owns the screens: opens (making them from "UI/Prefabs" templates, cached), freezes and closes.
class UIManager : public Singleton<UIManager> {
public:
    UIManager();

    std::map<UIPanel, std::shared_ptr<rt::Template>> m_Cache;
    std::map<UIPanel, rt::Handle<UIBase>> m_Open;
    bool isAdaptive = false;
    rt::Handle<rt::Node> m_Canvas;

    void UIOpenPanel(UIPanel name);
    void UIClosePanel(UIPanel name);
    void UIFreezePanel(UIPanel name);
    // Leaving a fight's result screen: home and the hub come back, the fight HUD and `result`
    // are frozen for the next fight.
    void ReturnHome(UIPanel result);
    // The whole way out of a result screen to home: ReturnHome, then the stage map told the gate
    // or stage moved (when it did) and slid back, and the next fight's car, arena and camera built.
    void LeaveResult(UIPanel result, bool gateOrStageChanged);
    // The player's car, the arena and the camera built again for the next fight.
    static void RebuildFight();

    // The display is tall: height over width at least 2.0.
    bool IsAdaptive() const { return isAdaptive; }
    rt::Node* M_Canvas() const { return m_Canvas.Get(); }

    // The phone's back key (Escape, a gamepad's B): presses the close button of the top-most
    // screen that has one a finger could press; with none, on the home screen, opens the
    // settings. False when it did nothing.
    bool Back();
    // The screens shown now, the top-most layer first (within a layer, in panel order).
    std::vector<UIBase*> ShownScreens() const;

    // The screen of that name if it exists now (shown or frozen), else null.
    UIBase* Find(UIPanel name) const;
    // Every existing screen: { "UIHome": { "layer": "Permanent", "shown": true, "frozen": false } }.
    nlohmann::json Describe() const;

private:
    UIBase* Make(UIPanel name);
};
