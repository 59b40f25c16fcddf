#include "SceneFixture.h"

#include "runtime/core/Handle.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/core/Scene.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> journal;

// Writes every lifecycle call into the journal, prefixed by its name.
class Recorder : public rt::Component {
public:
    std::string label = "r";
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void Update() override { journal.push_back(label + ".Update"); }
    void FixedUpdate() override { journal.push_back(label + ".FixedUpdate"); }
    void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
};

class CoreScene : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        journal.clear();
    }
    Recorder* Add(rt::Node* node, const std::string& label) {
        auto* r = node->AddComponent<Recorder>();
        journal.clear();
        r->label = label;
        return r;
    }
};

TEST_F(CoreScene, LifecycleRunsInOrderAcrossFrames) {
    rt::Node* a = scene->CreateNode("A");
    rt::Node* b = scene->CreateNode("B");
    a->AddComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Add(b, "b");
    journal.clear();
    a->GetComponent<Recorder>()->label = "a";

    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                                                 "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    journal.clear();
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                                 "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(CoreScene, FixedUpdateRunsOncePerPhysicsStepAndNotWhilePaused) {
    rt::Node* n = scene->CreateNode("N");
    Add(n, "n");
    Step(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "n.FixedUpdate"), 3);
    rt::Time::timeScale = 0.0f;
    journal.clear();
    Step(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "n.FixedUpdate"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "n.Update"), 2);
}

TEST_F(CoreScene, DestructionIsDeferredToTheEndOfTheFrame) {
    rt::Node* parent = scene->CreateNode("Parent");
    rt::Node* child = parent->CreateChild("Child");
    Add(parent, "p");
    Add(child, "c");
    Step();
    rt::Handle<rt::Node> childHandle(child);

    scene->Destroy(parent);
    // Still in memory this frame, but the subtree never runs again.
    EXPECT_TRUE(childHandle);
    journal.clear();
    Step();
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(scene->FindRoot("Parent"), nullptr);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.Update"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c.OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.OnDestroy"), 1);
}

TEST_F(CoreScene, TimedDestructionWaitsForGameTime) {
    rt::Node* n = scene->CreateNode("N");
    rt::Handle<rt::Node> handle(n);
    scene->Destroy(n, 0.5f);
    Step(29);
    EXPECT_TRUE(handle);
    Step(2);
    EXPECT_FALSE(handle);
}

TEST_F(CoreScene, DeactivatingAParentDisablesChildComponents) {
    rt::Node* parent = scene->CreateNode("Parent");
    rt::Node* child = parent->CreateChild("Child");
    Add(child, "c");
    Step();
    journal.clear();
    parent->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
    Step();
    EXPECT_EQ(journal.size(), 1u);
    parent->SetActive(true);
    EXPECT_EQ(journal.back(), "c.OnEnable");

    // The kept flag follows moves and new children: under an inactive node and back out, an
    // inactive child keeping its own state, a grandchild made below an inactive node.
    rt::Node* off = scene->CreateNode("Off");
    off->SetActive(false);
    rt::Node* made = off->CreateChild("Made");
    rt::Node* grand = child->CreateChild("Grand");
    rt::Node* quiet = child->CreateChild("Quiet");
    quiet->SetActive(false);
    child->SetParent(off);
    EXPECT_FALSE(made->ActiveInHierarchy());
    EXPECT_FALSE(grand->ActiveInHierarchy());
    child->SetParent(nullptr);
    EXPECT_TRUE(grand->ActiveInHierarchy());
    EXPECT_FALSE(quiet->ActiveInHierarchy());
    off->SetActive(true);
    EXPECT_TRUE(made->ActiveInHierarchy());
    quiet->SetActive(true);
    EXPECT_TRUE(quiet->ActiveInHierarchy());
}

TEST_F(CoreScene, StartWaitsUntilTheComponentIsFirstActive) {
    rt::Node* n = scene->CreateNode("N");
    n->SetActive(false);
    Add(n, "n");
    Step();
    EXPECT_TRUE(journal.empty());
    n->SetActive(true);
    Step();
    EXPECT_EQ(journal.front(), "n.OnEnable");
    EXPECT_EQ(journal[1], "n.Start");
}

