/*
 * Typed reads of a JSON object by key. A reader looks its key up through Props::Find, which asks a
 * prebuilt PropIndex when there is one and the JSON object otherwise. An absent key quietly gives
 * the fallback or an empty result; a value of the wrong type gives the same but is also logged and
 * counted through Bad. Child carries the file name and a lengthened path down, so a message from a
 * nested object still says where it is.
 */
#include "runtime/io/Props.h"

#include <cstdio>
#include <cstring>
#include <SDL_log.h>

namespace rt {

namespace {

// Stands in for a value that is not an object; static, so references to it stay good until exit.
const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

// May have filled part of `out` when it returns false, so callers pass a local array and return
// their own fallback.
bool ReadFloats(const nlohmann::json& v, float* out, size_t minCount, size_t maxCount) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            return false;
        }
        out[i] = v[i].get<float>();
    }
    return true;
}

} // namespace

// Keeps pointers to the object's key text and values instead of copies, so the object must outlive
// the index and stay unchanged. A value that is not an object gives an empty index.
PropIndex::PropIndex(const nlohmann::json& object) {
    if (!object.is_object()) {
        return;
    }
    keys.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::strlen(key.c_str()) != key.size()) {
            continue;   // an embedded NUL: no C-string key can name it
        }
        keys.push_back({Head(key.c_str(), key.size()), key.size(), key.c_str(), &it.value()});
        lengths |= LengthBit(key.size());
    }
}

// The first eight bytes of the key packed into an integer, zero-filled when shorter. It is only
// compared for equality, so byte order does not matter.
uint64_t PropIndex::Head(const char* text, size_t length) {
    uint64_t head = 0;
    std::memcpy(&head, text, length < sizeof(head) ? length : sizeof(head));
    return head;
}

const nlohmann::json* PropIndex::Find(const char* key) const {
    const size_t length = std::strlen(key);
    // A clear bit proves that no indexed key has this length, which settles many absent keys
    // without a scan.
    if ((lengths & LengthBit(length)) == 0) {
        return nullptr;
    }
    const uint64_t head = Head(key, length);
    for (const Key& k : keys) {
        // Head and length settle keys of up to eight bytes; an 11-byte key has only its last three
        // compared here.
        if (k.head == head && k.length == length &&
            (length <= sizeof(head) || std::memcmp(k.text + sizeof(head), key + sizeof(head), length - sizeof(head)) == 0)) {
            return k.value;
        }
    }
    return nullptr;
}

Props::Props(const nlohmann::json& values_, std::string file_, std::string pointer_)
    : values(values_.is_object() ? values_ : EmptyObject()), file(std::move(file_)), pointer(std::move(pointer_)) {}

// Holds the addresses of the index, file and pointer, so all three must outlive this object. The
// index must be built from the same values, since Find then looks nowhere else.
Props::Props(const nlohmann::json& values_, const PropIndex& index_, const std::string& file_, const std::string& pointer_)
    : values(values_.is_object() ? values_ : EmptyObject()), index(&index_), fileRef(&file_), pointerRef(&pointer_) {}

const nlohmann::json* Props::Find(const char* key) const {
    if (index != nullptr) {
        return index->Find(key);
    }
    const auto it = values.find(key);
    return it != values.end() ? &*it : nullptr;
}

// True for an explicit null too, which the typed readers report as a wrong type.
bool Props::Has(const char* key) const {
    return Find(key) != nullptr;
}

// One count per thread, returned by reference.
int& Props::BadReports() {
    thread_local int reports = 0;
    return reports;
}

void Props::Bad(const char* key, const char* expected) const {
    ++BadReports();
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: %s/%s: expected %s", File().c_str(), Pointer().c_str(), key, expected);
}

float Props::Float(const char* key, float fallback) const {
    const nlohmann::json* it = Find(key);
    if (it == nullptr) return fallback;
    if (!it->is_number()) {
        Bad(key, "a number");
        return fallback;
    }
    return it->get<float>();
}

