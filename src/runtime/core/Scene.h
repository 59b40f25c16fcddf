#pragma once

#include "runtime/core/Node.h"
#include "runtime/core/Scheduler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace rt {

// A server that lives with the scene and takes part in the frame (physics, rendering, UI
// events). Made on first use through Scene::System<T>().
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After the components' FixedUpdate, once per physics step.
    virtual void FixedStep(float /*dt*/) {}
    // After LateUpdate, before deferred destruction.
    virtual void PostLateUpdate() {}
    // A node or component is about to be freed: drop anything pointing at it.
    virtual void OnComponentDestroyed(Component* /*component*/) {}
};

// The scene tree and the component lifecycle. One scene per app run.
class Scene {
public:
    Scene();
    ~Scene();

    // The scene of the running app (process-wide managers put their nodes here).
    static Scene* Current();
    static void SetCurrent(Scene* scene);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // ---- nodes
    Node* CreateNode(const std::string& name, Node* parent = nullptr);
    const std::vector<std::unique_ptr<Node>>& Roots() const { return roots; }
    Node* FindRoot(std::string_view name) const;
    // Breadth first over the whole scene; active nodes win over inactive ones of the same name.
    Node* FindAnywhere(std::string_view name) const;
    // "Root/child/grandchild": the first step is a root name or, failing that, any node by name.
    Node* FindPath(std::string_view path) const;

    // ---- destruction (deferred to the end of the frame, or after `delay` seconds of game time)
    void Destroy(Node* node, float delay = 0.0f);
    void Destroy(Component* component, float delay = 0.0f);
    // Destroys everything at once (app teardown): OnDisable/OnDestroy run, systems are dropped.
    void Clear();
    // Inside Clear(): the whole scene is going away.
    bool Clearing() const { return clearing; }

    // ---- the frame, called by the app loop in this order
    void RunStarts();
    void FixedUpdate(float dt);
    void Update();
    void RunScheduler();
    void LateUpdate();
    void FlushDestroys();
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    Scheduler& GetScheduler() { return scheduler; }

    template <typename T>
    T& System() {
        const std::type_index key(typeid(T));
        auto it = systemIndex.find(key);
        if (it == systemIndex.end()) {
            systems.push_back(std::make_unique<T>(*this));
            it = systemIndex.emplace(key, systems.back().get()).first;
        }
        return static_cast<T&>(*it->second);
    }
    template <typename T>
    T* FindSystem() const {
        const auto it = systemIndex.find(std::type_index(typeid(T)));
        return it != systemIndex.end() ? static_cast<T*>(it->second) : nullptr;
    }

    int ComponentCount() const { return liveComponents; }

    // Changes whenever a node or component is added, freed or moved (to another parent or among
    // its siblings): what is found by walking the tree may be kept until it changes.
    uint64_t HierarchyStamp() const { return hierarchyStamp; }
    // Changes only when a node moves to another parent: a node's line of ancestors stays what
    // it is while this does.
    uint64_t ParentStamp() const { return parentStamp; }

    // While a batch is open (a template being built), Awake and OnEnable wait, so that every
    // node and component of the tree exists when the first Awake runs.
    void BeginBatch();
    void EndBatch();

private:
    friend class Node;
    friend class Component;

    // A component under its creation rank; a freed one leaves its rank with a null pointer, so
    // that freeing never shifts a list that may be being walked.
    struct Entry {
        uint64_t order;
        Component* component;
    };
    // The components one per-frame phase calls: those active and enabled, less those whose class
    // turned out not to have the call, in creation order (the call order). An inactive screen's
    // components are not in it and cost nothing.
    struct CallList {
        unsigned char bit;           // the phase's Component::kLacks... bit
        std::vector<Entry> entries;
        size_t cursor = 0;           // the entry being called, while `walking`
        bool walking = false;
        bool stale = false;          // holds entries that are no longer called
    };

    // The entry's component while the scene still holds it under that rank, else null: a check
    // of the scene's own lists that needs no life token.
    Component* Alive(const Entry& entry) const;
    void Register(Component* component);
    void Activate(Component* component);     // became active and enabled
    void Deactivate(Component* component);   // stopped being active or enabled
    void MarkDestroyed(Node* node);
    void FreeComponent(Component* component);
    template <typename F>
    void ForEachLive(CallList& list, F&& call);
    void Enlist(CallList& list, Component* component);
    void Prune(CallList& list);
    static void Unlist(std::vector<Entry>& entries, uint64_t order);
    void TouchHierarchy() { ++hierarchyStamp; }

    std::vector<std::unique_ptr<Node>> roots;
    std::vector<Entry> components;     // every component, in creation order (nulls: freed)
    int liveComponents = 0;
    size_t freedEntries = 0;           // nulls in `components`
    uint64_t nextOrder = 0;
    uint64_t hierarchyStamp = 0;
    uint64_t parentStamp = 0;
    CallList fixedCalls{Component::kLacksFixedUpdate, {}};
    CallList updateCalls{Component::kLacksUpdate, {}};
    CallList lateCalls{Component::kLacksLateUpdate, {}};
    std::vector<Entry> pendingStart;
    std::vector<Handle<Node>> destroyNodes;
    std::vector<Handle<Component>> destroyComponents;
    Scheduler scheduler;
    std::vector<std::unique_ptr<SceneSystem>> systems;
    std::unordered_map<std::type_index, SceneSystem*> systemIndex;
    std::vector<Entry> batchAwake;
    int batchDepth = 0;
    bool clearing = false;
};

} // namespace rt
