#pragma once

#include "runtime/ui/RectTransform.h"

#include <cstdint>
#include <vector>

namespace rt {

class Canvas;

// ResolveUiRect for a widget that asks every frame: the nodes from it up to its root canvas, and
// the rect transform found on each, are kept until the scene's tree changes (or one of them is
// being destroyed); the rectangle itself is worked out afresh each time, in the same steps, so
// it is the same to the bit.
class UiRectChain {
public:
    bool Resolve(const Node& node, UiRect& out);

private:
    struct Link {
        const Node* node;
        const RectTransform* rect;
    };
    bool Fresh(const Node& node) const;
    void Build(const Node& node);

    const Node* owner = nullptr;
    uint64_t stamp = 0;
    const Canvas* canvas = nullptr;
    std::vector<Link> links;   // from the node up, the root canvas's node not included
};

// A child found by path ("Viewport/Content") and kept until the scene's tree changes.
class CachedFind {
public:
    Node* Find(const Node& from, const std::string& path);

private:
    const Node* owner = nullptr;
    std::string foundPath;
    uint64_t stamp = 0;
    Node* found = nullptr;
};

} // namespace rt
