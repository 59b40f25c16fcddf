#include "ui/UIErrorView.h"

#include "core/ComponentRegistry.h"
#include "core/Node.h"
#include "ui/Button.h"
#include "ui/ButtonEvent.h"
#include "ui/Text.h"
#include "ui/WidgetHandles.h"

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
    SetText(errorText, ErrorLabel);
}

void UIErrorView::Show() {
    UIBase::Show();
    ButtonEvent::Initial()->ClickPopUpWindows(reality.Get());
}

void UIErrorView::Close() {
    ButtonEvent::Initial()->ClickRecycleWindows(reality.Get(), UIPanel::UIError, false);
}