TEST_F(CoreScene, FindByPathAndSiblingOrder) {
    rt::Node* car = scene->CreateNode("Car");
    rt::Node* mount = car->CreateChild("MountPoint");
    rt::Node* one = mount->CreateChild("One");
    rt::Node* two = mount->CreateChild("Two");
    EXPECT_EQ(car->Find("MountPoint/One"), one);
    EXPECT_EQ(car->Find("MountPoint/Two"), two);
    EXPECT_EQ(car->Find("MountPoint/Three"), nullptr);
    EXPECT_EQ(car->Find(""), car);
    EXPECT_EQ(scene->FindPath("Car/MountPoint/Two"), two);
    EXPECT_EQ(scene->FindPath("MountPoint/One"), one);  // first step found anywhere
    two->SetAsFirstSibling();
    EXPECT_EQ(mount->GetChild(0), two);
    EXPECT_EQ(one->Path(), "Car/MountPoint/One");
}

TEST_F(CoreScene, TurningAboutTheVerticalAxisMirrorsInX) {
    rt::Node* car = scene->CreateNode("Car");
    car->SetLocalPosition(rt::Vec2{10.0f, 2.0f});
    car->SetLocalEuler({0.0f, 180.0f, 0.0f});
    rt::Node* front = car->CreateChild("Front");
    front->SetLocalPosition(rt::Vec2{1.5f, 0.5f});

    const rt::Vec2 p = front->Position();
    EXPECT_NEAR(p.x, 8.5f, 1e-4f);
    EXPECT_NEAR(p.y, 2.5f, 1e-4f);
    EXPECT_TRUE(front->Mirrored());
    EXPECT_NEAR(front->Right().x, -1.0f, 1e-4f);

    // A child tilted up by 30° in the car's own frame tilts the other way on screen.
    front->SetLocalAngle(30.0f);
    EXPECT_NEAR(front->Angle(), -30.0f, 1e-3f);
    front->SetAngle(-45.0f);
    EXPECT_NEAR(front->Angle(), -45.0f, 1e-3f);
    EXPECT_NEAR(front->LocalEuler().z, 45.0f, 1e-3f);

    // Reparenting with the world pose kept.
    front->SetParent(nullptr, true);
    EXPECT_NEAR(front->Position().x, 8.5f, 1e-4f);
    EXPECT_NEAR(front->Angle(), -45.0f, 1e-3f);
}

