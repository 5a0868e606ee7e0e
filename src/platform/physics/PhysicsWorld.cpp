/*
 * Runs a Bullet world for the game's colliders, bodies and joints. Joining components get a native
 * from a spare list, and Home decides whether a collider becomes part of its body's compound or an
 * object of its own. Each Step copies changed Transforms and settings into Bullet, simulates once,
 * copies dynamic poses back, gathers the touching pairs sorted by serial, and calls the behaviours
 * by comparing them with the last step's pairs. Queries filter by the same natives, reached
 * through Bullet's user pointers. The free functions at the end go to the active world, which each
 * new world makes itself.
 */
#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

namespace holdrun {
namespace {

// The destructor clears this if it still names the world being destroyed, so a replacement built
// before the old world goes stays active.
PhysicsWorld* g_active = nullptr;
// Counts the requests that go to malloc; blocks handed out again from the free lists do not add to
// it.
std::atomic<long long> g_nativeAllocations{0};

// Bullet frees and allocates small blocks as bodies move between its broadphase trees (a body
// falling asleep, debris settling): freed small blocks are kept by size and handed out again, so a
// running level reaches the heap only while it grows. Bullet runs on the main thread only.
constexpr size_t kBlockHeader = 16;  // keeps Bullet's own alignment padding aligned
// Sizes are rounded up to this step, so a block made for 100 bytes can serve a later request for
// 112: both are class 7.
constexpr size_t kBlockStep = 16;
// Blocks up to 2 KiB are kept: that covers a rigid body (a collider whose scale is animated gets a
// new one each frame) and the ragdolls' constraints, which come and go with every knock-over.
constexpr size_t kRecycledClasses = 128;
// Laid over the payload of a freed block. The smallest class is 16 bytes, which leaves room for
// the link, and the header in front stays untouched, so the block keeps its class while it waits.
struct FreeBlock {
    FreeBlock* next;
};
// One last-in, first-out list per class, with class n at index n - 1. Blocks put here are not
// given back to the heap.
FreeBlock* g_freeBlocks[kRecycledClasses] = {};

// Takes a block of the right class from its free list, or mallocs one with the class written in a
// header in front. 100 bytes are class 7: 112 bytes plus 16 for the header, 128 in all. 2048 bytes
// are class 128, the last that is recycled; 2049 bytes give 129 and are allocated at their plain
// size.
void* CountedAlloc(size_t size) {
    const size_t cls = (size + kBlockStep - 1) / kBlockStep;  // 1-based class; 0 never occurs
    if (cls > 0 && cls <= kRecycledClasses && g_freeBlocks[cls - 1]) {
        FreeBlock* b = g_freeBlocks[cls - 1];
        g_freeBlocks[cls - 1] = b->next;
        return b;
    }
    g_nativeAllocations.fetch_add(1, std::memory_order_relaxed);
    // The whole class is allocated, not the size asked for, because the next user of this block
    // may need all of it.
    const size_t bytes = cls <= kRecycledClasses ? cls * kBlockStep : size;
    auto* raw = static_cast<unsigned char*>(std::malloc(bytes + kBlockHeader));
    if (!raw) return nullptr;
    *reinterpret_cast<size_t*>(raw) = cls;
    return raw + kBlockHeader;
}
// Reads the class back from the header, so it must be given pointers that came from CountedAlloc.
// Classes 1 to 128 go on their free list; larger blocks return to the heap.
void CountedFree(void* p) {
    if (!p) return;
    unsigned char* raw = static_cast<unsigned char*>(p) - kBlockHeader;
    const size_t cls = *reinterpret_cast<size_t*>(raw);
    if (cls > 0 && cls <= kRecycledClasses) {
        auto* b = static_cast<FreeBlock*>(p);
        b->next = g_freeBlocks[cls - 1];
        g_freeBlocks[cls - 1] = b;
        return;
    }
    std::free(raw);
}

constexpr float kContactOffset = 0.01f;    // shapes this close still touch, so resting bodies stay in contact
constexpr float kTeleportDistance = 2.0f;  // a kinematic move longer than this in one step is a jump
constexpr float kMinExtent = 1e-5f;        // smaller shapes are degenerate
// Upper bound for the collision margin of boxes; thin boxes get a fifth of their smallest half
// extent instead.
constexpr float kMaxMargin = 0.04f;
// Convex meshes with more points than this are reduced to a simpler hull in MakeShape.
constexpr int kMaxHullPoints = 64;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// btQuaternion takes w last and glm::quat's constructor takes it first, so this conversion and its
// reverse list the parts in different orders.
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool Finite(const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}
// The product of the local scales: unlike the matrix's column lengths it does not wobble in its
// last bits as the object turns, so a turning collider keeps its shape.
glm::vec3 ScaleOf(const Transform& t) {
    // Mirroring is dropped: a scale of -2 sizes the shape as 2.
    return glm::abs(t.lossyScale());
}
bool ValidLayer(int layer) {
    return layer >= 0 && layer < Layers::kCount;
}

// A collider without a body stays Static here even once Bullet treats it as kinematic, so MayPair
// still wants a body on the other side.
enum class EBodyKind : uint8_t { Static, Kinematic, Dynamic };

// What the pair filter and the queries read from every Bullet object's user pointer.
struct NativeObject {
    // Those who set it keep it within 0 to 31, since MayPair and QueryAccepts index and shift by
    // it directly.
    int layer = 0;
    bool trigger = false;
    // False for a collider without a usable shape and for a body without parts; the pair filter
    // and the queries then pass over it.
    bool collides = true;
    // Tells which of the two derived types the user pointer leads to; ColliderAt casts by it.
    bool isBody = false;
    EBodyKind kind = EBodyKind::Static;
    const void* group = nullptr;  // objects of one body never meet
    uint64_t serial = 0;
    bool poseRefused = false;  // said once; the object keeps its last good pose
};

// Everything a shape is built from. SyncIn makes a fresh key for each collider with a finite pose
// and compares it with the stored one, so a change to the size, the scale or the mesh's version
// remakes the shape without the component having to report it.
struct ShapeKey {
    EColliderShape type = EColliderShape::Box;
    glm::vec3 size{0.0f};
    float radius = 0.0f;
    float height = 0.0f;
    int direction = 0;
    uint64_t meshId = 0;
    uint64_t meshVersion = 0;
    const Mesh* mesh = nullptr;
    bool convex = false;
    glm::vec3 scale{0.0f};
    bool operator==(const ShapeKey&) const = default;
};

}  // namespace

struct BodyNative;

// Bullet's side of one collider. A part of a compound has an owner and no object; a collider
// standing alone has an object and no owner, though it may still be attached to a body above it.
struct ColliderNative : NativeObject {
    Handle<Collider> collider;
    ShapeKey key;
    glm::vec3 center{0.0f};
    std::unique_ptr<btCollisionShape> shape;  // nullptr while the settings are degenerate
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    // The mesh interface points into these two arrays instead of copying them, so they must stay
    // unchanged for as long as the shape is used.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    BodyNative* owner = nullptr;          // the body whose compound holds this shape
    BodyNative* attached = nullptr;       // the body this collider belongs to
    std::unique_ptr<btRigidBody> object;  // its own object, when it is not part of a body
    const Transform* parent = nullptr;    // to notice a move to another parent
    bool moves = false;                   // kinematic: it follows a body or has been moved
    // The Transform matrix last handed to Bullet. NaN is unequal to everything, so a comparison
    // made before the first placing counts as a move.
    glm::mat4 synced{std::numeric_limits<float>::quiet_NaN()};
    bool inWorld = false;
};

// Bullet's side of one Rigidbody. It stays in the world even without parts, so it still falls and
// takes forces.
struct BodyNative : NativeObject {
    Handle<Rigidbody> rigidbody;
    std::unique_ptr<btRigidBody> object;
    std::unique_ptr<btCompoundShape> compound;
    // Sorted by serial and in the same order as the compound's children, so a child index from
    // Bullet is an index here.
    std::vector<ColliderNative*> parts;
    // The matrix last taken from or written to the Transform; a difference found in SyncIn means
    // the game moved the object.
    glm::mat4 written{std::numeric_limits<float>::quiet_NaN()};
    float mass = 1.0f;
    bool freezeRotation = false;
    // Moves asked for since the last step; SyncIn carries them out and clears the flags.
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    glm::vec3 movePosition{0.0f};
    glm::quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool inWorld = false;
};

// The bodies are those the constraint was built with, and MakeJoints compares them with the
// present ones; `b` is null for a joint held by the world. The native outlives its constraint, so
// a joint can wait for a missing body.
struct JointNative {
    Handle<Joint> joint;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyNative* a = nullptr;
    BodyNative* b = nullptr;
};

namespace {

// Works because the user pointer is stored as a NativeObject*: a void* has to be cast back to the
// type it was made from.
NativeObject* NativeOf(const btCollisionObject* o) {
    return static_cast<NativeObject*>(o->getUserPointer());
}

// Checks the flags, then the body, then the layers, then the kinds. A static trigger and a static
// wall do not pair, but a kinematic body's trigger and the wall do; two kinematic solids do not,
// but a kinematic and a dynamic one do. One lookup in the matrix is enough, since
// IgnoreLayerCollision writes both halves.
bool MayPair(const NativeObject& a, const NativeObject& b, const uint32_t* ignore) {
    if (!a.collides || !b.collides) return false;
    // A null group is no group, so two free colliders may meet. The test also stops a trigger on a
    // child object from reporting its own body.
    if (a.group && a.group == b.group) return false;
    if (ignore[a.layer] & (1u << b.layer)) return false;
    // A trigger needs a body on one side; a collision needs a dynamic one.
    if (a.trigger || b.trigger) return a.kind != EBodyKind::Static || b.kind != EBodyKind::Static;
    return a.kind == EBodyKind::Dynamic || b.kind == EBodyKind::Dynamic;
}

// Bullet asks this when it finds a new overlapping pair, not again while the pair lasts. A change
// to anything MayPair reads therefore needs the object taken out and put back, as Refilter does.
struct PairFilter : btOverlapFilterCallback {
    const uint32_t* ignore = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = NativeOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const auto* b = NativeOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        return a && b && MayPair(*a, *b, ignore);
    }
};

// With mask 0x200 an object on layer 9 passes and one on layer 10 does not.
bool QueryAccepts(const NativeObject* n, uint32_t mask, bool triggers) {
    return n && n->collides && (mask & (1u << n->layer)) && (triggers || !n->trigger);
}

// `out` must be set before Bullet draws. Contact points are ignored here because CollectDebugLines
// adds its own lines for them.
struct DebugDrawer : btIDebugDraw {
    std::vector<PhysicsDebugLine>* out = nullptr;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
        out->push_back({ToGlm(from), ToGlm(to), ToGlm(color)});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char* text) override { Log::Warning("Physics", text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    int getDebugMode() const override { return DBG_DrawWireframe; }
};

// One contact point before grouping. The raw pointers are used within GatherContacts, where no
// component can leave the world.
struct PointRecord {
    uint64_t low, high;  // the two colliders' serials, lower first
    uint32_t order;      // Bullet's order, only to make the sort total
    ColliderNative* a;   // the lower
    ColliderNative* b;
    ContactPoint contact;  // as the lower one sees it
};

// A touching pair of one step. It is kept until the next step for comparison, hence handles
// instead of pointers: either side may be gone by then.
struct PairRecord {
    uint64_t low = 0, high = 0;
    Handle<Collider> a, b;
    bool trigger = false;
    // A range in Impl::contacts, which is refilled at each step, so it holds just for the step
    // that made it.
    uint32_t first = 0, count = 0;
    glm::vec3 velocityA{0.0f}, velocityB{0.0f};
};

}  // namespace

struct PhysicsWorld::Impl {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    PairFilter filter;
    // Shared by the bodies that have no parts.
    btEmptyShape emptyShape;
    // The queries borrow this sphere and the box below and resize them on each call, so one query
    // must be done with its shape before the next begins.
    btSphereShape querySphere{1.0f};
    btBoxShape queryBox{btVector3(0.5f, 0.5f, 0.5f)};
    // Carries the shape of an overlap query without joining the world.
    btCollisionObject queryObject;
    DebugDrawer drawer;

