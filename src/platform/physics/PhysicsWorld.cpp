#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Entity.h"
#include "platform/core/StableMath.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <iterator>

namespace platform {
namespace {

constexpr float kMinExtent = 1e-4f; // keeps zero-scaled shapes valid for Bullet
constexpr float kBoxMargin = 0.04f;

btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's quaternion constructor takes w last and glm's takes it first, so the two conversions
// list the parts in different orders.
btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    friend bool operator==(const Pose&, const Pose&) = default;
};

// World pose composed from local transforms in one walk up the hierarchy; chain identifies
// the ancestors, so a reparenting shows.
Pose worldPose(const Entity& e, std::uintptr_t& chain) {
    // Starts from the entity's own local transform and applies one ancestor after another, nearest
    // first.
    const Transform& t = e.transform();
    Pose p{t.localPosition(), t.localRotation(), t.localScale()};
    chain = 0;
    for (const Entity* a = e.parent(); a; a = a->parent()) {
        const Transform& pt = a->transform();
        // Scale, then rotate, then move: a child at x = 1 under an unrotated parent at x = 10 with
        // scale 2 ends up at x = 12.
        p.position = pt.localPosition() + pt.localRotation() * (pt.localScale() * p.position);
        p.rotation = pt.localRotation() * p.rotation;
        // Scales multiply per axis, so a rotated child under an unevenly scaled parent gets no
        // shear.
        p.scale = pt.localScale() * p.scale;
        // Multiplying before adding makes the order of the ancestors count, not just which ones
        // they are. An entity without a parent has chain 0.
        chain = chain * 1000003u + reinterpret_cast<std::uintptr_t>(a);
    }
    return p;
}

// The ancestors' identity (as worldPose gives it) and the largest transform stamp from the
// entity up to its root: a few loads, so an object that did not move costs next to nothing.
std::uint64_t chainStamp(const Entity& e, std::uintptr_t& chain) {
    // The chain must be computed exactly as in worldPose(), because syncSlot() compares values
    // that came from either function.
    std::uint64_t stamp = e.transform().stamp();
    chain = 0;
    for (const Entity* a = e.parent(); a; a = a->parent()) {
        stamp = std::max(stamp, a->transform().stamp());
        chain = chain * 1000003u + reinterpret_cast<std::uintptr_t>(a);
    }
    return stamp;
}

// A collider's shape in world units and where it sits.
struct WorldShape {
    ColliderShape kind = ColliderShape::Box;
    glm::vec3 half{0.5f};     // box
    float radius = 0.5f;      // sphere, capsule
    float halfSegment = 0.0f; // capsule: half the distance between the cap centres
    int axis = 1;
    friend bool operator==(const WorldShape&, const WorldShape&) = default;
};

// Signs of scale and size are dropped, so a mirrored entity gets the same volume. A box of size 2
// under scale 3 has a half size of 3.
WorldShape worldShape(const ColliderGeometry& g, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    WorldShape w;
    w.kind = g.shape;
    switch (g.shape) {
    case ColliderShape::Box:
        w.half = glm::max(s * glm::abs(g.size) * 0.5f, glm::vec3(kMinExtent));
        break;
    case ColliderShape::Sphere:
        // A sphere cannot become an ellipsoid, so the largest of the three scales is used.
        w.radius = std::max(std::abs(g.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
        break;
    case ColliderShape::Capsule: {
        w.axis = std::clamp(g.axis, 0, 2);
        // The radius follows the larger scale of the two axes across the capsule; for axis 1 these
        // are z and x.
        const float across = std::max(s[(w.axis + 1) % 3], s[(w.axis + 2) % 3]);
        w.radius = std::max(std::abs(g.radius) * across, kMinExtent);
        // The length is at least one diameter, so halfSegment cannot be negative. Radius 0.5 and
        // height 2 give a halfSegment of 0.5; with height 0.6 the length becomes 1 and halfSegment
        // 0, which is a sphere.
        const float length = std::max(std::abs(g.height) * s[w.axis], 2.0f * w.radius);
        w.halfSegment = 0.5f * length - w.radius;
        break;
    }
    }
    return w;
}

// Radius of a sphere about the shape's centre that encloses it. pairTouches() and overlapSphere()
// use it to reject distant shapes before the exact tests.
float boundingRadius(const WorldShape& w) {
    switch (w.kind) {
    case ColliderShape::Box:
        return glm::length(w.half);
    case ColliderShape::Sphere:
        return w.radius;
    case ColliderShape::Capsule:
        return w.radius + w.halfSegment;
    }
    return 0.0f;
}

// Builds the Bullet shape; the caller owns it and must keep it alive as long as an object points
// to it.
std::unique_ptr<btCollisionShape> makeShape(const WorldShape& w) {
    switch (w.kind) {
    case ColliderShape::Box: {
        auto box = std::make_unique<btBoxShape>(toBt(w.half));
        // Bullet keeps the margin inside the box; a thin box needs a thinner margin.
        const float smallest = std::min({w.half.x, w.half.y, w.half.z});
        // A half size of 0.5 keeps the margin of 0.04, while one of 0.02 gets 0.01.
        box->setMargin(std::min(kBoxMargin, 0.5f * smallest));
        return box;
    }
    case ColliderShape::Sphere:
        return std::make_unique<btSphereShape>(w.radius);
    case ColliderShape::Capsule:
        // Bullet's capsule height is the distance between the cap centres, not end to end, hence
        // twice halfSegment. The plain btCapsuleShape lies along y.
        if (w.axis == 0) return std::make_unique<btCapsuleShapeX>(w.radius, 2.0f * w.halfSegment);
        if (w.axis == 2) return std::make_unique<btCapsuleShapeZ>(w.radius, 2.0f * w.halfSegment);
        return std::make_unique<btCapsuleShape>(w.radius, 2.0f * w.halfSegment);
    }
    return nullptr;
}

// Whether a world-space shape touches a sphere.
bool touchesSphere(const WorldShape& w, const glm::vec3& center, const glm::quat& rotation,
                   const glm::vec3& p, float r) {
    switch (w.kind) {
    case ColliderShape::Sphere:
        return glm::length(p - center) <= w.radius + r;
    case ColliderShape::Box: {
        // The conjugate of a unit quaternion is its inverse, so this turns the point into the
        // box's own frame, where the box is a simple range on each axis.
        const glm::vec3 local = glm::conjugate(rotation) * (p - center);
        // The clamped point is the nearest one of the box. A point inside clamps to itself, so its
        // distance is 0 and it counts as touching.
        const glm::vec3 nearest = glm::clamp(local, -w.half, w.half);
        return glm::length(local - nearest) <= r;
    }
    case ColliderShape::Capsule: {
        glm::vec3 axis(0.0f);
        axis[w.axis] = 1.0f;
        axis = rotation * axis;
        // Position of the nearest point along the capsule's axis, measured from its centre and
        // limited to the stretch between the cap centres.
        const float t = std::clamp(glm::dot(p - center, axis), -w.halfSegment, w.halfSegment);
        return glm::length(p - (center + axis * t)) <= w.radius + r;
    }
    }
    return false;
}

// Closest points of segments p0-p1 and q0-q1; returns the squared distance between them.
float segmentDistance2(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                       const glm::vec3& q1) {
    // a and e are the squared lengths of the two segments; s and t run from 0 to 1 along the first
    // and the second.
    const glm::vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    constexpr float eps = 1e-12f;
    // Both segments are points, and dividing by a or e would fail. The branches below deal with
    // one of them being a point.
    if (a <= eps && e <= eps) return glm::dot(r, r);
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // denom goes to zero for parallel segments. Any s will do as a start then, so 0 is
            // taken and t is found from it.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves its range it is set to the nearer end and s is worked out again for
            // that end. For (0,0,0)-(1,0,0) and (2,1,0)-(2,3,0), s is 1, t comes out as -0.5 and
            // becomes 0, s stays 1, and the squared distance is 2.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 d = (p0 + d1 * s) - (q0 + d2 * t);
    return glm::dot(d, d);
}

// A shape placed in the world, as the trigger overlap tests see it.
struct Placed {
    // These refer to the slot's own data and copy nothing, so a Placed must not outlive the test
    // it was made for.
    const WorldShape* shape;
    const glm::vec3& center;
    const glm::quat& rotation;
    const glm::mat3& axes; // the rotation's columns, kept with the shape's placement
};

// The vector from the capsule's centre to one cap centre in world space; adding and subtracting it
// gives both ends of the segment.
glm::vec3 capsuleAxis(const Placed& c) {
    glm::vec3 axis(0.0f);
    axis[c.shape->axis] = 1.0f;
    return c.rotation * (axis * c.shape->halfSegment);
}

// Separating-axis test of two oriented boxes (the 15 axes of two frames).
bool boxesOverlap(const Placed& a, const Placed& b) {
    // Two convex boxes are apart exactly when some axis separates their projections. The test
    // returns false at the first such axis, and since the comparisons are strict, boxes that just
    // touch count as overlapping.
    const glm::mat3& ra = a.axes;
    const glm::mat3& rb = b.axes;
    const glm::vec3& ea = a.shape->half;
    const glm::vec3& eb = b.shape->half;
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Component (i, j) is the cosine between axis i of the first box and axis j of the
            // second, which expresses the second box in the first one's frame.
            r[i][j] = glm::dot(ra[i], rb[j]);
            // The epsilon keeps near-parallel edges from making a zero cross product look
            // like a separating axis.
            absR[i][j] = std::abs(r[i][j]) + 1e-6f;
        }
    const glm::vec3 d = b.center - a.center;
    // The offset between the centres, also in the first box's frame.
    const glm::vec3 t(glm::dot(d, ra[0]), glm::dot(d, ra[1]), glm::dot(d, ra[2]));
    // The three face directions of the first box. Two unrotated boxes of half size 1 with centres
    // 2.5 apart on x separate here, as 2.5 exceeds 1 + 1.
    for (int i = 0; i < 3; ++i) {
        const float rb_ = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb_) return false;
    }
    // The three face directions of the second box, with the offset projected onto each through the
    // matrix.
    for (int j = 0; j < 3; ++j) {
        const float ra_ = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float proj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(proj) > ra_ + eb[j]) return false;
    }
    // The nine cross products of one edge from each box. They catch boxes that pass each other
    // edge to edge, which no face direction separates.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra_ = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb_ = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float proj = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(proj) > ra_ + rb_) return false;
        }
    }
    return true;
}

