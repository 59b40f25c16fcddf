#pragma once

#include "runtime/core/Math.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

// The keys of one JSON object, listed once (when a template is read), so that a component reading
// a dozen properties for every instance does not walk the object's string-keyed tree each time.
class PropIndex {
public:
    PropIndex() = default;
    explicit PropIndex(const nlohmann::json& object);

    // The value under key, or null.
    const nlohmann::json* Find(const char* key) const;

    // What one kind of component made of these values, kept for the next instance (see Props).
    struct Memo {
        const void* kind = nullptr;
        std::shared_ptr<const void> value;
    };
    mutable Memo memo;

private:
    // A key's length and first eight bytes tell most keys apart; only longer keys that agree
    // on both reach a byte compare of the rest.
    struct Key {
        uint64_t head;
        size_t length;
        const char* text;
        const nlohmann::json* value;
    };
    static uint64_t Head(const char* text, size_t length);
    static uint64_t LengthBit(size_t length) { return uint64_t{1} << (length < 63 ? length : 63); }

    std::vector<Key> keys;
    uint64_t lengths = 0;   // a bit for each key length present: most defaults are settled by it
};

// A component's properties in a template, with the place they came from, so that a bad value is
// reported as "<file>: <json pointer>: expected <what>" and the default is kept.
class Props {
public:
    Props(const nlohmann::json& values, std::string file, std::string pointer);
    // Reads through a ready index of values. The index, file and pointer are not copied: they must
    // outlive these props (a template's own parts do).
    Props(const nlohmann::json& values, const PropIndex& index, const std::string& file, const std::string& pointer);

    bool Has(const char* key) const;
    // The value under key as written, or null.
    const nlohmann::json* Get(const char* key) const { return Find(key); }
    const nlohmann::json& Raw() const { return values; }
    const std::string& File() const { return fileRef != nullptr ? *fileRef : file; }
    const std::string& Pointer() const { return pointerRef != nullptr ? *pointerRef : pointer; }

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
    // What a component of kind T made of a template's values the first time, so that further
    // instances copy it instead of reading the values again; null for props outside a template
    // or before Remember. Only what the values alone decide belongs here (no loaded resources).
    template <typename T>
    const T* Recall() const {
        if (index == nullptr || index->memo.kind != KindOf<T>()) {
            return nullptr;
        }
        return static_cast<const T*>(index->memo.value.get());
    }
    // Kept only when no bad value was reported since these props were made (through them or
    // any others, such as a component's nested values): a broken template keeps saying so for
    // every instance, as it would without the memo.
    template <typename T>
    void Remember(T made) const {
        if (index == nullptr || BadReports() != reportsAtStart) {
            return;
        }
        index->memo.kind = KindOf<T>();
        index->memo.value = std::make_shared<const T>(std::move(made));
    }

private:
    const nlohmann::json* Find(const char* key) const;
    static int& BadReports();
    template <typename T>
    static const void* KindOf() {
        static const char kind = 0;
        return &kind;
    }

    const nlohmann::json& values;
    const PropIndex* index = nullptr;
    std::string file;
    std::string pointer;
    const std::string* fileRef = nullptr;      // set instead of file and pointer by the indexed form
    const std::string* pointerRef = nullptr;
    int reportsAtStart = BadReports();
};

} // namespace rt