    std::vector<std::unique_ptr<ColliderNative>> colliders;  // in the order they joined
    // Natives of colliders, bodies and joints that left, kept for the next to join: pooled obstacle
    // parts and the runners' ragdolls switch on and off during a race, and that must not reach the
    // heap.
    std::vector<std::unique_ptr<ColliderNative>> spareColliders;
    std::vector<std::unique_ptr<BodyNative>> spareBodies;
    std::vector<std::unique_ptr<JointNative>> spareJoints;
    // Borrowed by Add for a Rigidbody, which clears it first; it keeps its room between calls.
    std::vector<Collider*> scratchColliders;
    std::vector<std::unique_ptr<BodyNative>> bodies;
    std::vector<std::unique_ptr<JointNative>> joints;
    std::vector<PointRecord> points;
    std::vector<ContactPoint> contacts;  // the current pairs' points, sorted as the pairs
    std::vector<ContactPoint> flipped;   // the higher collider's view, for one call
    std::vector<PairRecord> pairs, previousPairs;
    std::vector<Collider*> overlapScratch;

    void Build(const uint32_t* ignore);
    void TearDown();

    // Structure
    BodyNative* FindBody(const Collider& c) const;
    void Home(ColliderNative& c);
    void Detach(ColliderNative& c);
    void RebuildCompound(BodyNative& b);
    void AddToWorld(ColliderNative& c);
    void RemoveFromWorld(ColliderNative& c);
    void AddToWorld(BodyNative& b);
    void RemoveFromWorld(BodyNative& b);
    void Refilter(ColliderNative& c);
    void Refilter(BodyNative& b);
    void ApplyKind(BodyNative& b, const Rigidbody& rb);
    void DropJoints(const BodyNative& b);
    void DropJoint(JointNative& j);
    void MakeJoints();
    bool MakeShape(ColliderNative& c, const Collider& collider);
    ShapeKey KeyOf(const Collider& collider, const glm::vec3& scale) const;
    void PlaceCollider(ColliderNative& c, const Collider& collider, bool teleport);

    // Steps
    void SyncIn(float step, const glm::vec3& gravity);
    void SyncOut();
    void GatherContacts(const uint32_t* ignore);
    void Dispatch();
    void Deliver(const PairRecord& pair, int phase, bool lowSide);

    Collider* ColliderAt(const btCollisionObject* o, int index) const;
    void FillHit(const btCollisionObject* o, int index, const btVector3& point, const btVector3& normal,
                 float distance, RaycastHit* hit) const;
};

// ---- building and tearing down ----

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {
    // The allocator must be in place before Build, because CountedFree reads a header that
    // CountedAlloc writes. A function static runs this once for the process, however many worlds
    // are made.
    static const bool counting = [] {
        btAlignedAllocSetCustom(CountedAlloc, CountedFree);
        return true;
    }();
    (void)counting;
    impl->Build(ignoreMatrix);
    g_active = this;
}

PhysicsWorld::~PhysicsWorld() {
    impl->TearDown();
    if (g_active == this) g_active = nullptr;
}

PhysicsWorld* PhysicsWorld::Active() {
    return g_active;
}

// One line per object for everything refused on it: a broken body would otherwise log every step.
void PhysicsWorld::Refuse(const Component& c, std::string_view what) {
    const GameObject* go = c.gameObject();
    const uint64_t serial = go ? go->GetSerial() : c.GetSerial();
    Log::Once(
        ELogLevel::Warning, "physics-refused-" + std::to_string(serial), "Physics",
        (go ? go->GetName() : std::string("?")) + ": " + std::string(what) + " refused; kept as it was");
}

void PhysicsWorld::Impl::Build(const uint32_t* ignore) {
    // Room for a busy level's contacts from the start: the lists would otherwise grow at each new
    // peak of touching pairs, a level into the race.
    points.reserve(1024);
    contacts.reserve(1024);
    pairs.reserve(512);
    previousPairs.reserve(512);
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    // Setting an object's box then does not search for pairs at once; the broadphase does that in
    // one pass during the step.
    broadphase->m_deferedcollide = true;
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    world->setGravity(btVector3(0, 0, 0));  // each body gets its own, see SyncIn
    // Moving objects are never asleep, so Bullet updates their boxes itself; static ones do not move.
    world->setForceUpdateAllAabbs(false);
    // The filter keeps a pointer into the matrix, so it follows changes, and the array must
    // outlive the Bullet world.
    filter.ignore = ignore;
    world->getPairCache()->setOverlapFilterCallback(&filter);
    // NativeOf gives null for it, so it is not taken for one of the game's objects.
    queryObject.setUserPointer(nullptr);
}

// Joints go first, since their constraints refer to the bodies. Clearing each component's `native`
// matters as much as freeing Bullet's side: a component that outlives this world would otherwise
// ask to be removed through a dead pointer.
void PhysicsWorld::Impl::TearDown() {
    for (auto& j : joints) {
        if (j->constraint) world->removeConstraint(j->constraint.get());
        if (Joint* c = j->joint.Get()) c->native = nullptr;
    }
    joints.clear();
    for (auto& c : colliders) {
        RemoveFromWorld(*c);
        if (Collider* col = c->collider.Get()) col->native = nullptr;
    }
    for (auto& b : bodies) {
        RemoveFromWorld(*b);
        if (Rigidbody* rb = b->rigidbody.Get()) rb->native = nullptr;
    }
    colliders.clear();
    bodies.clear();
    points.clear();
    contacts.clear();
    pairs.clear();
    previousPairs.clear();
    // The reverse of the order in Build, because the world uses the other four and the dispatcher
    // uses the configuration.
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
}

// Rebuilds the world empty and with default settings, then lets its former components join again.
// Handles are taken before TearDown because it destroys the natives; a handle whose component is
// gone is passed over.
void PhysicsWorld::Reset() {
    // Survivors (objects kept across scene loads) join the fresh world in the order they had.
    std::vector<Handle<Rigidbody>> keptBodies;
    std::vector<Handle<Collider>> keptColliders;
    std::vector<Handle<Joint>> keptJoints;
    for (auto& b : impl->bodies) keptBodies.push_back(b->rigidbody);
    for (auto& c : impl->colliders) keptColliders.push_back(c->collider);
    for (auto& j : impl->joints) keptJoints.push_back(j->joint);
    impl->TearDown();
    gravityValue = Physics::kDefaultGravity;
    std::fill(std::begin(ignoreMatrix), std::end(ignoreMatrix), 0u);
    queriesHitTriggers = true;
    impl->Build(ignoreMatrix);
    // Bodies come before colliders, so that a collider finds its body at once and is homed a
    // single time; joints come last, as they need their bodies.
    for (auto& h : keptBodies)
        if (Rigidbody* rb = h.Get()) Add(*rb);
    for (auto& h : keptColliders)
        if (Collider* c = h.Get()) Add(*c);
    for (auto& h : keptJoints)
        if (Joint* j = h.Get()) Add(*j);
}

// The value is just stored here; SyncIn hands it to the dynamic bodies at the next step. A refused
// value leaves the old gravity in force.
void PhysicsWorld::SetGravity(const glm::vec3& value) {
    if (!Finite(value)) {
        Log::Warning("Physics", "gravity that is not finite refused");
        return;
    }
    gravityValue = value;
}

// The matrix is kept symmetric: ignoring layers 10 and 11 sets bit 11 in row 10 and bit 10 in row
// 11, so MayPair may look a pair up either way round.
void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Warning("Physics", "IgnoreLayerCollision: layers " + std::to_string(layerA) + " and " +
                                    std::to_string(layerB) + " are not both in 0..31");
        return;
    }
    // Taking all objects out of the world and back is costly, so a call that changes nothing ends
    // here.
    if (GetIgnoreLayerCollision(layerA, layerB) == ignore) return;
    if (ignore) {
        ignoreMatrix[layerA] |= 1u << layerB;
        ignoreMatrix[layerB] |= 1u << layerA;
    } else {
        ignoreMatrix[layerA] &= ~(1u << layerB);
        ignoreMatrix[layerB] &= ~(1u << layerA);
    }
    // Pairs already found were let through by the old matrix.
    for (auto& b : impl->bodies) impl->Refilter(*b);
    for (auto& c : impl->colliders) impl->Refilter(*c);
}

