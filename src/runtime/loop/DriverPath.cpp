/*
 * Turns a slash-separated path into a node and lists a node's children under steps that lead back
 * to them. Find parses one step at a time and goes down through the tree, giving null at the first
 * step that fails. Nth and Children must count alike, skipping destroyed nodes, or a listed step
 * would name another node.
 */
#include "runtime/loop/DriverPath.h"

#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <string>
#include <unordered_map>

namespace rt {

namespace {

// `name` is a view into the caller's path and is valid only as long as that text.
struct Step {
    std::string_view name;
    int index = 0;        // among the children of that name
    bool indexed = false;
};

// "Name" or "Name[k]"; false when the brackets hold anything but a count.
bool ParseStep(std::string_view text, Step& step) {
    step = Step{text, 0, false};
    // The shortest indexed step is four characters, as in "A[0]"; anything shorter is a plain
    // name.
    if (text.size() < 4 || text.back() != ']') {
        return true;
    }
    const size_t open = text.rfind('[');
    if (open == std::string_view::npos || open == 0) {
        return true;
    }
    // For "Item[12]" the length is 8 and `open` is 4, so this takes 8 - 4 - 2 = 2 characters from
    // position 5: "12".
    const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    int k = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || k < 0) {
        return false;
    }
    step = Step{text.substr(0, open), k, true};
    return true;
}

template <typename List>
Node* Nth(const List& nodes, const Step& step) {
    int seen = 0;
    for (const auto& n : nodes) {
        // Destroyed nodes do not use up an index.
        if (n->IsDestroyed() || n->name != step.name) continue;
        if (seen++ == step.index) return n.get();
    }
    return nullptr;
}

} // namespace

Node* DriverPath::Find(const Scene& scene, std::string_view path) {
    Node* current = nullptr;
    // Lets the loop body run once even for an empty path.
    bool first = true;
    while (!path.empty() || first) {
        const size_t slash = path.find('/');
        const std::string_view text = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Later empty steps are skipped, so "A//B/" means "A/B".
        if (text.empty() && !first) {
            continue;
        }
        Step step;
        if (!ParseStep(text, step)) {
            return nullptr;
        }
        if (first) {
            first = false;
            current = step.indexed ? Nth(scene.Roots(), step) : scene.FindPath(step.name);
        } else {
            current = Nth(current->Children(), step);
        }
        if (current == nullptr) {
            return nullptr;
        }
    }
    return current;
}

nlohmann::json DriverPath::Children(const Node& node) {
    nlohmann::json list = nlohmann::json::array();
    std::unordered_map<std::string, int> seen;
    for (const auto& child : node.Children()) {
        if (child->IsDestroyed()) continue;
        // Counts per name: the children Item, Price, Item get Item[0], Price[0], Item[1].
        const int k = seen[child->name]++;
        list.push_back({{"name", child->name},
                        {"index", k},
                        {"step", child->name + "[" + std::to_string(k) + "]"},
                        {"active", child->ActiveInHierarchy()}});
    }
    return list;
}

} // namespace rt
