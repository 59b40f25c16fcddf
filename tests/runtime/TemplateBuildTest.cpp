/*
 * Builds node trees from JSON template text and checks what comes out: loading order, typed reads
 * with defaults, error messages, nested templates and repeated instancing. PropsProbe writes to
 * the shared journal and to its own map as the engine calls it, so a test can read back the order
 * of calls and the values received. Parsing happens in FromText, but the messages about bad values
 * are captured around Instantiate, which is when components load. The nesting test swaps the
 * static template resolver, so the fixture's teardown puts back the one that goes through
 * Resources.
 */
#include "SceneFixture.h"

#include "runtime/anim/Animator.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/io/Props.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Template.h"
#include "runtime/physics/BoxCollider2D.h"
#include "runtime/physics/CircleCollider2D.h"
#include "runtime/physics/EdgeCollider2D.h"
#include "runtime/physics/PolygonCollider2D.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/render/ParticleEmitter.h"
#include "runtime/render/SpriteRenderer.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Shared by every PropsProbe in the file, since a test cannot hand a pointer to components that a
// template creates. The fixture empties it before each test.
std::vector<std::string> journal;

// Reads a fixed set of keys, some sharing their length and first eight bytes (and the longest
// sharing one length class), and notes what it found and when it woke.
constexpr const char* kLong63 = "aKeyOfSixtyThreeCharactersFillsTheLastLengthBitAsLongerKeysDo..";
// This is the first 66 characters of kLong70. A lookup that stopped comparing early would give
// this key the value of the longer one.
constexpr const char* kLong66 = "aKeyLongerThanSixtyThreeCharactersSharesTheLastLengthBitWithOthers";
constexpr const char* kLong70 = "aKeyLongerThanSixtyThreeCharactersSharesTheLastLengthBitWithOthersAlso";

// Asks for every key whether or not the template has it, so a test sees the misses as well as the
// hits.
class PropsProbe : public rt::Component {
public:
    // Key to value as Load got it. -1 stands for the default, which works as a marker because no
    // template here gives a probe a negative number.
    std::map<std::string, float> seen;
    std::string label;

    void Load(const rt::Props& props) override {
        // The sortingOrder keys agree in their first eight bytes, and A, B and C agree in length
        // too, so only a full comparison tells them apart. A key that is present but not a number
        // also ends up as -1.
        for (const char* key : {"s", "speed", "spread", "sortingOrderA", "sortingOrderB", "sortingOrder", "sortingOrderC",
                                kLong63, kLong66, kLong70}) {
            seen[key] = props.Float(key, -1.0f);
        }
        label = props.String("label", "none");
        // Runs even for a probe without an "inner" object. Child must then still return something
        // that can be read, and Float answers with the default, as the expected map for probe a
        // shows.
        seen["inner.k"] = props.Child("inner").Float("k", -1.0f);
        journal.push_back("Load " + label);
    }
    void Awake() override { journal.push_back("Awake " + label); }
};
// Ties the string "PropsProbe" to the class, which is what lets a template's "type" and
// AddComponent(name) create one.
RT_REGISTER_COMPONENT(PropsProbe);

// Has no registration line on purpose: it can be added by its C++ type, and serves as the contrast
// in the TypeName checks.
class Unregistered : public rt::Component {};

class TemplateBuild : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        journal.clear();
    }
    void TearDown() override {
        // The resolver is static and outlives a test. NestedTemplatesTakeTheOverridesOfTheirPlace
        // installs a lambda holding a reference to its local map, which is gone by the time this
        // runs, so the lambda must not stay behind for later tests.
        rt::Template::SetResolver([](const std::string& folder, const std::string& name) {
            return rt::Resources::Load<rt::Template>(folder, name);
        });
        SceneFixture::TearDown();
    }
};