// World matrices are kept between changes: every kind of change above a node reaches it, and
// the kept value is the one worked out from scratch.
TEST_F(CoreScene, KeptWorldMatricesFollowEveryChangeAbove) {
    rt::Node* root = scene->CreateNode("Root");
    rt::Node* mid = root->CreateChild("Mid");
    rt::Node* leaf = mid->CreateChild("Leaf");
    rt::Node* other = scene->CreateNode("Other");
    leaf->SetLocalPosition(rt::Vec2{1.0f, 0.0f});
    const auto fresh = [](const rt::Node* n) {
        rt::Affine2 m = n->LocalMatrix();
        for (const rt::Node* p = n->Parent(); p != nullptr; p = p->Parent()) m = p->LocalMatrix() * m;
        return rt::Vec2{m.tx, m.ty};
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"root moves", [&] { root->SetLocalPosition(rt::Vec2{3.0f, 4.0f}); }},
        {"mid turns", [&] { mid->SetLocalAngle(90.0f); }},
        {"root scales", [&] { root->SetLocalScale({2.0f, 2.0f, 1.0f}); }},
        {"mid mirrors", [&] { mid->SetLocalEuler({0.0f, 180.0f, 90.0f}); }},
        {"mid moves to another parent", [&] { mid->SetParent(other); }},
        {"new parent moves", [&] { other->SetPosition({-5.0f, 1.0f}); }},
        {"mid back, world kept", [&] { mid->SetParent(root, true); }},
        {"root turns by world angle", [&] { root->SetAngle(30.0f); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        leaf->Position();   // read, so the matrices are kept
        change();
        const rt::Vec2 now = leaf->Position();
        const rt::Vec2 expected = fresh(leaf);
        EXPECT_EQ(now.x, expected.x);
        EXPECT_EQ(now.y, expected.y);
    }
}

// A node keeps the trig of its last turn; whatever it turned through before, its matrix is bit
// for bit that of a node given the same transform at once (-0 included: its sine is -0).
TEST_F(CoreScene, LocalMatricesMatchAFreshNodeAfterAnyTurn) {
    rt::Node* node = scene->CreateNode("Turning");
    const rt::Vec3 turns[] = {
        {0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, 30.0f},  {0.0f, 0.0f, -0.0f}, {0.0f, 180.0f, -0.0f},
        {0.0f, 180.0f, 45.0f}, {0.0f, -0.0f, 45.0f}, {180.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
    };
    for (const rt::Vec3& euler : turns) {
        SCOPED_TRACE(testing::Message() << euler.x << " " << euler.y << " " << euler.z);
        node->SetLocalPosition(node->LocalPosition() + rt::Vec3(0.5f, 0.0f, 0.0f));
        node->SetLocalEuler(euler);
        rt::Node* fresh = scene->CreateNode("Fresh");
        fresh->SetLocalPosition(node->LocalPosition());
        fresh->SetLocalEuler(euler);
        const rt::Affine2 m = node->LocalMatrix();
        const rt::Affine2 f = fresh->LocalMatrix();
        EXPECT_EQ(std::memcmp(&m, &f, sizeof m), 0);
        EXPECT_EQ(node->Angle(), f.AngleDegrees());
    }
}

// A component seen through an interface it implements next to Component (a second base, so its
// part sits at an offset), for the first component of its class and for later ones.
class Hearing {
public:
    virtual ~Hearing() = default;
    int heard = 0;
};
class Ear : public rt::Component, public Hearing {};
class Eye : public rt::Component {};

TEST_F(CoreScene, ComponentsAreFoundByTheirClassAndTheirInterfaces) {
    for (int i = 0; i < 2; ++i) {
        rt::Node* n = scene->CreateNode("N");
        Ear* ear = n->AddComponent<Ear>();
        n->AddComponent<Eye>();
        EXPECT_EQ(n->GetComponent<Hearing>(), static_cast<Hearing*>(ear));
        EXPECT_EQ(n->GetComponent<Ear>(), ear);
        EXPECT_EQ(n->GetComponent<rt::Component>(), ear);
        EXPECT_NE(n->GetComponent<Eye>(), nullptr);
        EXPECT_EQ(n->GetComponents<Hearing>().size(), 1u);
        EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);
    }
}

// Components whose class has no Update are left out of the per-frame calls; the rest still run
// in creation order, also those added during the frame.
class Quiet : public rt::Component {
public:
    void LateUpdate() override { journal.push_back("q.LateUpdate"); }
};
class Spawner : public rt::Component {
public:
    void Update() override {
        journal.push_back("s.Update");
        if (!spawned) {
            spawned = true;
            GetNode()->AddComponent<Recorder>()->label = "late";
        }
    }
    bool spawned = false;
};

TEST_F(CoreScene, OnlyTheCallsAClassHasRunAndInCreationOrder) {
    rt::Node* n = scene->CreateNode("N");
    Add(n, "a");
    n->AddComponent<Quiet>();
    n->AddComponent<Spawner>();
    Add(n, "b");
    Step();
    journal.clear();
    Step();
    Step();
    const std::vector<std::string> frame = {"a.Update", "s.Update", "b.Update", "late.Update", "a.LateUpdate",
                                            "q.LateUpdate", "b.LateUpdate", "late.LateUpdate"};
    std::vector<std::string> seen;
    for (const std::string& line : journal) {
        if (line.ends_with("Update") && !line.ends_with("FixedUpdate")) seen.push_back(line);
    }
    ASSERT_EQ(seen.size(), frame.size() * 2);
    EXPECT_EQ(std::vector<std::string>(seen.begin() + 8, seen.end()), frame);
}

// Turns others on and off from its Update, once.
class Switcher : public rt::Component {
public:
    std::vector<rt::Component*> on;
    std::vector<rt::Component*> off;
    void Update() override {
        journal.push_back("s.Update");
        for (rt::Component* c : on) c->SetEnabled(true);
        for (rt::Component* c : off) c->SetEnabled(false);
        on.clear();
        off.clear();
    }
};

TEST_F(CoreScene, ComponentsSwitchedDuringAFrameKeepTheCreationOrder) {
    // Created a, s, b, c, d; a and c off, d on an inactive node. In the frame s turns a and c on
    // and b off: c (after s) runs at once, a (before s) from the next frame, b not at all.
    rt::Node* n = scene->CreateNode("N");
    Recorder* a = Add(n, "a");
    auto* s = n->AddComponent<Switcher>();
    Recorder* b = Add(n, "b");
    Recorder* c = Add(n, "c");
    rt::Node* hidden = scene->CreateNode("Hidden");
    Add(hidden, "d");
    hidden->SetActive(false);
    Step();
    a->SetEnabled(false);
    c->SetEnabled(false);
    s->on = {a, c};
    s->off = {b};
    auto updates = [] {
        std::vector<std::string> seen;
        for (const std::string& line : journal) {
            if (line.ends_with(".Update")) seen.push_back(line);
        }
        journal.clear();
        return seen;
    };
    updates();
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"s.Update", "c.Update"}));
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a.Update", "s.Update", "c.Update"}));

    // Freed while off, or while on, the rest go on in order; the inactive node's joins on waking.
    scene->Destroy(b);
    scene->Destroy(a);
    Step();
    hidden->SetActive(true);
    updates();
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"s.Update", "c.Update", "d.Update"}));
    EXPECT_EQ(scene->ComponentCount(), 3);
}

