// Ray casts and overlap queries.

#include "runtime/physics/PhysicsWorld.h"

#include "runtime/core/Node.h"
#include "runtime/physics/Collider2D.h"
#include "runtime/physics/PhysicsMath.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <unordered_map>

namespace rt {

using detail::FromB2;
using detail::ToB2;

namespace {

constexpr float kLongestRay = 1e5f;   // units; "as far as it goes"

// The fixture carries its collider's address as an integer. A fixture with none reads back as
// null, which Passes turns away.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

bool Passes(const Collider2D* c, uint32_t layerMask, bool includeTriggers) {
    // The null test comes first because the rest dereferences `c`. The layer is cut to 0..31 so
    // the shift stays within 32 bits: layer 33 tests bit 1, as layer 1 does.
    return c != nullptr && (includeTriggers || !c->IsTrigger()) &&
           ((layerMask >> (static_cast<uint32_t>(c->GetNode()->layer) & 31u)) & 1u) != 0;
}

// Box2D reports a fixture when its padded bounds meet the box, so these are only candidates that
// still need an exact test. A chain fixture can appear more than once, as each of its edges has
// its own bounds.
struct Candidates : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }
};

// Colliders whose shapes overlap `shape` placed at `xf`, in creation order.
std::vector<Collider2D*> Overlapping(const b2World& world, const b2Shape& shape, const b2Transform& xf,
                                     uint32_t layerMask, bool includeTriggers) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    Candidates query;
    world.QueryAABB(&query, box);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : query.found) {
        Collider2D* c = ColliderOf(f);
        // A collider built of several fixtures is listed once. Looking for it before the shape
        // test also spares its remaining fixtures that cost.
        if (!Passes(c, layerMask, includeTriggers) || std::find(out.begin(), out.end(), c) != out.end()) {
            continue;
        }
        // A chain shape has one child per edge, and one overlapping child is enough. The queried
        // shape is a circle or a polygon, whose single child is 0.
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            if (b2TestOverlap(&shape, 0, f->GetShape(), child, xf, f->GetBody()->GetTransform())) {
                out.push_back(c);
                break;
            }
        }
    }
    // The broad phase reports in tree order, which shifts as things move; sorting by Id makes the
    // result independent of it.
    std::sort(out.begin(), out.end(), [](const Collider2D* x, const Collider2D* y) { return x->Id() < y->Id(); });
    return out;
}

} // namespace

std::vector<RaycastHit2D> PhysicsWorld::RayCastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                                   bool includeTriggers) const {
    std::vector<RaycastHit2D> hits;
    const Vec2 dir = direction.Normalized();
    // Written as a negated comparison so that a NaN distance is turned away along with zero and
    // negative ones.
    if (dir.LengthSquared() == 0.0f || !(distance > 0.0f)) {
        return hits;
    }
    // An infinite distance gets past the test above, and multiplied by a zero component of `dir`
    // it would give NaN for the end point.
    distance = std::min(distance, kLongestRay);

    // Colliders the ray starts in: Box2D's ray cast does not see them from inside.
    for (Collider2D* c : OverlapPointAll(origin, layerMask, includeTriggers)) {
        // A hit from inside has no surface point, so it reports the origin at distance 0 with a
        // normal facing back along the ray.
        hits.push_back({c, origin, -dir, 0.0f});
    }

    struct Callback : b2RayCastCallback {
        uint32_t mask = 0;
        bool triggers = true;
        float length = 0.0f;
        // Box2D calls back per fixture and in no set order, so the smallest distance is kept for
        // each collider.
        std::unordered_map<Collider2D*, RaycastHit2D> nearest;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider2D* c = ColliderOf(fixture);
            if (!Passes(c, mask, triggers)) {
                return -1.0f;   // look through it
            }
            // `dir` has length 1, so the fraction of the ray times its length is a distance in
            // units: 0.25 of a 40 unit ray is 10.
            const float along = fraction * length;
            auto it = nearest.find(c);
            if (it == nearest.end() || along < it->second.distance) {
                nearest[c] = {c, FromB2(point), FromB2(normal), along};
            }
            return 1.0f;        // keep going: every collider, not only the first
        }
    } callback;
    callback.mask = layerMask;
    callback.triggers = includeTriggers;
    callback.length = distance;
    world->RayCast(&callback, ToB2(origin), ToB2(origin + dir * distance));

    // `hits` grows in the loop, so the count of inside colliders is fixed first. A collider made
    // of several pieces can hold the origin in one and be struck in another; its entry at distance
    // 0 then wins.
    const size_t inside = hits.size();
    for (const auto& [collider, hit] : callback.nearest) {
        const bool already = std::any_of(hits.begin(), hits.begin() + static_cast<long>(inside),
                                         [c = collider](const RaycastHit2D& h) { return h.collider == c; });
        if (!already) {
            hits.push_back(hit);
        }
    }
    // The map has no useful order. Only the part after the inside hits is sorted, by distance and
    // then by Id, so equal distances come out the same way on each run.
    std::sort(hits.begin() + static_cast<long>(inside), hits.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.collider->Id() < y.collider->Id();
    });
    return hits;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, uint32_t layerMask, bool includeTriggers) const {
    const b2Vec2 p = ToB2(point);
    b2AABB box;
    // The small margin only gives the broad phase a box with some extent; TestPoint below decides
    // with the exact point.
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    Candidates query;
    world->QueryAABB(&query, box);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : query.found) {
        Collider2D* c = ColliderOf(f);
        if (Passes(c, layerMask, includeTriggers) && f->TestPoint(p) && std::find(out.begin(), out.end(), c) == out.end()) {
            out.push_back(c);
        }
    }
    std::sort(out.begin(), out.end(), [](const Collider2D* x, const Collider2D* y) { return x->Id() < y->Id(); });
    return out;
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask,
                                                        bool includeTriggers) const {
    // A zero, negative or NaN radius becomes a point query rather than an empty result.
    if (!(radius > 0.0f)) {
        return OverlapPointAll(center, layerMask, includeTriggers);
    }
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf;
    xf.Set(ToB2(center), 0.0f);
    return Overlapping(*world, circle, xf, layerMask, includeTriggers);
}

std::vector<Collider2D*> PhysicsWorld::OverlapBoxAll(Vec2 center, Vec2 size, float angle, uint32_t layerMask,
                                                     bool includeTriggers) const {
    // Unlike the circle, a box without area finds nothing. NaN sizes end here too.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
        return {};
    }
    b2PolygonShape box;
    // SetAsBox takes half extents: a size of 4 by 2 is passed as 2 and 1.
    box.SetAsBox(0.5f * size.x, 0.5f * size.y);
    b2Transform xf;
    xf.Set(ToB2(center), angle * kDegToRad);
    return Overlapping(*world, box, xf, layerMask, includeTriggers);
}

} // namespace rt
