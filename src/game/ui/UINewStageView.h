#pragma once

#include "game/ui/UIBase.h"
#include "game/ui/UIStageMission.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"

#include <string>
#include <vector>

namespace rt {
class Image;
class Node;
class Text;
} // namespace rt

// The stage progress panel on the home screen: the stage number, the player's place among the
// ten gates up to the next boss, that boss's picture, and the daily battle mission. It slides
// away when a fight or the garage starts and comes back afterwards.
class UINewStageView : public UIBase {
public:
    static constexpr int missionCount = 30;
    static constexpr float MoveSeconds = 0.3f;
    static constexpr float BlinkSeconds = 0.5f;             // each way
    inline static const rt::Vec3 AdaptivePos{0.0f, 0.0f, 0.0f};
    inline static const rt::Vec3 NormalPos{0.0f, -97.0f, 0.0f};
    inline static const rt::Vec3 OutPos{0.0f, 4000.0f, 0.0f};
    inline static const rt::Color Green{61.0f / 255.0f, 234.0f / 255.0f, 23.0f / 255.0f, 1.0f};
    inline static const rt::Color White{1.0f, 1.0f, 1.0f, 1.0f};

    rt::Handle<rt::Node> stagePanle;
    UIStageMission mission;
    rt::Handle<rt::Text> level;
    rt::Handle<rt::Node> bossBG;
    rt::Handle<rt::Image> bossIcon;
    rt::Handle<rt::Node> bink;
    std::vector<rt::Handle<rt::Image>> images;

    UINewStageView() { LayerType = UILayer::Permanent; }

    void Show() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowProgressList();
    void MoveOut();
    void MoveToRight();
    void MoveBack();
    void CollectMmission();

    // Where a gate stands on the panel: the dots run from the stage's first gate to its boss
    // gate (the first of the stage whose kind is boss; the stage's last gate when it has none),
    // spread evenly when there are more gates than dots. `dot` is the current gate's dot (from 0),
    // `atBoss` whether the gate is the boss gate itself, `bossGate` the gate the picture shows.
    struct ProgressPlace {
        int dot = 0;
        bool atBoss = false;
        int bossGate = 0;
    };
    static ProgressPlace Place(int gateNumber, int stage, int dots);

private:
    rt::Vec3 RestPos() const;
};
