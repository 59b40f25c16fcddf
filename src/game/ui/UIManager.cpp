/*
 * Turns a panel name into a live screen and keeps the record of it in m_Open. Opening reuses the
 * recorded screen or has Make build one from its template, and calls Show either way. Closing
 * drops the record before hiding the screen, while freezing keeps it, so the next open finds the
 * same screen again. The back key and Describe read the same map and pass over entries whose
 * handle is empty.
 */
#include "game/ui/UIManager.h"

#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/ui/UILayerManager.h"
#include "runtime/core/Scene.h"
#include "runtime/input/Input.h"
#include "runtime/io/Template.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <vector>

UIManager::UIManager() {
    // The width test keeps a zero width out of the division. 1080 x 1920 gives 1.78 and is not
    // tall; 1080 x 2340 gives 2.17 and is.
    isAdaptive = rt::Screen::width > 0 && static_cast<float>(rt::Screen::height) / rt::Screen::width >= 2.0f;
    if (rt::Scene* scene = rt::Scene::Current()) {
        // The start scene template nests the UI root under its own root.
        if (rt::Node* root = scene->FindPath("UIRoot")) {
            m_Canvas = rt::Handle<rt::Node>(root->Find("UICanvas"));
        }
    }
}

UIBase* UIManager::Find(UIPanel name) const {
    // An entry with an empty handle gives null just like a missing one, so UIOpenPanel makes the
    // screen anew.
    const auto it = m_Open.find(name);
    return it != m_Open.end() ? it->second.Get() : nullptr;
}

void UIManager::UIOpenPanel(UIPanel name) {
    UIBase* screen = Find(name);
    if (screen == nullptr) {
        screen = Make(name);
    }
    if (screen != nullptr) {
        screen->Show();
    }
}

void UIManager::UIClosePanel(UIPanel name) {
    UIBase* screen = Find(name);
    // The pointer is read before the erase, and the entry goes before Hide runs, so a Find made
    // from inside Hide already sees the panel as closed.
    m_Open.erase(name);
    if (screen != nullptr) {
        screen->Hide();
    }
}

void UIManager::UIFreezePanel(UIPanel name) {
    if (UIBase* screen = Find(name)) {
        screen->Freeze();
    }
}

void UIManager::ReturnHome(UIPanel result) {
    UIOpenPanel(UIPanel::UIHome);
    UIOpenPanel(UIPanel::UIDisPlay);
    UIFreezePanel(UIPanel::UICombat);
    UIFreezePanel(result);
}

void UIManager::LeaveResult(UIPanel result, bool gateOrStageChanged) {
    ReturnHome(result);
    MessageManage* bus = MessageManage::Initial();
    if (gateOrStageChanged) {
        bus->Send(MessageEnum::gateOrStageChange);
    }
    bus->Send(MessageEnum::UIStageMoveBack);
    RebuildFight();
}

void UIManager::RebuildFight() {
    MessageManage* bus = MessageManage::Initial();
    bus->Send(MessageEnum::CreatePlayer);
    bus->Send(MessageEnum::CreateSceneInfo);
    bus->Send(MessageEnum::Camera);
}

UIBase* UIManager::Make(UIPanel name) {
    rt::Scene* scene = rt::Scene::Current();
    if (scene == nullptr) {
        return nullptr;
    }
    std::shared_ptr<rt::Template> prefab;
    const auto cached = m_Cache.find(name);
    if (cached != m_Cache.end()) {
        prefab = cached->second;
    } else {
        prefab = ResourcesManager::Initial()->LoadRes<rt::Template>("UI/Prefabs", UIPanelName(name));
    }
    if (!prefab) {
        return nullptr;
    }
    rt::Node* node = prefab->Instantiate(*scene);
    UIBase* screen = node != nullptr ? node->GetComponent<UIBase>() : nullptr;
    // A template without a UIBase cannot be managed as a screen, so its fresh node is destroyed
    // rather than left in the scene.
    if (screen == nullptr) {
        if (node != nullptr) {
            scene->Destroy(node);
        }
        return nullptr;
    }
    // Parented before Init, so Init already runs with the node inside its layer.
    UILayerManager::Initial()->Set(node, screen->Ref(), false);
    screen->Init();
    m_Cache.emplace(name, prefab);
    // Recorded only after Init, so a Find for this panel from inside Init returns null. The
    // assignment also replaces an old entry whose handle is empty, which emplace would keep.
    m_Open[name] = rt::Handle<UIBase>(screen);
    return screen;
}