// A pair with an invalid layer counts as not ignored.
bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (ignoreMatrix[layerA] >> layerB) & 1u;
}

// ---- shapes ----

ShapeKey PhysicsWorld::Impl::KeyOf(const Collider& collider, const glm::vec3& scale) const {
    // Fills in the fields the type uses and leaves the others at their defaults, so that they
    // compare equal.
    ShapeKey k;
    k.type = collider.shapeType();
    k.scale = scale;
    switch (k.type) {
        case EColliderShape::Box:
            k.size = static_cast<const BoxCollider&>(collider).size;
            break;
        case EColliderShape::Sphere:
            k.radius = static_cast<const SphereCollider&>(collider).radius;
            break;
        case EColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(collider);
            k.radius = cap.radius;
            k.height = cap.height;
            k.direction = cap.direction;
            break;
        }
        case EColliderShape::Mesh: {
            const auto& m = static_cast<const MeshCollider&>(collider);
            // Pointer, id and version go in together: another mesh, or a new version of the same
            // one, gives a different key.
            k.mesh = m.sharedMesh.get();
            k.meshId = m.sharedMesh ? m.sharedMesh->id() : 0;
            k.meshVersion = m.sharedMesh ? m.sharedMesh->version() : 0;
            // A dynamic body cannot carry a triangle mesh; it gets the hull.
            const Rigidbody* rb = collider.attachedRigidbody();
            // Depends on the body's kind, so switching isKinematic changes the key and SyncIn
            // rebuilds the shape. A dynamic body on a parent object does not count, as a mesh
            // below it gets an object of its own.
            k.convex = m.convex || (rb && !rb->isKinematic && rb->gameObject() == collider.gameObject());
            break;
        }
    }
    return k;
}

// Builds the shape for c.key with the scale worked into its size, since Bullet is not told the
// scale in any other way. Returns false, with no shape left, when the settings are degenerate or
// there is no mesh; Home then keeps the collider out of the world.
bool PhysicsWorld::Impl::MakeShape(ColliderNative& c, const Collider& collider) {
    const ShapeKey& k = c.key;
    const glm::vec3 s = k.scale;
    c.shape.reset();
    c.meshInterface.reset();
    auto degenerate = [&](std::string_view what) {
        Refuse(collider, what);
        return false;
    };
    if (!Finite(s) || s.x < kMinExtent || s.y < kMinExtent || s.z < kMinExtent)
        return degenerate("a zero or non-finite scale");
    switch (k.type) {
        case EColliderShape::Box: {
            // Size (1, 2, 0.5) at scale (2, 1, 1) gives half extents (1, 1, 0.25). The absolute
            // value lets a negative size act as the positive one.
            const glm::vec3 half = glm::abs(k.size * s) * 0.5f;
            if (!Finite(half) || std::min({half.x, half.y, half.z}) < kMinExtent)
                return degenerate("a zero-size box");
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet takes the margin out of the box's inside, so it must stay smaller than the
            // box. With a thinnest half extent of 0.1 it becomes 0.02 in place of 0.04.
            box->setMargin(std::min(kMaxMargin, 0.2f * std::min({half.x, half.y, half.z})));
            c.shape = std::move(box);
            break;
        }
        case EColliderShape::Sphere: {
            // A Bullet sphere cannot be squashed, so the largest axis decides: radius 0.5 at scale
            // (1, 3, 2) gives 1.5.
            const float r = std::fabs(k.radius) * std::max({s.x, s.y, s.z});
            if (!std::isfinite(r) || r < kMinExtent) return degenerate("a zero-size sphere");
            c.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case EColliderShape::Capsule: {
            // Clamped because the direction is used as an index into the scale.
            const int axis = Clamp(k.direction, 0, 2);
            const float axial = s[axis];
            // These are the two axes across the capsule; for axis 1 they are 2 and 0. The larger
            // scale wins, as with a sphere.
            const float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::fabs(k.radius) * radial;
            // The component's height counts the two round ends, Bullet's length does not. Height 2
            // with radius 0.5 leaves a cylinder of 1; height 0.5 with the same radius gives 0, a
            // plain sphere.
            const float cylinder = std::max(0.0f, std::fabs(k.height) * axial - 2.0f * r);
            if (!std::isfinite(r) || !std::isfinite(cylinder) || r < kMinExtent)
                return degenerate("a zero-size capsule");
            if (axis == 0) c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 1) c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            if (axis == 2) c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
        }
        case EColliderShape::Mesh: {
            const Mesh* mesh = static_cast<const MeshCollider&>(collider).sharedMesh.get();
            if (!mesh || mesh->vertices.empty()) return false;  // no mesh yet: nothing to collide
            if (!mesh->IsValid()) return degenerate("an invalid mesh");
            for (const glm::vec3& v : mesh->vertices)
                if (!Finite(v)) return degenerate("a mesh with non-finite vertices");
            if (k.convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                // The `false` puts off the bounding box until all points are in; recalcLocalAabb
                // then works it out once.
                for (const glm::vec3& v : mesh->vertices) hull->addPoint(ToBt(v * s), false);
                hull->recalcLocalAabb();
                if (hull->getNumPoints() > kMaxHullPoints) {
                    // Support queries walk every point: keep the hull's own corners only.
                    btShapeHull reduced(hull.get());
                    reduced.buildHull(hull->getMargin());
                    // The new shape copies the points, so `reduced` may go out of scope.
                    hull = std::make_unique<btConvexHullShape>(&reduced.getVertexPointer()->getX(),
                                                               reduced.numVertices(), sizeof(btVector3));
                }
                btVector3 lo, hi;
                hull->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 extent = hi - lo;
                if (extent.x() < kMinExtent || extent.y() < kMinExtent || extent.z() < kMinExtent)
                    return degenerate("a flat convex mesh");
                c.shape = std::move(hull);
            } else {
                // Cleared, not freed, so a mesh rebuilt at another scale fits in the room it had.
                c.meshVertices.clear();
                c.meshIndices.clear();
                for (const glm::vec3& v : mesh->vertices) {
                    const glm::vec3 p = v * s;
                    c.meshVertices.insert(c.meshVertices.end(), {p.x, p.y, p.z});
                }
                // The submeshes are joined into one triangle list, with their indices used as they
                // stand.
                for (int sub = 0; sub < mesh->subMeshCount(); ++sub)
                    for (uint32_t i : mesh->GetIndices(sub)) c.meshIndices.push_back(static_cast<int>(i));
                // Three indices make a triangle; one or two left over are dropped by the division.
                const int triangles = static_cast<int>(c.meshIndices.size() / 3);
                if (triangles == 0) return degenerate("a mesh without triangles");
                c.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                    triangles, c.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                    static_cast<int>(mesh->vertices.size()), c.meshVertices.data(),
                    3 * static_cast<int>(sizeof(btScalar)));
                // Bullet builds a search tree over the triangles here, so a large mesh is costly
                // to rebuild, for instance when its scale changes.
                c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshInterface.get(), true);
            }
            break;
        }
    }
    return true;
}

// ---- structure: which body a collider belongs to ----

BodyNative* PhysicsWorld::Impl::FindBody(const Collider& c) const {
    // Starts at the collider's own object and climbs, so the nearest body wins. A Rigidbody
    // without a native is not in this world and is climbed past, which is how Drop hands colliders
    // on to the next body up.
    for (const Transform* t = c.transform(); t; t = t->parent())
        if (const Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->native)
            return rb->native;
    return nullptr;
}

// The owner's compound holds a bare pointer to this collider's shape, so it is rebuilt without it
// before the shape can be freed.
void PhysicsWorld::Impl::Detach(ColliderNative& c) {
    if (BodyNative* owner = c.owner) {
        c.owner = nullptr;
        std::erase(owner->parts, &c);
        RebuildCompound(*owner);
    }
    RemoveFromWorld(c);
    c.object.reset();
}

// Puts a collider where it belongs: a shape of its body's compound, or an object of its own
// (static, a trigger, or a collider under its body's object).
void PhysicsWorld::Impl::Home(ColliderNative& c) {
    // Can be repeated for a collider that is already placed: the old arrangement is undone below
    // before the new one is made.
    Collider* collider = c.collider.Get();
    if (!collider) return;
    BodyNative* body = FindBody(*collider);
    Rigidbody* rb = body ? body->rigidbody.Get() : nullptr;
    collider->rigidbody = rb;
    c.attached = body;
    c.parent = collider->transform()->parent();
    c.layer = ValidLayer(collider->gameObject()->layer()) ? collider->gameObject()->layer() : 0;
    c.trigger = collider->isTrigger;
    // The key is set before MakeShape, which builds from it, and is what SyncIn compares with
    // later.
    c.key = KeyOf(*collider, ScaleOf(*collider->transform()));
    c.center = collider->center;
    const bool valid = MakeShape(c, *collider);
    const bool triangles = c.key.type == EColliderShape::Mesh && !c.key.convex;
    // All of these must hold to join the compound: a usable shape, the body on this same object,
    // no trigger and no triangle mesh. A collider on a child of the body gets its own object,
    // which follows the child's Transform.
    const bool part = valid && body && rb->gameObject() == collider->gameObject() && !c.trigger && !triangles;

    if (c.owner) {
        BodyNative* owner = c.owner;
        c.owner = nullptr;
        std::erase(owner->parts, &c);
        // A part that stays with the same body needs no rebuild here, since the one below covers
        // it.
        if (owner != body || !part) RebuildCompound(*owner);
    }
    RemoveFromWorld(c);
    c.object.reset();
    c.kind = body ? body->kind : EBodyKind::Static;
    c.group = body;
    c.serial = collider->GetSerial();
    c.collides = valid;
    c.synced = glm::mat4(std::numeric_limits<float>::quiet_NaN());
    if (part) {
        c.owner = body;
        // Sorted by serial, so the children come in the same order whichever collider joined
        // first.
        auto at = std::lower_bound(
            body->parts.begin(), body->parts.end(), &c,
            [](const ColliderNative* x, const ColliderNative* y) { return x->serial < y->serial; });
        body->parts.insert(at, &c);
        RebuildCompound(*body);
        return;
    }
    // The collider stays listed without an object, and SyncIn homes it again once its settings
    // change.
    if (!valid) return;
    // Mass zero makes the object static to Bullet; AddToWorld marks it kinematic if it has
    // something to follow.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c.shape.get());
    c.object = std::make_unique<btRigidBody>(info);
    c.object->setUserPointer(static_cast<NativeObject*>(&c));
    // Placed before it joins, so that its first bounding box is in the right place, and as a
    // teleport, so that it starts without a velocity.
    PlaceCollider(c, *collider, true);
    AddToWorld(c);
}

