/*
 * Shows the fixed ad-failure note as a popup: Show plays the window's opening through ButtonEvent,
 * and the close button hands the same "Reality" node to its recycling counterpart together with
 * the panel's id.
 */
#include "game/ui/UIErrorView.h"

#include "game/ui/ButtonEvent.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

RT_REGISTER_COMPONENT(UIErrorView);

void UIErrorView::Awake() {
    reality = rt::Handle<rt::Node>(Widget("Reality"));
    btn_Close = ComponentAt<rt::Button>(Widget("Reality/Btn_Close"));
    errorText = ComponentAt<rt::Text>(Widget("Reality/ErrorBG/ErrorText"));
}

void UIErrorView::Start() {
    if (rt::Button* b = btn_Close.Get()) {
        b->onClick.AddListener(this, [this] { Close(); });
    }
    // The text never changes, so setting it once is enough.
    SetText(errorText, ErrorLabel);
}

void UIErrorView::Show() {
    UIBase::Show();
    ButtonEvent::Initial()->ClickPopUpWindows(reality.Get());
}

void UIErrorView::Close() {
    ButtonEvent::Initial()->ClickRecycleWindows(reality.Get(), UIPanel::UIError, false);
}
