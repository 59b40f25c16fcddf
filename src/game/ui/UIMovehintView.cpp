#include "ui/UIMovehintView.h"

#include "core/ComponentRegistry.h"
#include "ui/Button.h"
#include "ui/UIManager.h"
#include "ui/WidgetHandles.h"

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