// Squared distance from a point to a box, in the box's frame.
float boxDistance2(const glm::vec3& local, const glm::vec3& half) {
    // Gives 0 for a point inside the box, since clamping leaves it where it is.
    const glm::vec3 nearest = glm::clamp(local, -half, half);
    const glm::vec3 d = local - nearest;
    return glm::dot(d, d);
}

// The distance from the capsule's segment to the box is convex along the segment, so a
// golden-section search finds its minimum.
bool capsuleTouchesBox(const Placed& capsule, const Placed& box) {
    // Both ends of the capsule's segment are moved into the box's frame once, so that each sample
    // costs only a clamp and a dot product.
    const glm::quat inv = glm::conjugate(box.rotation);
    const glm::vec3 axis = capsuleAxis(capsule);
    const glm::vec3 p0 = inv * (capsule.center - axis - box.center);
    const glm::vec3 p1 = inv * (capsule.center + axis - box.center);
    const glm::vec3& half = box.shape->half;
    const float r2 = capsule.shape->radius * capsule.shape->radius;
    auto at = [&](float t) { return boxDistance2(p0 + (p1 - p0) * t, half); };
    // With this ratio one of the two inner samples can be reused after each narrowing, so a round
    // needs one new distance instead of two.
    constexpr float kGolden = 0.618034f;
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
    float f1 = at(x1), f2 = at(x2);
    // Stops as soon as a sample lies within the radius, because only the yes or no matters. After
    // 32 rounds the interval has shrunk to about 2e-7 of the segment.
    for (int i = 0; i < 32 && std::min(f1, f2) > r2; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = at(x2);
        }
    }
    // The inner samples approach the ends without reaching them, so both ends are tested on their
    // own.
    return std::min({f1, f2, at(0.0f), at(1.0f)}) <= r2;
}

// Whether two placed shapes touch; the test trigger pairs use instead of contact manifolds.
bool shapesOverlap(const Placed& a, const Placed& b) {
    const ColliderShape ka = a.shape->kind, kb = b.shape->kind;
    if (ka == ColliderShape::Box && kb == ColliderShape::Box) return boxesOverlap(a, b);
    // Spheres are settled first, against whatever the other shape is. After the two sphere tests
    // only capsule with capsule and capsule with box remain.
    if (ka == ColliderShape::Sphere)
        return touchesSphere(*b.shape, b.center, b.rotation, a.center, a.shape->radius);
    if (kb == ColliderShape::Sphere)
        return touchesSphere(*a.shape, a.center, a.rotation, b.center, b.shape->radius);
    if (ka == ColliderShape::Capsule && kb == ColliderShape::Capsule) {
        const glm::vec3 da = capsuleAxis(a), db = capsuleAxis(b);
        const float r = a.shape->radius + b.shape->radius;
        return segmentDistance2(a.center - da, a.center + da, b.center - db, b.center + db) <=
               r * r;
    }
    // capsuleTouchesBox() wants the capsule first, so the arguments are swapped when it is the
    // second shape.
    return ka == ColliderShape::Capsule ? capsuleTouchesBox(a, b) : capsuleTouchesBox(b, a);
}

// Trigger pairs and objects without a contact response get no contact manifold: the pair
// list alone decides what the overlap tests look at.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a->hasContactResponse() || !b->hasContactResponse()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

} // namespace

struct PhysicsWorld::Impl {
    // Follower is a collider without a bound rigid body, moved only by its entity. Kinematic is a
    // body the entity moves and Bullet derives velocities for. Dynamic is a body Bullet moves,
    // whose pose is written back to the entity.
    enum class Mode : std::uint8_t { Follower, Kinematic, Dynamic };

    // One Bullet object: a collider's, or a rigid body's that has no collider.
    struct Slot {
        std::unique_ptr<btCollisionShape> shape; // null: the shared empty shape
        std::unique_ptr<btRigidBody> object;
        Collider* collider = nullptr; // registered between enable and disable
        Rigidbody* body = nullptr;    // the rigid body this object is, if any
        Entity* entity = nullptr;
        std::uint32_t serial = 0; // new at each registration, so old pairs never match
        int livePos = -1;
        int ownPos = -1;    // place in the own broadphase's list
        bool swept = false; // listed in the sweep
        bool used = false;
        bool inWorld = false; // in Bullet's world
        bool own = false;     // a trigger that nothing moves physically: in our own broadphase
        bool pendingInsert = false;
        bool ownerDirty = true;
        Mode mode = Mode::Follower;
        bool trigger = false;
        int layer = 0;
        int group = 0;
        std::uint32_t mask = 0;
        ObjectId owner; // entity of the rigid body it moves with; parts of one body never meet
        std::uintptr_t chain = 0;
        std::uint64_t stamp = 0; // chainStamp when pose was taken; 0: never
        // pairClock when its placement, shape or filtering last changed
        std::uint64_t placedClock = 0;
        ColliderGeometry geometry;
        glm::vec3 localCenter{0.0f};
        Pose pose;
        WorldShape shapeInWorld;
        glm::vec3 center{0.0f}; // world centre of the shape
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::mat3 axes{1.0f};
        glm::vec3 extent{0.0f}; // half size of the shape's world box about its centre
        float bound = 0.0f;
        float mass = 0.0f; // as applied to Bullet
    };

    struct TouchPair {
        // The lower serial in the upper 32 bits and the higher serial in the lower 32, so sorting
        // by key orders pairs by registration.
        std::uint64_t key = 0;
        int a = -1; // slot with the lower serial
        int b = -1;
        friend bool operator<(const TouchPair& x, const TouchPair& y) { return x.key < y.key; }
    };
    // The serials are stored next to the slot numbers because a slot can be registered anew before
    // the event's turn comes; alive() compares them.
    struct TriggerEvent {
        bool enter = false;
        int a = -1, b = -1;
        std::uint32_t serialA = 0, serialB = 0;
    };

