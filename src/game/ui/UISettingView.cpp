/*
 * Runs the settings screen: it loads the current name and switch states into the widgets and
 * writes each change straight back to the manager that holds it. Awake looks up the widgets, Start
 * hooks up the buttons and fixed captions, and Show reads the stored state again on each opening.
 * The three switches share one path: flip the setting, answer the press, then read the setting
 * back to choose the icon. No copy of a switch is kept in the view, so the managers remain the
 * only source for what the icons show.
 */
#include "game/ui/UISettingView.h"

#include "game/app/PlatformTools.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/UIManager.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"

RT_REGISTER_COMPONENT(UISettingView);

namespace {

// Does nothing when the button is missing, so the icon methods can be called without checking the
// handle first.
void SetIcon(const rt::Handle<rt::Button>& button, const char* name) {
    if (rt::Button* b = button.Get()) {
        SetSprite(ComponentAt<rt::Image>(b->GetNode()), UISettingView::IconFolder, name);
    }
}

} // namespace

// Gives the press effects a node to work on, or null when the handle no longer resolves to a
// button.
rt::Node* UISettingView::NodeOf(const rt::Handle<rt::Button>& button) {
    rt::Button* b = button.Get();
    return b != nullptr ? b->GetNode() : nullptr;
}

// Must run before Start and Show, which both work through the handles filled here. The paths
// follow the prefab's node tree, so a node renamed or moved there needs the same change here.
void UISettingView::Awake() {
    reality = rt::Handle<rt::Node>(Widget("Reality"));
    field_Name = ComponentAt<rt::InputField>(Widget("Reality/Dynamic/Account/Field_Name"));
    placeholder = ComponentAt<rt::Text>(Widget("Reality/Dynamic/Account/Field_Name/Placeholder"));
    btn_Save = ComponentAt<rt::Button>(Widget("Reality/Dynamic/Account/Btn_Save"));
    saveText = ComponentAt<rt::Text>(Widget("Reality/Dynamic/Account/Btn_Save/Text"));
    btn_Music = ComponentAt<rt::Button>(Widget("Reality/Dynamic/Vocality/Btn_Music"));
    btn_Voice = ComponentAt<rt::Button>(Widget("Reality/Dynamic/Vocality/Btn_Voice"));
    btn_Shake = ComponentAt<rt::Button>(Widget("Reality/Dynamic/Vocality/Btn_Shake"));
    btn_RateUs = ComponentAt<rt::Button>(Widget("Reality/Dynamic/Skip/Btn_RateUs"));
    btn_Close = ComponentAt<rt::Button>(Widget("Reality/Dynamic/Skip/Btn_Close"));
    termsOfUse = ComponentAt<rt::Button>(Widget("Reality/Dynamic/Skip/TermsOfUse"));
    restore = ComponentAt<rt::Button>(Widget("Reality/Dynamic/Restore"));
    frameName = ComponentAt<rt::Text>(Widget("Reality/Static/Frame/FrameName"));
    nameIntroduce = ComponentAt<rt::Text>(Widget("Reality/Static/PlayerName/NameIntroduce"));
}

void UISettingView::Start() {
    // A button that was not found is skipped and the others still get their listeners. The inner
    // lambda copies the method pointer because it is called long after this function has returned.
    auto bind = [this](const rt::Handle<rt::Button>& button, void (UISettingView::*action)()) {
        if (rt::Button* b = button.Get()) {
            b->onClick.AddListener(this, [this, action] { (this->*action)(); });
        }
    };
    bind(btn_Save, &UISettingView::SaveName);
    bind(btn_Music, &UISettingView::Music);
    bind(btn_Voice, &UISettingView::Voice);
    bind(btn_Shake, &UISettingView::BtnShake);
    bind(btn_RateUs, &UISettingView::RateUs);
    bind(btn_Close, &UISettingView::Close);
    bind(termsOfUse, &UISettingView::TermsOfUse);
    bind(restore, &UISettingView::Restore);
    SetText(frameName, FrameLabel);
    SetText(nameIntroduce, NameIntroduceLabel);
    SetText(placeholder, PlaceholderLabel);
    SetText(saveText, SaveLabel);
}

void UISettingView::Show() {
    UIBase::Show();
    const AudioManager* audio = AudioManager::Initial();
    PlayerDataManager* player = PlayerDataManager::Initial();
    MusicIcon(audio->IsMusic());
    SoundIcon(audio->IsSound());
    ShakeIcon(player->GetIsShake());
    ButtonEvent::Initial()->ClickPopUpWindows(reality.Get());
    if (rt::InputField* field = field_Name.Get()) {
        // A player with no stored name gets an empty field, which also clears text left from an
        // earlier opening.
        field->SetText(player->GetName().value_or(""));
    }
}

void UISettingView::SaveName() {
    ButtonEvent::Initial()->ClickButton(NodeOf(btn_Save));
    if (const rt::InputField* field = field_Name.Get()) {
        PlayerDataManager::Initial()->SetName(field->GetText());
    }
}

void UISettingView::Music() {
    AudioManager* audio = AudioManager::Initial();
    // The switch comes before the read below, so the icon shows the state the manager really ended
    // up in rather than an assumed opposite.
    audio->SwitchMusic();
    ButtonEvent::Initial()->ClickButton(NodeOf(btn_Music));
    MusicIcon(audio->IsMusic());
}

void UISettingView::Voice() {
    AudioManager* audio = AudioManager::Initial();
    audio->SwitchSound();
    ButtonEvent::Initial()->ClickButton(NodeOf(btn_Voice));
    SoundIcon(audio->IsSound());
}

void UISettingView::BtnShake() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    // The new value goes to the player data first; ShakeIcon then reads it back and passes it on
    // to the platform flag.
    player->SetIsShake(!player->GetIsShake());
    ButtonEvent::Initial()->ClickButton(NodeOf(btn_Shake));
    ShakeIcon(player->GetIsShake());
}

void UISettingView::RateUs() {
    UIManager::Initial()->UIOpenPanel(UIPanel::UIEvaluate);
}

void UISettingView::Close() {
    ButtonEvent::Initial()->ClickRecycleWindows(reality.Get(), UIPanel::UISetting, false);
}

void UISettingView::TermsOfUse() {
    ButtonEvent::Initial()->ClickButton(NodeOf(termsOfUse));
}

void UISettingView::Restore() {
    ButtonEvent::Initial()->ClickButton(NodeOf(restore));
}

void UISettingView::MusicIcon(bool isMusic) {
    SetIcon(btn_Music, isMusic ? "btn_music" : "btn_music_1");
}

void UISettingView::SoundIcon(bool isSound) {
    SetIcon(btn_Voice, isSound ? "btn_voice" : "btn_voice_1");
}

void UISettingView::ShakeIcon(bool isShake) {
    // Set outside the icon call, so the flag follows the setting even when the button is missing.
    // Show also comes through here, which brings the flag in line with the player data on each
    // opening.
    PlatformTools::isVibrate = isShake;
    SetIcon(btn_Shake, isShake ? "btn_shock" : "btn_shock_1");
}
