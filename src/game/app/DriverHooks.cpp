#include "game/app/DriverHooks.h"

#include "game/battle/FightDump.h"
#include "game/save/SaveDump.h"
#include "game/ui/LayoutDump.h"
#include "game/ui/UIManager.h"
#include "runtime/loop/Driver.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

void RegisterDriverHooks() {
    // Every existing screen by its panel name, with its layer and whether it is shown or frozen.
    rt::Driver::AddDump("screens", [] { return UIManager::Initial()->Describe(); });
    // Every stored key with its decoded record, fields named as stored.
    rt::Driver::AddDump("save", [] { return nlohmann::json(SaveDump::Stored()); });
    // The running fight's numbers and kind; null without a combat screen.
    FightDump::Register();
    // Every shown widget's rectangle by layer, for layout checks.
    LayoutDump::Register();
    // Opens a screen by its panel name, as the button that leads there would.
    rt::Driver::AddCommand("open", {"open PANEL",
        [](const std::vector<std::string>& args) {
            if (args.size() != 1) {
                return std::string("expected: open PANEL");
            }
            return UIPanelFromName(args[0]) ? std::string() : "no screen named '" + args[0] + "'";
        },
        [](rt::App&, const std::vector<std::string>& args) -> std::string {
            const std::optional<UIPanel> panel = UIPanelFromName(args[0]);
            UIManager::Initial()->UIOpenPanel(*panel);
            const UIBase* screen = UIManager::Initial()->Find(*panel);
            return screen != nullptr ? std::string() : args[0] + " has no template yet";
        }});
}
