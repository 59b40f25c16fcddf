/*
 * Registers the guide screen as a component; its behaviour is inherited.
 */
#include "game/ui/UIGuideView.h"

#include "runtime/core/ComponentRegistry.h"

RT_REGISTER_COMPONENT(UIGuideView);
