#pragma once

#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"

namespace rt {
class Button;
class Node;
class Text;
} // namespace rt

// The note that a rewarded ad could not be shown; the ad layer opens it instead of paying.
class UIErrorView : public UIBase {
public:
    static constexpr const char* ErrorLabel = "Oops, unable to watch ads, please try later";

    UIErrorView() { LayerType = UILayer::Popup; }

    UILayer Ref() override { return UILayer::Popup; }
    void Show() override;

    void Awake() override;
    void Start() override;

    void Close();

private:
    rt::Handle<rt::Node> reality;
    rt::Handle<rt::Button> btn_Close;
    rt::Handle<rt::Text> errorText;
};
