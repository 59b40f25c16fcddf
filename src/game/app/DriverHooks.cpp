#include "app/DriverHooks.h"

#include "battle/FightDump.h"
#include "loop/Driver.h"
#include "save/SaveDump.h"
#include "ui/UIManager.h"

#include <nlohmann/json.hpp>

void RegisterDriverHooks() {
    // Every existing screen by its panel name, with its layer and whether it is shown or frozen.
    rt::Driver::AddDump("screens", [] { return UIManager::Initial()->Describe(); });
    // Every stored key with its decoded record, fields named as stored.
    rt::Driver::AddDump("save", [] { return nlohmann::json(SaveDump::Stored()); });
    // The running fight's numbers and kind; null without a combat screen.
    FightDump::Register();
}
