// Contact and trigger reports: which colliders touch after a step, compared with the step before.

#include "runtime/physics/PhysicsWorld.h"

#include "runtime/core/Node.h"
#include "runtime/physics/Collider2D.h"
#include "runtime/physics/PhysicsMath.h"
#include "runtime/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace rt {

using detail::FromB2;

namespace {

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// A component that may still hear of the world: not destroyed, nor anything above it.
bool Deliverable(const Component* c) {
    if (c == nullptr || !c->IsActiveAndEnabled()) {
        return false;
    }
    for (const Node* n = c->GetNode(); n != nullptr; n = n->Parent()) {
        if (n->IsDestroyed()) {
            return false;
        }
    }
    return true;
}

// Bodies held together by a joint that keeps them apart in collision (a wheel and its car).
bool Joined(const b2Body* a, const b2Body* b) {
    for (const b2JointEdge* edge = a->GetJointList(); edge != nullptr; edge = edge->next) {
        if (edge->other == b && !edge->joint->GetCollideConnected()) {
            return true;
        }
    }
    return false;
}

} // namespace

Node* Collision2D::OtherNode() const {
    return other != nullptr ? other->GetNode() : nullptr;
}

const PhysicsWorld::Pair* PhysicsWorld::FindPair(const Pairs& pairs, uint64_t key) {
    const auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                     [](const auto& entry, uint64_t k) { return entry.first < k; });
    return it != pairs.end() && it->first == key ? &it->second : nullptr;
}

void PhysicsWorld::AddPair(Pairs& pairs, uint64_t key, const Pair& pair) {
    const auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                     [](const auto& entry, uint64_t k) { return entry.first < k; });
    if (it == pairs.end() || it->first != key) {
        pairs.emplace(it, key, pair);
    }
}

// Where two fixture pairs of the same two colliders touch, the first in Box2D's contact order
// speaks for them. The touching contacts are put in key order first, through (key, place) so
// that equal keys keep that order, and only the pair that speaks is worked out. Box2D keeps its
// list in the same order step to step, often already by key or the other way round (a new
// contact goes to the front); strictly ordered, nothing is equal and nothing need be sorted.
void PhysicsWorld::CollectPairs(Pairs& out) {
    contactScratch.clear();
    sortKeys.clear();
    for (b2Contact* contact = world->GetContactList(); contact != nullptr; contact = contact->GetNext()) {
        if (!contact->IsTouching()) {
            continue;
        }
        const Collider2D* ca = ColliderOf(contact->GetFixtureA());
        const Collider2D* cb = ColliderOf(contact->GetFixtureB());
        if (ca == nullptr || cb == nullptr || ca == cb) {
            continue;
        }
        sortKeys.emplace_back(Key(ca->id, cb->id), static_cast<uint32_t>(contactScratch.size()));
        contactScratch.push_back(contact);
    }
    bool rising = true;
    bool falling = true;
    for (size_t i = 1; i < sortKeys.size() && (rising || falling); ++i) {
        rising = rising && sortKeys[i - 1].first < sortKeys[i].first;
        falling = falling && sortKeys[i - 1].first > sortKeys[i].first;
    }
    if (falling && !rising) {
        std::reverse(sortKeys.begin(), sortKeys.end());
    } else if (!rising) {
        std::sort(sortKeys.begin(), sortKeys.end());
    }

    for (const auto& [key, at] : sortKeys) {
        if (!out.empty() && out.back().first == key) {
            continue;
        }
        b2Contact* contact = contactScratch[at];
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* ca = ColliderOf(fa);
        Collider2D* cb = ColliderOf(fb);
        const bool swap = ca->id > cb->id;
        Collider2D* low = swap ? cb : ca;
        Collider2D* high = swap ? ca : cb;
        Pair& pair = out.emplace_back(key, Pair{}).second;
        pair.a = low;
        pair.b = high;
        pair.bodyA = low->attached;
        pair.bodyB = high->attached;
        pair.trigger = fa->IsSensor() || fb->IsSensor();
        if (!pair.trigger) {
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            pair.count = contact->GetManifold()->pointCount;
            for (int i = 0; i < pair.count; ++i) {
                pair.points[i] = FromB2(manifold.points[i]);
            }
            pair.point = pair.count == 2 ? (pair.points[0] + pair.points[1]) * 0.5f : pair.points[0];
            // Box2D's normal points from fixture A to fixture B; ours from b toward a.
            const Vec2 n = FromB2(manifold.normal);
            pair.normal = swap ? n : -n;
            const b2Body* lowBody = swap ? fb->GetBody() : fa->GetBody();
            const b2Body* highBody = swap ? fa->GetBody() : fb->GetBody();
            const b2Vec2 p(pair.point.x, pair.point.y);
            pair.relativeVelocity =
                FromB2(highBody->GetLinearVelocityFromWorldPoint(p) - lowBody->GetLinearVelocityFromWorldPoint(p));
        }
    }
}

