/*
 * Builds nodes from JSON templates and checks that physics components come out with the values,
 * bodies and joints the text asks for. CarText supplies a whole car whose joint settings can be
 * varied, and Build turns text into nodes in the fixture's scene. Tests of faulty input capture
 * stderr around Build, since problems are reported there while the rest of the template may still
 * load.
 */
#include "PhysicsTestKit.h"

#include "runtime/io/Template.h"
#include "runtime/physics/PolygonCollider2D.h"

#include <gtest/gtest.h>

using rt::Vec2;

class PhysicsTemplateTest : public SceneFixture {
protected:
    // The file name passed in is made up, but it appears in error messages and the tests look for
    // it. A template that fails to parse records a test failure and gives nullptr. The bad-value
    // cases come through here too, so a wrong component value must not stop the template itself
    // from being made.
    rt::Node* Build(const std::string& text) {
        const auto tpl = rt::Template::FromText(text, "Car.prefab.json");
        EXPECT_TRUE(tpl);
        return tpl ? tpl->Instantiate(*scene) : nullptr;
    }
    // Both arguments are pasted into the JSON as they are, without escaping. extraJoint lands
    // right after the suspension object, so a non-empty value has to begin with a comma.
    static std::string CarText(const std::string& connectedBody, const std::string& extraJoint = "") {
        return R"({
  "name": "Car", "tag": "Player", "position": [0, 1.2, 0],
  "components": [
    { "type": "Rigidbody2D", "mass": 4.5, "gravityScale": 1.5, "linearDamping": 0.1, "angularDamping": 0.2,
      "constraints": ["FreezeRotation"], "continuous": true },
    { "type": "BoxCollider2D", "size": [3, 0.8], "offset": [0, 0.1], "friction": 0.8, "bounciness": 0.1 }
  ],
  "children": [
    { "name": "Body", "children": [
      { "name": "Blade", "position": [1.8, 0, 0],
        "components": [ { "type": "PolygonCollider2D", "isTrigger": true,
                          "points": [[0, -0.3], [0.6, 0], [0, 0.3]] } ] } ] },
    { "name": "TyreL", "position": [-1.1, -0.6, 0],
      "components": [
        { "type": "Rigidbody2D", "mass": 0.5 },
        { "type": "CircleCollider2D", "radius": 0.4 },
        { "type": "WheelJoint2D", "connectedBody": ")" + connectedBody + R"(", "useMotor": true,
          "motor": { "motorSpeed": 300, "maxMotorTorque": 80 },
          "suspension": { "frequency": 5, "dampingRatio": 0.5, "angle": 90 })" + extraJoint + R"( }
      ] },
    { "name": "Skid", "position": [0, -0.4, 0],
      "components": [ { "type": "EdgeCollider2D", "points": [[-1, 0], [1, 0]] } ] }
  ]
})";
    }
};

TEST_F(PhysicsTemplateTest, EveryComponentAndPropertyLoads) {
    rt::Node* car = Build(CarText(".."));
    ASSERT_NE(car, nullptr);
    auto* body = car->GetComponent<rt::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 4.5f);
    EXPECT_FLOAT_EQ(body->GravityScale(), 1.5f);
    EXPECT_FLOAT_EQ(body->LinearDamping(), 0.1f);
    EXPECT_FLOAT_EQ(body->AngularDamping(), 0.2f);
    EXPECT_TRUE(body->FreezeRotation());
    EXPECT_TRUE(body->Continuous());
    auto* box = car->GetComponent<rt::BoxCollider2D>();
    EXPECT_EQ(box->Size(), (Vec2{3.0f, 0.8f}));
    EXPECT_FLOAT_EQ(box->Friction(), 0.8f);
    // The box is centred at y = 1.2 + 0.1 with half height 0.4, so its top is at 1.7. The point at
    // 1.65 is inside, but would be outside without the offset, when the top is at 1.6.
    EXPECT_TRUE(box->OverlapPoint({1.45f, 1.2f + 0.45f})) << "offset applied";

    auto* blade = car->Find("Body/Blade")->GetComponent<rt::PolygonCollider2D>();
    EXPECT_TRUE(blade->IsTrigger());
    // Neither Blade nor its parent Body has a rigidbody, so the collider attaches to the nearest
    // one further up, on the car.
    EXPECT_EQ(blade->AttachedRigidbody(), body);
    EXPECT_TRUE(blade->OverlapPoint({2.0f, 1.2f}));

    auto* joint = car->Find("TyreL")->GetComponent<rt::WheelJoint2D>();
    EXPECT_TRUE(joint->InWorld());
    EXPECT_EQ(joint->ConnectedBody(), body);
    EXPECT_TRUE(joint->UseMotor());
    EXPECT_FLOAT_EQ(joint->Motor().motorSpeed, 300.0f);
    EXPECT_FLOAT_EQ(joint->Motor().maxMotorTorque, 80.0f);
    EXPECT_FLOAT_EQ(joint->Suspension().frequency, 5.0f);
    EXPECT_FLOAT_EQ(joint->Suspension().dampingRatio, 0.5f);
    EXPECT_EQ(joint->ConnectedAnchor(), (Vec2{-1.1f, -0.6f})) << "where the wheel sits on the car";
    EXPECT_EQ(car->Find("Skid")->GetComponent<rt::EdgeCollider2D>()->AttachedRigidbody(), body);
}