    struct PairFilter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        // Bullet asks this when it is about to add a pair, not while the pair exists. A change of
        // layer, mask, mode, owner or trigger flag therefore takes effect only through reinsert().
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            // Both sides must accept each other. An object without a collider has group 0 and mask
            // 0 and so forms no pairs.
            if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
                (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
                return false;
            const Slot& a = impl->slotOf(p0);
            const Slot& b = impl->slotOf(p1);
            if (a.entity == b.entity) return false;
            // Index 0 stands for "no owner"; without that test, loose colliders would all count as
            // parts of one body.
            if (a.owner.index != 0 && a.owner == b.owner) return false;
            // Two solids that nothing moves physically have nothing to do with each other.
            return a.trigger || b.trigger || a.mode == Mode::Dynamic || b.mode == Mode::Dynamic;
        }
    };

    explicit Impl(PhysicsWorld& o) : owner(o) {
        filter.impl = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // New pairs are found in bulk at each step; finding them at every move costs a tree
        // walk per moved object.
        broadphase.m_deferedcollide = true;
        // A moved leaf goes back in near where it was instead of from the root: bullets move
        // every step, and the boxes (so the pairs) are the same either way.
        broadphase.m_sets[0].m_lkhd = 0;
        dispatcher.setNearCallback(nearCallback);
        // Objects that did not move keep their boxes: followers are refreshed as they move
        // and sleep otherwise; only bodies Bullet moves itself are active.
        dynamics.setForceUpdateAllAabbs(false);
        dynamics.setGravity(btVector3(0, 0, 0));
        // 60 units standing close keep over a thousand trigger pairs touching.
        previous.reserve(4096);
        current.reserve(4096);
        events.reserve(128);
        pendingBinds.reserve(64);
        live.reserve(256);
        own.reserve(256);
        sweepList.reserve(256);
        movedAt.reserve(256);
        touched.reserve(8192);
        touching.reserve(8192);
        entering.reserve(128);
    }

    ~Impl() {
        // The world holds raw pointers to the objects, and slots is destroyed before dynamics, so
        // the objects must be taken out first.
        for (Slot& s : slots)
            if (s.inWorld) dynamics.removeRigidBody(s.object.get());
        slots.clear();
    }

    // Finds the slot through the user index that makeObject() stored in the object. The reference
    // is good only until slots grows.
    Slot& slotOf(const btBroadphaseProxy* proxy) {
        return slots[static_cast<std::size_t>(
            static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex())];
    }
    Slot& slotOf(const btCollisionObject* o) {
        return slots[static_cast<std::size_t>(o->getUserIndex())];
    }

    // ------------------------------------------------------------------------- slots

    int allocate() {
        // Reuses a freed slot before adding one. Adding may move the whole vector, so a Slot
        // reference must not be kept across this call; the Bullet objects live on the heap and
        // stay put.
        int index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<int>(slots.size());
            slots.emplace_back();
        }
        Slot& s = slots[static_cast<std::size_t>(index)];
        s = Slot{};
        s.used = true;
        return index;
    }

    void makeObject(int index, btCollisionShape* shape) {
        Slot& s = slots[static_cast<std::size_t>(index)];
        // Created with mass 0; applyMode() sets the real mass before the object is inserted.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
        s.object = std::make_unique<btRigidBody>(info);
        s.object->setUserIndex(index);
        // Stops Bullet from overwriting the body's own gravity with the world's when it is added.
        s.object->setFlags(s.object->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }

    void link(int index) {
        Slot& s = slots[static_cast<std::size_t>(index)];
        // A new serial makes a collider that comes back count as a new one, so touching a trigger
        // again reports a fresh entry. Serial 0 is skipped on wrap-around, as unregistered slots
        // carry it.
        s.serial = nextSerial++;
        if (nextSerial == 0) nextSerial = 1;
        s.livePos = static_cast<int>(live.size());
        live.push_back(index);
        s.pendingInsert = true;
        s.ownerDirty = true;
    }

    // Takes a slot out of the simulation and forgets its pairs: no exit is reported for them.
    void unlink(int index) {
        Slot& s = slots[static_cast<std::size_t>(index)];
        if (s.inWorld) dynamics.removeRigidBody(s.object.get());
        s.inWorld = false;
        leaveOwn(s);
        s.swept = false;
        s.pendingInsert = false;
        if (s.livePos >= 0) {
            const int last = live.back();
            live[static_cast<std::size_t>(s.livePos)] = last;
            slots[static_cast<std::size_t>(last)].livePos = s.livePos;
            live.pop_back();
            s.livePos = -1;
        }
        std::erase_if(previous,
                      [index](const TouchPair& p) { return p.a == index || p.b == index; });
    }

    void freeSlot(int index) {
        Slot& s = slots[static_cast<std::size_t>(index)];
        // The object goes before the shape it points to. The slot must already be unlinked, or the
        // world and live would still refer to it.
        s.object.reset();
        s.shape.reset();
        s = Slot{};
        freeSlots.push_back(index);
    }

    // Triggers that nothing moves physically move every step (shots) or never (pickups) and
    // only ever meet as triggers: a sweep of our own finds their pairs, so Bullet neither
    // re-fits their boxes nor walks them in its tree.
    static bool ownsPairs(const Slot& s) {
        return s.collider && s.trigger && s.mode == Mode::Follower;
    }

    void leaveOwn(Slot& s) {
        if (!s.own) return;
        const int last = own.back();
        own[static_cast<std::size_t>(s.ownPos)] = last;
        slots[static_cast<std::size_t>(last)].ownPos = s.ownPos;
        own.pop_back();
        s.ownPos = -1;
        s.own = false;
    }

    void insert(Slot& s) {
        s.group = s.collider ? static_cast<int>(LayerMask::bit(s.layer)) : 0;
        s.mask = s.collider ? layerMasks[static_cast<std::size_t>(s.layer)] : 0u;
        s.pendingInsert = false;
        if (ownsPairs(s)) {
            s.own = true;
            s.ownPos = static_cast<int>(own.size());
            own.push_back(s.object->getUserIndex());
            return;
        }
        btRigidBody* o = s.object.get();
        dynamics.addRigidBody(o, s.group, static_cast<int>(s.mask));
        o->forceActivationState(s.mode == Mode::Follower ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
        s.inWorld = true;
    }

    void reinsert(Slot& s) {
        if (!s.inWorld && !s.own) return;
        if (s.inWorld) dynamics.removeRigidBody(s.object.get());
        s.inWorld = false;
        leaveOwn(s);
        insert(s);
    }

    void applyMode(Slot& s, Mode mode) {
        btRigidBody& o = *s.object;
        s.mode = mode;
        if (mode == Mode::Dynamic) {
            float mass = s.body ? s.body->mass : 1.0f;
            // Written with a negation so that a NaN mass is caught together with zero and negative
            // ones.
            if (!(mass > 0.0f) || !std::isfinite(mass)) {
                Log::warn("rigid body on '{}': mass {} must be positive; using 1", s.entity->path(),
                          mass);
                mass = 1.0f;
            }
            btVector3 inertia(0, 0, 0);
            if (s.shape)
                s.shape->calculateLocalInertia(mass, inertia);
            else
                inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
            o.setMassProps(mass, inertia);
            s.mass = s.body ? s.body->mass : 1.0f; // as configured, so a bad value warns once
        } else {
            // Mass 0 means immovable to Bullet. The velocities are cleared as well, so a body that
            // was dynamic does not keep its old motion.
            o.setMassProps(0.0f, btVector3(0, 0, 0));
            o.setLinearVelocity(btVector3(0, 0, 0));
            o.setAngularVelocity(btVector3(0, 0, 0));
            o.setGravity(btVector3(0, 0, 0));
            s.mass = 0.0f;
        }
        // Done after setMassProps(), which changes the static flag according to the mass. The
        // three flags managed here are cleared first, so nothing of the former mode remains.
        int flags = o.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Colliders without a body are static to Bullet: moved only by teleports, they skip
        // the per-step velocity bookkeeping of kinematic bodies.
        if (mode == Mode::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (mode == Mode::Follower) flags |= btCollisionObject::CF_STATIC_OBJECT;
        // nearCallback() reads this flag and skips contact work for such objects; their pairs
        // still exist for the trigger tests.
        if (s.trigger || !s.collider) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.updateInertiaTensor();
        o.setDamping(0.0f, 0.0f);
    }

    // ---------------------------------------------------------------------- bindings

    void requestBind(Rigidbody& rb) {
        // One entry per body is enough. The queue holds raw pointers, so remove() has to take a
        // waiting body out of it.
        if (rb.bindPending_) return;
        rb.bindPending_ = true;
        pendingBinds.push_back(&rb);
    }

    // The rigid body becomes the first solid collider of its entity, else the first trigger,
    // else an object of its own.
    void bind(Rigidbody& rb) {
        int desired = -1, trigger = -1;
        Entity& e = rb.entity();
        // Ends at the first registered solid collider and remembers the first trigger on the way,
        // in case there is no solid one.
        for (std::size_t i = 0; i < e.componentCount() && desired < 0; ++i) {
            auto* c = dynamic_cast<Collider*>(e.component(i));
            if (!c || !c->registered_ || c->isDestroying()) continue;
            if (!c->isTrigger)
                desired = c->slot_;
            else if (trigger < 0)
                trigger = c->slot_;
        }
        if (desired < 0) desired = trigger;
        // Already bound to the right slot. A body on an object of its own does not stop here,
        // because desired is -1 then.
        if (rb.slot_ >= 0 && rb.slot_ == desired) return;
        unbind(rb);
        if (desired < 0) {
            desired = allocate();
            makeObject(desired, &emptyShape);
            // Taken only after allocate(), which may have moved the slots.
            Slot& s = slots[static_cast<std::size_t>(desired)];
            s.entity = &e;
            link(desired);
        }
        slots[static_cast<std::size_t>(desired)].body = &rb;
        rb.slot_ = desired;
    }

    void unbind(Rigidbody& rb) {
        if (rb.slot_ < 0) return;
        const int index = rb.slot_;
        rb.slot_ = -1;
        Slot& s = slots[static_cast<std::size_t>(index)];
        s.body = nullptr;
        // A slot with a collider goes on as that collider's; one made only for the body has no
        // further use and is freed.
        if (!s.collider) {
            unlink(index);
            freeSlot(index);
        }
    }

    void markOwners(Entity& e) {
        // Goes through the whole subtree, because a body that comes or goes can change the owner
        // of colliders on entities below it.
        for (std::size_t i = 0; i < e.componentCount(); ++i)
            if (auto* c = dynamic_cast<Collider*>(e.component(i)); c && c->slot_ >= 0)
                slots[static_cast<std::size_t>(c->slot_)].ownerDirty = true;
        for (Entity* child : e.children()) markOwners(*child);
    }

    static ObjectId findOwner(const Entity& e) {
        // The nearest registered body wins, starting with the entity itself; one that is not
        // registered is passed over.
        for (const Entity* a = &e; a; a = a->parent())
            if (auto* rb = a->getComponent<Rigidbody>(); rb && rb->registered_) return a->id();
        return {};
    }

    // ------------------------------------------------------------------------- sync

    void placeShape(Slot& s) {
        // The local centre is scaled, rotated and then moved with the entity. pullBodies()
        // reverses exactly this calculation, so the two must change together.
        s.center = s.pose.position + s.pose.rotation * (s.pose.scale * s.localCenter);
        s.rotation = s.geometry.upright ? glm::quat(1, 0, 0, 0) : s.pose.rotation;
        s.axes = glm::mat3_cast(s.rotation);
        const WorldShape& w = s.shapeInWorld;
        switch (w.kind) {
        case ColliderShape::Box:
            // Each box axis adds its share along world axis i. A cube of half size 1 turned 45
            // degrees about y reaches 0.707 + 0.707 = 1.414 along x.
            for (int i = 0; i < 3; ++i)
                s.extent[i] = std::abs(s.axes[0][i]) * w.half.x +
                              std::abs(s.axes[1][i]) * w.half.y + std::abs(s.axes[2][i]) * w.half.z;
            break;
        case ColliderShape::Sphere:
            s.extent = glm::vec3(w.radius);
            break;
        case ColliderShape::Capsule:
            // The reach of the segment on each world axis plus the radius all round: radius 0.5
            // and halfSegment 0.5 upright give (0.5, 1, 0.5).
            s.extent = glm::abs(s.axes[w.axis] * w.halfSegment) + glm::vec3(w.radius);
            break;
        }
    }

    // The Bullet object sits at the shape's centre, not at the entity's position.
    btTransform objectTransform(const Slot& s) const {
        return btTransform(toBt(s.rotation), toBt(s.center));
    }

    // Brings one slot up to date with its components and entity. forStep: the simulation
    // updates bounding boxes itself.
    void syncSlot(int index, bool forStep) {
        Slot& s = slots[static_cast<std::size_t>(index)];
        std::uintptr_t chain = 0;
        const std::uint64_t stamp = chainStamp(*s.entity, chain);
        const bool unmoved = s.stamp != 0 && stamp == s.stamp && chain == s.chain;
        const Pose pose = unmoved ? s.pose : worldPose(*s.entity, chain);
        s.stamp = stamp;
        bool refilter = false;
        bool placed = false;
        bool remass = false;

        if (chain != s.chain) {
            s.chain = chain;
            s.ownerDirty = true;
        }
        if (s.ownerDirty) {
            s.ownerDirty = false;
            const ObjectId owner = findOwner(*s.entity);
            refilter |= !(owner == s.owner);
            s.owner = owner;
        }

        const Mode mode =
            s.body ? (s.body->isKinematic ? Mode::Kinematic : Mode::Dynamic) : Mode::Follower;
        const bool trigger = s.collider ? s.collider->isTrigger : false;
        const int layer = s.entity->layer();
        if (trigger != s.trigger || layer != s.layer ||
            (s.collider && layerMasks[static_cast<std::size_t>(layer)] != s.mask)) {
            // A rigid body prefers a solid collider of its entity to a trigger one.
            if (trigger != s.trigger)
                if (auto* rb = s.entity->getComponent<Rigidbody>(); rb && rb->registered_)
                    requestBind(*rb);
            s.trigger = trigger;
            s.layer = layer;
            refilter = true;
        }

        if (s.collider) {
            const ColliderGeometry geometry = s.collider->geometry();
            const bool firstShape = !s.shape;
            if (firstShape || !(geometry == s.geometry) || pose.scale != s.pose.scale) {
                const WorldShape shape = worldShape(geometry, pose.scale);
                if (firstShape || !(shape == s.shapeInWorld)) {
                    s.shapeInWorld = shape;
                    s.bound = boundingRadius(shape);
                    std::unique_ptr<btCollisionShape> old = std::move(s.shape);
                    s.shape = makeShape(shape);
                    if (s.object) {
                        s.object->setCollisionShape(s.shape.get());
                        if (s.inWorld)
                            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
                                s.object->getBroadphaseHandle(), &dispatcher);
                    } else {
                        makeObject(index, s.shape.get());
                    }
                    remass = !firstShape && s.mode == Mode::Dynamic; // inertia follows the shape
                    placed = true;
                }
            }
            if (!(geometry == s.geometry) || s.collider->center != s.localCenter) {
                s.geometry = geometry;
                s.localCenter = s.collider->center;
                placed = true;
            }
        }

        const bool massChanged =
            mode == Mode::Dynamic &&
            std::bit_cast<std::uint32_t>(s.body->mass) != std::bit_cast<std::uint32_t>(s.mass);
        refilter |= mode != s.mode;
        // The trigger flag and the mode live in Bullet's collision flags and mass.
        if (refilter || massChanged || remass || s.pendingInsert) applyMode(s, mode);

        const bool moved = !(pose == s.pose);
        if (moved || placed || s.pendingInsert) {
            s.placedClock = pairClock;
            s.pose = pose;
            placeShape(s);
            const btTransform t = objectTransform(s);
            btRigidBody& o = *s.object;
            o.setWorldTransform(t);
            // A kinematic body's velocity comes from its motion; anything else is teleported.
            if (s.mode != Mode::Kinematic || s.pendingInsert) o.setInterpolationWorldTransform(t);
            // Bullet refreshes the boxes of active bodies in its step; followers sleep.
            if (s.inWorld && (!forStep || s.mode == Mode::Follower)) dynamics.updateSingleAabb(&o);
        }

        // What meets it may differ now, so no earlier answer stands.
        if (refilter) s.placedClock = pairClock;
        if (s.pendingInsert)
            insert(s);
        else if (refilter)
            reinsert(s);
    }

    void sync(bool forStep) {
        // Bindings first: they decide each slot's mode.
        for (std::size_t i = 0; i < pendingBinds.size(); ++i) {
            Rigidbody* rb = pendingBinds[i];
            rb->bindPending_ = false;
            if (rb->registered_) bind(*rb);
        }
        pendingBinds.clear();
        // A bind requested while the slots are synced waits for the next sync, since the queue has
        // already been worked off here.
        for (std::size_t i = 0; i < live.size(); ++i) syncSlot(live[i], forStep);
    }

    void pushBodies(float dt) {
        for (int index : live) {
            Slot& s = slots[static_cast<std::size_t>(index)];
            if (!s.body) continue;
            Rigidbody& rb = *s.body;
            // Acceleration gathered while the body is not dynamic is thrown away; otherwise it
            // would all act at once when the body becomes dynamic.
            if (s.mode != Mode::Dynamic) {
                rb.pendingAcceleration_ = glm::vec3(0.0f);
                continue;
            }
            const RigidbodyConstraints& c = rb.constraints;
            const glm::vec3 linear(c.freezePositionX ? 0.0f : 1.0f, c.freezePositionY ? 0.0f : 1.0f,
                                   c.freezePositionZ ? 0.0f : 1.0f);
            const glm::vec3 angular(c.freezeRotationX ? 0.0f : 1.0f,
                                    c.freezeRotationY ? 0.0f : 1.0f,
                                    c.freezeRotationZ ? 0.0f : 1.0f);
            // Acceleration is turned into velocity once and then cleared: velocity 2 with
            // acceleration 10 over 0.02 seconds gives 2.2. Frozen axes are multiplied by 0.
            rb.velocity_ = (rb.velocity_ + rb.pendingAcceleration_ * dt) * linear;
            rb.angularVelocity_ *= angular;
            rb.pendingAcceleration_ = glm::vec3(0.0f);
            btRigidBody& o = *s.object;
            // The factors also stop contacts from pushing the body along a frozen axis during the
            // step.
            o.setLinearFactor(toBt(linear));
            o.setAngularFactor(toBt(angular));
            o.setLinearVelocity(toBt(rb.velocity_));
            o.setAngularVelocity(toBt(rb.angularVelocity_));
            o.setGravity(rb.useGravity ? toBt(owner.gravity_) : btVector3(0, 0, 0));
        }
    }

    // Dynamic bodies move their entities.
    void pullBodies() {
        for (int index : live) {
            Slot& s = slots[static_cast<std::size_t>(index)];
            if (s.mode != Mode::Dynamic || !s.inWorld || !s.body) continue;
            Rigidbody& rb = *s.body;
            const btRigidBody& o = *s.object;
            const btTransform& t = o.getWorldTransform();
            // An upright shape is placed without rotation, so the object's rotation says nothing
            // about the entity, which keeps its own.
            const glm::quat rotation =
                s.geometry.upright ? s.pose.rotation : glm::normalize(toGlm(t.getRotation()));
            // Takes the shape's offset off again to get from the Bullet object's origin to the
            // entity's position.
            glm::vec3 position = toGlm(t.getOrigin()) - rotation * (s.pose.scale * s.localCenter);
            const RigidbodyConstraints& c = rb.constraints;
            // Frozen coordinates are copied from the last pose, so rounding or the centre offset
            // cannot make them drift.
            if (c.freezePositionX) position.x = s.pose.position.x;
            if (c.freezePositionY) position.y = s.pose.position.y;
            if (c.freezePositionZ) position.z = s.pose.position.z;
            Transform& tr = s.entity->transform();
            tr.setPosition(position);
            tr.setRotation(rotation);
            // Pose and stamp are read back from the transforms just written. The next sync then
            // finds the slot unmoved and does not teleport the body to where it already is.
            s.pose = worldPose(*s.entity, s.chain);
            s.stamp = chainStamp(*s.entity, s.chain);
            s.placedClock = pairClock;
            placeShape(s);
            // Taken back after the step, so they include gravity and the effect of contacts.
            rb.velocity_ = toGlm(o.getLinearVelocity());
            rb.angularVelocity_ = toGlm(o.getAngularVelocity());
        }
    }

    // ----------------------------------------------------------------------- triggers

    bool alive(int index, std::uint32_t serial) const {
        // The serial must match, so a slot that has been freed, reused or registered again since
        // the event was made does not pass for the old collider.
        const Slot& s = slots[static_cast<std::size_t>(index)];
        return s.used && s.serial == serial && s.collider && s.collider->registered_ &&
               !s.collider->isDestroying() && s.entity->activeInHierarchy();
    }

    // Whether two trigger shapes touch, remembered on Bullet's pair (which lives while their
    // boxes overlap and is otherwise unused by it): while neither side moved since the test,
    // the answer stands. Most pairs are units and pickups standing still.
    bool pairTouches(btBroadphasePair& pair, const Slot& a, const Slot& b) {
        const auto memo = reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1);
        const std::uint64_t tested = memo >> 1;
        if (tested != 0 && a.placedClock <= tested && b.placedClock <= tested) return memo & 1u;
        // Boxes in the pair list may be a step stale; the shapes decide.
        const bool touching = shapesTouch(a, b);
        pair.m_internalInfo1 = reinterpret_cast<void*>(
            static_cast<std::uintptr_t>((pairClock << 1) | (touching ? 1u : 0u)));
        return touching;
    }

    static bool shapesTouch(const Slot& a, const Slot& b) {
        const float reach = a.bound + b.bound;
        const glm::vec3 gap = a.center - b.center;
        // World boxes first: cheaper than the exact test and they settle most near misses.
        const glm::vec3 apart = glm::abs(gap) - (a.extent + b.extent);
        const bool touching = glm::dot(gap, gap) <= reach * reach && apart.x <= 0.0f &&
                              apart.y <= 0.0f && apart.z <= 0.0f &&
                              shapesOverlap({&a.shapeInWorld, a.center, a.rotation, a.axes},
                                            {&b.shapeInWorld, b.center, b.rotation, b.axes});
        return touching;
    }

    void addTouch(int ia, int ib) {
        const Slot& a = slots[static_cast<std::size_t>(ia)];
        const Slot& b = slots[static_cast<std::size_t>(ib)];
        TouchPair p;
        const bool aFirst = a.serial < b.serial;
        p.a = aFirst ? ia : ib;
        p.b = aFirst ? ib : ia;
        p.key = (static_cast<std::uint64_t>(slots[static_cast<std::size_t>(p.a)].serial) << 32) |
                slots[static_cast<std::size_t>(p.b)].serial;
        current.push_back(p);
    }

    // The box the own broadphase files a slot under: its world box with the room Bullet
    // gives a box for contacts, so every pair whose shapes touch is looked at.
    static void ownBox(const Slot& s, glm::vec3& lo, glm::vec3& hi) {
        constexpr float kRoom = 0.02f;
        lo = s.center - s.extent - glm::vec3(kRoom);
        hi = s.center + s.extent + glm::vec3(kRoom);
    }

    // The last list of touching pairs as an open-addressing set of keys (0 is free: serials
    // start at 1), so a lookup costs a probe or two.
    static std::size_t keySlot(std::uint64_t key, std::size_t mask) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }
    static void fillKeys(std::vector<std::uint64_t>& set, const std::vector<TouchPair>& pairs) {
        std::size_t size = 64;
        while (size < 2 * pairs.size()) size *= 2;
        set.assign(size, 0);
        const std::size_t mask = size - 1;
        for (const TouchPair& p : pairs) {
            std::size_t i = keySlot(p.key, mask);
            while (set[i] != 0 && set[i] != p.key) i = (i + 1) & mask;
            set[i] = p.key;
        }
    }
    static bool hasKey(const std::vector<std::uint64_t>& set, std::uint64_t key) {
        const std::size_t mask = set.size() - 1;
        for (std::size_t i = keySlot(key, mask);; i = (i + 1) & mask) {
            if (set[i] == key) return true;
            if (set[i] == 0) return false;
        }
    }

    static bool sweepMember(const Slot& s) { return s.own || (s.inWorld && s.collider); }

    // The sweep list keeps its order from step to step: drop who left, add who came, refresh
    // the boxes and let an insertion sort put back the few that changed places.
    void refreshSweep() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < sweepList.size(); ++i) {
            const SweepEntry& e = sweepList[i];
            Slot& s = slots[static_cast<std::size_t>(e.index)];
            if (s.swept && s.serial == e.serial && sweepMember(s)) {
                if (kept != i) sweepList[kept] = e;
                ++kept;
            } else if (s.serial == e.serial) {
                s.swept = false;
            }
        }
        sweepList.resize(kept);
        for (int index : live) {
            Slot& s = slots[static_cast<std::size_t>(index)];
            if (s.swept || !sweepMember(s)) continue;
            s.swept = true;
            SweepEntry e;
            e.index = index;
            e.serial = s.serial;
            e.placedClock = ~std::uint64_t{0}; // filled in below
            sweepList.push_back(e);
        }
        for (SweepEntry& e : sweepList) {
            const Slot& s = slots[static_cast<std::size_t>(e.index)];
            // What an entry copies changes only with a new placement or filtering.
            if (s.placedClock < pairClock && e.placedClock == s.placedClock) continue;
            e.bullet = !s.own;
            e.trigger = s.trigger;
            e.group = s.group;
            e.mask = s.mask;
            e.entity = s.entity;
            e.owner = s.owner;
            e.placedClock = s.placedClock;
            if (s.own) {
                ownBox(s, e.lo, e.hi);
            } else {
                // What Bullet's pairs come from: its box of the object, as of this step.
                const btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
                e.lo = toGlm(proxy->m_aabbMin);
                e.hi = toGlm(proxy->m_aabbMax);
            }
        }
        for (std::size_t i = 1; i < sweepList.size(); ++i) {
            if (!(sweepList[i].lo.x < sweepList[i - 1].lo.x)) continue; // most stay in place
            const SweepEntry e = sweepList[i];
            std::size_t j = i;
            for (; j > 0 && e.lo.x < sweepList[j - 1].lo.x; --j) sweepList[j] = sweepList[j - 1];
            sweepList[j] = e;
        }
    }

    // Pairs with at least one own trigger, by a sort and sweep along x over the own triggers
    // and Bullet's objects (the tank, the ground, triggers on bodies); pairs of two Bullet
    // objects come from Bullet. Only pairs with a side that moved since the last collection
    // are looked at: of two that stood still the boxes and the filters are as they were, so
    // such a pair touches now exactly when it touched then.
    void collectOwnPairs() {
        ownPairs = 0;
        refreshSweep();
        movedAt.clear();
        for (std::size_t i = 0; i < sweepList.size(); ++i)
            if (sweepList[i].placedClock >= pairClock) movedAt.push_back(i);
        auto look = [&](const SweepEntry& x, const SweepEntry& y) {
            if (x.bullet && y.bullet) return;
            if (y.lo.y > x.hi.y || x.lo.y > y.hi.y || y.lo.z > x.hi.z || x.lo.z > y.hi.z) return;
            ++ownPairs;
            if (!meet(x, y)) return;
            if (shapesTouch(slots[static_cast<std::size_t>(x.index)],
                            slots[static_cast<std::size_t>(y.index)]))
                addTouch(x.index, y.index);
        };
        std::size_t nextMoved = 0; // the first moved entry after i
        for (std::size_t i = 0; i < sweepList.size(); ++i) {
            const SweepEntry& x = sweepList[i];
            while (nextMoved < movedAt.size() && movedAt[nextMoved] <= i) ++nextMoved;
            if (x.placedClock >= pairClock) {
                for (std::size_t j = i + 1; j < sweepList.size() && sweepList[j].lo.x <= x.hi.x;
                     ++j)
                    look(x, sweepList[j]);
            } else {
                for (std::size_t k = nextMoved;
                     k < movedAt.size() && sweepList[movedAt[k]].lo.x <= x.hi.x; ++k)
                    look(x, sweepList[movedAt[k]]);
            }
        }
        // Pairs of two that stood still keep their answer. Bullet's pairs are Bullet's.
        for (const TouchPair& p : previous) {
            const Slot& a = slots[static_cast<std::size_t>(p.a)];
            const Slot& b = slots[static_cast<std::size_t>(p.b)];
            if ((a.own || b.own) && a.swept && b.swept && a.placedClock < pairClock &&
                b.placedClock < pairClock)
                current.push_back(p);
        }
    }

    void collectPairs() {
        current.clear();
        fillKeys(touched, previous);
        btBroadphasePairArray& pairs =
            broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair& pair = pairs[i];
            const int ia = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)
                               ->getUserIndex();
            const int ib = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)
                               ->getUserIndex();
            const Slot& a = slots[static_cast<std::size_t>(ia)];
            const Slot& b = slots[static_cast<std::size_t>(ib)];
            if (!a.trigger && !b.trigger) continue;
            if (!a.collider || !b.collider) continue;
            if (!pairTouches(pair, a, b)) continue;
            addTouch(ia, ib);
        }
        collectOwnPairs();
        // Moves from here on are newer than every answer remembered above.
        ++pairClock;
        fillKeys(touching, current);

        events.clear();
        auto event = [&](const TouchPair& p, bool enter) {
            TriggerEvent e;
            e.enter = enter;
            e.a = p.a;
            e.b = p.b;
            e.serialA = static_cast<std::uint32_t>(p.key >> 32);
            e.serialB = static_cast<std::uint32_t>(p.key & 0xFFFFFFFFu);
            events.push_back(e);
        };
        // Exits before entries; each list in pair order, so runs repeat exactly. Only the
        // few new pairs need sorting: the lasting ones keep their order from the last list.
        std::size_t kept = 0;
        for (const TouchPair& p : previous) {
            if (hasKey(touching, p.key))
                previous[kept++] = p;
            else
                event(p, false);
        }
        previous.resize(kept);
        entering.clear();
        for (const TouchPair& p : current)
            if (!hasKey(touched, p.key)) entering.push_back(p);
        std::sort(entering.begin(), entering.end());
        entering.erase(
            std::unique(entering.begin(), entering.end(),
                        [](const TouchPair& x, const TouchPair& y) { return x.key == y.key; }),
            entering.end());
        for (const TouchPair& p : entering) event(p, true);
        current.clear();
        std::merge(previous.begin(), previous.end(), entering.begin(), entering.end(),
                   std::back_inserter(current));
        previous.swap(current);
    }

    // Calls every component (enabled or not, so they can wake themselves up) of one side while
    // that side stays in the world; the other side may leave in the meantime.
    void deliverTo(int self, std::uint32_t selfSerial, Collider& other, bool enter) {
        // The entity is held rather than the slot, because a handler that adds a collider can make
        // the slots vector move.
        Entity& e = *slots[static_cast<std::size_t>(self)].entity;
        const std::size_t n = e.componentCount(); // components added by a handler wait
        // Both limits are needed: n leaves out components added meanwhile, and the current count
        // guards against components removed meanwhile.
        for (std::size_t i = 0; i < n && i < e.componentCount(); ++i) {
            // Asked again before each component, since the previous handler may have disabled or
            // destroyed this side.
            if (!alive(self, selfSerial)) return;
            Component* c = e.component(i);
            if (c->isDestroying()) continue;
            if (enter)
                c->onTriggerEnter(other);
            else
                c->onTriggerExit(other);
        }
    }

    // An event whose pair lost a member before its turn came is dropped as stale.
    void deliver() {
        // While this is set step() refuses to run, because a nested step would refill the events
        // list being walked here.
        delivering = true;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const TriggerEvent ev = events[i];
            if (!alive(ev.a, ev.serialA) || !alive(ev.b, ev.serialB)) continue;
            Collider& a = *slots[static_cast<std::size_t>(ev.a)].collider;
            Collider& b = *slots[static_cast<std::size_t>(ev.b)].collider;
            deliverTo(ev.a, ev.serialA, b, ev.enter);
            deliverTo(ev.b, ev.serialB, a, ev.enter);
        }
        delivering = false;
    }

    // -------------------------------------------------------------------------- queries

    bool queryable(const Slot& s, std::uint32_t mask, bool hitTriggers) const {
        return (s.inWorld || s.own) && s.collider && !s.collider->isDestroying() &&
               (mask & LayerMask::bit(s.layer)) != 0 && (hitTriggers || !s.trigger);
    }

    bool hitsTriggers(QueryTriggers t) const {
        return t == QueryTriggers::UseDefault ? owner.queriesHitTriggers_
                                              : t == QueryTriggers::Collide;
    }

    // Works in two ways: with all set it collects every accepted hit, otherwise it narrows down to
    // the closest one.
    struct RayCallback : btCollisionWorld::RayResultCallback {
        Impl* impl = nullptr;
        std::uint32_t mask = 0;
        bool hitTriggers = true;
        std::vector<RaycastHit>* all = nullptr; // every hit, or only the closest
        btVector3 normal{0, 0, 0};
        float length = 0.0f;
        glm::vec3 origin{0.0f}, direction{0.0f};

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl->queryable(impl->slotOf(proxy), mask, hitTriggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorldSpace) override {
            // Bullet may give the normal in the object's frame; the object's rotation then turns
            // it into world space.
            const btVector3 n = inWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() *
                                                   r.m_hitNormalLocal;
            if (all) {
                RaycastHit hit;
                hit.collider = impl->slotOf(r.m_collisionObject).collider;
                hit.entity = &hit.collider->entity();
                hit.distance = r.m_hitFraction * length;
                hit.point = origin + direction * hit.distance;
                hit.normal = glm::normalize(toGlm(n));
                all->push_back(hit);
                // Returning the unchanged fraction leaves the ray at full length, so objects
                // behind this one are still reported.
                return m_closestHitFraction;
            }
            if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
            // Returning the smaller fraction shortens the ray, so Bullet can skip whatever lies
            // beyond this hit.
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            normal = n;
            return r.m_hitFraction;
        }
    };

    // Whether the segment from-to passes through a box.
    static bool segmentMeetsBox(const glm::vec3& from, const glm::vec3& to, const glm::vec3& lo,
                                const glm::vec3& hi) {
        const glm::vec3 d = to - from;
        float t0 = 0.0f, t1 = 1.0f;
        for (int i = 0; i < 3; ++i) {
            if (d[i] == 0.0f) {
                if (from[i] < lo[i] || from[i] > hi[i]) return false;
                continue;
            }
            float a = (lo[i] - from[i]) / d[i], b = (hi[i] - from[i]) / d[i];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return false;
        }
        return true;
    }

    // Rays meet own triggers through the same Bullet test as the rest, object by object.
    void rayTestOwn(const glm::vec3& from, const glm::vec3& to, RayCallback& cb) {
        if (!cb.hitTriggers) return;
        btTransform a, b;
        a.setIdentity();
        b.setIdentity();
        a.setOrigin(toBt(from));
        b.setOrigin(toBt(to));
        for (int index : own) {
            if (cb.m_closestHitFraction == 0.0f) return;
            Slot& s = slots[static_cast<std::size_t>(index)];
            if (!queryable(s, cb.mask, true)) continue;
            glm::vec3 lo, hi;
            ownBox(s, lo, hi);
            // A little more room than the box, for a ray that grazes it.
            if (!segmentMeetsBox(from, to, lo - glm::vec3(0.01f), hi + glm::vec3(0.01f))) continue;
            btRigidBody* o = s.object.get();
            btCollisionWorld::rayTestSingle(a, b, o, o->getCollisionShape(), o->getWorldTransform(),
                                            cb);
        }
    }

    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
        Impl* impl = nullptr;
        const Slot* self = nullptr;
        btVector3 direction{0, 0, 0};
        btVector3 normal{0, 0, 0};
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const Slot& s = impl->slotOf(proxy);
            // A character passes through triggers and through the other colliders of its own
            // entity.
            if (&s == self || s.trigger || !s.collider || !s.inWorld ||
                s.collider->isDestroying() || s.entity == self->entity)
                return false;
            if (self->owner.index != 0 && s.owner == self->owner) return false;
            // The sweep does not go through PairFilter, so the layer matrix is applied here, in
            // both directions.
            return (impl->layerMasks[static_cast<std::size_t>(self->layer)] &
                    LayerMask::bit(s.layer)) != 0 &&
                   (impl->layerMasks[static_cast<std::size_t>(s.layer)] &
                    LayerMask::bit(self->layer)) != 0;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                 bool inWorldSpace) override {
            // The normal points from the surface towards the moving shape, so a dot product of
            // zero or more with the direction means moving along or away from it.
            const btVector3 n =
                inWorldSpace
                    ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // Surfaces being left do not block.
            if (n.dot(direction) >= 0.0f) return m_closestHitFraction;
            if (r.m_hitFraction < m_closestHitFraction) {
                m_closestHitFraction = r.m_hitFraction;
                normal = n;
            }
            return m_closestHitFraction;
        }
    };

    PhysicsWorld& owner;
    // Declaration order matters here: the world is built from the members before it and is
    // destroyed before them, and the slots go first of all.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    btEmptyShape emptyShape;
    PairFilter filter;

    std::vector<Slot> slots;
    // Between frames: the pair lists and their key sets get room for half again of the pairs
    // touching now, so a crowd closing in does not grow them inside a step.
    void growAhead() {
        const std::size_t pairs = std::max(previous.size(), current.size());
        const std::size_t lists = pairs + pairs / 2;
        for (auto* v : {&previous, &current})
            if (v->capacity() < pairs + pairs / 4) v->reserve(lists);
        const std::size_t keys = std::bit_ceil(std::max<std::size_t>(2 * lists, 64));
        for (auto* v : {&touched, &touching})
            if (v->capacity() < keys) v->reserve(keys);
    }

    std::vector<int> freeSlots;
    std::vector<int> live; // registered slots, in or waiting for the simulation
    std::vector<Rigidbody*> pendingBinds;
    std::array<std::uint32_t, 32> layerMasks = [] {
        std::array<std::uint32_t, 32> a{};
        a.fill(LayerMask::all);
        return a;
    }();
    std::vector<TouchPair> previous, current; // touching trigger pairs, sorted by key
    struct SweepEntry {
        glm::vec3 lo{0.0f}, hi{0.0f};
        int index = -1;
        std::uint32_t serial = 0;
        bool bullet = false; // in Bullet's world rather than our own
        // What Bullet's pair filter and the kept answers read, copied so that most pairs are
        // settled without a look at either slot.
        bool trigger = false;
        int group = 0;
        std::uint32_t mask = 0;
        const Entity* entity = nullptr;
        ObjectId owner;
        std::uint64_t placedClock = 0;
    };

    static bool meet(const SweepEntry& a, const SweepEntry& b) {
        if ((a.group & static_cast<int>(b.mask)) == 0 || (b.group & static_cast<int>(a.mask)) == 0)
            return false;
        if (a.entity == b.entity) return false;
        if (a.owner.index != 0 && a.owner == b.owner) return false;
        return a.trigger || b.trigger;
    }
    std::vector<int> own;                // slots in the own broadphase, in no order
    std::vector<SweepEntry> sweepList;   // own and Bullet slots by the low x of their boxes
    std::size_t ownPairs = 0;            // boxes with a side that moved that met in the last sweep
    std::vector<std::size_t> movedAt;    // places in the sweep list of what moved
    std::vector<std::uint64_t> touched;  // keys of the last touching pairs, hashed
    std::vector<std::uint64_t> touching; // keys of this step's touching pairs, hashed
    std::vector<TouchPair> entering;     // pairs touching since this step, sorted by key
    std::vector<TriggerEvent> events;
    std::uint32_t nextSerial = 1;
    std::uint64_t pairClock = 1; // counts trigger pair collections; 0 means never tested
    bool delivering = false;
};