// Box2D makes no contacts between bodies of which neither is dynamic, but a trigger moved by
// its node or a kinematic shot must still find static walls and other kinematic bodies.
void PhysicsWorld::CollectStaticTriggers(Pairs& out) {
    struct Query : b2QueryCallback {
        explicit Query(std::vector<b2Fixture*>& found_) : found(found_) {}
        std::vector<b2Fixture*>& found;
        bool ReportFixture(b2Fixture* fixture) override {
            found.push_back(fixture);
            return true;
        }
    };
    for (Collider2D* c : colliders) {
        if (!c->isTrigger || c->fixtures.empty() || c->fixtureBody->GetType() == b2_dynamicBody) {
            continue;
        }
        const b2Body* body = c->fixtureBody;
        for (b2Fixture* f : c->fixtures) {
            found.clear();
            Query query(found);
            world->QueryAABB(&query, f->GetAABB(0));
            for (b2Fixture* g : found) {
                const b2Body* otherBody = g->GetBody();
                Collider2D* other = ColliderOf(g);
                if (otherBody == body || otherBody->GetType() == b2_dynamicBody || other == nullptr || other == c ||
                    !ShouldCollide(c, other) || Joined(body, otherBody)) {
                    continue;
                }
                const uint64_t key = Key(c->id, other->id);
                if (FindPair(out, key) != nullptr) {
                    continue;
                }
                bool overlap = false;
                for (int32 child = 0; child < g->GetShape()->GetChildCount() && !overlap; ++child) {
                    overlap = b2TestOverlap(f->GetShape(), 0, g->GetShape(), child, body->GetTransform(),
                                            otherBody->GetTransform());
                }
                if (!overlap) {
                    continue;
                }
                const bool swap = c->id > other->id;
                Pair pair;
                pair.a = swap ? other : c;
                pair.b = swap ? c : other;
                pair.bodyA = pair.a->attached;
                pair.bodyB = pair.b->attached;
                pair.trigger = true;
                AddPair(out, key, pair);
            }
        }
    }
}

void PhysicsWorld::SendReports() {
    current.clear();
    CollectPairs(current);
    CollectStaticTriggers(current);

    // Both lists are in key order: one walk over each finds what ended, stayed and began.
    reports.clear();
    size_t other = 0;
    for (const auto& [key, pair] : touching) {
        while (other < current.size() && current[other].first < key) {
            ++other;
        }
        if (other == current.size() || current[other].first != key) {
            Report exit{Phase::Exit, pair};
            exit.pair.count = 0;
            reports.push_back(exit);
        }
    }
    other = 0;
    for (auto& [key, pair] : current) {
        while (other < touching.size() && touching[other].first < key) {
            ++other;
        }
        if (other < touching.size() && touching[other].first == key) {
            reports.push_back({Phase::Stay, pair});
            continue;
        }
        if (!pair.trigger) {
            // The first report of its beginning this step holds, as the pair's first fixtures do.
            const auto it = std::find_if(approach.begin(), approach.end(),
                                         [k = key](const auto& entry) { return entry.first == k; });
            if (it != approach.end()) {
                pair.relativeVelocity = it->second;
            }
        }
        reports.push_back({Phase::Enter, pair});
    }
    touching.swap(current);
    approach.clear();
    endedAtReports = pairsEnded;

    // A handler may end pairs (EndPairsOf) but never sends reports of a step: the list holds.
    for (const Report& report : reports) {
        Deliver(report);
    }
    reports.clear();
}

void PhysicsWorld::EndPairsOf(const Collider2D& collider) {
    ++pairsEnded;
    std::vector<Report> ended;
    std::erase_if(touching, [&collider, &ended](const auto& entry) {
        if (entry.second.a == &collider || entry.second.b == &collider) {
            Report exit{Phase::Exit, entry.second};
            exit.pair.count = 0;
            ended.push_back(exit);
            return true;
        }
        return false;
    });
    if (scene.Clearing()) {
        return;
    }
    for (const Report& report : ended) {
        Deliver(report);
    }
}