// Makes the compound anew from `parts` when one joins, leaves or changes. The body leaves the
// world for this, because the contacts and bounding box Bullet holds belong to the old shape, and
// comes back at the end.
void PhysicsWorld::Impl::RebuildCompound(BodyNative& b) {
    RemoveFromWorld(b);
    b.compound.reset();
    if (b.parts.empty()) {
        // addRigidBody passes over an object without a shape, so the empty one keeps the body
        // simulated, while `collides` keeps it from meeting anything.
        b.object->setCollisionShape(&emptyShape);
        b.collides = false;
    } else {
        // The `false` turns off the tree over the children; the number reserves room for them.
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
        // The parts sit on the body's own object, so they need no rotation, just an offset: a
        // centre of (0, 1, 0) at scale 2 is placed at (0, 2, 0).
        for (ColliderNative* p : b.parts)
            b.compound->addChildShape(
                btTransform(btQuaternion::getIdentity(), ToBt(p->center * p->key.scale)), p->shape.get());
        b.object->setCollisionShape(b.compound.get());
        b.collides = true;
    }
    // The inertia depends on the shape that was just set.
    if (const Rigidbody* rb = b.rigidbody.Get()) ApplyKind(b, *rb);
    AddToWorld(b);
}

// Gives Bullet the component's kind, mass and rotation lock. Its callers have the body out of the
// world at this point, because addRigidBody sorts an object by the flags it has on joining.
void PhysicsWorld::Impl::ApplyKind(BodyNative& b, const Rigidbody& rb) {
    btRigidBody& o = *b.object;
    b.kind = rb.isKinematic ? EBodyKind::Kinematic : EBodyKind::Dynamic;
    // The component's raw value, even if a mass of 1 is used below, so that SyncIn compares it
    // with the field it came from.
    b.mass = rb.mass;
    b.freezeRotation = rb.freezeRotation;
    constexpr int kKindFlags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kind == EBodyKind::Kinematic) {
        o.setMassProps(0.0f, btVector3(0, 0, 0));  // this marks it static; it is not
        o.setCollisionFlags((o.getCollisionFlags() & ~kKindFlags) | btCollisionObject::CF_KINEMATIC_OBJECT);
        o.setActivationState(DISABLE_DEACTIVATION);
    } else {
        // Zero, negative and non-finite masses become 1; with a zero mass Bullet would treat the
        // body as static.
        const float mass = std::isfinite(rb.mass) && rb.mass > 0.0f ? rb.mass : 1.0f;
        if (mass != rb.mass) Refuse(rb, "a mass that is not positive");
        // Used while the body has no parts: the empty shape has no inertia to work out, and an
        // inertia of zero would stop the body from turning.
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
        if (b.object->getCollisionShape() != &emptyShape)
            b.object->getCollisionShape()->calculateLocalInertia(mass, inertia);
        o.setMassProps(mass, inertia);
        o.setCollisionFlags(o.getCollisionFlags() & ~kKindFlags);
        o.updateInertiaTensor();
        // setActivationState does not leave DISABLE_DEACTIVATION, so a body that was kinematic has
        // to be forced out of it before it may sleep again.
        if (o.getActivationState() == DISABLE_DEACTIVATION) o.forceActivationState(ACTIVE_TAG);
        o.activate(true);
    }
    // A factor of 0 keeps contacts and torques from turning the body.
    o.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
    // Colliders attached to the body copy its kind for the pair filter, and Refilter drops the
    // pairs that the old kind let through.
    for (auto& c : colliders)
        if (c->attached == &b) {
            c->kind = b.kind;
            Refilter(*c);
        }
}

