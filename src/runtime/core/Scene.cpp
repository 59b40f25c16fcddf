/*
 * Owns the node tree and drives its components through Awake, OnEnable, Start, the per-frame
 * calls, OnDisable and OnDestroy. Register gives each component a growing rank, and Activate
 * enters it in one sorted call list per phase, which ForEachLive walks. Destruction has two steps:
 * Destroy marks and disables at once, while FlushDestroys later runs OnDestroy and releases the
 * memory. Lists may change during a walk, so leaving components are only flagged or nulled, and
 * Prune removes their entries afterwards.
 */
#include "runtime/core/Scene.h"

#include "runtime/core/Time.h"

#include <algorithm>

namespace rt {

namespace {
Scene* currentScene = nullptr;
}

Scene::Scene() = default;

// Clear runs before the current pointer is dropped, so teardown callbacks can still reach this
// scene through Current().
Scene::~Scene() {
    Clear();
    if (currentScene == this) {
        currentScene = nullptr;
    }
}

Scene* Scene::Current() {
    return currentScene;
}

void Scene::SetCurrent(Scene* scene) {
    currentScene = scene;
}

// The parent's child list, or the root list when there is no parent, owns the node; the returned
// pointer does not. The active state is taken over from the parent at creation.
Node* Scene::CreateNode(const std::string& name, Node* parent) {
    auto node = std::unique_ptr<Node>(new Node(this, name));
    Node* raw = node.get();
    raw->parent = parent;
    raw->activeInTree = parent == nullptr || parent->activeInTree;
    TouchHierarchy();
    if (parent != nullptr) {
        parent->children.push_back(std::move(node));
    } else {
        roots.push_back(std::move(node));
    }
    return raw;
}

Node* Scene::FindRoot(std::string_view name) const {
    for (const auto& root : roots) {
        if (!root->destroyed && root->name == name) {
            return root.get();
        }
    }
    return nullptr;
}

Node* Scene::FindAnywhere(std::string_view name) const {
    // Remembers the first inactive match in case the search ends without an active one.
    Node* inactiveMatch = nullptr;
    // Breadth first; a plain vector read from the front keeps the order without a deque's churn.
    std::vector<Node*> queue;
    queue.reserve(256);
    for (const auto& root : roots) {
        queue.push_back(root.get());
    }
    for (size_t next = 0; next < queue.size(); ++next) {
        Node* n = queue[next];
        // Skipping a destroyed node also skips its subtree, because its children are never queued.
        if (n->destroyed) {
            continue;
        }
        if (n->name == name) {
            if (n->ActiveInHierarchy()) {
                return n;
            }
            if (inactiveMatch == nullptr) {
                inactiveMatch = n;
            }
        }
        for (const auto& child : n->children) {
            queue.push_back(child.get());
        }
    }
    return inactiveMatch;
}

// For "A/B/C" the start node is looked up as "A" and "B/C" is passed to its Find. Without a slash
// the whole path is the name of the start node.
Node* Scene::FindPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    Node* start = FindRoot(first);
    if (start == nullptr) {
        start = FindAnywhere(first);
    }
    if (start == nullptr || slash == std::string_view::npos) {
        return start;
    }
    return start->Find(path.substr(slash + 1));
}

void Scene::BeginBatch() {
    ++batchDepth;
}

void Scene::EndBatch() {
    // Batches nest; only closing the outermost one wakes the collected components.
    if (--batchDepth > 0) {
        return;
    }
    std::vector<Entry> pending;
    // The depth is already zero, so components added by an Awake below take the immediate path in
    // Register; a batch opened there collects into the emptied list.
    pending.swap(batchAwake);
    for (const Entry& e : pending) {
        if (Component* c = Alive(e); c != nullptr && !c->destroyed && !c->awoken) {
            c->awoken = true;
            c->Awake();
        }
    }
    // A second pass, so that every collected component has had its Awake before the first of them
    // gets OnEnable. Alive is asked again because those callbacks may have changed the scene.
    for (const Entry& e : pending) {
        if (Component* c = Alive(e); c != nullptr && c->IsActiveAndEnabled()) {
            Activate(c);
        }
    }
}

