#include "runtime/ui/NoBreak.h"

#include <cctype>
#include <string>
#include <string_view>

namespace rt {

namespace {

constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// Short words read as the unit of the number before them; trailing punctuation is ignored.
bool IsUnit(std::string_view word) {
    while (!word.empty() && (word.back() == '.' || word.back() == ',' || word.back() == ';' ||
                             word.back() == ':' || word.back() == '!' || word.back() == '?' || word.back() == ')')) {
        word.remove_suffix(1);
    }
    static constexpr std::string_view kUnits[] = {"s", "sec", "ms", "min", "h", "d", "m", "km", "kg", "%",
                                                  "x", "/", "px", "°"};
    for (std::string_view unit : kUnits) {
        if (word == unit) {
            return true;
        }
    }
    return false;
}

bool EndsInDigit(std::string_view word) {
    return !word.empty() && std::isdigit(static_cast<unsigned char>(word.back())) != 0;
}

} // namespace

void JoinNumbersToUnits(std::vector<RichRun>& runs) {
    // The plain text of every run end to end, with where each run starts in it.
    std::string all;
    for (const RichRun& run : runs) {
        all += run.text;
    }
    // Marks the spaces to join: a space between a word ending in a digit (or a "/" that follows
    // one) and a unit word.
    std::vector<bool> join(all.size(), false);
    std::string_view previous;        // the word before the current space run
    bool previousCounts = false;      // it is a number, or a unit that joined one ("5 /")
    size_t i = 0;
    while (i < all.size()) {
        if (all[i] == ' ') {
            const size_t spaceAt = i;
            while (i < all.size() && all[i] == ' ') {
                ++i;
            }
            size_t end = i;
            while (end < all.size() && all[end] != ' ' && all[end] != '\n') {
                ++end;
            }
            const std::string_view next(all.data() + i, end - i);
            if (i - spaceAt == 1 && previousCounts && IsUnit(next)) {
                join[spaceAt] = true;
                previous = next;
                previousCounts = next == "/";   // "5 / s": the unit after the slash joins too
            } else {
                previous = next;
                previousCounts = EndsInDigit(next);
            }
            i = end;
            continue;
        }
        size_t end = i;
        while (end < all.size() && all[end] != ' ') {
            ++end;
        }
        previous = std::string_view(all.data() + i, end - i);
        const size_t newline = previous.rfind('\n');
        if (newline != std::string_view::npos) {
            previous.remove_prefix(newline + 1);
        }
        previousCounts = EndsInDigit(previous);
        i = end;
    }
    size_t at = 0;
    for (RichRun& run : runs) {
        std::string out;
        out.reserve(run.text.size());
        for (char ch : run.text) {
            out += join[at++] ? std::string(kNoBreakSpace) : std::string(1, ch);
        }
        run.text = std::move(out);
    }
}

} // namespace rt
