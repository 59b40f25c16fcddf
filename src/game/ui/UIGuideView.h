#pragma once

#include "game/app/ModelBase.h"
#include "game/ui/UIBase.h"

// The guide screen takes nothing from the tables.
class UIGuideModel : public ModelBase {
public:
    void Load() override {}
};

// The tutorial guide's screen, on the Guide layer. It only carries the screen contract; the
// mask image's GuideMask does the guiding.
class UIGuideView : public UIBase {
public:
    UIGuideView() { LayerType = UILayer::Guide; }

    UILayer Ref() override { return UILayer::Guide; }
};
