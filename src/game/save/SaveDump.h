#pragma once

#include <nlohmann/json.hpp>

#include <string>

// The save as the store holds it, for the driver's `dump save`: one object with every stored key.
// The ten records are decoded and written back out, so every field shows under its stored name
// (absent ones with their constructed value); other keys show their JSON, or their text when it
// is not JSON (empty markers, damaged records kept aside).
class SaveDump {
public:
    static nlohmann::ordered_json Stored();
    // Stored() as one compact line.
    static std::string Text();
};
