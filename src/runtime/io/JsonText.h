#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <utility>

namespace rt {

// JSON from outside the program (saves, settings, tables, templates, listings), read with bounds:
// nesting deeper than kMaxDepth and numbers that do not fit a double (1e400) are errors, like any
// syntax error, so that nothing later recurses without end or converts an infinity.
struct JsonText {
    static constexpr int kMaxDepth = 128;

    struct Error {
        size_t offset = 0;   // byte offset of the offending character
        std::string what;    // "expected ..., found ..." style text
        // "line L, column C: what" for `text`.
        std::string Describe(const std::string& text) const;
        // "line L, column C".
        std::string Where(const std::string& text) const;
    };

    // False (and `out` untouched) when `text` is not one bounded JSON document.
    template <class Json>
    static bool Parse(const std::string& text, Json& out, Error* error = nullptr) {
        Error found;
        // One parse: it rejects what Check rejects past the depth scan (the same parser); Check
        // runs again only on a failure, for where and what.
        if (CheckDepth(text, found)) {
            Json parsed = Json::parse(text, nullptr, false);
            if (!parsed.is_discarded()) {
                out = std::move(parsed);
                return true;
            }
            if (Check(text, found)) {
                found.what = "not a JSON document";
            }
        }
        if (error != nullptr) {
            *error = found;
        }
        return false;
    }

    // Depth, syntax and number range, without building anything.
    static bool Check(const std::string& text, Error& error);
    // Nesting deeper than kMaxDepth, found by a scan of the characters (strings skipped).
    static bool CheckDepth(const std::string& text, Error& error);
};

} // namespace rt