TEST_F(PhysicsTemplateTest, ConnectedBodyPathsResolveFromTheJointUpward) {
    const std::pair<const char*, bool> paths[] = {
        {"..", true},        // the parent
        {"Car", true},       // the template root by name
        {"../..", false},    // above the root: nothing there
        {"Body", false},     // a node without a body
        {"Nowhere", false},
    };
    for (const auto& [path, joined] : paths) {
        SCOPED_TRACE(path);
        // The capture covers loading and two steps, so a joint that retried and complained in each
        // step would show up as a repeated message.
        testing::internal::CaptureStderr();
        rt::Node* car = Build(CarText(path));
        Step(2);
        const std::string err = testing::internal::GetCapturedStderr();
        auto* joint = car->Find("TyreL")->GetComponent<rt::WheelJoint2D>();
        EXPECT_EQ(joint->InWorld(), joined);
        if (joined) {
            EXPECT_EQ(joint->ConnectedBody(), car->GetComponent<rt::Rigidbody2D>());
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err.find("wheel joint on Car/TyreL: connected body"), std::string::npos) << err;
            // The search starts one character past the first match; finding nothing there proves
            // the message was written a single time.
            EXPECT_EQ(err.find("wheel joint", err.find("wheel joint") + 1), std::string::npos) << "once: " << err;
        }
        // The step lets the destroyed car go before the next path builds another one with the same
        // name.
        scene->Destroy(car);
        Step();
    }
}

TEST_F(PhysicsTemplateTest, BadValuesAreReportedWithFileAndPlace) {
    // Each component becomes the sole entry of a node's components list, which is why the expected
    // places start with /components/0. Some cases match only the tail of the message.
    const struct {
        const char* component;
        const char* expected;
    } cases[] = {
        {R"({ "type": "Rigidbody2D", "bodyType": "Flying" })", "/components/0/bodyType: expected"},
        {R"({ "type": "Rigidbody2D", "mass": 0 })", "/components/0/mass: expected a number above 0"},
        {R"({ "type": "Rigidbody2D", "constraints": ["FreezeZ"] })", "/components/0/constraints: expected"},
        {R"({ "type": "CircleCollider2D", "radius": -1 })", "/components/0/radius: expected"},
        {R"({ "type": "BoxCollider2D", "bounciness": 2 })", "/components/0/bounciness: expected"},
        {R"({ "type": "PolygonCollider2D", "points": [[0, 0], [1]] })", "/components/0/points: expected"},
        {R"({ "type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [2, 0]] })", "points: expected corners"},
        {R"({ "type": "EdgeCollider2D", "points": [[0, 0]] })", "/components/0/points: expected"},
        {R"({ "type": "WheelJoint2D", "motor": { "maxMotorTorque": -5 } })", "/motor/maxMotorTorque: expected"},
        {R"({ "type": "WheelJoint2D", "connectedAnchor": [1, 0] })", "connectedAnchor: expected no connectedAnchor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        testing::internal::CaptureStderr();
        rt::Node* n = Build(std::string(R"({ "name": "Thing", "components": [ )") + c.component + " ] }");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Car.prefab.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        // Whether a node comes back despite the bad value is left open; if one does, it is removed
        // so that it can't affect the next case.
        if (n != nullptr) {
            scene->Destroy(n);
        }
        Step();
    }
}

TEST_F(PhysicsTemplateTest, HandPlacedConnectedAnchorIsKept) {
    // The given anchor differs from the wheel's own position (-1.1, -0.6), so a derived value
    // could not pass for it.
    rt::Node* car = Build(CarText("..", R"(, "autoConfigureConnectedAnchor": false, "connectedAnchor": [-1.0, -0.7])"));
    auto* joint = car->Find("TyreL")->GetComponent<rt::WheelJoint2D>();
    EXPECT_EQ(joint->ConnectedAnchor(), (Vec2{-1.0f, -0.7f}));
    joint->SetConnectedAnchor({-1.2f, -0.7f});
    EXPECT_EQ(joint->ConnectedAnchor(), (Vec2{-1.2f, -0.7f}));

    // While it is derived, a written value changes nothing.
    joint->SetAutoConfigureConnectedAnchor(true);
    // The value is read after derivation is switched on, so the comparison shows that the later
    // write had no effect.
    const Vec2 derived = joint->ConnectedAnchor();
    joint->SetConnectedAnchor({5.0f, 5.0f});
    EXPECT_EQ(joint->ConnectedAnchor(), derived);
}