// Does nothing for a part of a compound, which has no object, or for a collider already in the
// world. The flags are set before addRigidBody because Bullet reads them there.
void PhysicsWorld::Impl::AddToWorld(ColliderNative& c) {
    if (c.inWorld || !c.object) return;
    const bool moving = c.attached != nullptr || c.moves;
    int flags = c.object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Contacts with a trigger are found but push nothing.
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (moving)
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    c.object->setCollisionFlags(flags);
    world->addRigidBody(c.object.get());
    // Kept awake, since Bullet works out no velocity for a sleeping kinematic object.
    if (moving) c.object->setActivationState(DISABLE_DEACTIVATION);
    c.inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(ColliderNative& c) {
    if (!c.inWorld) return;
    world->removeRigidBody(c.object.get());
    c.inWorld = false;
}

void PhysicsWorld::Impl::AddToWorld(BodyNative& b) {
    if (b.inWorld) return;
    // Keeps addRigidBody from overwriting the body's own gravity with the world's zero when it is
    // put back.
    b.object->setFlags(b.object->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world->addRigidBody(b.object.get());
    if (b.kind == EBodyKind::Kinematic) b.object->setActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyNative& b) {
    if (!b.inWorld) return;
    world->removeRigidBody(b.object.get());
    b.inWorld = false;
}

// Leaving the world throws away the pairs Bullet holds for the object, and on the way back
// PairFilter is asked about them afresh. Pose and velocity stay with the object.
void PhysicsWorld::Impl::Refilter(ColliderNative& c) {
    if (!c.inWorld) return;
    RemoveFromWorld(c);
    AddToWorld(c);
}

void PhysicsWorld::Impl::Refilter(BodyNative& b) {
    if (!b.inWorld) return;
    RemoveFromWorld(b);
    AddToWorld(b);
}

// The native pose of a collider of its own: its object's pose moved to the shape's centre.
void PhysicsWorld::Impl::PlaceCollider(ColliderNative& c, const Collider& collider, bool teleport) {
    const Transform* t = collider.transform();
    const glm::mat4& m = t->localToWorldMatrix();
    c.synced = m;
    const glm::quat rotation = t->rotation();
    // The full matrix is applied to the centre, so the parents' scales count too. The object
    // itself sits at the centre, and the shape needs no offset.
    const glm::vec3 origin = glm::vec3(m * glm::vec4(c.center, 1.0f));
    const btTransform pose = ToBt(origin, rotation);
    // In a step of 0.02, a move of 3 units would read as 150 units per second, while one of 0.1
    // reads as 5 and is passed on.
    const bool jump =
        (pose.getOrigin() - c.object->getWorldTransform().getOrigin()).length() > kTeleportDistance;
    c.object->setWorldTransform(pose);
    // Bullet takes a kinematic object's velocity from its last pose; a jump should not fling anything.
    if (teleport || jump) c.object->setInterpolationWorldTransform(pose);
}

// ---- joints ----

void PhysicsWorld::Impl::DropJoints(const BodyNative& b) {
    // Must run before the body's native is emptied, since a constraint refers to both Bullet
    // bodies.
    for (auto& j : joints)
        if (j->a == &b || j->b == &b) DropJoint(*j);
}

// Frees the constraint but keeps the native listed, so MakeJoints can build it again when the
// bodies are there.
void PhysicsWorld::Impl::DropJoint(JointNative& j) {
    if (!j.constraint) return;
    world->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
}

// Makes the joints whose bodies are both in the world, and remakes those whose bodies changed. A
// joint never given a connected body holds to the world; one whose connected body is gone holds nothing.
void PhysicsWorld::Impl::MakeJoints() {
    for (auto& j : joints) {
        Joint* joint = j->joint.Get();
        if (!joint) continue;
        Rigidbody* own = joint->gameObject()->GetComponent<Rigidbody>();
        Rigidbody* other = joint->connectedBody.Get();
        // A slot other than 0 with nothing behind it means the handle was set and its body has
        // gone since.
        const bool otherGone = !other && joint->connectedBody.Slot() != 0;
        BodyNative* a = own ? own->native : nullptr;
        BodyNative* b = other ? other->native : nullptr;
        // Comparing pointers is enough although natives are reused: Drop clears the constraint
        // before a body's native can pass to another body.
        if (j->constraint && j->a == a && j->b == b) continue;
        DropJoint(*j);
        // The joint waits while a body is missing, and the next SyncIn tries again. A joint from a
        // body to itself is passed over.
        if (!a || otherGone || (other && !b) || other == own) continue;
        const Transform* ta = own->transform();
        const glm::vec3 scale = ScaleOf(*ta);
        const glm::vec3 axis = SafeNormalize(joint->axis, glm::vec3(1, 0, 0));
        glm::vec3 second = joint->jointType() == EJointType::Character
                               ? static_cast<const CharacterJoint*>(joint)->swingAxis
                               : glm::vec3(0, 1, 0);
        // Takes out the part along the axis: axis (1, 0, 0) with swing axis (1, 1, 0) leaves (0,
        // 1, 0).
        second = second - axis * glm::dot(second, axis);
        // Nearly nothing left means the two were parallel, so another base axis is taken: y, or z
        // when the joint's axis is itself close to y.
        if (glm::dot(second, second) < 1e-8f)
            second = std::fabs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
        // The fallback need not be square to the axis yet, so the part along it is taken out once
        // more before normalizing.
        second = glm::normalize(second - axis * glm::dot(second, axis));
        // In this order the three axes are right-handed, as a rotation matrix has to be.
        const glm::vec3 third = glm::cross(axis, second);
        // Columns: the cone-twist frame turns about its x axis, the hinge about its z axis.
        btMatrix3x3 basis(axis.x, second.x, third.x, axis.y, second.y, third.y, axis.z, second.z, third.z);
        // The same axes moved round by one place, which keeps the frame right-handed and puts
        // `axis` on z.
        if (joint->jointType() == EJointType::Hinge)
            basis =
                btMatrix3x3(second.x, third.x, axis.x, second.y, third.y, axis.y, second.z, third.z, axis.z);
        // Bullet's bodies carry no scale, so the anchor is scaled here: 0.5 at scale 2 becomes 1.
        const btTransform frameA(basis, ToBt(joint->anchor * scale));
        btRigidBody& bodyA = *a->object;
        // For a joint to the world, Bullet lends a fixed body at the origin.
        btRigidBody& bodyB = b ? *b->object : btTypedConstraint::getFixedBody();
        // The joint's frame as seen from the other body while both stand as they do now. The
        // present pose becomes the rest pose, so making a joint pulls on nothing.
        const btTransform frameB = bodyB.getWorldTransform().inverse() * bodyA.getWorldTransform() * frameA;
        std::unique_ptr<btTypedConstraint> c;
        switch (joint->jointType()) {
            case EJointType::Fixed:
                c = std::make_unique<btFixedConstraint>(bodyA, bodyB, frameA, frameB);
                break;
            case EJointType::Hinge: {
                auto hinge = std::make_unique<btHingeConstraint>(bodyA, bodyB, frameA, frameB);
                const auto* h = static_cast<const HingeJoint*>(joint);
                // Without limits the hinge turns freely.
                if (h->useLimits) hinge->setLimit(glm::radians(h->minAngle), glm::radians(h->maxAngle));
                c = std::move(hinge);
                break;
            }
            case EJointType::Character: {
                auto cone = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, frameA, frameB);
                const auto* ch = static_cast<const CharacterJoint*>(joint);
                // Bullet's first swing span turns about the frame's third axis, the second about the swing
                // axis.
                cone->setLimit(glm::radians(ch->swing2Limit), glm::radians(ch->swing1Limit),
                               glm::radians(ch->twistLimit));
                c = std::move(cone);
                break;
            }
        }
        // Bullet's flag means the opposite of the setting: true switches off collisions between
        // the linked bodies.
        world->addConstraint(c.get(), !joint->enableCollision);
        j->constraint = std::move(c);
        j->a = a;
        j->b = b;
    }
}

// ---- components joining and leaving ----

namespace {

// A native from the spares, as good as new, or a new one.
template <class T>
std::unique_ptr<T> Reuse(std::vector<std::unique_ptr<T>>& spares) {
    // Retire has emptied the spares, so the last one is handed out as it is.
    if (spares.empty()) return std::make_unique<T>();
    std::unique_ptr<T> n = std::move(spares.back());
    spares.pop_back();
    return n;
}

// As good as new, its lists keeping their room for the next to use it.
void Empty(ColliderNative& n) {
    // The arrays are moved out and back, because assigning a new native would free their room. The
    // same assignment destroys the Bullet objects, so the native must be out of the world by now.
    std::vector<btScalar> vertices = std::move(n.meshVertices);
    std::vector<int> indices = std::move(n.meshIndices);
    vertices.clear();
    indices.clear();
    n = ColliderNative{};
    n.meshVertices = std::move(vertices);
    n.meshIndices = std::move(indices);
}
void Empty(BodyNative& n) {
    std::vector<ColliderNative*> parts = std::move(n.parts);
    parts.clear();
    n = BodyNative{};
    n.parts = std::move(parts);
}
void Empty(JointNative& n) {
    n = JointNative{};
}

// Takes a native out of the live list (keeping the others' order) and keeps it, emptied, as a spare.
template <class T>
void Retire(std::vector<std::unique_ptr<T>>& live, std::vector<std::unique_ptr<T>>& spares, T* native) {
    // Erasing shifts the rest along instead of swapping in the last one, because Reset brings
    // components back in list order.
    for (size_t i = 0; i < live.size(); ++i) {
        if (live[i].get() != native) continue;
        std::unique_ptr<T> n = std::move(live[i]);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        // The callers have cleared the component's pointer to this native, as the next component
        // to join may be given it.
        Empty(*n);
        spares.push_back(std::move(n));
        return;
    }
}

}  // namespace

// Joining twice does nothing. The reference stays good after the move into the list, because the
// native itself stays put on the heap.
void PhysicsWorld::Add(Collider& collider) {
    if (collider.native) return;
    auto c = Reuse(impl->spareColliders);
    c->collider = &collider;
    collider.native = c.get();
    ColliderNative& ref = *c;
    impl->colliders.push_back(std::move(c));
    impl->Home(ref);
}

// Detach comes first: it takes the shape out of the body's compound while the native is still
// whole.
void PhysicsWorld::Remove(Collider& collider) {
    ColliderNative* c = collider.native;
    if (!c) return;
    impl->Detach(*c);
    collider.native = nullptr;
    Retire(impl->colliders, impl->spareColliders, c);
}

// Makes the body with an empty shape, gives it its pose, kind and velocity, and then homes the
// colliders already in the world that belong to it. Colliders that join later find it through
// FindBody.
void PhysicsWorld::Add(Rigidbody& body) {
    if (body.native) return;
    auto b = Reuse(impl->spareBodies);
    b->rigidbody = &body;
    b->isBody = true;
    // Its own address. Home gives the same to the body's colliders, so they meet neither the body
    // nor each other.
    b->group = b.get();
    b->serial = body.GetSerial();
    const GameObject* go = body.gameObject();
    b->layer = ValidLayer(go->layer()) ? go->layer() : 0;
    // The mass of 1 is replaced by ApplyKind below.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &impl->emptyShape);
    b->object = std::make_unique<btRigidBody>(info);
    b->object->setUserPointer(static_cast<NativeObject*>(b.get()));
    b->object->setSleepingThresholds(0.05f, 0.05f);
    // Bullet's damping is off because SyncIn applies the component's drag itself.
    b->object->setDamping(0.0f, 0.0f);
    const Transform* t = body.transform();
    const glm::mat4& m = t->localToWorldMatrix();
    // With a refused pose the body starts at the origin and `written` stays NaN, so SyncIn places
    // it as soon as the pose is finite.
    if (Finite(m)) {
        b->object->setWorldTransform(ToBt(glm::vec3(m[3]), t->rotation()));
        b->written = m;
    } else {
        Refuse(body, "a non-finite pose");
    }
    // Without this, a kinematic body's first step would see a move from the origin to its pose and
    // derive a velocity from it.
    b->object->setInterpolationWorldTransform(b->object->getWorldTransform());
    BodyNative& ref = *b;
    body.native = b.get();
    impl->bodies.push_back(std::move(b));
    impl->ApplyKind(ref, body);
    impl->RebuildCompound(ref);
    // Drop and SyncOut leave the last velocity in the held fields, so a body that was switched off
    // carries on as it was. A kinematic body gets its velocity from its moves.
    if (ref.kind == EBodyKind::Dynamic) {
        ref.object->setLinearVelocity(ToBt(body.heldVelocity));
        ref.object->setAngularVelocity(ToBt(body.heldAngularVelocity));
    }
    // Colliders on and under this object that had no nearer body now belong to it.
    std::vector<Collider*>& below = impl->scratchColliders;
    below.clear();
    body.gameObject()->GetComponentsInChildren<Collider>(below, true);
    // The FindBody test passes over colliders that belong to another body further down.
    for (Collider* c : below)
        if (c->native && impl->FindBody(*c) == &ref) impl->Home(*c->native);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    Drop(body, true);
}

// As Remove, but the colliders are let go without being homed anew.
void PhysicsWorld::Forget(Rigidbody& body) {
    Drop(body, false);
}

// The order matters: velocities are read while the object exists, constraints go before the body
// they refer to, and the native is retired last, since the colliders are matched against it.
void PhysicsWorld::Drop(Rigidbody& body, bool rehome) {
    BodyNative* b = body.native;
    if (!b) return;
    body.heldVelocity = ToGlm(b->object->getLinearVelocity());
    body.heldAngularVelocity = ToGlm(b->object->getAngularVelocity());
    impl->DropJoints(*b);
    impl->RemoveFromWorld(*b);
    // From here on FindBody climbs past this body.
    body.native = nullptr;
    // Keeps Home from rebuilding the compound of a body that is leaving.
    for (ColliderNative* p : b->parts) p->owner = nullptr;
    b->parts.clear();
    // Its colliders become static, or join the next body up.
    for (auto& c : impl->colliders)
        if (c->attached == b) {
            c->attached = nullptr;
            c->group = nullptr;
            if (rehome) impl->Home(*c);
        }
    Retire(impl->bodies, impl->spareBodies, b);
}

// Tries to make the constraint at once; if a body is missing, SyncIn tries again at each step.
void PhysicsWorld::Add(Joint& joint) {
    if (joint.native) return;
    auto j = Reuse(impl->spareJoints);
    j->joint = &joint;
    joint.native = j.get();
    impl->joints.push_back(std::move(j));
    impl->MakeJoints();
}

void PhysicsWorld::Remove(Joint& joint) {
    JointNative* j = joint.native;
    if (!j) return;
    impl->DropJoint(*j);
    joint.native = nullptr;
    Retire(impl->joints, impl->spareJoints, j);
}

// ---- bodies ----

glm::vec3 PhysicsWorld::Velocity(const Rigidbody& body, bool angular) const {
    // The body must have a native, that is, be in the world; the same goes for the other body
    // methods below.
    const btRigidBody& o = *body.native->object;
    return ToGlm(angular ? o.getAngularVelocity() : o.getLinearVelocity());
}

void PhysicsWorld::SetVelocity(Rigidbody& body, const glm::vec3& value, bool angular) {
    BodyNative& b = *body.native;
    // Kinematic bodies are led by their Transform, so a velocity set on one is ignored.
    if (b.kind != EBodyKind::Dynamic) return;
    btRigidBody& o = *b.object;
    if (angular)
        o.setAngularVelocity(ToBt(value));
    else
        o.setLinearVelocity(ToBt(value));
    // A sleeping body would hold the new velocity without moving.
    o.activate();
}

// For mass 2 and a step of 0.02, a value of 10 changes the speed by 0.1 as Force, 5 as Impulse,
// 0.2 as Acceleration and 10 as VelocityChange. Force and Acceleration gather until the next step
// and act over it; the other two change the velocity at once.
void PhysicsWorld::AddForce(Rigidbody& body, const glm::vec3& force, EForceMode mode, bool torque) {
    BodyNative& b = *body.native;
    if (b.kind != EBodyKind::Dynamic) return;
    btRigidBody& o = *b.object;
    const btVector3 f = ToBt(force);
    o.activate();
    if (torque) {
        switch (mode) {
            case EForceMode::Force:
                o.applyTorque(f);
                break;
            case EForceMode::Impulse:
                o.applyTorqueImpulse(f);
                break;
            case EForceMode::Acceleration:  // an angular acceleration whatever the inertia: over the step
                // Inverting the inverse inertia gives the inertia, and inertia times the wanted
                // acceleration is the torque.
                o.applyTorque(o.getInvInertiaTensorWorld().inverse() * f);
                break;
            case EForceMode::VelocityChange:
                // Setting the velocity does not apply the rotation lock by itself, so the factor
                // is worked in here.
                o.setAngularVelocity(o.getAngularVelocity() + f * o.getAngularFactor());
                break;
        }
        return;
    }
    switch (mode) {
        case EForceMode::Force:
            o.applyCentralForce(f);
            break;
        case EForceMode::Acceleration:
            o.applyCentralForce(f * o.getMass());
            break;
        case EForceMode::Impulse:
            o.applyCentralImpulse(f);
            break;
        case EForceMode::VelocityChange:
            o.setLinearVelocity(o.getLinearVelocity() + f);
            break;
    }
}

void PhysicsWorld::AddForceAtPosition(Rigidbody& body, const glm::vec3& force, const glm::vec3& position,
                                      EForceMode mode) {
    BodyNative& b = *body.native;
    if (b.kind != EBodyKind::Dynamic) return;
    btRigidBody& o = *b.object;
    // Measured from the centre of mass, which is the Bullet body's own position; an arm of zero
    // gives no spin.
    const btVector3 arm = ToBt(position) - o.getCenterOfMassPosition();
    o.activate();
    switch (mode) {
        case EForceMode::Force:
            o.applyForce(ToBt(force), arm);
            break;
        case EForceMode::Acceleration:
            // The mass makes the straight-line change independent of how heavy the body is; the
            // spin still depends on its inertia. VelocityChange below does the same with an
            // impulse.
            o.applyForce(ToBt(force) * o.getMass(), arm);
            break;
        case EForceMode::Impulse:
            o.applyImpulse(ToBt(force), arm);
            break;
        case EForceMode::VelocityChange:
            o.applyImpulse(ToBt(force) * o.getMass(), arm);
            break;
    }
}

// Notes the target and leaves the move to SyncIn, so of several calls between two steps the last
// one counts, for position and rotation separately.
void PhysicsWorld::Move(Rigidbody& body, const glm::vec3* position, const glm::quat* rotation) {
    BodyNative& b = *body.native;
    if (position) {
        b.hasMovePosition = true;
        b.movePosition = *position;
    }
    if (rotation) {
        b.hasMoveRotation = true;
        b.moveRotation = glm::normalize(*rotation);
    }
}

bool PhysicsWorld::IsSleeping(const Rigidbody& body) const {
    // A body that is merely waiting to fall asleep still counts as awake.
    return body.native->object->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetSleeping(Rigidbody& body, bool sleeping) {
    BodyNative& b = *body.native;
    if (b.kind != EBodyKind::Dynamic) return;
    if (sleeping) {
        // Cleared so that the body does not carry on with its old velocities when it wakes.
        b.object->setLinearVelocity(btVector3(0, 0, 0));
        b.object->setAngularVelocity(btVector3(0, 0, 0));
        b.object->setActivationState(ISLAND_SLEEPING);
    } else {
        b.object->activate(true);
    }
}

// ---- the step ----

void PhysicsWorld::Step(float step) {
    // Written as a negated test so that NaN is turned away too.
    if (!(step > 0.0f) || !std::isfinite(step)) return;
    impl->SyncIn(step, gravityValue);
    // With no substeps allowed, Bullet advances once by exactly this step, so the caller sets the
    // rhythm.
    impl->world->stepSimulation(step, 0, step);
    impl->SyncOut();
    impl->GatherContacts(ignoreMatrix);
    ++steps;
    // Callbacks run last, when the poses are written back and Bullet is idle, so they may add,
    // move or remove components.
    impl->Dispatch();
}

void PhysicsWorld::Impl::SyncIn(float step, const glm::vec3& gravity) {
    // Colliders first: a changed shape rebuilds its body's compound before the body is read.
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderNative& c = *colliders[i];
        Collider* collider = c.collider.Get();
        if (!collider) continue;
        const Transform* t = collider->transform();
        const GameObject* go = collider->gameObject();
        const glm::mat4& m = t->localToWorldMatrix();
        if (!Finite(m)) {
            if (!c.poseRefused) Refuse(*collider, "a non-finite pose");
            c.poseRefused = true;
            continue;
        }
        const int layer = ValidLayer(go->layer()) ? go->layer() : 0;
        // These decide the shape or the body it belongs to, so a change homes the collider anew,
        // pose and layer included.
        if (t->parent() != c.parent || collider->isTrigger != c.trigger || collider->center != c.center ||
            !(KeyOf(*collider, ScaleOf(*t)) == c.key)) {
            Home(c);
            continue;
        }
        if (layer != c.layer) {
            // Bullet keeps the pairs it has already found, so the new layer takes full effect with
            // Refilter. For a part of a compound that does nothing, as its body's layer decides.
            c.layer = layer;
            Refilter(c);
        }
        // Parts of a compound have no object and ride with their body.
        if (c.object && m != c.synced) {
            if (!c.moves && !c.attached) {
                // A static collider that moves is kinematic from now on, so it pushes what it meets.
                RemoveFromWorld(c);
                // Set between leaving and joining because AddToWorld picks the flags by it. It
                // stays set until the native is retired.
                c.moves = true;
                AddToWorld(c);
            }
            PlaceCollider(c, *collider, false);
        }
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyNative& b = *bodies[i];
        Rigidbody* rb = b.rigidbody.Get();
        if (!rb) continue;
        btRigidBody& o = *b.object;
        const EBodyKind kind = rb->isKinematic ? EBodyKind::Kinematic : EBodyKind::Dynamic;
        // Compared with the values last applied, so the game may simply write to the component.
        if (kind != b.kind || rb->mass != b.mass || rb->freezeRotation != b.freezeRotation) {
            RemoveFromWorld(b);
            ApplyKind(b, *rb);
            AddToWorld(b);
        }
        const GameObject* go = rb->gameObject();
        const int layer = ValidLayer(go->layer()) ? go->layer() : 0;
        if (layer != b.layer) {
            b.layer = layer;
            Refilter(b);
        }
        Transform* t = rb->transform();
        if (b.hasMovePosition || b.hasMoveRotation) {
            // Kinematic: Bullet takes the velocity from the move. Dynamic: a teleport keeping its velocity.
            t->SetPositionAndRotation(b.hasMovePosition ? b.movePosition : t->position(),
                                      b.hasMoveRotation ? b.moveRotation : t->rotation());
            // The move went through the Transform, so the comparison below picks it up like one
            // the game made directly.
            b.hasMovePosition = b.hasMoveRotation = false;
        }
        const glm::mat4& m = t->localToWorldMatrix();
        if (!Finite(m)) {
            if (!b.poseRefused) Refuse(*rb, "a non-finite pose");
            b.poseRefused = true;
            continue;
        }
        // SyncOut notes what it wrote, so a body moved by Bullet does not come back here as moved
        // by the game.
        if (m != b.written) {
            const btTransform pose = ToBt(glm::vec3(m[3]), t->rotation());
            const bool jump =
                (pose.getOrigin() - o.getWorldTransform().getOrigin()).length() > kTeleportDistance;
            o.setWorldTransform(pose);
            // Left out for a kinematic body's short move, because the old pose is what Bullet
            // measures the velocity from.
            if (b.kind == EBodyKind::Dynamic || jump) o.setInterpolationWorldTransform(pose);
            // A sleeping body would otherwise hang where it was put.
            if (b.kind == EBodyKind::Dynamic) o.activate();
            b.written = m;
        }
        if (b.kind == EBodyKind::Dynamic) {
            const glm::vec3 g = (rb->useGravity ? gravity : glm::vec3(0.0f)) + rb->extraAcceleration;
            // A non-finite sum becomes no gravity at all, since it would spread into the velocity
            // and the pose.
            o.setGravity(ToBt(Finite(g) ? g : glm::vec3(0.0f)));
            if (o.isActive()) {
                const float drag = std::isfinite(rb->drag) && rb->drag > 0.0f ? rb->drag : 0.0f;
                const float angularDrag =
                    std::isfinite(rb->angularDrag) && rb->angularDrag > 0.0f ? rb->angularDrag : 0.0f;
                // Dividing cannot turn the motion round: at drag 100 and a step of 0.02 the
                // velocity falls to a third, where multiplying by 1 - drag * step would reverse
                // it.
                if (drag > 0.0f) o.setLinearVelocity(o.getLinearVelocity() / (1.0f + drag * step));
                if (angularDrag > 0.0f)
                    o.setAngularVelocity(o.getAngularVelocity() / (1.0f + angularDrag * step));
            }
            // Gravity leaves a resting body asleep; an extra acceleration wakes it.
            if (rb->extraAcceleration != glm::vec3(0.0f)) o.activate();
        }
    }
    // Done after the bodies are placed, as a new joint takes their present poses for its rest
    // pose.
    MakeJoints();
    // Bullet keeps old points and re-measures them along their old normal, which can keep a trigger
    // "inside" a step after it left. Triggers push nothing, so they may start each step afresh.
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse()) m->clearManifold();
    }
}

