/*
 * Checks what the physics world reports to ContactRecorder components when colliders touch or
 * overlap, and what its ray, area and filter calls return. A test builds nodes in the fixture's
 * scene, advances it with Step, then compares the counters and last reports the recorders have
 * stored. Several tests change the scene while a contact lasts or from inside a handler.
 * Scene::Destroy leaves the actual freeing for later, so those tests copy a recorder's shared
 * heard counter first and read that once the recorder itself may be gone. The query tests place
 * shapes so that a small change in reach alters the result.
 */
#include "PhysicsTestKit.h"

using rt::Vec2;

class PhysicsReportTest : public SceneFixture {
protected:
    rt::PhysicsWorld& World() { return scene->System<rt::PhysicsWorld>(); }
};

TEST_F(PhysicsReportTest, EnterOnceStayEveryStepExitOnce) {
    rt::Node* ground = MakeGround(*scene);
    auto* groundSide = ground->AddComponent<ContactRecorder>();
    rt::Node* box = MakeBox(*scene, "Box", {0.0f, 0.6f});
    box->tag = "Player";
    auto* boxSide = box->AddComponent<ContactRecorder>();

    // The box's underside starts 0.1 above the ground (0.6 - 0.5). Stopping in the very step that
    // brings the enter is what allows the stay count to be checked at 0 below; the limit of 60
    // turns a contact that doesn't come into a failed assert instead of an endless loop.
    int steps = 0;
    while (boxSide->enter == 0 && steps < 60) {
        Step();
        ++steps;
    }
    ASSERT_EQ(boxSide->enter, 1);
    EXPECT_EQ(groundSide->enter, 1);
    EXPECT_EQ(boxSide->stay, 0) << "no stay in the step of enter";
    EXPECT_EQ(boxSide->lastEnter.OtherNode(), ground);
    EXPECT_EQ(groundSide->lastEnter.OtherNode()->tag, "Player");
    // Normals point from the other collider toward the one told; approach speed before impact.
    EXPECT_NEAR(boxSide->lastEnter.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(groundSide->lastEnter.normal.y, -1.0f, 1e-3f);
    // Relative velocity is the other side's minus the listener's own: a ground at rest minus a box
    // moving at -v gives +v.
    EXPECT_GT(boxSide->lastEnter.relativeVelocity.y, 0.1f) << "the ground comes up toward the falling box";
    // A flat edge lying on flat ground touches at two points, one near each bottom corner.
    EXPECT_EQ(boxSide->lastEnter.contactCount, 2);
    EXPECT_NEAR(boxSide->lastEnter.point.y, 0.0f, 0.02f);

    Step(30);
    EXPECT_EQ(boxSide->stay, 30);
    EXPECT_EQ(groundSide->stay, 30);
    EXPECT_EQ(boxSide->exit, 0);

    box->SetPosition({0.0f, 5.0f});
    Step();
    EXPECT_EQ(boxSide->exit, 1);
    EXPECT_EQ(groundSide->exit, 1);
    EXPECT_EQ(boxSide->lastExitTag, "Wall");
    // Five steps are too few to fall back from y = 5, so the stay count must hold at 30 and no
    // second exit may come.
    Step(5);
    EXPECT_EQ(boxSide->stay, 30);
    EXPECT_EQ(boxSide->exit, 1);
}

TEST_F(PhysicsReportTest, ReportsReachTheColliderNodeAndTheBodyNodeOnly) {
    MakeGround(*scene);
    rt::Node* car = MakeBox(*scene, "Car", {0.0f, 3.0f});
    auto* onBody = car->AddComponent<ContactRecorder>();
    rt::Node* sensorNode = car->CreateChild("Sensor");
    // The sensor spans 0.45 to 0.75 below the car's centre while the car's own box ends at 0.5. It
    // therefore sticks out by 0.25, meets the ground before the solid box does, and still overlaps
    // it once the car rests.
    sensorNode->SetLocalPosition(Vec2{0.0f, -0.6f});
    auto* sensor = sensorNode->AddComponent<rt::BoxCollider2D>();
    sensor->SetSize({0.8f, 0.3f});
    sensor->SetIsTrigger(true);
    auto* onSensor = sensorNode->AddComponent<ContactRecorder>();
    rt::Node* bystander = car->CreateChild("Bystander");
    auto* onBystander = bystander->AddComponent<ContactRecorder>();
    // This recorder shares a node with onBody, so the enabled flag is the one thing that can
    // explain why it hears nothing.
    auto* disabled = car->AddComponent<ContactRecorder>();
    disabled->SetEnabled(false);

    Step(120);
    EXPECT_EQ(onSensor->triggerEnter, 1) << "the sensor's own node hears its trigger";
    EXPECT_EQ(onSensor->enter, 0) << "and not the body's solid contact";
    EXPECT_EQ(onBody->triggerEnter, 1) << "the body's node hears both";
    EXPECT_EQ(onBody->enter, 1);
    EXPECT_EQ(onBystander->enter + onBystander->triggerEnter, 0);
    EXPECT_EQ(disabled->enter + disabled->triggerEnter + disabled->stay, 0);
}

TEST_F(PhysicsReportTest, TriggersReportOverlapsAndStopNothing) {
    rt::Node* gate = scene->CreateNode("Gate");
    gate->tag = "Gate";
    gate->SetLocalPosition(Vec2{0.0f, 2.0f});
    auto* gateBox = gate->AddComponent<rt::BoxCollider2D>();
    gateBox->SetSize({4.0f, 0.5f});
    gateBox->SetIsTrigger(true);
    auto* gateSide = gate->AddComponent<ContactRecorder>();
    rt::Node* ball = MakeBox(*scene, "Ball", {0.0f, 4.0f}, {0.5f, 0.5f});
    ball->tag = "Player";
    auto* ballSide = ball->AddComponent<ContactRecorder>();

    // The gate covers y from 1.75 to 2.25 and the ball starts with its underside at 3.75. There is
    // no ground, so the ball passes right through and one run gives an enter, some stays and an
    // exit.
    Step(60);
    EXPECT_LT(ball->Position().y, 0.0f) << "falls through";
    EXPECT_EQ(gateSide->triggerEnter, 1);
    EXPECT_EQ(gateSide->triggerExit, 1);
    EXPECT_GT(gateSide->triggerStay, 0);
    EXPECT_EQ(gateSide->lastTriggerTag, "Player");
    EXPECT_EQ(ballSide->triggerEnter, 1);
    EXPECT_EQ(ballSide->lastTriggerTag, "Gate");
    EXPECT_EQ(gateSide->enter + ballSide->enter, 0) << "no solid reports for a trigger";
}

// Box2D pairs nothing without a dynamic body; a moved trigger or a kinematic shot must still
// hit static walls.
TEST_F(PhysicsReportTest, TriggersWithoutDynamicBodiesFindWallsAndShots) {
    rt::Node* wall = scene->CreateNode("Wall");
    wall->tag = "Wall";
    wall->SetLocalPosition(Vec2{5.0f, 0.0f});
    wall->AddComponent<rt::BoxCollider2D>()->SetSize({1.0f, 10.0f});

    rt::Node* shot = scene->CreateNode("Shot");
    auto* shotBody = shot->AddComponent<rt::Rigidbody2D>();
    shotBody->SetBodyType(rt::RigidbodyType2D::Kinematic);
    auto* shotCircle = shot->AddComponent<rt::CircleCollider2D>();
    shotCircle->SetRadius(0.2f);
    shotCircle->SetIsTrigger(true);
    auto* shotSide = shot->AddComponent<ContactRecorder>();
    // The wall's near face is at x = 4.5, so the shot's edge meets it after 4.3 units of travel.
    // It moves away from the mine, which keeps the mine's count at 0.
    shotBody->SetVelocity({12.0f, 0.0f});

    rt::Node* mine = scene->CreateNode("Mine");   // no body: moved by its node
    mine->SetLocalPosition(Vec2{-5.0f, 0.0f});
    auto* mineBox = mine->AddComponent<rt::BoxCollider2D>();
    mineBox->SetIsTrigger(true);
    auto* mineSide = mine->AddComponent<ContactRecorder>();

    Step(30);
    EXPECT_EQ(shotSide->triggerEnter, 1);
    EXPECT_EQ(shotSide->lastTriggerTag, "Wall");
    EXPECT_EQ(mineSide->triggerEnter, 0);

    // The mine now spans x from 4.3 to 5.3 and overlaps the wall, which starts at 4.5. At y = 3 it
    // stays clear of the shot's path along y = 0, so the one enter can come from the wall alone.
    mine->SetPosition({4.8f, 3.0f});
    Step();
    EXPECT_EQ(mineSide->triggerEnter, 1);
    mine->SetPosition({-5.0f, 0.0f});
    Step();
    EXPECT_EQ(mineSide->triggerExit, 1);
}

TEST_F(PhysicsReportTest, DisablingOrDestroyingAColliderEndsItsContactsAtOnce) {
    MakeGround(*scene);
    rt::Node* a = MakeBox(*scene, "A", {-2.0f, 0.5f});
    rt::Node* b = MakeBox(*scene, "B", {2.0f, 0.5f});
    auto* aSide = a->AddComponent<ContactRecorder>();
    auto* bSide = b->AddComponent<ContactRecorder>();
    Step(5);
    ASSERT_EQ(aSide->enter, 1);
    ASSERT_EQ(bSide->enter, 1);

    // No Step follows before the check: disabling the collider must deliver the exit from within
    // the call itself.
    a->GetComponent<rt::BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(aSide->exit, 1) << "before any further step";
    EXPECT_EQ(aSide->lastExitTag, "Wall");

    // Holding the shared counter keeps it alive after b and its recorder are freed; bSide must not
    // be read after the steps that follow.
    const std::shared_ptr<int> bHeard = bSide->heard;
    EXPECT_EQ(*bHeard, 5) << "enter and four stays";
    scene->Destroy(b);
    Step(5);
    EXPECT_EQ(*bHeard, 5) << "a destroyed node's listeners hear nothing, not even their exit";
    EXPECT_EQ(aSide->enter, 1);
}

// Who hears a collider is kept between steps: listeners that come or go while a contact lasts,
// also from inside a report, are heard from their first report on and not after their end.
TEST_F(PhysicsReportTest, ListenersThatComeAndGoMidContactAreHeardAtOnce) {
    rt::Node* ground = MakeGround(*scene);
    rt::Node* box = MakeBox(*scene, "Box", {0.0f, 0.5f});
    Step(10);
    ASSERT_TRUE(World().Touching(ground->GetComponent<rt::BoxCollider2D>(), box->GetComponent<rt::BoxCollider2D>()));

    // The contact began before this recorder existed, so its first report is a stay and it gets no
    // enter.
    auto* late = box->AddComponent<ContactRecorder>();
    Step();
    EXPECT_EQ(late->stay, 1) << "added between steps";

    // The ground is told first; what its handler adds to the box hears the same report.
    auto* groundSide = ground->AddComponent<ContactRecorder>();
    ContactRecorder* addedInReport = nullptr;
    // The null check makes the handler add a single recorder, though it runs again in each later
    // step. The pointer is captured by reference so that the test can read it after the step.
    groundSide->onStay = [&addedInReport, box](const rt::Collision2D&) {
        if (addedInReport == nullptr) addedInReport = box->AddComponent<ContactRecorder>();
    };
    Step();
    ASSERT_NE(addedInReport, nullptr);
    EXPECT_EQ(addedInReport->stay, 1) << "added by the other side's handler";
    EXPECT_EQ(late->stay, 2);

    const std::shared_ptr<int> lateHeard = late->heard;
    scene->Destroy(late);
    // The three steps take addedInReport from 1 stay to 4, which shows that the contact itself
    // went on while the destroyed recorder's count stood still at 2.
    Step(3);
    EXPECT_EQ(*lateHeard, 2) << "destroyed: nothing more, before and after it is freed";
    EXPECT_EQ(addedInReport->stay, 4);
}

// Handlers destroy bodies, the other car, their own node, mid-report; ASan watches.
TEST_F(PhysicsReportTest, DestroyingBodiesInsideReportsIsSafe) {
    rt::Node* ground = MakeGround(*scene);
    auto* groundSide = ground->AddComponent<ContactRecorder>();
    std::vector<ContactRecorder*> sides;
    for (int i = 0; i < 6; ++i) {
        // Boxes one unit wide, set 1.5 apart, leave gaps of 0.5, so they touch the ground but not
        // each other. The equal height makes them land together, and the expected counts below
        // depend on that.
        rt::Node* box = MakeBox(*scene, "Box" + std::to_string(i), {static_cast<float>(i) * 1.5f - 4.0f, 0.6f});
        sides.push_back(box->AddComponent<ContactRecorder>());
    }
    rt::Scene* s = scene;
    // 0 destroys itself, 1 destroys its body component, 2 destroys its neighbour 3, 4 deactivates
    // itself, 5 removes the ground.
    sides[0]->onEnter = [s, n = sides[0]->GetNode()](const rt::Collision2D&) { s->Destroy(n); };
    sides[1]->onEnter = [s, n = sides[1]->GetNode()](const rt::Collision2D&) {
        s->Destroy(n->GetComponent<rt::Rigidbody2D>());
    };
    sides[2]->onEnter = [s, n = sides[3]->GetNode()](const rt::Collision2D&) { s->Destroy(n); };
    sides[4]->onEnter = [n = sides[4]->GetNode()](const rt::Collision2D&) { n->SetActive(false); };
    // The report is read again after Destroy: the ground is still there until the handler has
    // returned, so the other node can still be named.
    sides[5]->onEnter = [s, ground](const rt::Collision2D& c) {
        s->Destroy(c.other->GetNode());
        EXPECT_EQ(c.OtherNode(), ground);
    };
    // Boxes 0 and 3 are freed during the steps, so their counts are read through these copies. The
    // recorders of boxes 1 and 5 survive and may still be used directly afterwards.
    std::vector<std::shared_ptr<int>> heard;
    for (ContactRecorder* side : sides) heard.push_back(side->heard);
    const std::shared_ptr<int> groundHeard = groundSide->heard;
    Step(30);
    // Everyone lands in the same step; reports go out in creation order, the ground first.
    const int expected[] = {
        1,   // 0: its enter, then gone with its own handler
        2,   // 1: enter, then the exit of the ground
        2,   // 2: likewise
        0,   // 3: destroyed before its turn
        1,   // 4: enter, then inactive: nothing more
        2,   // 5: enter, then the exit of the ground it removed
    };
    for (size_t i = 0; i < sides.size(); ++i) {
        EXPECT_EQ(*heard[i], expected[i]) << "box " << i;
    }
    EXPECT_EQ(sides[1]->exit, 1);
    EXPECT_EQ(sides[5]->lastExitTag, "Wall");
    // The enters come from boxes 0, 1, 2, 4 and 5, since box 3 was destroyed before its turn. The
    // exits come from 1, 2 and 5, which still touched the ground when it was removed.
    EXPECT_EQ(*groundHeard, 5 + 3) << "five enters; boxes 0, 3 and 4 left it before it went";
    EXPECT_FALSE(scene->FindRoot("Ground"));
    EXPECT_FALSE(scene->FindRoot("Box3"));
    EXPECT_LT(scene->FindRoot("Box2")->Position().y, 0.0f) << "the ground is gone";
}

// A contact outlives the body it was made with: the body is freed before the next step, and the
// exit that follows (the collider, now static, no longer meets the static ground) names none.
TEST_F(PhysicsReportTest, AnExitAfterItsBodyWasFreedNamesNoBody) {
    MakeGround(*scene);
    rt::Node* box = MakeBox(*scene, "Box", {0.0f, 0.5f});
    auto* boxSide = box->AddComponent<ContactRecorder>();
    Step(5);
    ASSERT_EQ(boxSide->enter, 1);
    // An ordinary report does name the body, which gives the null checks on the later exit their
    // meaning.
    ASSERT_NE(boxSide->lastStay.rigidbody, nullptr);

    scene->Destroy(box->GetComponent<rt::Rigidbody2D>());
    // The flush frees the body here and now, so the next step starts with a contact whose body no
    // longer exists.
    scene->FlushDestroys();
    Step(3);
    EXPECT_EQ(boxSide->exit, 1);
    EXPECT_EQ(boxSide->lastExit.rigidbody, nullptr);
    EXPECT_EQ(boxSide->lastExit.otherRigidbody, nullptr);
    EXPECT_EQ(boxSide->lastExitTag, "Wall");
}

TEST_F(PhysicsReportTest, RayCastAllReturnsEveryColliderInOrder) {
    struct Target {
        const char* name;
        float x;
        bool trigger;
        int layer;
    };
    // The targets are created out of order on purpose: a result in creation order would start with
    // Far and fail.
    const Target targets[] = {{"Far", 9.0f, false, 0}, {"Near", 3.0f, false, 0}, {"Sensor", 5.0f, true, 0},
                              {"Hidden", 7.0f, false, 4}};
    for (const Target& t : targets) {
        rt::Node* n = scene->CreateNode(t.name);
        n->layer = t.layer;
        n->SetLocalPosition(Vec2{t.x, 0.0f});
        n->AddComponent<rt::BoxCollider2D>()->SetIsTrigger(t.trigger);
    }
    rt::Node* off = scene->CreateNode("OffTheRay");
    off->SetLocalPosition(Vec2{4.0f, 3.0f});
    off->AddComponent<rt::BoxCollider2D>();
    rt::Node* self = scene->CreateNode("Self");   // the ray starts inside it
    self->AddComponent<rt::BoxCollider2D>()->SetSize({2.0f, 2.0f});

    const auto names = [](const std::vector<rt::RaycastHit2D>& hits) {
        std::string out;
        for (const auto& h : hits) out += std::string(out.empty() ? "" : " ") + h.collider->GetNode()->name;
        return out;
    };
    const auto all = World().RayCastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 25.0f);
    EXPECT_EQ(names(all), "Self Near Sensor Hidden Far");
    ASSERT_EQ(all.size(), 5u);
    EXPECT_FLOAT_EQ(all[0].distance, 0.0f);
    // A default box reaches 0.5 to each side, so the ray meets Near at 3 - 0.5 = 2.5. Self reports
    // distance 0 because the ray starts inside it.
    EXPECT_NEAR(all[1].distance, 2.5f, 0.02f);
    EXPECT_NEAR(all[1].point.x, 2.5f, 0.02f);
    EXPECT_NEAR(all[1].normal.x, -1.0f, 1e-3f);

    // The direction is taken as a unit vector whatever its length. Six units reach Sensor at 4.5
    // but not Hidden at 6.5; unnormalised, the ray would run 12 units and find Hidden and Far too.
    EXPECT_EQ(names(World().RayCastAll({0.0f, 0.0f}, {2.0f, 0.0f}, 6.0f)), "Self Near Sensor") << "stops at its length";
    EXPECT_EQ(names(World().RayCastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 25.0f, rt::kAllLayers, false)), "Self Near Hidden Far");
    EXPECT_EQ(names(World().RayCastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 25.0f, 1u << 0)), "Self Near Sensor Far");
    // Cast from the other side, the same colliders come back reversed, so the order follows
    // distance along the ray and not position or creation.
    EXPECT_EQ(names(World().RayCastAll({20.0f, 0.0f}, {-1.0f, 0.0f}, 25.0f)), "Far Hidden Sensor Near Self");
    // A ray with no direction or no length gives an empty result, even though it would start
    // inside Self.
    EXPECT_TRUE(World().RayCastAll({0.0f, 0.0f}, {0.0f, 0.0f}, 25.0f).empty());
    EXPECT_TRUE(World().RayCastAll({0.0f, 0.0f}, {1.0f, 0.0f}, 0.0f).empty());
}

