#pragma once

#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"

#include <array>

namespace rt {
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// "Rate Us": five stars and OK; four or five stars send the player to the game's store page
// (the setting store_url), fewer only close the screen.
class UIEvaluateView : public UIBase {
public:
    static constexpr int StarCount = 5;
    static constexpr int StoreStars = 4;                      // from this many stars on
    static constexpr const char* IconFolder = "UI/icon/Setting";
    static constexpr const char* FullStar = "btn_star";
    static constexpr const char* EmptyStar = "btn_star_1";
    static constexpr const char* RateLabel = "Rate Us";
    static constexpr const char* IntroduceLabel = "Giveus some feedback";
    static constexpr const char* OkLabel = "OK";

    // 0 to 5; a new screen starts at 0, showing it again does not reset it.
    int countStar = 0;

    UIEvaluateView() { LayerType = UILayer::Topbar; }

    UILayer Ref() override { return UILayer::Topbar; }
    void Show() override;

    void Awake() override;
    void Start() override;

    void OneStar() { Star(1); }
    void TwoStars() { Star(2); }
    void ThreeStars() { Star(3); }
    void FourStars() { Star(4); }
    void FiveStars() { Star(5); }
    void Accomplish();
    void Close();
    // Fills stars 1 to countStar.
    void ShowStar();
    // Empties every star.
    void ClaerStar();

private:
    void Star(int n);

    rt::Handle<rt::Node> reality;
    std::array<rt::Handle<rt::Image>, StarCount> scoreList;
    std::array<rt::Handle<rt::Button>, StarCount> scoreButtons;
    rt::Handle<rt::Button> btn_Accomplish;
    rt::Handle<rt::Text> accomplishText;
    rt::Handle<rt::Button> btn_Close;
    rt::Handle<rt::Text> rate;
    rt::Handle<rt::Text> introduce;
    bool closing = false;   // OK or close pressed: the leaving animation runs
};