// Ranks are handed out in growing order, which keeps the list sorted for a binary search. The
// entry's pointer is compared but not dereferenced, and since ranks are not reused, a new
// component at an old address does not match.
Component* Scene::Alive(const Entry& entry) const {
    const auto at = std::lower_bound(components.begin(), components.end(), entry.order,
                                     [](const Entry& e, uint64_t o) { return e.order < o; });
    return at != components.end() && at->order == entry.order && at->component == entry.component ? entry.component
                                                                                                  : nullptr;
}

void Scene::Register(Component* component) {
    component->order = nextOrder++;
    components.push_back({component->order, component});
    ++liveComponents;
    TouchHierarchy();
    if (batchDepth > 0) {
        batchAwake.push_back({component->order, component});
        return;
    }
    component->awoken = true;
    component->Awake();
    if (component->IsActiveAndEnabled()) {
        Activate(component);
    }
}

// The enabledCalled flag pairs each OnEnable with one OnDisable, so repeated calls do nothing.
void Scene::Activate(Component* component) {
    if (component->enabledCalled || component->destroyed || !component->awoken) {
        return;
    }
    component->enabledCalled = true;
    // Enlisting comes before OnEnable, so that a component disabling itself there finds its list
    // bits set and Deactivate can mark those lists stale.
    Enlist(fixedCalls, component);
    Enlist(updateCalls, component);
    Enlist(lateCalls, component);
    component->OnEnable();
    if (!component->started) {
        pendingStart.push_back({component->order, component});
    }
}

void Scene::Deactivate(Component* component) {
    if (!component->enabledCalled) {
        return;
    }
    // Cleared before OnDisable runs: a nested Deactivate returns at once, and a walk in progress
    // skips the component although its entry is still listed.
    component->enabledCalled = false;
    for (CallList* list : {&fixedCalls, &updateCalls, &lateCalls}) {
        list->stale = list->stale || (component->listed & list->bit) != 0;
    }
    component->OnDisable();
}

void Scene::Enlist(CallList& list, Component* component) {
    // The listed bit outlives a Deactivate until Prune runs, so a component switched off and on
    // again in between keeps its single entry.
    if ((component->listed & list.bit) != 0 || (component->lacks & list.bit) != 0) {
        return;
    }
    component->listed |= list.bit;
    std::vector<Entry>& entries = list.entries;
    const Entry entry{component->order, component};
    // A newly created component has the highest rank and is simply appended; the sorted insert
    // below serves older ones that become active later.
    if (entries.empty() || entries.back().order < entry.order) {
        entries.push_back(entry);
        return;
    }
    const auto at = std::upper_bound(entries.begin(), entries.end(), entry.order,
                                     [](uint64_t order, const Entry& e) { return order < e.order; });
    const size_t index = static_cast<size_t>(at - entries.begin());
    entries.insert(at, entry);
    // Joining behind the one being called keeps that one's place in the walk.
    if (list.walking && index <= list.cursor) {
        // With ranks 3, 7, 9 and the cursor at 1 (rank 7), adding rank 5 moves 7 to index 2. The
        // cursor follows to 2; otherwise the next step would call 7 a second time.
        ++list.cursor;
    }
}

void Scene::Prune(CallList& list) {
    // Erasing would shift entries under a running walk, so the list stays stale and ForEachLive
    // prunes it when the walk ends.
    if (!list.stale || list.walking) {
        return;
    }
    list.stale = false;
    const unsigned char bit = list.bit;
    std::erase_if(list.entries, [bit](const Entry& e) {
        Component* c = e.component;
        if (c == nullptr) {
            return true;
        }
        if (c->enabledCalled && !c->destroyed && (c->lacks & bit) == 0) {
            return false;
        }
        // The bit must go together with the entry, or Enlist would refuse the component when it is
        // enabled again.
        c->listed &= static_cast<unsigned char>(~bit);
        return true;
    });
}

// Only the pointer is nulled. The rank stays, which keeps the list sorted for binary searches and
// its indexes valid for walks.
void Scene::Unlist(std::vector<Entry>& entries, uint64_t order) {
    const auto at = std::lower_bound(entries.begin(), entries.end(), order,
                                     [](const Entry& e, uint64_t o) { return e.order < o; });
    if (at != entries.end() && at->order == order) {
        at->component = nullptr;
    }
}