TEST_F(CoreScene, SchedulerTasksDieWithTheirOwner) {
    rt::Node* owner = scene->CreateNode("Owner");
    int ran = 0;
    scene->GetScheduler().After(owner, 0.1f, [&] { ++ran; });
    scene->GetScheduler().After(owner, 0.5f, [&] { ran += 10; });
    scene->GetScheduler().After(nullptr, 0.2f, [&] { ran += 100; }, true);
    Step(7);
    EXPECT_EQ(ran, 1);
    scene->Destroy(owner);
    rt::Time::timeScale = 0.0f;  // unscaled tasks still run while the game is paused
    Step(60);
    EXPECT_EQ(ran, 101);
}

TEST_F(CoreScene, HandlesSeeTheEndOfComponents) {
    rt::Node* n = scene->CreateNode("N");
    Recorder* r = n->AddComponent<Recorder>();
    rt::Handle<Recorder> h(r);
    scene->Destroy(r);
    EXPECT_EQ(n->GetComponent<Recorder>(), nullptr);  // gone for lookups at once
    Step();
    EXPECT_FALSE(h);
    EXPECT_TRUE(n->Components().empty());
}

TEST_F(CoreScene, ComponentsFreedBeforeTheirFirstFrameNeverStart) {
    Step();
    rt::Node* gone = scene->CreateNode("Gone");
    rt::Node* kept = scene->CreateNode("Kept");
    Add(gone, "g");
    Add(kept, "k");
    scene->Destroy(gone);
    scene->FlushDestroys();   // freed while both wait for their Start
    Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "g.Start"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "g.OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "k.Start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "k.Update"), 1);
}

TEST(Random, RangesStayInsideTheirBoundsAndRepeatWithTheSeed) {
    rt::Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        const int v = rt::Random::Range(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 3);
        first.push_back(v);
        const float f = rt::Random::Range(0.3f, 0.5f);
        ASSERT_GE(f, 0.3f);
        ASSERT_LE(f, 0.5f);
    }
    EXPECT_NE(std::count(first.begin(), first.end(), 1), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), 2), 0);
    EXPECT_EQ(rt::Random::Range(5, 5), 5);
    rt::Random::InitState(42);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(rt::Random::Range(1, 3), first[static_cast<size_t>(i)]);
        rt::Random::Range(0.3f, 0.5f);
    }
}

} // namespace