void PhysicsWorld::Impl::SyncOut() {
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyNative& b = *bodies[i];
        Rigidbody* rb = b.rigidbody.Get();
        // Kinematic bodies take their pose from the Transform, and sleeping ones stay where they
        // are.
        if (!rb || b.kind != EBodyKind::Dynamic || !b.object->isActive()) continue;
        const btTransform& pose = b.object->getWorldTransform();
        const glm::vec3 p = ToGlm(pose.getOrigin());
        const glm::quat q = ToGlm(pose.getRotation());
        // The Transform keeps its last finite pose.
        if (!Finite(p) || !Finite(q)) continue;
        Transform* t = rb->transform();
        t->SetPositionAndRotation(p, q);
        // Read back from the Transform instead of built from `p` and `q`: SyncIn compares exactly,
        // and the Transform's matrix has scale and rounding of its own.
        b.written = t->localToWorldMatrix();
        rb->heldVelocity = ToGlm(b.object->getLinearVelocity());
        rb->heldAngularVelocity = ToGlm(b.object->getAngularVelocity());
    }
}

// ---- contacts ----

Collider* PhysicsWorld::Impl::ColliderAt(const btCollisionObject* o, int index) const {
    const NativeObject* n = NativeOf(o);
    if (!n) return nullptr;
    // An object of its own has a single collider, so the index, which may be a triangle's, is not
    // needed.
    if (!n->isBody) return static_cast<const ColliderNative*>(n)->collider.Get();
    const auto* b = static_cast<const BodyNative*>(n);
    if (b->parts.empty()) return nullptr;
    // An index that names no part, such as the -1 of a hit without shape details, falls to the
    // first one.
    if (index < 0 || static_cast<size_t>(index) >= b->parts.size()) index = 0;
    return b->parts[static_cast<size_t>(index)]->collider.Get();
}