namespace {

// The first shown button under `node` named as a close button that a tap would reach.
rt::Node* CloseButton(rt::Node& node) {
    if (!node.ActiveInHierarchy()) {
        return nullptr;
    }
    std::string name = node.name;
    // Lower case lets "Close_Btn" and "Btn_Close" both match. The unsigned char parameter matters
    // because tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.find("close") != std::string::npos && node.GetComponent<rt::Button>() != nullptr &&
        node.GetScene()->System<rt::EventSystem>().Tap(node, false).empty()) {
        return &node;
    }
    // Depth first in child order: a matching node wins over its own descendants, and an earlier
    // sibling's subtree over a later one.
    for (const auto& child : node.Children()) {
        if (rt::Node* found = CloseButton(*child)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

std::vector<UIBase*> UIManager::ShownScreens() const {
    std::vector<UIBase*> shown;
    for (const auto& [panel, handle] : m_Open) {
        if (UIBase* screen = handle.Get(); screen != nullptr && screen->GetNode()->ActiveInHierarchy()) {
            shown.push_back(screen);
        }
    }
    // The map is walked in panel order and the stable sort keeps that order between equal layers;
    // the greater-than puts Popup (5) ahead of Permanent (1).
    std::stable_sort(shown.begin(), shown.end(),
                     [](UIBase* a, UIBase* b) { return static_cast<int>(a->Ref()) > static_cast<int>(b->Ref()); });
    return shown;
}

bool UIManager::Back() {
    const std::vector<UIBase*> shown = ShownScreens();
    for (UIBase* screen : shown) {
        if (rt::Node* close = CloseButton(*screen->GetNode())) {
            // The first close button found settles the result: an empty answer from Tap counts as
            // pressed, and screens further down are not tried.
            return close->GetScene()->System<rt::EventSystem>().Tap(*close).empty();
        }
    }
    // Home with nothing over it (no fight, result or guide): the settings, as the gear would.
    const UIBase* home = Find(UIPanel::UIHome);
    // Only these three layers hold the settings back. A Popup screen does not, as
    // UIMessageTipsView can be shown there with no window open.
    const bool busy = std::any_of(shown.begin(), shown.end(), [](UIBase* screen) {
        const UILayer layer = screen->Ref();
        return layer == UILayer::Normal || layer == UILayer::Topbar || layer == UILayer::Guide;
    });
    if (home == nullptr || !home->GetNode()->ActiveInHierarchy() || busy) {
        return false;
    }
    UIOpenPanel(UIPanel::UISetting);
    return true;
}

nlohmann::json UIManager::Describe() const {
    nlohmann::json screens = nlohmann::json::object();
    for (const auto& [panel, handle] : m_Open) {
        const UIBase* screen = handle.Get();
        if (screen == nullptr) {
            continue;
        }
        // "shown" depends on the node and its parents, "frozen" only on the node's own switch, so
        // a screen under an inactive layer root reports false for both.
        const bool shown = screen->GetNode()->ActiveInHierarchy();
        screens[UIPanelName(panel)] = {
            {"layer", UILayerName(const_cast<UIBase*>(screen)->Ref())},
            {"shown", shown},
            {"frozen", !screen->GetNode()->ActiveSelf()},
        };
    }
    return screens;
}
