/*
 * Keeps the node tree, its active flags and its cached transforms consistent while nodes are
 * moved, switched and posed. A root is owned by the scene's list and any other node by its
 * parent's, so the reordering methods first choose between the two. Transform writes only mark
 * caches stale; matrices, inverse and angle are worked out on the next read. Changes of parent or
 * active flag end in PropagateActive, which compares the state from before the change with the new
 * one and tells the scene which components to activate or deactivate.
 */
#include "runtime/core/Node.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Scene.h"

#include <algorithm>
#include <cstdio>
#include <SDL_log.h>

namespace rt {

Node::Node(Scene* owner, std::string nodeName) : name(std::move(nodeName)), scene(owner) {}

Node::~Node() = default;

Node* Node::Root() {
    Node* n = this;
    while (n->parent != nullptr) {
        n = n->parent;
    }
    return n;
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    return children[static_cast<size_t>(index)].get();
}

Node* Node::CreateChild(const std::string& childName) {
    return scene->CreateNode(childName, this);
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    // Going under itself or a descendant would close a cycle, cut off from the roots and endless
    // for every walk up the parents.
    if (newParent == parent || newParent == this || (newParent != nullptr && newParent->IsChildOf(this))) {
        return;
    }
    // All three are read before the move, because the old ancestors determine them.
    const bool wasActive = ActiveInHierarchy();
    const Affine2 world = WorldMatrix();
    const float worldAngle = Angle();

    std::vector<std::unique_ptr<Node>>& from = parent != nullptr ? parent->children : scene->roots;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& n) { return n.get() == this; });
    // Ownership is taken out of the slot before the erase, which would otherwise destroy this
    // node.
    std::unique_ptr<Node> self = std::move(*it);
    from.erase(it);
    parent = newParent;
    std::vector<std::unique_ptr<Node>>& to = parent != nullptr ? parent->children : scene->roots;
    to.push_back(std::move(self));
    scene->TouchHierarchy();
    ++scene->parentStamp;
    // Needed even though the local transform is unchanged: the world matrices of the whole subtree
    // depend on the new ancestors.
    MarkWorldDirty();

    // Position and angle are put back while the local scale is left as it is, so a root moved
    // under a parent scaled by 2 doubles in size.
    if (worldPositionStays) {
        SetPosition({world.tx, world.ty});
        SetAngle(worldAngle);
    }
    PropagateActive(wasActive);
}

int Node::SiblingIndex() const {
    const auto& list = parent != nullptr ? parent->children : scene->roots;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return static_cast<int>(i);
        }
    }
    // Reached when the list does not hold this node; SetSiblingIndex then does nothing.
    return -1;
}

void Node::SetSiblingIndex(int index) {
    auto& list = parent != nullptr ? parent->children : scene->roots;
    const int current = SiblingIndex();
    // Out of range indices go to the nearest end, so -1 means first.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (current < 0 || current == index) {
        return;
    }
    std::unique_ptr<Node> self = std::move(list[static_cast<size_t>(current)]);
    list.erase(list.begin() + current);
    // The index is the final position, counted after the removal: in A B C D, moving A to 2 gives
    // B C A D.
    list.insert(list.begin() + index, std::move(self));
    scene->TouchHierarchy();   // a find by name takes the first match in this order
}