// ------------------------------------------------------------------------------ service

PhysicsWorld::PhysicsWorld(World&) : impl_(std::make_unique<Impl>(*this)) {}

// Defined where Impl is complete, as unique_ptr needs in order to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::onFixedStep(World&, float dt) { step(dt); }

void PhysicsWorld::growAhead() { impl_->growAhead(); }

void PhysicsWorld::step(float dt) {
    Impl& m = *impl_;
    // Stops a debug build; in a release build the nested step is simply skipped.
    assert(!m.delivering && "a physics step cannot run inside a trigger callback");
    if (m.delivering) return;
    m.sync(true);
    m.pushBodies(dt);
    // With zero substeps Bullet advances by exactly dt in one go. When no time passes only the
    // pairs are refreshed, so triggers are still reported for objects that were placed or moved.
    if (dt > 0.0f)
        m.dynamics.stepSimulation(dt, 0, dt);
    else
        m.broadphase.calculateOverlappingPairs(&m.dispatcher);
    // Poses are pulled before the pairs are collected, so the trigger tests use the positions
    // after the step.
    m.pullBodies();
    m.collectPairs();
    m.deliver();
}

// Updates the boxes of moved objects at once, as no simulation step follows to do it.
void PhysicsWorld::syncTransforms() { impl_->sync(false); }

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::error("layer collision {}-{}: layers run from 0 to 31", a, b);
        return;
    }
    // Both rows are changed, so the matrix stays symmetric: for layers 3 and 5, row 3 changes bit
    // 5 and row 5 changes bit 3. Objects pick it up at the next sync.
    auto& masks = impl_->layerMasks;
    auto set = [&](int x, int y) {
        if (collide)
            masks[static_cast<std::size_t>(x)] |= LayerMask::bit(y);
        else
            masks[static_cast<std::size_t>(x)] &= ~LayerMask::bit(y);
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->layerMasks[static_cast<std::size_t>(a)] & LayerMask::bit(b)) != 0;
}

