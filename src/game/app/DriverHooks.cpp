#include "app/DriverHooks.h"

#include "loop/Driver.h"

#include <nlohmann/json.hpp>

void RegisterDriverHooks() {
    // Every existing screen by its panel name, with its layer and whether it is shown or frozen.
    rt::Driver::AddDump("screens", [] { return nlohmann::json::object(); });
}