// Probe a sits on the root, b and c on the second child, with a plain Leaf between them. That
// makes the order of nodes and the order of components on one node both visible in the journal.
TEST_F(TemplateBuild, ComponentsReadTheirOwnValuesAndWakeInTemplateOrder) {
    const auto tree = rt::Template::FromText(R"({
      "name": "Root",
      "components": [ { "type": "PropsProbe", "label": "a", "s": 1, "spread": 3, "aKeyLongerThanSixtyThreeCharactersSharesTheLastLengthBitWithOthersAlso": 8 } ],
      "children": [
        { "name": "Leaf" },
        { "name": "Deep", "components": [
          { "type": "PropsProbe", "label": "b", "sortingOrderB": 5, "sortingOrderA": 4, "speed": "fast", "aKeyOfSixtyThreeCharactersFillsTheLastLengthBitAsLongerKeysDo..": 9,
            "inner": { "k": 7 } },
          { "type": "PropsProbe", "label": "c", "inner": { "k": "seven" } } ] }
      ]
    })", "Probe.prefab.json");
    ASSERT_NE(tree, nullptr);
    // The capture wraps Instantiate alone, so the text compared below holds nothing from parsing.
    testing::internal::CaptureStderr();
    rt::Node* root = tree->Instantiate(*scene);
    const std::string err = testing::internal::GetCapturedStderr();

    // Every value loads before the first Awake, and both follow the template's order.
    EXPECT_EQ(journal, (std::vector<std::string>{"Load a", "Load b", "Load c", "Awake a", "Awake b", "Awake c"}));
    const auto* a = root->GetComponent<PropsProbe>();
    // Relies on GetComponents returning the components in template order: probes[0] is b and
    // probes[1] is c.
    const auto probes = root->Find("Deep")->GetComponents<PropsProbe>();
    ASSERT_EQ(probes.size(), 2u);
    const auto* b = probes[0];
    // Comparing the whole map also catches values that turn up under the wrong key. Here only "s",
    // "spread" and the 70-character key were given, so the 66-character one must stay at -1.
    EXPECT_EQ(a->seen, (std::map<std::string, float>{{"s", 1}, {"speed", -1}, {"spread", 3}, {"sortingOrderA", -1},
                                                      {"sortingOrderB", -1}, {"sortingOrder", -1}, {"sortingOrderC", -1},
                                                      {kLong63, -1}, {kLong66, -1}, {kLong70, 8}, {"inner.k", -1}}));
    EXPECT_EQ(b->seen, (std::map<std::string, float>{{"s", -1}, {"speed", -1}, {"spread", -1}, {"sortingOrderA", 4},
                                                      {"sortingOrderB", 5}, {"sortingOrder", -1}, {"sortingOrderC", -1},
                                                      {kLong63, 9}, {kLong66, -1}, {kLong70, -1}, {"inner.k", 7}}));
    // A bad value names the file and its place, nested objects included, and the default stays.
    EXPECT_EQ(err,
              "Probe.prefab.json: /children/1/components/0/speed: expected a number\n"
              "Probe.prefab.json: /children/1/components/1/inner/k: expected a number\n");
    EXPECT_EQ(probes[1]->seen.at("inner.k"), -1.0f);

    // The name has to be the same whether the component came from a template, from its C++ type or
    // from its registered string.
    EXPECT_EQ(a->TypeName(), "PropsProbe");
    EXPECT_EQ(root->AddComponent<PropsProbe>()->TypeName(), "PropsProbe");
    EXPECT_EQ(root->AddComponent<Unregistered>()->TypeName(), "");
    EXPECT_EQ(root->AddComponent("PropsProbe")->TypeName(), "PropsProbe");
}