std::uint32_t PhysicsWorld::layerCollisionMask(int layer) const {
    if (layer < 0 || layer > 31) return 0;
    return impl_->layerMasks[static_cast<std::size_t>(layer)];
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                QueryTriggers triggers) {
    Impl& m = *impl_;
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.0f)) return std::nullopt;
    m.sync(false);
    const glm::vec3 d = direction / len;
    const float length = std::min(maxDistance, kMaxRayLength);
    Impl::RayCallback cb;
    cb.impl = &m;
    cb.mask = layerMask;
    cb.hitTriggers = m.hitsTriggers(triggers);
    cb.length = length;
    m.dynamics.rayTest(toBt(origin), toBt(origin + d * length), cb);
    m.rayTestOwn(origin, origin + d * length, cb);
    if (!cb.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.collider = m.slotOf(cb.m_collisionObject).collider;
    hit.entity = &hit.collider->entity();
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = origin + d * hit.distance;
    hit.normal = glm::normalize(toGlm(cb.normal));
    return hit;
}

std::size_t PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance, std::uint32_t layerMask,
                                     std::vector<RaycastHit>& out, QueryTriggers triggers) {
    Impl& m = *impl_;
    out.clear();
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.0f)) return 0;
    m.sync(false);
    Impl::RayCallback cb;
    cb.impl = &m;
    cb.mask = layerMask;
    cb.hitTriggers = m.hitsTriggers(triggers);
    cb.all = &out;
    cb.origin = origin;
    cb.direction = direction / len;
    cb.length = std::min(maxDistance, kMaxRayLength);
    m.dynamics.rayTest(toBt(origin), toBt(origin + cb.direction * cb.length), cb);
    m.rayTestOwn(origin, origin + cb.direction * cb.length, cb);
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->creationOrder() < b.collider->creationOrder();
    });
    return out.size();
}