template <typename F>
void Scene::ForEachLive(CallList& list, F&& call) {
    // A component that becomes active while the list is walked is called in this same walk if
    // it comes later in creation order and has started (new ones start at the next frame).
    list.walking = true;
    // The size is read anew at each step and entries are reached by index, since a call may enlist
    // components and reallocate the vector.
    for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
        // The walk is bound by memory, not work: while one component runs, the next but one is
        // fetched (its flags and its class sit in its first bytes).
        if (list.cursor + 2 < list.entries.size()) {
            __builtin_prefetch(list.entries[list.cursor + 2].component);
        }
        Component* c = list.entries[list.cursor].component;
        if (c != nullptr && c->started && !c->destroyed && c->enabledCalled) {
            call(c);
            // The component is read again after its call. That relies on Destroy only marking it,
            // so FlushDestroys must not run inside a walk.
            list.stale = list.stale || (c->lacks & list.bit) != 0;
        }
    }
    list.walking = false;
    Prune(list);
}

void Scene::RunStarts() {
    // Start may add components that need starting too; they are taken in the same pass.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Component* c = Alive(pendingStart[i]);
        // A component that is inactive now loses its place when the list is cleared, but Activate
        // queues it again because started is still false. The started check also covers a
        // component queued twice.
        if (c == nullptr || c->started || !c->IsActiveAndEnabled()) {
            continue;
        }
        c->started = true;
        c->Start();
    }
    pendingStart.clear();
}

void Scene::FixedUpdate(float dt) {
    // While this flag is set, Time::Step() returns the physics step instead of the frame's delta.
    Time::inFixedStep = true;
    ForEachLive(fixedCalls, [](Component* c) { c->FixedUpdate(); });
    // Walked by index because a step may create another system through System<T>(), which appends
    // to this vector.
    for (size_t i = 0; i < systems.size(); ++i) {
        systems[i]->FixedStep(dt);
    }
    Time::inFixedStep = false;
}

void Scene::Update() {
    ForEachLive(updateCalls, [](Component* c) { c->Update(); });
}

void Scene::RunScheduler() {
    scheduler.Run();
}

void Scene::LateUpdate() {
    ForEachLive(lateCalls, [](Component* c) { c->LateUpdate(); });
    for (size_t i = 0; i < systems.size(); ++i) {
        systems[i]->PostLateUpdate();
    }
}

void Scene::Destroy(Node* node, float delay) {
    if (node == nullptr || node->destroyed) {
        return;
    }
    if (delay > 0.0f) {
        // The node owns the task, so if it is destroyed earlier the task is dropped and its raw
        // pointer goes unused.
        scheduler.After(node, delay, [this, node] { Destroy(node, 0.0f); });
        return;
    }
    destroyNodes.emplace_back(node);
    MarkDestroyed(node);
}

void Scene::Destroy(Component* component, float delay) {
    if (component == nullptr || component->destroyed) {
        return;
    }
    if (delay > 0.0f) {
        scheduler.After(component, delay, [this, component] { Destroy(component, 0.0f); });
        return;
    }
    // OnDisable runs right here, before the destroyed mark; OnDestroy and the release wait for
    // FlushDestroys.
    Deactivate(component);
    component->destroyed = true;
    destroyComponents.emplace_back(component);
}

void Scene::MarkDestroyed(Node* node) {
    // Children first lose their OnDisable in hierarchy order, then nothing of the subtree runs.
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // A branch destroyed earlier was already marked and disabled, so it is not entered again.
        if (n->destroyed && n != node) {
            continue;
        }
        n->destroyed = true;
        for (const auto& c : n->components) {
            Deactivate(c.get());
            c->destroyed = true;
        }
        for (const auto& child : n->children) {
            stack.push_back(child.get());
        }
    }
}

