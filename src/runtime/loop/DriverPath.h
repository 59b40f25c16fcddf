#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace rt {

class Node;
class Scene;

// Node paths as driver scripts name them: "UIShopping/Content/Item[3]/Price". The first step is
// a root node or, failing that, any node by name (a screen); every later step is a child by name.
// A step written "Name[k]" takes the k-th child of that name (0 first) rather than the first, so
// one of several list items with the same name can be named.
struct DriverPath {
    // The node, or null when any step is missing (or malformed, e.g. "Item[x]").
    static Node* Find(const Scene& scene, std::string_view path);
    // The node's children in order: each with its name, its index among the siblings of that
    // name, the path step that names it ("Item[2]"), and whether it is shown.
    static nlohmann::json Children(const Node& node);
};

} // namespace rt