std::size_t PhysicsWorld::overlapSphere(const glm::vec3& center, float radius,
                                        std::uint32_t layerMask, std::vector<Collider*>& out,
                                        QueryTriggers triggers) {
    Impl& m = *impl_;
    out.clear();
    // A radius of 0 is allowed and asks which colliders contain the point; negative and NaN radii
    // find nothing.
    if (!(radius >= 0.0f)) return 0;
    m.sync(false);
    const bool hitTriggers = m.hitsTriggers(triggers);
    for (int index : m.live) {
        const Impl::Slot& s = m.slots[static_cast<std::size_t>(index)];
        if (!m.queryable(s, layerMask, hitTriggers)) continue;
        // The distance to the bounding sphere is checked first and spares most of the exact test
        // for far shapes.
        if (glm::length(center - s.center) > s.bound + radius) continue;
        if (touchesSphere(s.shapeInWorld, s.center, s.rotation, center, radius))
            out.push_back(s.collider);
    }
    // Removals change the order of live, so the result is sorted to be independent of them.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
        return a->creationOrder() < b->creationOrder();
    });
    return out.size();
}

std::size_t PhysicsWorld::broadphasePairCount() const {
    return static_cast<std::size_t>(
               impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs()) +
           impl_->ownPairs;
}

// After a step previous holds the pairs that step found touching, less those of colliders taken
// out since.
std::size_t PhysicsWorld::touchingTriggerPairCount() const { return impl_->previous.size(); }