void PhysicsWorld::Deliver(const Report& report) {
    Collider2D* a = report.pair.a;
    Collider2D* b = report.pair.b;
    Rigidbody2D* bodyA = report.pair.bodyA;
    Rigidbody2D* bodyB = report.pair.bodyB;
    // Most contacts (a wheel on the ground) have nobody on one side or on both.
    if (!HasHearers(*a, bodyA) && !HasHearers(*b, bodyB)) {
        return;
    }
    // An earlier report's handler may have ended this contact; its exit has gone out already.
    // Until some pair ends, every pair of the step is still there.
    const uint64_t key = Key(a->id, b->id);
    const auto stillTouching = [this, key, &report] {
        return report.phase == Phase::Exit || pairsEnded == endedAtReports || FindPair(touching, key) != nullptr;
    };
    if (!stillTouching()) {
        return;
    }

    Collision2D seenByA;
    if (!report.pair.trigger) {
        seenByA.collider = a;
        seenByA.other = b;
        seenByA.rigidbody = bodyA;
        seenByA.otherRigidbody = bodyB;
        seenByA.point = report.pair.point;
        seenByA.normal = report.pair.normal;
        seenByA.relativeVelocity = report.pair.relativeVelocity;
        seenByA.contactCount = report.pair.count;
        seenByA.points[0] = report.pair.points[0];
        seenByA.points[1] = report.pair.points[1];
    }
    DeliverSide(report.phase, report.pair.trigger, a, b, bodyA, seenByA);

    if (!stillTouching()) {
        return;
    }
    Collision2D seenByB;
    if (!report.pair.trigger) {
        seenByB = seenByA;
        seenByB.collider = b;
        seenByB.other = a;
        seenByB.rigidbody = bodyB;
        seenByB.otherRigidbody = bodyA;
        seenByB.normal = -seenByA.normal;
        seenByB.relativeVelocity = -seenByA.relativeVelocity;
    }
    DeliverSide(report.phase, report.pair.trigger, b, a, bodyB, seenByB);
}

bool PhysicsWorld::HasHearers(Collider2D& c, const Rigidbody2D* body) const {
    const uint64_t stamp = scene.HierarchyStamp();
    if (!c.heard || c.heardStamp != stamp || c.heardBody != body) {
        ListHearers(c, body, stamp);
    }
    return !c.hearers.empty();
}

void PhysicsWorld::ListHearers(Collider2D& c, const Rigidbody2D* body, uint64_t stamp) {
    c.hearers.clear();
    const Node* nodes[2] = {c.GetNode(), body != nullptr ? body->GetNode() : nullptr};
    if (nodes[1] == nodes[0]) {
        nodes[1] = nullptr;
    }
    for (const Node* node : nodes) {
        if (node == nullptr) {
            continue;
        }
        for (const auto& component : node->Components()) {
            if (auto* listener = component->As<CollisionListener>()) {
                c.hearers.push_back({component.get(), listener});
            }
        }
    }
    c.heardStamp = stamp;
    c.heardBody = body;
    c.heard = true;
}

void PhysicsWorld::DeliverSide(Phase phase, bool trigger, Collider2D* self, Collider2D* other, Rigidbody2D* selfBody,
                               const Collision2D& collision) {
    if (!HasHearers(*self, selfBody)) {
        return;
    }
    const size_t count = self->hearers.size();
    // Handlers may add or destroy components, or end pairs whose exits come back to this
    // collider and list its hearers anew: call from a copy, checking each before its call.
    // Components are freed only at the end of the frame, so the pointers stay good meanwhile.
    // Up to 16 on the stack; more (never seen) in a vector.
    using Hearer = Collider2D::Hearer;
    constexpr size_t kOnStack = 16;
    Hearer onStack[kOnStack];
    std::vector<Hearer> more;
    const Hearer* targets = onStack;
    if (count <= kOnStack) {
        std::copy(self->hearers.begin(), self->hearers.end(), onStack);
    } else {
        more = self->hearers;
        targets = more.data();
    }
    for (size_t i = 0; i < count; ++i) {
        const Hearer& target = targets[i];
        if (!Deliverable(target.owner)) {
            continue;
        }
        CollisionListener* listener = target.listener;
        if (trigger) {
            switch (phase) {
                case Phase::Enter: listener->OnTriggerEnter2D(other); break;
                case Phase::Stay: listener->OnTriggerStay2D(other); break;
                case Phase::Exit: listener->OnTriggerExit2D(other); break;
            }
        } else {
            switch (phase) {
                case Phase::Enter: listener->OnCollisionEnter2D(collision); break;
                case Phase::Stay: listener->OnCollisionStay2D(collision); break;
                case Phase::Exit: listener->OnCollisionExit2D(collision); break;
            }
        }
    }
}

} // namespace rt