TEST_F(PhysicsReportTest, OverlapQueriesFindWhatIsInTheArea) {
    struct Spot {
        const char* name;
        Vec2 at;
    };
    for (const Spot& s : {Spot{"A", {0, 0}}, Spot{"B", {3, 0}}, Spot{"C", {0, 3}}}) {
        rt::Node* n = scene->CreateNode(s.name);
        n->SetLocalPosition(s.at);
        n->AddComponent<rt::CircleCollider2D>();
    }
    const auto names = [](const std::vector<rt::Collider2D*>& found) {
        std::string out;
        for (const auto* c : found) out += c->GetNode()->name;
        return out;
    };
    EXPECT_EQ(names(World().OverlapPointAll({0.2f, 0.2f})), "A");
    EXPECT_EQ(names(World().OverlapPointAll({1.5f, 1.5f})), "");
    // A and B are each 1.5 away from the query's centre. With circles of radius 0.5, a query of
    // 1.1 reaches 1.6 and finds both, while 0.9 reaches 1.4 and finds neither.
    EXPECT_EQ(names(World().OverlapCircleAll({1.5f, 0.0f}, 1.1f)), "AB");
    EXPECT_EQ(names(World().OverlapCircleAll({1.5f, 0.0f}, 0.9f)), "");
    // The upright box covers y from 0.4 to 2.6, just past A's top at 0.5 and C's bottom at 2.5.
    // Turned by 90 degrees it covers only 1.25 to 1.75.
    EXPECT_EQ(names(World().OverlapBoxAll({0.0f, 1.5f}, {0.5f, 2.2f}, 0.0f)), "AC");
    EXPECT_EQ(names(World().OverlapBoxAll({0.0f, 1.5f}, {0.5f, 2.2f}, 90.0f)), "") << "turned flat it misses both";
}

TEST_F(PhysicsReportTest, IgnoredLayersAndPairsPassThroughEachOther) {
    rt::Node* ground = MakeGround(*scene);
    ground->layer = 3;
    rt::Node* ghost = MakeBox(*scene, "Ghost", {-2.0f, 1.0f});
    ghost->layer = 5;
    rt::Node* solid = MakeBox(*scene, "Solid", {2.0f, 1.0f});
    // The pair is set as (3, 5) and asked for as (5, 3), because the rule holds whichever layer is
    // named first. Solid is on neither ignored combination and still comes to rest.
    World().IgnoreLayerCollision(3, 5);
    EXPECT_TRUE(World().GetIgnoreLayerCollision(5, 3));
    Step(60);
    EXPECT_LT(ghost->Position().y, -1.0f);
    EXPECT_NEAR(solid->Position().y, 0.5f, 0.03f);

    // Solid already rests on the ground here, so ignoring the pair must end a live contact as well
    // as prevent new ones.
    World().IgnoreCollision(solid->GetComponent<rt::BoxCollider2D>(), ground->GetComponent<rt::BoxCollider2D>());
    Step(60);
    EXPECT_LT(solid->Position().y, -1.0f) << "an existing contact is dropped too";
}
