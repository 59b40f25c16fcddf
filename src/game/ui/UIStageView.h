#pragma once

#include "game/save/Gate.h"
#include "game/ui/UIBase.h"
#include "game/ui/UIStageMission.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"

#include <string>
#include <vector>

class UIStageModel;

namespace rt {
class Animator;
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// The stage row: the current row of five gates with their kinds and results, and a button that
// jumps back to the stage's boss after a lost boss fight (played through UIStageAnim on the
// transition overlay). It carries no screen name of its own: the progress panel's template
// holds it (see the README's screen list).
class UIStageView : public UIBase {
public:
    static constexpr int missionCount = 30;
    static constexpr float MoveSeconds = 0.3f;
    static constexpr const char* StartState = "Transition_start";
    static constexpr const char* EndState = "Transition_end";

    // Where the blocks rest, slide out and slide aside (local positions).
    inline static const rt::Vec3 ButtonAdaptive{318.0f, -1126.0f, 0.0f};
    inline static const rt::Vec3 StageAdaptive{0.0f, -16.0f, 0.0f};
    inline static const rt::Vec3 RowAdaptive{0.0f, -128.0f, 0.0f};
    // Between the stage panel and the shop button: lower down it covered the second car card.
    inline static const rt::Vec3 ButtonNormal{318.0f, -530.0f, 0.0f};
    inline static const rt::Vec3 StageNormal{0.0f, -102.0f, 0.0f};
    inline static const rt::Vec3 RowNormal{0.0f, -213.0f, 0.0f};
    inline static const rt::Vec3 StageOut{0.0f, 4000.0f, 0.0f};
    inline static const rt::Vec3 RowOut{0.0f, 3000.0f, 0.0f};
    inline static const rt::Vec3 ButtonOut{0.0f, -5000.0f, 0.0f};
    inline static const rt::Vec3 StageRight{3000.0f, 102.0f, 0.0f};
    inline static const rt::Vec3 RowRight{3000.0f, 213.0f, 0.0f};
    inline static const rt::Vec3 ButtonRight{2700.0f, -1150.0f, 0.0f};

    rt::Handle<rt::Text> stageText;
    rt::Handle<rt::Button> bossChallenge_Btn;
    rt::Handle<rt::Text> bossChallenge_Text;
    rt::Handle<rt::Node> bossChallengeObj;
    rt::Handle<rt::Node> dynamic;
    rt::Handle<rt::Node> slider_Obj;
    rt::Handle<rt::Node> level_Obj;
    UIStageMission mission;
    std::vector<rt::Handle<rt::Image>> levelGroup;
    std::vector<rt::Handle<rt::Image>> markCircleGroup;
    rt::Handle<rt::Node> transition;
    rt::Handle<rt::Animator> testAnim;

    Gate playerGate;
    std::vector<int> currentGateTypeList;
    std::vector<std::string> clips;
    UIStageModel* model = nullptr;

    UIStageView() { LayerType = UILayer::Permanent; }

    void Show() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowPlayerCurrentStage();
    void CalculateLevelIndex();
    void ShowGateFightResult();
    void MoveOut();
    void MoveToRight();
    void MoveBack();
    void CollectMmission();
    void CancelInteractable();
    void ChallengeBoss();

    // The row icon of a gate kind in "UI/Icon/Stage" ("" for an ordinary gate or an unknown kind).
    static const char* KindIcon(int pointType);
    // The result mark of a GateType in "Divide/US" ("" for Done or an unknown value).
    static const char* ResultMark(int gateType);

private:
    void Place(const rt::Handle<rt::Node>& node, const rt::Vec3& position);
    void Slide(const rt::Handle<rt::Node>& node, const rt::Vec3& position);
    void SetIcon(int slot, const char* folder, const char* sprite);
    void DisableIcon(int slot);
};