int Props::Int(const char* key, int fallback) const {
    const nlohmann::json* it = Find(key);
    if (it == nullptr) return fallback;
    // A number written as 3.0 is stored as floating point and is refused here, while Float takes
    // both 3 and 3.0.
    if (!it->is_number_integer()) {
        Bad(key, "an integer");
        return fallback;
    }
    return it->get<int>();
}

bool Props::Bool(const char* key, bool fallback) const {
    const nlohmann::json* it = Find(key);
    if (it == nullptr) return fallback;
    if (!it->is_boolean()) {
        Bad(key, "true or false");
        return fallback;
    }
    return it->get<bool>();
}

std::string Props::String(const char* key, const std::string& fallback) const {
    const nlohmann::json* it = Find(key);
    if (it == nullptr) return fallback;
    if (!it->is_string()) {
        Bad(key, "a string");
        return fallback;
    }
    return it->get<std::string>();
}

Vec2 Props::Vector2(const char* key, Vec2 fallback) const {
    const nlohmann::json* it = Find(key);
    if (it == nullptr) return fallback;
    float v[2] = {fallback.x, fallback.y};
    if (!ReadFloats(*it, v, 2, 2)) {
        Bad(key, "[x, y]");
        return fallback;
    }
    return {v[0], v[1]};
}

Vec3 Props::Vector3(const char* key, Vec3 fallback) const {
    const nlohmann::json* it = Find(key);
    if (it == nullptr) return fallback;
    // Two numbers leave z at the fallback: [4, 5] over (1, 2, 3) gives (4, 5, 3).
    float v[3] = {fallback.x, fallback.y, fallback.z};
    if (!ReadFloats(*it, v, 2, 3)) {
        Bad(key, "[x, y] or [x, y, z]");
        return fallback;
    }
    return {v[0], v[1], v[2]};
}

Color Props::Colour(const char* key, Color fallback) const {
    const nlohmann::json* it = Find(key);
    if (it == nullptr) return fallback;
    if (it->is_string()) {
        Color c = fallback;
        if (Color::Parse(it->get<std::string>().c_str(), c)) {
            return c;
        }
    } else {
        // Alpha left out means opaque, whatever the fallback's alpha: [1, 0, 0] gives (1, 0, 0,
        // 1).
        float v[4] = {fallback.r, fallback.g, fallback.b, 1.0f};
        if (ReadFloats(*it, v, 3, 4)) {
            return {v[0], v[1], v[2], v[3]};
        }
    }
    Bad(key, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    return fallback;
}

// One element of the wrong type drops the whole list, never just that element. An absent key and
// an empty array look the same to the caller; Has tells them apart.
std::vector<std::string> Props::Strings(const char* key) const {
    std::vector<std::string> out;
    const nlohmann::json* it = Find(key);
    if (it == nullptr) return out;
    if (!it->is_array()) {
        Bad(key, "an array of strings");
        return out;
    }
    for (const auto& v : *it) {
        if (!v.is_string()) {
            Bad(key, "an array of strings");
            return {};
        }
        out.push_back(v.get<std::string>());
    }
    return out;
}

std::vector<float> Props::Floats(const char* key) const {
    std::vector<float> out;
    const nlohmann::json* it = Find(key);
    if (it == nullptr) return out;
    if (!it->is_array()) {
        Bad(key, "an array of numbers");
        return out;
    }
    for (const auto& v : *it) {
        if (!v.is_number()) {
            Bad(key, "an array of numbers");
            return {};
        }
        out.push_back(v.get<float>());
    }
    return out;
}

// Never fails: an absent or mistyped child becomes an empty object, so reads from it yield their
// fallbacks. The child gets no index and searches its JSON directly.
Props Props::Child(const char* key) const {
    const nlohmann::json* it = Find(key);
    if (it == nullptr) return Props(EmptyObject(), File(), Pointer() + "/" + key);
    if (!it->is_object()) {
        Bad(key, "an object");
        return Props(EmptyObject(), File(), Pointer() + "/" + key);
    }
    return Props(*it, File(), Pointer() + "/" + key);
}

} // namespace rt