void PhysicsWorld::Impl::GatherContacts(const uint32_t* ignore) {
    // Works in three passes: collect the points that count, sort them by the two serials, then
    // group equal neighbours into pairs. Sorting makes the order of the pairs independent of
    // Bullet's.
    points.clear();
    const int manifolds = dispatcher->getNumManifolds();
    uint32_t order = 0;
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const NativeObject* n0 = NativeOf(m->getBody0());
        const NativeObject* n1 = NativeOf(m->getBody1());
        // Asked again, so a contact Bullet still holds counts just if the pair may meet now.
        if (!n0 || !n1 || !MayPair(*n0, *n1, ignore)) continue;
        const bool trigger = n0->trigger || n1->trigger;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // Distances are negative in overlap. Solids count while up to 0.01 apart, triggers
            // from touching on.
            if (p.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            Collider* c0 = ColliderAt(m->getBody0(), p.m_index0);
            Collider* c1 = ColliderAt(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            PointRecord r;
            r.order = order++;
            // Bullet's normal on the second body points at the first.
            glm::vec3 normal = ToGlm(p.m_normalWorldOnB);
            // Halfway between the points on the two surfaces.
            const glm::vec3 at = (ToGlm(p.getPositionWorldOnA()) + ToGlm(p.getPositionWorldOnB())) * 0.5f;
            // Each pair has one fixed way round: the lower serial becomes `a`, and the normal is
            // turned with the swap so that it still points at `a`.
            if (c0->GetSerial() > c1->GetSerial()) {
                std::swap(c0, c1);
                normal = -normal;
            }
            r.low = c0->GetSerial();
            r.high = c1->GetSerial();
            r.a = c0->native;
            r.b = c1->native;
            r.contact = {at, normal, p.getDistance()};
            points.push_back(r);
        }
    }
    // With `order` as the last key no two records are equal, so std::sort, which is not stable,
    // has one possible result.
    std::sort(points.begin(), points.end(), [](const PointRecord& x, const PointRecord& y) {
        if (x.low != y.low) return x.low < y.low;
        if (x.high != y.high) return x.high < y.high;
        return x.order < y.order;
    });
    // The last step's pairs become the previous ones, and the older list is reused for the new
    // ones.
    std::swap(pairs, previousPairs);
    pairs.clear();
    contacts.clear();
    // A part moves with its body, so the owner's object is asked. These are the velocities after
    // the simulation.
    auto velocityOf = [](const ColliderNative* c) {
        const btRigidBody* o = c->owner ? c->owner->object.get() : c->object.get();
        if (!o && c->attached) o = c->attached->object.get();
        return o ? ToGlm(o->getLinearVelocity()) : glm::vec3(0.0f);
    };
    for (size_t i = 0; i < points.size(); ++i) {
        const PointRecord& r = points[i];
        // Points of (1, 2), (1, 2) and (1, 5) give two pairs: one with `first` 0 and `count` 2,
        // and one with `first` 2 and `count` 1.
        if (pairs.empty() || pairs.back().low != r.low || pairs.back().high != r.high) {
            PairRecord pr;
            pr.low = r.low;
            pr.high = r.high;
            pr.a = r.a->collider;
            pr.b = r.b->collider;
            pr.trigger = r.a->trigger || r.b->trigger;
            pr.first = static_cast<uint32_t>(contacts.size());
            pr.velocityA = velocityOf(r.a);
            pr.velocityB = velocityOf(r.b);
            pairs.push_back(pr);
        }
        contacts.push_back(r.contact);
        ++pairs.back().count;
    }
}

enum EPhase { kEnter, kStay, kExit };

void PhysicsWorld::Impl::Dispatch() {
    // Walk last step's pairs and this step's together, both sorted by creation order.
    size_t i = 0, j = 0;
    const size_t nPrev = previousPairs.size(), nCur = pairs.size();
    // With (1, 2) and (1, 5) before and (1, 5) and (3, 4) now, (1, 2) exits, (1, 5) stays and (3,
    // 4) enters. Callbacks run in between, so they must not step or reset this world, which would
    // change the lists being walked.
    while (i < nPrev || j < nCur) {
        const PairRecord* prev = i < nPrev ? &previousPairs[i] : nullptr;
        const PairRecord* cur = j < nCur ? &pairs[j] : nullptr;
        const bool prevFirst =
            prev && (!cur || prev->low < cur->low || (prev->low == cur->low && prev->high < cur->high));
        const bool curFirst =
            cur && (!prev || cur->low < prev->low || (cur->low == prev->low && cur->high < prev->high));
        if (prevFirst) {
            Deliver(*prev, kExit, true);
            Deliver(*prev, kExit, false);
            ++i;
        } else if (curFirst) {
            Deliver(*cur, kEnter, true);
            Deliver(*cur, kEnter, false);
            ++j;
        } else {
            // The pair still touches, but it changed between trigger and solid, so the old kind
            // ends and the new one begins.
            if (prev->trigger != cur->trigger) {
                Deliver(*prev, kExit, true);
                Deliver(*prev, kExit, false);
                Deliver(*cur, kEnter, true);
                Deliver(*cur, kEnter, false);
            } else {
                Deliver(*cur, kStay, true);
                Deliver(*cur, kStay, false);
            }
            ++i;
            ++j;
        }
    }
}

// Calls the behaviours of one side of a pair: those on the collider's object, then those on its
// body's object. Everything is looked up again before each call, since a call may destroy either side.
void PhysicsWorld::Impl::Deliver(const PairRecord& pair, int phase, bool lowSide) {
    const Handle<Collider>& self = lowSide ? pair.a : pair.b;
    const Handle<Collider>& other = lowSide ? pair.b : pair.a;
    Collider* selfCollider = self.Get();
    // Nothing is delivered once either collider is gone, exits included.
    if (!selfCollider || !other) return;
    // The body's object is added below just when it differs from the collider's, so its behaviours
    // are not called twice.
    Handle<GameObject> receivers[2] = {selfCollider->gameObject(), nullptr};
    if (Rigidbody* rb = selfCollider->attachedRigidbody();
        rb && rb->gameObject() != selfCollider->gameObject())
        receivers[1] = rb->gameObject();
    std::span<const ContactPoint> view;
    // On exit the pair is from the last step and `contacts` already holds this step's points, so
    // its range means nothing and the view stays empty.
    if (phase != kExit && pair.count > 0) {
        view = std::span<const ContactPoint>(contacts.data() + pair.first, pair.count);
        if (!lowSide) {
            // The stored normals point at the lower collider, so the higher one is shown a turned
            // copy and the shared list stays as it is.
            flipped.assign(view.begin(), view.end());
            for (ContactPoint& p : flipped) p.normal = -p.normal;
            view = flipped;
        }
    }
    for (const Handle<GameObject>& receiver : receivers) {
        // Walked by index with the size read anew on each round, as a callback may add or remove
        // components.
        for (size_t k = 0;; ++k) {
            GameObject* go = receiver.Get();
            Collider* otherCollider = other.Get();
            if (!go || !otherCollider || !self || k >= go->GetComponents().size()) break;
            Component* component = go->GetComponents()[k].get();
            if (!component->IsBehaviour()) continue;
            auto* b = static_cast<Behaviour*>(component);
            if (!b->IsActiveAndEnabled()) continue;
            if (pair.trigger) {
                if (phase == kEnter) b->OnTriggerEnter(*otherCollider);
                if (phase == kStay) b->OnTriggerStay(*otherCollider);
                if (phase == kExit) b->OnTriggerExit(*otherCollider);
                continue;
            }
            // Filled in anew for each behaviour, since an earlier one may have changed the other
            // collider's body.
            Collision collision;
            collision.collider = otherCollider;
            collision.rigidbody = otherCollider->attachedRigidbody();
            collision.gameObject = otherCollider->gameObject();
            collision.transform = otherCollider->transform();
            collision.relativeVelocity =
                lowSide ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
            collision.contacts = view;
            if (phase == kEnter) b->OnCollisionEnter(collision);
            if (phase == kStay) b->OnCollisionStay(collision);
            if (phase == kExit) b->OnCollisionExit(collision);
        }
    }
}

size_t PhysicsWorld::ContactCount() const {
    return impl->pairs.size();
}

// ---- queries ----