// The Box file places Lid as its first child with its own name, position and active flag, names a
// template that does not exist as its second, and ends with an ordinary node to show that building
// goes on.
TEST_F(TemplateBuild, NestedTemplatesTakeTheOverridesOfTheirPlace) {
    std::map<std::string, std::shared_ptr<rt::Template>> files;
    files["Test/Lid"] = rt::Template::FromText(
        R"({ "name": "Lid", "position": [5, 6, 7], "scale": [2, 2, 2], "children": [ { "name": "Hinge" } ] })", "Lid.prefab.json");
    files["Test/Box"] = rt::Template::FromText(R"({ "name": "Box", "children": [
        { "template": "Test/Lid", "name": "Top", "position": [1, 2], "active": false },
        { "template": "Test/Nowhere" },
        { "name": "After" } ] })", "Box.prefab.json");
    // The reference "Test/Lid" arrives split into folder "Test" and name "Lid", and is joined
    // again to form the map key. Looking it up with find, not operator[], keeps a miss from adding
    // an empty entry for "Test/Nowhere".
    rt::Template::SetResolver([&files](const std::string& folder, const std::string& name) {
        const auto it = files.find(folder + "/" + name);
        return it != files.end() ? it->second : nullptr;
    });
    testing::internal::CaptureStderr();
    rt::Node* box = files["Test/Box"]->Instantiate(*scene);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Box.prefab.json: /children/1/template: no template \"Test/Nowhere\"\n");

    // The missing one is left out; the rest of the tree is built.
    ASSERT_EQ(box->ChildCount(), 2);
    rt::Node* top = box->GetChild(0);
    EXPECT_EQ(top->name, "Top");
    EXPECT_NE(top->Find("Hinge"), nullptr);
    EXPECT_FALSE(top->ActiveSelf());
    // [x, y] keeps the nested z; what the place does not give stays as the nested file has it.
    EXPECT_EQ(top->LocalPosition(), rt::Vec3(1, 2, 7));
    EXPECT_EQ(top->LocalScale(), rt::Vec3(2, 2, 2));
    EXPECT_EQ(box->GetChild(1)->name, "After");
}

