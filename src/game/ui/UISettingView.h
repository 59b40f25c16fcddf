#pragma once

#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"

namespace rt {
class Button;
class Image;
class InputField;
class Node;
class Text;
} // namespace rt

// The settings: the nickname, the music, sound and vibration switches, and the way to the
// rating screen. Closing freezes it, so the next opening shows the same object again.
class UISettingView : public UIBase {
public:
    static constexpr const char* IconFolder = "UI/icon/Setting";
    static constexpr const char* FrameLabel = "Setting";
    static constexpr const char* NameIntroduceLabel = "You can edit your nickname";
    static constexpr const char* PlaceholderLabel = "You name";
    static constexpr const char* SaveLabel = "Save";

    UISettingView() { LayerType = UILayer::Topbar; }

    UILayer Ref() override { return UILayer::Topbar; }
    void Show() override;

    void Awake() override;
    void Start() override;

    void SaveName();
    void Music();
    void Voice();
    void BtnShake();
    void RateUs();
    void Close();
    // No action in this game: the buttons only answer the press.
    void TermsOfUse();
    void Restore();

    void MusicIcon(bool isMusic);
    void SoundIcon(bool isSound);
    // Also the vibration switch every vibration request checks.
    void ShakeIcon(bool isShake);

private:
    static rt::Node* NodeOf(const rt::Handle<rt::Button>& button);

    rt::Handle<rt::Node> reality;
    rt::Handle<rt::InputField> field_Name;
    rt::Handle<rt::Text> placeholder;
    rt::Handle<rt::Button> btn_Save;
    rt::Handle<rt::Text> saveText;
    rt::Handle<rt::Button> btn_Music;
    rt::Handle<rt::Button> btn_Voice;
    rt::Handle<rt::Button> btn_Shake;
    rt::Handle<rt::Button> btn_RateUs;
    rt::Handle<rt::Button> btn_Close;
    rt::Handle<rt::Button> termsOfUse;
    rt::Handle<rt::Button> restore;
    rt::Handle<rt::Text> frameName;
    rt::Handle<rt::Text> nameIntroduce;
};
