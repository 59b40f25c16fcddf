#include "ui/UIGuideView.h"

#include "core/ComponentRegistry.h"

RT_REGISTER_COMPONENT(UIGuideView);
