/*
 * Keeps the walk up the node tree that a widget's rectangle depends on, and a child looked up by
 * path, so that asking again costs little while the tree stands still. Resolve tests the kept
 * chain with Fresh, has Build collect it again when stale, then works the rectangle out from the
 * canvas down.
 */
#include "runtime/ui/UiRectChain.h"

#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/ui/Canvas.h"

namespace rt {

bool UiRectChain::Fresh(const Node& node) const {
    const Scene* scene = node.GetScene();
    if (owner != &node || scene == nullptr || stamp != scene->HierarchyStamp()) {
        return false;
    }
    // Destruction waits for the end of the frame (and only then changes the stamp); a part being
    // destroyed is no longer found, which may uncover another on its node.
    if (canvas != nullptr && canvas->IsDestroyed()) {
        return false;
    }
    for (const Link& link : links) {
        if (link.rect != nullptr && link.rect->IsDestroyed()) {
            return false;
        }
    }
    return true;
}

void UiRectChain::Build(const Node& node) {
    owner = &node;
    stamp = node.GetScene() != nullptr ? node.GetScene()->HierarchyStamp() : 0;
    canvas = nullptr;
    links.clear();
    size_t canvasAt = 0;
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        const Canvas* foundCanvas = nullptr;
        const RectTransform* foundRect = FindUiParts(*n, foundCanvas);
        if (foundCanvas != nullptr) {
            canvas = foundCanvas;
            canvasAt = links.size();
        }
        links.push_back({n, foundRect});
    }
    // The last canvas met on the way up is the root, so its node and everything above it are cut
    // off. For node, panel, canvas, top node, canvasAt is 2 and two links stay.
    links.resize(canvas != nullptr ? canvasAt : 0);
}

bool UiRectChain::Resolve(const Node& node, UiRect& out) {
    if (!Fresh(node)) {
        Build(node);
    }
    if (canvas == nullptr) {
        return false;
    }
    UiRect rect = canvas->RootRect();
    // Links run upwards from the node, so they are walked backwards: each rectangle is derived
    // from its parent's.
    for (size_t i = links.size(); i-- > 0;) {
        rect = ChildUiRect(rect, *links[i].node, links[i].rect);
    }
    out = rect;
    return true;
}

Node* CachedFind::Find(const Node& from, const std::string& path) {
    const Scene* scene = from.GetScene();
    // A miss is kept too: null stays the answer until the owner, path or stamp changes.
    const bool fresh = owner == &from && scene != nullptr && stamp == scene->HierarchyStamp() &&
                       foundPath == path && (found == nullptr || !found->IsDestroyed());
    if (!fresh) {
        owner = &from;
        foundPath = path;
        stamp = scene != nullptr ? scene->HierarchyStamp() : 0;
        found = from.Find(path);
    }
    return found;
}

} // namespace rt
