/*
 * Runs a star-rating popup: Awake finds the widgets, Start binds the buttons and writes the
 * labels, and Show readies the popup each time it opens. A star press stores its number in
 * countStar and repaints the row, and OK reads that number to choose whether the store opens. Both
 * OK and the close button end in Close, where the closing flag keeps the leaving animation from
 * being started twice.
 */
#include "game/ui/UIEvaluateView.h"

#include "game/ui/ButtonEvent.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/host/UrlOpener.h"
#include "runtime/io/Settings.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <cstdio>
#include <string>
#include <SDL_log.h>

RT_REGISTER_COMPONENT(UIEvaluateView);

void UIEvaluateView::Awake() {
    reality = rt::Handle<rt::Node>(Widget("Reality"));
    for (int i = 0; i < StarCount; ++i) {
        // Widget names count from Score1 while the arrays count from 0. The image and the button
        // are looked up on the same node.
        rt::Node* star = Widget("Reality/Dynamic/AllScore/Score" + std::to_string(i + 1));
        scoreList[static_cast<size_t>(i)] = ComponentAt<rt::Image>(star);
        scoreButtons[static_cast<size_t>(i)] = ComponentAt<rt::Button>(star);
    }
    btn_Accomplish = ComponentAt<rt::Button>(Widget("Reality/Dynamic/Accomplish/Btn_Accomplish"));
    accomplishText = ComponentAt<rt::Text>(Widget("Reality/Dynamic/Accomplish/Btn_Accomplish/Text"));
    btn_Close = ComponentAt<rt::Button>(Widget("Reality/Dynamic/Skip/Btn_Close"));
    rate = ComponentAt<rt::Text>(Widget("Reality/Static/Frame/FrameName"));
    introduce = ComponentAt<rt::Text>(Widget("Reality/Static/Introduce"));
}

void UIEvaluateView::Start() {
    for (int i = 0; i < StarCount; ++i) {
        if (rt::Button* b = scoreButtons[static_cast<size_t>(i)].Get()) {
            // i is captured by value, so each button keeps its own number: i = 3 calls Star(4).
            b->onClick.AddListener(this, [this, i] { Star(i + 1); });
        }
    }
    if (rt::Button* b = btn_Accomplish.Get()) {
        b->onClick.AddListener(this, [this] { Accomplish(); });
    }
    if (rt::Button* b = btn_Close.Get()) {
        b->onClick.AddListener(this, [this] { Close(); });
    }
    SetText(rate, RateLabel);
    SetText(introduce, IntroduceLabel);
    SetText(accomplishText, OkLabel);
}

void UIEvaluateView::Show() {
    UIBase::Show();
    // Without this reset a reopened screen would ignore both OK and close.
    closing = false;
    ClaerStar();
    ButtonEvent::Initial()->ClickPopUpWindows(reality.Get());
}

void UIEvaluateView::Star(int n) {
    countStar = n;
    // ShowStar only fills, so the row is emptied first; going from 5 stars to 2 would otherwise
    // leave stars 3 to 5 full.
    ClaerStar();
    ShowStar();
}

void UIEvaluateView::ShowStar() {
    // countStar is public, so the second bound keeps the index inside scoreList.
    for (int i = 0; i < countStar && i < StarCount; ++i) {
        SetSprite(scoreList[static_cast<size_t>(i)], IconFolder, FullStar);
    }
}

void UIEvaluateView::ClaerStar() {
    for (const rt::Handle<rt::Image>& star : scoreList) {
        SetSprite(star, IconFolder, EmptyStar);
    }
}

void UIEvaluateView::Accomplish() {
    // The leaving animation takes a moment; a second OK in it must not open the store again.
    if (closing) {
        return;
    }
    if (countStar >= StoreStars) {
        const std::string url = rt::Settings::Get("store_url");
        if (url.empty()) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "UIEvaluate: the setting store_url is empty; no store page to open");
        } else {
            rt::UrlOpener::Host().OpenURL(url);
        }
    }
    Close();
}

void UIEvaluateView::Close() {
    if (closing) {
        return;
    }
    closing = true;
    ButtonEvent::Initial()->ClickRecycleWindows(reality.Get(), UIPanel::UIEvaluate, true);
}
