#pragma once

#include "runtime/core/Math.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace rt {

// A component's properties in a template, with the place they came from, so that a bad value is
// reported as "<file>: <json pointer>: expected <what>" and the default is kept.
class Props {
public:
    Props(const nlohmann::json& values, std::string file, std::string pointer);

    bool Has(const char* key) const;
    const nlohmann::json& Raw() const { return values; }
    const std::string& File() const { return file; }
    const std::string& Pointer() const { return pointer; }

    float Float(const char* key, float fallback) const;
    int Int(const char* key, int fallback) const;
    bool Bool(const char* key, bool fallback) const;
    std::string String(const char* key, const std::string& fallback = "") const;
    Vec2 Vector2(const char* key, Vec2 fallback) const;
    Vec3 Vector3(const char* key, Vec3 fallback) const;
    // "#RRGGBB[AA]" or [r, g, b(, a)] in 0..1.
    Color Colour(const char* key, Color fallback) const;
    std::vector<std::string> Strings(const char* key) const;
    std::vector<float> Floats(const char* key) const;
    // Nested object (empty props when absent).
    Props Child(const char* key) const;

    // Reports a bad value at key.
    void Bad(const char* key, const char* expected) const;

private:
    const nlohmann::json& values;
    std::string file;
    std::string pointer;
};

} // namespace rt