std::size_t PhysicsWorld::objectCount() const {
    return static_cast<std::size_t>(impl_->dynamics.getNumCollisionObjects()) + impl_->own.size();
}

// ------------------------------------------------------------------------- registration

void PhysicsWorld::add(Collider& c) {
    Impl& m = *impl_;
    if (c.registered_) return;
    // Only the first enable takes a slot; later ones reuse it together with the shape already
    // built.
    if (c.slot_ < 0) {
        c.slot_ = m.allocate();
        Impl::Slot& s = m.slots[static_cast<std::size_t>(c.slot_)];
        s.collider = &c;
        s.entity = &c.entity();
    }
    c.registered_ = true;
    m.link(c.slot_);
    // The new collider may suit the entity's rigid body better than what it is bound to now, so
    // the binding is decided again at the next sync.
    if (auto* rb = c.entity().getComponent<Rigidbody>(); rb && rb->registered_) m.requestBind(*rb);
}

void PhysicsWorld::remove(Collider& c) {
    Impl& m = *impl_;
    if (!c.registered_) return;
    c.registered_ = false;
    m.unlink(c.slot_);
    Impl::Slot& s = m.slots[static_cast<std::size_t>(c.slot_)];
    // The slot stays with the collider, so the body lets go of it and looks for another collider,
    // or an object of its own, at the next sync.
    if (Rigidbody* rb = s.body) {
        s.body = nullptr;
        rb->slot_ = -1;
        m.requestBind(*rb);
    }
}

