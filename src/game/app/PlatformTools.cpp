/*
 * Every vibration call takes the same route: it hands Forward a lambda naming one controller
 * method, and Forward runs it only when the setting is on and a controller is stored, otherwise
 * dropping the request silently.
 */
#include "game/app/PlatformTools.h"

namespace {

template <typename Call>
void Forward(Call call) {
    if (PlatformTools::isVibrate && PlatformTools::vc != nullptr) {
        call(*PlatformTools::vc);
    }
}

} // namespace

void PlatformTools::VibrateLong() { Forward([](IVibrateCtrler& c) { c.VibrateLong(); }); }
void PlatformTools::VibrateShortLight() { Forward([](IVibrateCtrler& c) { c.VibrateShortLight(); }); }
void PlatformTools::VibrateShortHeavy() { Forward([](IVibrateCtrler& c) { c.VibrateShortHeavy(); }); }
void PlatformTools::Vibrate() { Forward([](IVibrateCtrler& c) { c.Vibrate(); }); }
void PlatformTools::VibrateLongIG() { Forward([](IVibrateCtrler& c) { c.VibrateLongIG(); }); }
void PlatformTools::VibrateShortLightIG() { Forward([](IVibrateCtrler& c) { c.VibrateShortLightIG(); }); }
void PlatformTools::VibrateShortHeavyIG() { Forward([](IVibrateCtrler& c) { c.VibrateShortHeavyIG(); }); }
void PlatformTools::VibrateIG() { Forward([](IVibrateCtrler& c) { c.VibrateIG(); }); }

void PlatformTools::InitVibrate(IVibrateCtrler* controller) {
    // Deletes any controller stored before; the new one must come from plain new, because
    // unique_ptr frees it with delete.
    vc.reset(controller);
}