// Runs the last callbacks and removes the component from the scene's lists; the memory belongs to
// the node and is released by the caller or with the node. Systems are told while the pointer is
// still valid.
void Scene::FreeComponent(Component* component) {
    component->OnDestroy();
    for (auto& system : systems) {
        system->OnComponentDestroyed(component);
    }
    // By creation rank, not by search: a screen's teardown frees hundreds at once.
    Unlist(components, component->order);
    ++freedEntries;
    --liveComponents;
    for (CallList* list : {&fixedCalls, &updateCalls, &lateCalls}) {
        if ((component->listed & list->bit) != 0) {
            Unlist(list->entries, component->order);
            list->stale = true;
        }
    }
    TouchHierarchy();
}

void Scene::FlushDestroys() {
    std::vector<Node*> order;   // one subtree at a time, its room kept for the next
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!destroyComponents.empty() || !destroyNodes.empty()) {
        std::vector<Handle<Component>> comps;
        comps.swap(destroyComponents);
        for (const Handle<Component>& h : comps) {
            Component* c = h.Get();
            if (c == nullptr || c->node == nullptr || c->node->destroyed) {
                continue;  // freed with its node below
            }
            FreeComponent(c);
            auto& list = c->node->components;
            // Erasing the owning pointer deletes the component, so it comes after FreeComponent
            // and c must not be used beyond it.
            list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
        }
        std::vector<Handle<Node>> nodes;
        nodes.swap(destroyNodes);
        for (const Handle<Node>& h : nodes) {
            Node* n = h.Get();
            if (n == nullptr) {
                continue;
            }
            // OnDestroy for the whole subtree, parents first, before anything is freed.
            order.assign(1, n);
            // The vector grows while it is read, which yields the subtree breadth first, each
            // parent ahead of its children.
            for (size_t i = 0; i < order.size(); ++i) {
                for (const auto& child : order[i]->children) {
                    order.push_back(child.get());
                }
            }
            for (Node* m : order) {
                for (const auto& c : m->components) {
                    FreeComponent(c.get());
                }
            }
            auto& list = n->parent != nullptr ? n->parent->children : roots;
            auto it = std::find_if(list.begin(), list.end(), [n](const auto& p) { return p.get() == n; });
            if (it != list.end()) {
                // Ownership moves to a local first, so the node's destructor runs only after its
                // list is consistent again and the hierarchy stamp has changed.
                std::unique_ptr<Node> owned = std::move(*it);
                list.erase(it);
                TouchHierarchy();
            }
        }
    }
    std::erase_if(pendingStart, [this](const Entry& e) { return Alive(e) == nullptr; });
    // Nulls are compacted only once they exceed a quarter of the list: of 100 entries, 25 freed
    // ones stay and 26 trigger it. This spreads the cost of shifting over many frees.
    if (freedEntries * 4 > components.size()) {
        std::erase_if(components, [](const Entry& e) { return e.component == nullptr; });
        freedEntries = 0;
    }
    Prune(fixedCalls);
    Prune(updateCalls);
    Prune(lateCalls);
}

void Scene::Clear() {
    // Callbacks during teardown may call Clear again; the nested call leaves the work to the outer
    // one.
    if (clearing) {
        return;
    }
    clearing = true;
    // Repeats because an OnDisable or OnDestroy may create new root nodes.
    while (!roots.empty()) {
        for (const auto& root : roots) {
            Destroy(root.get());
        }
        FlushDestroys();
    }
    scheduler.Clear();
    // Systems go after the nodes, so they hear of each component freed above. The index holds raw
    // pointers into them and is emptied first.
    systemIndex.clear();
    systems.clear();
    components.clear();
    liveComponents = 0;
    freedEntries = 0;
    fixedCalls.entries.clear();
    updateCalls.entries.clear();
    lateCalls.entries.clear();
    pendingStart.clear();
    clearing = false;
}

void Scene::BroadcastPause(bool paused) {
    // The count is fixed up front, so components created by a callback are not notified; the
    // second bound covers a list that shrinks meanwhile.
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i].component;
        if (c != nullptr && !c->destroyed && c->awoken) {
            c->OnApplicationPause(paused);
        }
    }
}

// Reaches inactive and disabled components too, provided they have had their Awake and are not
// destroyed.
void Scene::BroadcastQuit() {
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i].component;
        if (c != nullptr && !c->destroyed && c->awoken) {
            c->OnApplicationQuit();
        }
    }
}

} // namespace rt