void PhysicsWorld::release(Collider& c) {
    // Unlinks the slot first, as freeSlot() requires. This does nothing if the collider was
    // already disabled.
    remove(c);
    if (c.slot_ < 0) return;
    impl_->freeSlot(c.slot_);
    c.slot_ = -1;
}

void PhysicsWorld::add(Rigidbody& rb) {
    Impl& m = *impl_;
    if (rb.registered_) return;
    rb.registered_ = true;
    m.requestBind(rb);
    // Colliders on this entity and below may now move with this body, which changes what they can
    // meet.
    m.markOwners(rb.entity());
}

void PhysicsWorld::remove(Rigidbody& rb) {
    Impl& m = *impl_;
    if (!rb.registered_) return;
    rb.registered_ = false;
    if (rb.bindPending_) {
        rb.bindPending_ = false;
        // The queue holds raw pointers, so a body that leaves must not remain in it.
        std::erase(m.pendingBinds, &rb);
    }
    m.unbind(rb);
    m.markOwners(rb.entity());
}

std::uint32_t PhysicsWorld::moveCharacter(CharacterController& cc, const glm::vec3& motion) {
    Impl& m = *impl_;
    if (!cc.registered_) return CollisionNone;
    m.sync(false);
    const int index = cc.slot_;
    Impl::Slot* self = &m.slots[static_cast<std::size_t>(index)];
    if (!self->inWorld && !self->own) return CollisionNone;
    const auto* shape = static_cast<const btConvexShape*>(self->shape.get());
    const float skin = std::max(0.0f, cc.skinWidth);
    const float groundDot = StableMath::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f)));
    const btQuaternion upright(0, 0, 0, 1);

    std::uint32_t flags = CollisionNone;
    glm::vec3 position = self->center;
    glm::vec3 remaining = motion;
    for (int iteration = 0; iteration < 4; ++iteration) {
        const float len = glm::length(remaining);
        if (len < 1e-6f) break;
        const glm::vec3 dir = remaining / len;
        Impl::SweepCallback cb;
        cb.impl = &m;
        cb.self = self;
        cb.direction = toBt(dir);
        m.dynamics.convexSweepTest(shape, btTransform(upright, toBt(position)),
                                   btTransform(upright, toBt(position + remaining)), cb);
        if (!cb.hasHit()) {
            position += remaining;
            break;
        }
        const float travel = std::max(0.0f, len * cb.m_closestHitFraction - skin);
        position += dir * travel;
        const glm::vec3 n = glm::normalize(toGlm(cb.normal));
        if (n.y >= groundDot)
            flags |= CollisionBelow;
        else if (n.y <= -groundDot)
            flags |= CollisionAbove;
        else
            flags |= CollisionSides;
        // The rest of the move slides along the surface it met.
        const glm::vec3 rest = remaining - dir * travel;
        remaining = rest - n * glm::dot(rest, n);
    }
    Transform& t = cc.entity().transform();
    t.setPosition(t.position() + (position - self->center));
    m.syncSlot(index, false);
    return flags;
}

} // namespace platform