void Node::SetAsLastSibling() {
    const auto& list = parent != nullptr ? parent->children : scene->roots;
    SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty steps are skipped, so "A//B" means "A/B" and an empty path gives this node itself.
        if (step.empty()) {
            continue;
        }
        const Node* next = nullptr;
        // There is no backtracking: if two children are named A and only the second has a B, "A/B"
        // is null.
        for (const auto& child : current->children) {
            if (!child->destroyed && child->name == step) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Node*>(current);
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent; n != nullptr; n = n->parent) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

std::string Node::Path() const {
    return parent != nullptr ? parent->Path() + "/" + name : name;
}

void Node::SetActive(bool value) {
    if (activeSelf == value || destroyed) {
        return;
    }
    const bool wasActive = ActiveInHierarchy();
    activeSelf = value;
    PropagateActive(wasActive);
}

void Node::PropagateActive(bool wasActive) {
    // Under an inactive parent a flip of activeSelf has no effect yet and stops at the test below;
    // the flag counts once the parent becomes active.
    const bool nowActive = activeSelf && (parent == nullptr || parent->activeInTree);
    if (wasActive == nowActive) {
        return;
    }
    // Every flag first, so that an OnEnable or OnDisable below sees the whole new state. A leaf
    // (as every node is while a template builds it) needs no walk and no stack.
    activeInTree = nowActive;
    if (!children.empty()) {
        std::vector<Node*> stack;
        for (const auto& child : children) {
            // An inactive child was inactive before and stays so, with all below it.
            if (child->activeSelf) stack.push_back(child.get());
        }
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            n->activeInTree = nowActive;
            for (const auto& child : n->children) {
                if (child->activeSelf) stack.push_back(child.get());
            }
        }
    }
    // Depth first, parents before children, as the hierarchy reads.
    std::vector<Node*> stack;
    for (Node* n = this;;) {
        // Below the node that changed, an inactive child was inactive before and stays so.
        if (!((n != this && !n->activeSelf) || n->destroyed)) {
            // An index stays valid if a callback adds a component here and the vector reallocates,
            // where an iterator would not; the newcomer is then visited too.
            for (size_t i = 0; i < n->components.size(); ++i) {
                Component* c = n->components[i].get();
                if (!c->enabled || c->destroyed) {
                    continue;
                }
                if (nowActive) {
                    scene->Activate(c);
                } else {
                    scene->Deactivate(c);
                }
            }
            // Pushed in reverse, so that the first child is popped first.
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
                stack.push_back(it->get());
            }
        }
        if (stack.empty()) {
            break;
        }
        n = stack.back();
        stack.pop_back();
    }
}

const Affine2& Node::LocalMatrix() const {
    if (!localDirty) {
        return localCache;
    }
    localDirty = false;
    // A turn about y or x seen from the front is a scale by its cosine: 180° mirrors. Most
    // nodes are not turned at all, and cos 0 and sin ±0 are exact, so the trig is skipped; so it
    // is for angles that are bit for bit those of the last time.
    if (std::memcmp(&trigEuler.x, &localEuler.x, 2 * sizeof(float)) != 0) {
        // A turn about y narrows the x extent and one about x the y extent: 60° about y halves the
        // width.
        trigMirrorX = localEuler.y == 0.0f ? 1.0f : std::cos(localEuler.y * kDegToRad);
        trigMirrorY = localEuler.x == 0.0f ? 1.0f : std::cos(localEuler.x * kDegToRad);
        trigEuler.x = localEuler.x;
        trigEuler.y = localEuler.y;
    }
    if (std::memcmp(&trigEuler.z, &localEuler.z, sizeof(float)) != 0) {
        const float r = localEuler.z * kDegToRad;
        trigCos = r == 0.0f ? 1.0f : std::cos(r);
        // Zero returns r itself, which keeps the sign of -0 just as the sine would.
        trigSin = r == 0.0f ? r : std::sin(r);
        trigEuler.z = localEuler.z;
    }
    const float mirrorX = trigMirrorX;
    const float mirrorY = trigMirrorY;
    // In floats the cosine of 90° comes out tiny but not zero; snapping it gives an edge-on node
    // exactly no width.
    const float sx = localScale.x * (std::fabs(mirrorX) < 1e-6f ? 0.0f : mirrorX);
    const float sy = localScale.y * (std::fabs(mirrorY) < 1e-6f ? 0.0f : mirrorY);
    const float cs = trigCos;
    const float sn = trigSin;
    Affine2 m;
    // Scale acts first, then the turn, then the position: with scale (2, 1) and 90°, the local
    // point (1, 0) lands at (0, 2) from the node's position.
    m.a = cs * sx;
    m.b = -sn * sy;
    m.c = sn * sx;
    m.d = cs * sy;
    m.tx = localPosition.x;
    m.ty = localPosition.y;
    localCache = m;
    return localCache;
}

