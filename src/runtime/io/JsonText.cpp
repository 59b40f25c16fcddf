#include "runtime/io/JsonText.h"

namespace rt {

namespace {

// Records the first error nlohmann's parser reports (syntax, or a number out of range).
struct Validator : nlohmann::json_sax<nlohmann::json> {
    JsonText::Error* error = nullptr;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) override {
        // nlohmann's position is one past the offending character; a number that does not fit is
        // pointed at from its first digit.
        const size_t back = e.id == 406 && !token.empty() ? token.size() : 1;
        error->offset = position >= back ? position - back : 0;
        const std::string what = e.what();
        const size_t tag = what.find("] ");
        error->what = what.front() == '[' && tag != std::string::npos ? what.substr(tag + 2) : what;
        // Our own position goes in front; nlohmann's "parse error at line L, column C: " would repeat it.
        if (error->what.rfind("parse error", 0) == 0) {
            const size_t colon = error->what.find(": ");
            error->what = colon != std::string::npos ? error->what.substr(colon + 2) : error->what;
        }
        return false;
    }
};

} // namespace

std::string JsonText::Error::Describe(const std::string& text) const {
    return Where(text) + ": " + what;
}

std::string JsonText::Error::Where(const std::string& text) const {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Before any parser sees it; skips strings and their escapes.
bool JsonText::CheckDepth(const std::string& text, JsonText::Error& error) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonText::kMaxDepth) {
                error.offset = i;
                error.what = "nesting deeper than " + std::to_string(JsonText::kMaxDepth) + " levels";
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

bool JsonText::Check(const std::string& text, Error& error) {
    if (!CheckDepth(text, error)) {
        return false;
    }
    Validator validator;
    validator.error = &error;
    return nlohmann::json::sax_parse(text, &validator);
}

} // namespace rt