// Components keep what they read from a template for its next instances: every instance must
// still come out as the first did, and changing one must leave the others and later ones alone.
TEST_F(TemplateBuild, EveryInstanceIsBuiltAsTheFirst) {
    const auto tree = rt::Template::FromText(R"({
      "name": "Thing",
      "components": [
        { "type": "Rigidbody2D", "mass": 3, "gravityScale": 0.5, "linearDamping": 0.2, "constraints": ["FreezeRotation"],
          "velocity": [1, 2] },
        { "type": "BoxCollider2D", "size": [2, 1], "offset": [0.5, 0], "friction": 0.7, "bounciness": 0.3 },
        { "type": "Animator", "defaultState": "Idle", "parameters": { "go": false },
          "clips": [ { "name": "Idle", "length": 1, "loop": true },
                     { "name": "Rise", "length": 1,
                       "tracks": [ { "path": "Lid", "property": "position", "keys": [[0, [0, 0]], [1, [0, 4]]] } ] } ],
          "transitions": [ { "from": "Idle", "to": "Rise", "when": [ { "param": "go", "is": true } ] } ] }
      ],
      "children": [
        { "name": "Lid", "components": [
          { "type": "PolygonCollider2D", "isTrigger": true, "points": [[0, 0], [2, 0], [2, 2], [1, 0.5], [0, 2]] },
          { "type": "CircleCollider2D", "radius": 0.25, "offset": [3, 0] },
          { "type": "EdgeCollider2D", "points": [[-1, -1], [1, -1], [1, -2]], "density": 2 } ] },
        { "name": "Look", "components": [
          { "type": "SpriteRenderer", "sprite": "", "color": "#FF000080", "flipX": true, "sortingOrder": 7, "size": [2, 3] },
          { "type": "ParticleEmitter", "burst": 9, "lifetime": 0.4, "speed": [1, 2], "colorEnd": "#00FF0000",
            "sortingOrder": 3, "playOnAwake": false } ] }
      ]
    })", "Thing.prefab.json");
    ASSERT_NE(tree, nullptr);

    // A snapshot of one instance, compared as a whole. The defaulted operator== takes in every
    // field, so a field added here must also be filled in by see. The instance's position is left
    // out because the instances stand at different places.
    struct Seen {
        float mass, gravityScale, linearDamping;
        bool freezeRotation;
        rt::Vec2 velocity;
        rt::Vec2 boxSize;
        float friction, bounciness;
        std::vector<bool> inside;   // a grid of points against every collider, in the node's frame
        std::vector<rt::Vec2> edge;
        rt::Color tint;
        bool flipX;
        int spriteOrder;
        rt::Vec2 spriteSize;
        int burst;
        rt::Vec2 lifetime, speed;
        rt::Color colorEnd;
        int emitterOrder;
        bool playOnAwake;
        std::string state;
        float lidY;
        bool operator==(const Seen&) const = default;
    };
    std::vector<rt::Node*> things;
    // Returns plain values, so a snapshot stays as it was when its instance later moves or
    // changes.
    const auto see = [&](rt::Node* thing) {
        Seen seen{};
        auto* body = thing->GetComponent<rt::Rigidbody2D>();
        seen.mass = body->Mass();
        seen.gravityScale = body->GravityScale();
        seen.linearDamping = body->LinearDamping();
        seen.freezeRotation = body->FreezeRotation();
        seen.velocity = body->Velocity();
        auto* box = thing->GetComponent<rt::BoxCollider2D>();
        seen.boxSize = box->Size();
        seen.friction = box->Friction();
        seen.bounciness = box->Bounciness();
        rt::Node* lid = thing->Find("Lid");
        const rt::Vec2 at = thing->Position();
        // Steps of 0.25 are exact in binary floating point, so the loops run for exactly 15 rows
        // of 19 columns, and each point adds three entries: box, polygon, circle. The index
        // arithmetic below depends on those counts and that order.
        for (float y = -1.0f; y <= 2.5f; y += 0.25f) {
            for (float x = -1.0f; x <= 3.5f; x += 0.25f) {
                // Points are taken relative to where the body is now, since it has a velocity and
                // moves with each step. The lid's colliders can use the same frame because Lid
                // sits at its parent's origin until the Rise clip moves it.
                seen.inside.push_back(box->OverlapPoint(at + rt::Vec2{x, y}));
                seen.inside.push_back(lid->GetComponent<rt::PolygonCollider2D>()->OverlapPoint(at + rt::Vec2{x, y}));
                seen.inside.push_back(lid->GetComponent<rt::CircleCollider2D>()->OverlapPoint(at + rt::Vec2{x, y}));
            }
        }
        seen.edge = lid->GetComponent<rt::EdgeCollider2D>()->Points();
        auto* sprite = thing->Find("Look")->GetComponent<rt::SpriteRenderer>();
        seen.tint = sprite->color;
        seen.flipX = sprite->flipX;
        seen.spriteOrder = sprite->sortingOrder;
        seen.spriteSize = sprite->size;
        auto* emitter = thing->Find("Look")->GetComponent<rt::ParticleEmitter>();
        seen.burst = emitter->burst;
        seen.lifetime = emitter->lifetime;
        seen.speed = emitter->speed;
        seen.colorEnd = emitter->colorEnd;
        seen.emitterOrder = emitter->sortingOrder;
        seen.playOnAwake = emitter->playOnAwake;
        auto* animator = thing->GetComponent<rt::Animator>();
        seen.state = animator->CurrentState();
        seen.lidY = lid->LocalPosition().y;
        return seen;
    };
    // Callers space the instances 20 apart, far more than the few units their colliders span, so
    // no instance touches another and alters its motion.
    const auto make = [&](float x) {
        rt::Node* thing = tree->Instantiate(*scene);
        thing->SetPosition(rt::Vec2{x, 0.0f});
        things.push_back(thing);
        return thing;
    };

    testing::internal::CaptureStderr();
    make(0.0f);
    make(20.0f);
    // One frame, no more: the body's velocity is part of the snapshot, so instances can only be
    // compared after the same number of steps.
    Step();
    const Seen first = see(things[0]);
    EXPECT_EQ(first.mass, 3.0f);
    // The last pair of digits is alpha: 80 in hex is 128, hence 128 / 255.
    EXPECT_EQ(first.tint, (rt::Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    // The template gives a single number, 0.4, which is read as a range with equal ends.
    EXPECT_EQ(first.lifetime, (rt::Vec2{0.4f, 0.4f}));
    EXPECT_EQ(first.state, "Idle");
    // Row 5 is y = -1 + 5 * 0.25 = 0.25 and column 8 is x = -1 + 8 * 0.25 = 1. The + 1 picks the
    // polygon out of the three entries. The notch's tip is at (1, 0.5), so this point lies below
    // it, inside, and row 7 (y = 0.75) lies above it, outside.
    EXPECT_TRUE(first.inside[3 * (5 * 19 + 8) + 1]) << "the concave polygon's lower middle (1, 0.25)";
    EXPECT_FALSE(first.inside[3 * (7 * 19 + 8) + 1]) << "its notch (1, 0.75)";
    EXPECT_EQ(see(things[1]), first);

    // A changed instance keeps its changes to itself.
    things[1]->Find("Lid")->GetComponent<rt::PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}, {1, 1}});
    things[1]->Find("Lid")->GetComponent<rt::EdgeCollider2D>()->SetPoints({{0, 0}, {5, 5}});
    things[1]->GetComponent<rt::Animator>()->Clips().clear();
    things[1]->Find("Look")->GetComponent<rt::ParticleEmitter>()->burst = 1;
    make(40.0f);
    // Gives the third instance the single frame that the first had had when its snapshot was
    // taken.
    Step();
    EXPECT_EQ(see(things[2]), first);
    EXPECT_NE(see(things[1]), first);

    // Their animators run apart from each other, each on its own clips.
    things[2]->GetComponent<rt::Animator>()->SetBool("go", true);
    // Half a second. Rise lifts the lid from 0 to 4 over one second, so the bound of 1 below
    // leaves room for the frames spent on the transition.
    Step(30);
    EXPECT_EQ(things[2]->GetComponent<rt::Animator>()->CurrentState(), "Rise");
    EXPECT_GT(things[2]->Find("Lid")->LocalPosition().y, 1.0f);
    EXPECT_EQ(things[0]->GetComponent<rt::Animator>()->CurrentState(), "Idle");
    EXPECT_EQ(things[0]->Find("Lid")->LocalPosition().y, 0.0f);
    // The capture has been open since before the first instance, so this covers all three being
    // built and run.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// What a component keeps for the next instances comes only from good values: a broken template
