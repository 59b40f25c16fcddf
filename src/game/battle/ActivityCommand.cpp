// "activity": starts a bonus round as the hub's bonus-round button does, for the driver (bots and
// end-to-end runs), without waiting for the hub's transition: the fight's arrival follows at
// once. It keeps the button's rule: a round still cooling down does not start.

#include "game/battle/ActivityStart.h"
#include "runtime/loop/Driver.h"

#include <string>
#include <vector>

namespace {

std::string StartActivity() {
    const std::string refusal = ActivityStart::Start();
    if (!refusal.empty()) {
        return refusal;
    }
    ActivityStart::EnterFight();
    return {};
}

struct ActivityCommandRegistrar {
    ActivityCommandRegistrar() {
        rt::Driver::AddCommand("activity", {"activity",
            [](const std::vector<std::string>& args) -> std::string {
                return args.empty() ? std::string{} : std::string("expected: activity");
            },
            [](rt::App& /*app*/, const std::vector<std::string>& /*args*/) { return StartActivity(); }});
    }
};
const ActivityCommandRegistrar registrar;

} // namespace
