/*
 * Registers HomeStandInScreen as a component, so a template can name it.
 */
#include "UIHomeFixture.h"

namespace hometest {
RT_REGISTER_COMPONENT(HomeStandInScreen);
}
