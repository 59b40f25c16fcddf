/*
 * Splits text with colour tags into runs of one colour each. ParseRichText scans for tags and
 * keeps the open colours on a stack, handing the plain text between tags to Append, which merges
 * neighbours that look the same. StripRichText joins the runs again without their colours.
 */
#include "runtime/ui/RichText.h"

#include <string>

namespace rt {

namespace {

void Append(std::vector<RichRun>& out, std::string_view piece, const std::vector<Color>& stack) {
    if (piece.empty()) {
        return;
    }
    const bool coloured = !stack.empty();
    const Color color = coloured ? stack.back() : Color{};
    // Colours are compared only for coloured runs. An empty tag pair between "a" and "b" therefore
    // leaves one run, "ab".
    if (!out.empty() && out.back().coloured == coloured && (!coloured || out.back().color == color)) {
        out.back().text.append(piece);
        return;
    }
    out.push_back({std::string(piece), coloured, color});
}

} // namespace

void ParseRichText(std::string_view text, std::vector<RichRun>& out) {
    out.clear();
    std::vector<Color> stack;
    size_t start = 0;   // beginning of the plain text not yet added
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = text.find('>', i);
        if (close == std::string_view::npos) {
            // No closing bracket remains, so the rest is plain text.
            break;
        }
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        bool consumed = false;
        Color c;
        if (tag.size() > 6 && tag.substr(0, 6) == "color=" && Color::Parse(std::string(tag.substr(6)).c_str(), c)) {
            Append(out, text.substr(start, i - start), stack);
            // Pushed after the text before the tag was added, which still belongs to the outer
            // colour.
            stack.push_back(c);
            consumed = true;
        } else if (tag == "/color" && !stack.empty()) {
            Append(out, text.substr(start, i - start), stack);
            stack.pop_back();
            consumed = true;
        }
        if (consumed) {
            i = close + 1;
            start = i;
        } else {
            // An unknown tag stays as text. Moving on by one character, not past the bracket,
            // still finds a real tag right after a stray "<".
            ++i;
        }
    }
    Append(out, text.substr(start), stack);
}

std::string StripRichText(std::string_view text) {
    std::vector<RichRun> runs;
    ParseRichText(text, runs);
    std::string plain;
    for (const RichRun& r : runs) {
        plain += r.text;
    }
    return plain;
}

} // namespace rt
