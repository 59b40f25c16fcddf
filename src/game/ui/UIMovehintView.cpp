/*
 * Binds the button found in Awake to Close during Start, and Close leaves the rest to UIManager;
 * if the button is missing, no listener is added.
 */
#include "game/ui/UIMovehintView.h"

#include "game/ui/UIManager.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/ui/Button.h"

RT_REGISTER_COMPONENT(UIMovehintView);

void UIMovehintView::Awake() {
    close_Btn = ComponentAt<rt::Button>(Widget("Reality/Dynamic/Close_Btn"));
}

void UIMovehintView::Start() {
    if (rt::Button* b = close_Btn.Get()) {
        b->onClick.AddListener(this, [this] { Close(); });
    }
}

void UIMovehintView::Close() {
    UIManager::Initial()->UIClosePanel(UIPanel::UIMovehint);
}