const Affine2& Node::WorldMatrix() const {
    if (!worldDirty) {
        return worldCache;
    }
    // Ancestors first, so that no clean node sits under a stale one.
    if (parent != nullptr) {
        parent->WorldMatrix();
    }
    // Multiplied leaf first, up to the root, as it always was: the same bits as before.
    Affine2 m = LocalMatrix();
    for (const Node* n = parent; n != nullptr; n = n->parent) {
        m = n->LocalMatrix() * m;
    }
    worldCache = m;
    worldDirty = false;
    // The kept inverse and angle belong to the previous matrix; each is worked out again only when
    // asked for.
    inverseDirty = true;
    angleDirty = true;
    return worldCache;
}

const Affine2& Node::WorldInverse() const {
    // Has to come before the test, since recomputing the world matrix is what sets inverseDirty.
    const Affine2& world = WorldMatrix();
    if (inverseDirty) {
        inverseCache = world.Inverse();
        inverseDirty = false;
    }
    return inverseCache;
}

Vec2 Node::Position() const {
    const Affine2 m = WorldMatrix();
    return {m.tx, m.ty};
}

void Node::SetPosition(Vec2 world) {
    if (parent == nullptr) {
        // The Vec2 overload keeps the node's z, and with it the drawing order.
        SetLocalPosition(world);
        return;
    }
    // Bodies under one parent are written one after another: its inverse is worked out once.
    SetLocalPosition(parent->WorldInverse().Apply(world));
}

float Node::Angle() const {
    const Affine2& world = WorldMatrix();
    if (angleDirty) {
        angleCache = world.AngleDegrees();
        angleDirty = false;
    }
    return angleCache;
}

void Node::SetAngle(float worldDegrees) {
    if (parent == nullptr) {
        SetLocalAngle(worldDegrees);
        return;
    }
    const float parentAngle = parent->Angle();
    // A mirrored parent reverses the sense of local turns. With the parent at 30° and 50° wanted,
    // the local angle is 20° normally and -20° when mirrored.
    SetLocalAngle(parent->Mirrored() ? parentAngle - worldDegrees : worldDegrees - parentAngle);
}

void Node::SetPose(Vec2 world, float worldDegrees) {
    // z and the turns about x and y are carried over, so a pose changes only the place and angle
    // in the plane.
    Vec3 position(world, localPosition.z);
    Vec3 euler(localEuler.x, localEuler.y, worldDegrees);
    if (parent != nullptr) {
        const Vec2 local = parent->WorldInverse().Apply(world);
        position.x = local.x;
        position.y = local.y;
        const float parentAngle = parent->Angle();
        euler.z = parent->Mirrored() ? parentAngle - worldDegrees : worldDegrees - parentAngle;
    }
    // Compared bit by bit: writing the same pose again leaves the caches and localChanges alone,
    // while 0 turning into -0 counts as a change.
    if (std::memcmp(&localPosition, &position, sizeof(Vec3)) != 0 || std::memcmp(&localEuler, &euler, sizeof(Vec3)) != 0) {
        localPosition = position;
        localEuler = euler;
        localDirty = true;
        ++localChanges;
        MarkWorldDirty();
    }
}

bool Node::Mirrored() const {
    return WorldMatrix().Mirrored();
}

Vec2 Node::Right() const {
    // Normalised to take out the scale; a node squashed to no width gives the zero vector.
    return WorldMatrix().ApplyVector({1.0f, 0.0f}).Normalized();
}

Component* Node::AddComponent(const std::string& typeName) {
    const ComponentRegistry::Entry* entry = ComponentRegistry::Find(typeName);
    if (entry == nullptr) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "node %s: unknown component type '%s'", Path().c_str(), typeName.c_str());
        return nullptr;
    }
    return AddComponent(*entry);
}

Component* Node::AddComponent(const ComponentRegistry::Entry& type) {
    std::unique_ptr<Component> component = type.factory();
    // Taken before the move below, which leaves `component` null.
    Component* raw = component.get();
    Attach(std::move(component), *type.type);
    return raw;
}

void Node::Attach(std::unique_ptr<Component> component, ComponentType& type) {
    Component* raw = component.get();
    // Node and type are filled in and ownership is stored before Register, so the scene receives a
    // component already tied to its node and class record.
    raw->node = this;
    raw->type = &type;
    components.push_back(std::move(component));
    scene->Register(raw);
}

} // namespace rt