// says so for every instance it makes.
TEST_F(TemplateBuild, ABadValueIsReportedForEveryInstance) {
    // Each row holds one component with one bad value, and the start of the message expected for
    // it. Among them, the polygon's three points lie on one line and so enclose no area, and the
    // edge has a single point where a segment needs two.
    const struct {
        const char* component;
        const char* expected;
    } cases[] = {
        {R"({ "type": "Rigidbody2D", "mass": -1 })", "/components/0/mass: expected"},
        {R"({ "type": "BoxCollider2D", "size": [-1, 1] })", "/components/0/size: expected"},
        {R"({ "type": "CircleCollider2D", "friction": -1 })", "/components/0/friction: expected"},
        {R"({ "type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [2, 0]] })", "/components/0/points: expected"},
        {R"({ "type": "EdgeCollider2D", "points": [[0, 0]] })", "/components/0/points: expected"},
        {R"({ "type": "SpriteRenderer", "color": "red" })", "/components/0/color: expected"},
        {R"({ "type": "ParticleEmitter", "burst": "many" })", "/components/0/burst: expected"},
        {R"({ "type": "Animator", "clips": [ { "name": "A", "length": "long" } ] })", "/components/0/clips/0/length: expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        const auto tree = rt::Template::FromText(std::string(R"({ "name": "Thing", "components": [ )") + c.component + " ] }",
                                                 "Thing.prefab.json");
        ASSERT_NE(tree, nullptr);
        // The second round is the one that matters: had the first instance stored the bad value or
        // its default for reuse, the second would be built without a message.
        for (int instance = 0; instance < 2; ++instance) {
            testing::internal::CaptureStderr();
            rt::Node* thing = tree->Instantiate(*scene);
            const std::string err = testing::internal::GetCapturedStderr();
            // Looks for the beginning of the message only, up to "expected", so the wording after
            // it is free to differ between components.
            EXPECT_NE(err.find(std::string("Thing.prefab.json: ") + c.expected), std::string::npos) << instance << ": " << err;
            scene->Destroy(thing);
        }
        Step();
    }
}

} // namespace
