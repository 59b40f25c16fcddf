#pragma once

#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

// JSON mapping of table and save records: one JSON object per record, members named exactly as
// the fields. A member that is absent (or JSON null) keeps the field's constructed value. A member
// of the wrong kind raises nlohmann's type_error (302) whose text names the member's full path,
// e.g. "carAll[2].bringWeapon[0].bringWeaponID: expected an integer, found string", so whoever
// decodes a document can report where it went wrong.
//
// Records declare their members once with ZORVIK_JSON_RECORD(Type, field, field, ...); this
// generates from_json/to_json for any nlohmann basic_json (json and ordered_json alike, so a
// writer that keeps the declared field order can use ordered_json).
namespace json_record {

// The member path of the value being decoded, innermost last.
inline std::vector<std::string>& PathStack() {
    thread_local std::vector<std::string> stack;
    return stack;
}

inline std::string PathText() {
    std::string text;
    for (const std::string& segment : PathStack()) {
        if (!text.empty() && segment.front() != '[') {
            text += '.';
        }
        text += segment;
    }
    return text.empty() ? std::string("(document)") : text;
}

// "[i]", built by appending: GCC 12 at -O3 takes the "[" + std::string&& of operator+ (an insert
// at the front) for an overlapping copy and warns with -Wrestrict.
inline std::string IndexSegment(std::size_t i) {
    std::string segment(1, '[');
    segment += std::to_string(i);
    segment += ']';
    return segment;
}

class PathGuard {
public:
    explicit PathGuard(std::string segment) { PathStack().push_back(std::move(segment)); }
    ~PathGuard() { PathStack().pop_back(); }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;
};

template <class BasicJson>
[[noreturn]] void Fail(const BasicJson& value, const char* expected) {
    throw BasicJson::type_error::create(
        302, PathText() + ": expected " + expected + ", found " + value.type_name(), &value);
}

template <class BasicJson>
void ReadValue(const BasicJson& value, int& field) {
    if (value.is_number_unsigned()) {
        const auto number = value.template get<typename BasicJson::number_unsigned_t>();
        if (number > static_cast<typename BasicJson::number_unsigned_t>(INT_MAX)) {
            Fail(value, "an integer within 32 bits");
        }
        field = static_cast<int>(number);
        return;
    }
    if (!value.is_number_integer()) {
        Fail(value, "an integer");
    }
    const auto number = value.template get<typename BasicJson::number_integer_t>();
    if (number < INT_MIN || number > INT_MAX) {
        Fail(value, "an integer within 32 bits");
    }
    field = static_cast<int>(number);
}

template <class BasicJson>
void ReadValue(const BasicJson& value, long long& field) {
    if (value.is_number_unsigned()) {
        const auto number = value.template get<typename BasicJson::number_unsigned_t>();
        if (number > static_cast<typename BasicJson::number_unsigned_t>(LLONG_MAX)) {
            Fail(value, "an integer within 64 bits");
        }
        field = static_cast<long long>(number);
        return;
    }
    if (!value.is_number_integer()) {
        Fail(value, "an integer");
    }
    field = value.template get<long long>();
}

template <class BasicJson>
void ReadValue(const BasicJson& value, float& field) {
    if (!value.is_number()) {
        Fail(value, "a number");
    }
    const double number = value.template get<double>();
    if (!(std::fabs(number) <= static_cast<double>(FLT_MAX))) {
        Fail(value, "a number within float range");
    }
    field = static_cast<float>(number);
}

template <class BasicJson>
void ReadValue(const BasicJson& value, bool& field) {
    if (!value.is_boolean()) {
        Fail(value, "true or false");
    }
    field = value.template get<bool>();
}

template <class BasicJson>
void ReadValue(const BasicJson& value, std::string& field) {
    if (!value.is_string()) {
        Fail(value, "a string");
    }
    field = value.template get<std::string>();
}

// A nested record: its own from_json, found by argument-dependent lookup.
template <class BasicJson, class Record>
    requires std::is_class_v<Record>
void ReadValue(const BasicJson& value, Record& field) {
    from_json(value, field);
}

template <class BasicJson, class Element>
void ReadValue(const BasicJson& value, std::vector<Element>& field) {
    if (!value.is_array()) {
        Fail(value, "an array");
    }
    std::vector<Element> elements;
    elements.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        PathGuard guard(IndexSegment(i));
        Element element{};
        ReadValue(value[i], element);
        elements.push_back(std::move(element));
    }
    field = std::move(elements);
}

template <class BasicJson>
void RequireObject(const BasicJson& value) {
    if (!value.is_object()) {
        Fail(value, "an object");
    }
}

template <class BasicJson, class Field>
void ReadMember(const BasicJson& object, const char* key, Field& field) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return;
    }
    PathGuard guard(key);
    ReadValue(*it, field);
}

template <class BasicJson, class Field>
void WriteMember(BasicJson& object, const char* key, const Field& field) {
    object[key] = field;
}

} // namespace json_record

#define ZORVIK_JSON_READ_MEMBER(member) json_record::ReadMember(json, #member, record.member);
#define ZORVIK_JSON_WRITE_MEMBER(member) json_record::WriteMember(json, #member, record.member);

// Declares the JSON form of a record: its fields in declaration order.
#define ZORVIK_JSON_RECORD(Type, ...)                                                               \
    template <class BasicJson,                                                                      \
              std::enable_if_t<nlohmann::detail::is_basic_json<BasicJson>::value, int> = 0>         \
    void from_json(const BasicJson& json, Type& record) {                                           \
        json_record::RequireObject(json);                                                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ZORVIK_JSON_READ_MEMBER, __VA_ARGS__))             \
    }                                                                                               \
    template <class BasicJson,                                                                      \
              std::enable_if_t<nlohmann::detail::is_basic_json<BasicJson>::value, int> = 0>         \
    void to_json(BasicJson& json, const Type& record) {                                             \
        json = BasicJson::object();                                                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ZORVIK_JSON_WRITE_MEMBER, __VA_ARGS__))            \
    }