void PhysicsWorld::Impl::FillHit(const btCollisionObject* o, int index, const btVector3& point,
                                 const btVector3& normal, float distance, RaycastHit* hit) const {
    // The Raycast overload that answers just yes or no passes null.
    if (!hit) return;
    hit->collider = ColliderAt(o, index);
    hit->rigidbody = hit->collider ? hit->collider->attachedRigidbody() : nullptr;
    hit->transform = hit->collider ? hit->collider->transform() : nullptr;
    hit->point = ToGlm(point);
    // Up is the answer when the normal cannot be normalized.
    hit->normal = SafeNormalize(ToGlm(normal), glm::vec3(0, 1, 0));
    hit->distance = distance;
}

namespace {

bool ResolveTriggers(EQueryTriggerInteraction t, bool global) {
    // UseGlobal follows the world's setting; Ignore gives false whatever that is.
    return t == EQueryTriggerInteraction::Collide || (t == EQueryTriggerInteraction::UseGlobal && global);
}

bool QueryInputs(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, glm::vec3& unit,
                 float& length) {
    // An infinite distance passes and is cut to the limit below; NaN does not.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance <= 0.0f) return false;
    const float d = glm::length(direction);
    // Turns away a direction too short to normalize, and NaN with it, because the test is negated.
    if (!(d > 1e-12f) || !std::isfinite(d)) return false;
    // Direction (0, 0, -4) with distance 10 gives unit (0, 0, -1) and length 10, so a hit at
    // fraction 0.3 is 3 units away.
    unit = direction / d;
    length = std::min(maxDistance, Physics::kMaxQueryDistance);
    return true;
}

// Adds the layer and trigger test to Bullet's closest-hit search and remembers which child was
// hit. Refused objects are left out before their shapes are tested, so they do not hide what lies
// behind them.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, uint32_t m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    uint32_t mask;
    bool triggers;
    int index = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(NativeOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        // Results come in as nearer hits are found, so the last index belongs to the final hit.
        // For a compound it is the child's number, which ColliderAt needs.
        index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return f;
    }
};

// Does for a swept shape what RayCallback does for a ray.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, uint32_t m, bool t)
        : ClosestConvexResultCallback(from, to), mask(m), triggers(t) {}
    uint32_t mask;
    bool triggers;
    int index = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(NativeOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btScalar f = ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return f;
    }
};

// Collects a collider for each contact point with the query shape, so one collider may come
// several times until FinishOverlap removes the copies.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* q, const PhysicsWorld::Impl& w, std::vector<Collider*>& o,
                    uint32_t m, bool t)
        : query(q), world(w), out(o), mask(m), triggers(t) {}
    const btCollisionObject* query;
    const PhysicsWorld::Impl& world;
    std::vector<Collider*>& out;
    uint32_t mask;
    bool triggers;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(NativeOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may also report points that are still a little apart; those are no overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // The query can come as either of the two objects, so the other one is picked by
        // comparison.
        const bool first = w0->getCollisionObject() == query;
        Collider* c = world.ColliderAt(first ? w1->getCollisionObject() : w0->getCollisionObject(),
                                       first ? index1 : index0);
        if (c) out.push_back(c);
        return 0;
    }
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                           float maxDistance, uint32_t layerMask, EQueryTriggerInteraction triggers) {
    glm::vec3 unit;
    float length;
    if (!QueryInputs(origin, direction, maxDistance, unit, length)) return false;
    const btVector3 from = ToBt(origin), to = ToBt(origin + unit * length);
    RayCallback cb(from, to, layerMask, ResolveTriggers(triggers, queriesHitTriggers));
    impl->world->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    impl->FillHit(cb.m_collisionObject, cb.index, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                  cb.m_closestHitFraction * length, hit);
    return true;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              RaycastHit* hit, float maxDistance, uint32_t layerMask,
                              EQueryTriggerInteraction triggers) {
    glm::vec3 unit;
    float length;
    if (!QueryInputs(origin, direction, maxDistance, unit, length) || !std::isfinite(radius) ||
        radius <= 0.0f)
        return false;
    impl->querySphere.setUnscaledRadius(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    SweepCallback cb(from.getOrigin(), to.getOrigin(), layerMask,
                     ResolveTriggers(triggers, queriesHitTriggers));
    impl->world->convexSweepTest(&impl->querySphere, from, to, cb);
    if (!cb.hasHit()) return false;
    // The distance is how far the sphere's centre travelled, not how far away the hit point is.
    impl->FillHit(cb.m_hitCollisionObject, cb.index, cb.m_hitPointWorld, cb.m_hitNormalWorld,
                  cb.m_closestHitFraction * length, hit);
    return true;
}

namespace {

// Sorting by serial puts copies of a collider side by side, as std::unique needs, and gives the
// callers creation order.
int FinishOverlap(std::vector<Collider*>& out) {
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->GetSerial() < b->GetSerial(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return static_cast<int>(out.size());
}

}  // namespace

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                uint32_t layerMask, EQueryTriggerInteraction triggers) {
    // Cleared before the checks, so refused input leaves an empty list too.
    out.clear();
    if (!Finite(center) || !std::isfinite(radius) || radius <= 0.0f) return 0;
    impl->querySphere.setUnscaledRadius(radius);
    impl->queryObject.setCollisionShape(&impl->querySphere);
    impl->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(&impl->queryObject, *impl, out, layerMask,
                       ResolveTriggers(triggers, queriesHitTriggers));
    // Tests the world's objects against the query object, which is not one of them.
    impl->world->contactTest(&impl->queryObject, cb);
    return FinishOverlap(out);
}

int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                             std::vector<Collider*>& out, uint32_t layerMask,
                             EQueryTriggerInteraction triggers) {
    out.clear();
    const glm::vec3 half = glm::abs(halfExtents);
    if (!Finite(center) || !Finite(half) || !Finite(rotation) ||
        std::min({half.x, half.y, half.z}) < kMinExtent)
        return 0;
    // The same rule as for box colliders in MakeShape.
    const float margin = std::min(kMaxMargin, 0.2f * std::min({half.x, half.y, half.z}));
    impl->queryBox.setMargin(margin);
    // The implicit size leaves the margin out: a half extent of 0.1 has a margin of 0.02 and an
    // implicit 0.08, which make up the full 0.1 together.
    impl->queryBox.setImplicitShapeDimensions(ToBt(half) - btVector3(margin, margin, margin));
    impl->queryObject.setCollisionShape(&impl->queryBox);
    impl->queryObject.setWorldTransform(ToBt(center, glm::normalize(rotation)));
    OverlapCallback cb(&impl->queryObject, *impl, out, layerMask,
                       ResolveTriggers(triggers, queriesHitTriggers));
    impl->world->contactTest(&impl->queryObject, cb);
    return FinishOverlap(out);
}

// ---- debug view ----

void PhysicsWorld::CollectDebugLines(std::vector<PhysicsDebugLine>& out) {
    impl->drawer.out = &out;
    impl->world->setDebugDrawer(&impl->drawer);
    const btVector3 green(0.2f, 0.9f, 0.2f), yellow(0.95f, 0.85f, 0.1f);
    // A body that collides has a compound to draw; one without parts is passed over.
    for (auto& b : impl->bodies)
        if (b->inWorld && b->collides)
            impl->world->debugDrawObject(b->object->getWorldTransform(), b->compound.get(), green);
    for (auto& c : impl->colliders)
        if (c->inWorld)
            impl->world->debugDrawObject(c->object->getWorldTransform(), c->shape.get(),
                                         c->trigger ? yellow : green);
    // Taken back at once, as the drawer points at the caller's list.
    impl->world->setDebugDrawer(nullptr);
    const glm::vec3 red(0.95f, 0.15f, 0.1f);
    // The points of the last step, with normals as the lower collider of each pair sees them.
    for (const ContactPoint& p : impl->contacts) {
        out.push_back({p.point, p.point + p.normal * 0.25f, red});
    }
}

// ---- the static entry points ----

namespace Physics {

// Without an active world the functions here answer much as a fresh one would: default gravity,
// triggers found, no layers ignored and nothing hit. The setters then do nothing.
glm::vec3 gravity() {
    PhysicsWorld* w = PhysicsWorld::Active();
    return w ? w->gravity() : kDefaultGravity;
}
void SetGravity(const glm::vec3& value) {
    if (PhysicsWorld* w = PhysicsWorld::Active()) w->SetGravity(value);
}
bool queriesHitTriggers() {
    PhysicsWorld* w = PhysicsWorld::Active();
    return !w || w->queriesHitTriggers;
}
void SetQueriesHitTriggers(bool value) {
    if (PhysicsWorld* w = PhysicsWorld::Active()) w->queriesHitTriggers = value;
}
void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Active()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}
bool GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = PhysicsWorld::Active();
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
             uint32_t layerMask, EQueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Active();
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
             EQueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Active();
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}
bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                float maxDistance, uint32_t layerMask, EQueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Active();
    return w && w->SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers);
}
int OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out, uint32_t layerMask,
                  EQueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Active();
    // Results of an earlier call must not stay in the list when there is no world to ask.
    if (!w) {
        out.clear();
        return 0;
    }
    return w->OverlapSphere(center, radius, out, layerMask, triggers);
}
int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
               std::vector<Collider*>& out, uint32_t layerMask, EQueryTriggerInteraction triggers) {
    PhysicsWorld* w = PhysicsWorld::Active();
    if (!w) {
        out.clear();
        return 0;
    }
    return w->OverlapBox(center, halfExtents, rotation, out, layerMask, triggers);
}
long long NativeAllocationCount() {
    // Relaxed order is enough for a counter that guards no other data.
    return g_nativeAllocations.load(std::memory_order_relaxed);
}
void CollectDebugLines(std::vector<PhysicsDebugLine>& out) {
    if (PhysicsWorld* w = PhysicsWorld::Active()) w->CollectDebugLines(out);
}
size_t ContactCount() {
    PhysicsWorld* w = PhysicsWorld::Active();
    return w ? w->ContactCount() : 0;
}

}  // namespace Physics

}  // namespace holdrun
