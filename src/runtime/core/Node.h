#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Scene;

// A scene object: name, tag, layer, active flag, parent and ordered children, a local transform
// and components. Children and components are owned by their node; nodes are made through
// Scene::CreateNode or Node::CreateChild and go away through Scene::Destroy (end of frame).
//
// The transform is 2D with a 3D vocabulary: position (x, y, z for drawing order),
// euler angles in degrees (z turns in the plane; a turn of 180 about y mirrors the node in x,
// as every enemy car is turned), and scale.
class Node : public Object {
public:
    ~Node() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Scene* GetScene() const { return scene; }

    // ---- hierarchy
    Node* Parent() const { return parent; }
    Node* Root();
    const std::vector<std::unique_ptr<Node>>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Node* GetChild(int index) const;
    Node* CreateChild(const std::string& childName);
    // Moves this node under `newParent` (null: a root of the scene). With worldPositionStays the
    // world transform is kept; otherwise the local one.
    void SetParent(Node* newParent, bool worldPositionStays = false);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // "MountPoint/One": children by name, first match at each step; null when any step is missing.
    Node* Find(std::string_view path) const;
    bool IsChildOf(const Node* ancestor) const;
    // The path from the root ("Canvas/Layer/UIHome/Dynamic").
    std::string Path() const;

    // Room for this many children and components (a template knows how many it will add).
    void Reserve(size_t childCount, size_t componentCount) {
        children.reserve(childCount);
        components.reserve(componentCount);
    }

    // ---- active state
    bool ActiveSelf() const { return activeSelf; }
    // Kept on every change of an active flag or a parent, not walked up.
    bool ActiveInHierarchy() const { return activeInTree; }
    void SetActive(bool value);

    // ---- transform
    const Vec3& LocalPosition() const { return localPosition; }
    const Vec3& LocalEuler() const { return localEuler; }
    const Vec3& LocalScale() const { return localScale; }
    void SetLocalPosition(const Vec3& p) { Assign(localPosition, p); }
    void SetLocalPosition(Vec2 p) { Assign(localPosition, Vec3(p, localPosition.z)); }
    void SetLocalEuler(const Vec3& e) { Assign(localEuler, e); }
    void SetLocalScale(const Vec3& s) { Assign(localScale, s); }
    void SetLocalAngle(float degrees) { Assign(localEuler, Vec3(localEuler.x, localEuler.y, degrees)); }

    // Both are kept until the node's transform (or, for the world one, an ancestor's) changes.
    const Affine2& LocalMatrix() const;
    const Affine2& WorldMatrix() const;
    const Affine2& WorldInverse() const;         // kept with the world matrix
    Vec2 Position() const;                       // world
    void SetPosition(Vec2 world);
    float Angle() const;                         // world rotation in the plane, degrees; kept with the matrix
    void SetAngle(float worldDegrees);
    // SetPosition and SetAngle in one: the parent's matrix is read once, the node marked once.
    void SetPose(Vec2 world, float worldDegrees);
    // The world matrix is worked out and no change has marked it since.
    bool WorldKnown() const { return !worldDirty; }
    // Counts the changes of the local transform: equal counts, the same local matrix.
    uint32_t LocalChanges() const { return localChanges; }
    bool Mirrored() const;                       // an odd number of 180° turns about y above
    Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldInverse().Apply(world); }
    // World direction of the node's local +x (its "right"); flips when mirrored.
    Vec2 Right() const;

    // ---- components
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), ComponentType::OfClass<T>());
        return raw;
    }
    // Adds a component of a registered type name; null (one line on stderr) if unknown.
    Component* AddComponent(const std::string& typeName);
    // Adds a component of a type already found in the registry.
    Component* AddComponent(const ComponentRegistry::Entry& type);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (c->destroyed) continue;
            if (auto* typed = c->template As<T>()) return typed;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components) {
            if (c->destroyed) continue;
            if (auto* typed = c->template As<T>()) out.push_back(typed);
        }
        return out;
    }
    // Depth first, this node first; includeInactive false skips inactive subtrees.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : children) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n != nullptr; n = n->parent) {
            if (T* found = n->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    bool IsDestroyed() const { return destroyed; }

private:
    friend class Scene;

    explicit Node(Scene* owner, std::string nodeName);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* c : GetComponents<T>()) out.push_back(c);
        for (const auto& child : children) child->template CollectInChildren<T>(out, includeInactive);
    }

    // `type` is the record of the component's concrete class.
    void Attach(std::unique_ptr<Component> component, ComponentType& type);
    // Sets one part of the local transform; a change (to the bit) marks the cached matrices.
    void Assign(Vec3& field, const Vec3& value) {
        if (std::memcmp(&field, &value, sizeof(Vec3)) != 0) {
            field = value;
            localDirty = true;
            ++localChanges;
            MarkWorldDirty();
        }
    }
    // Invariant: a node whose world matrix is stale has only stale descendants, so marking can
    // stop at the first node already marked.
    void MarkWorldDirty() {
        if (!worldDirty) {
            worldDirty = true;
            for (const auto& child : children) child->MarkWorldDirty();
        }
    }
    // Called when the node's effective active state may have changed.
    void PropagateActive(bool wasActive);

    Scene* scene = nullptr;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInTree = true;   // activeSelf of this node and of every one above
    bool destroyed = false;

    Vec3 localPosition;
    Vec3 localEuler;
    Vec3 localScale{1.0f, 1.0f, 1.0f};
    mutable Affine2 localCache;
    mutable Affine2 worldCache;
    mutable Affine2 inverseCache;
    uint32_t localChanges = 0;
    mutable float angleCache = 0.0f;     // Angle() of worldCache
    // The trig of the last local matrix, by the angles it came from: a node that moves without
    // turning (or stays mirrored) needs no sine or cosine again.
    mutable Vec3 trigEuler;
    mutable float trigMirrorX = 1.0f;
    mutable float trigMirrorY = 1.0f;
    mutable float trigCos = 1.0f;
    mutable float trigSin = 0.0f;
    mutable bool localDirty = true;
    mutable bool worldDirty = true;
    mutable bool inverseDirty = true;   // set whenever worldCache is worked out again
    mutable bool angleDirty = true;     // likewise
};

} // namespace rt
