#pragma once

#include "game/data/JsonRecord.h"
#include "game/save/SaveJson.h"
#include "runtime/io/JsonText.h"

#include <nlohmann/json.hpp>

#include <string>

// The JSON codec of records: one object per record, members named as the fields and in their
// order. Decoding keeps a record's constructed value for every absent member; text that is not
// the record's JSON decodes to nothing (TrySerialize says why) and never throws into the game.
class Escaping {
public:
    // Text to record; a fresh record when the text cannot be decoded.
    template <class T>
    static T Serialize(const std::string& text) {
        T record{};
        TrySerialize(text, record);
        return record;
    }

    // Text to record; false (record untouched, reason in `error`) when it cannot be decoded.
    template <class T>
    static bool TrySerialize(const std::string& text, T& record, std::string* error = nullptr) {
        nlohmann::ordered_json json;
        rt::JsonText::Error bad;
        if (!rt::JsonText::Parse(text, json, &bad)) {
            if (error != nullptr) {
                *error = "not JSON: " + bad.Describe(text);
            }
            return false;
        }
        return FromJson(json, record, error);
    }

    template <class T>
    static bool FromJson(const nlohmann::ordered_json& json, T& record, std::string* error = nullptr) {
        try {
            T decoded{};
            from_json(json, decoded);
            record = std::move(decoded);
            return true;
        } catch (const nlohmann::json::exception& e) {
            if (error != nullptr) {
                // nlohmann starts with "[json.exception.<kind>.<id>] "; the reader wants the rest.
                const std::string what = e.what();
                const size_t tag = what.rfind("] ", what.find(' '));
                *error = what.front() == '[' && tag != std::string::npos ? what.substr(tag + 2) : what;
            }
            return false;
        }
    }

    // Record to text.
    template <class T>
    static std::string Deserialization(const T& record) {
        // Invalid UTF-8 in a player's text is replaced rather than refused, so a save never fails.
        return ToJson(record).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }

    template <class T>
    static nlohmann::ordered_json ToJson(const T& record) {
        nlohmann::ordered_json json;
        to_json(json, record);
        return json;
    }
};
