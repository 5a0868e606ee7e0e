/*
 * Drives the physics layer through the engine's own frames and checks contact calls, queries,
 * shape geometry, joints, forces, debug lines and repeatability. The fixture owns one engine per
 * test, and its helpers build boxes and balls inside a build scope so that their settings are
 * complete before the world sees them. Each tick lasts one physics step, so expected results can
 * name exact step numbers. Within a step FixedUpdate runs first, then the simulation, then the
 * contact calls, which is why a change made in FixedUpdate shows in the same step's contacts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsDebug.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace holdrun;

namespace {

constexpr float kStep = 0.02f;  // one frame is one physics step

// Counts finished steps. A contact call already sees its own step counted, while FixedUpdate still
// sees the count of the step before.
size_t StepIndex() {
    return Engine::Get().physicsWorld().stepCount();
}

// Writes "<kind><step>" for every contact call, e.g. "TE3 TS4 TX5" (trigger enter, stay, exit).
struct ContactLog : ComponentOf<ContactLog> {
    std::string* log = nullptr;
    std::function<void(Collider&)> onEnter;
    void Note(const char* what) {
        if (!log) return;
        if (!log->empty()) *log += ' ';
        *log += what + std::to_string(StepIndex());
    }
    void OnTriggerEnter(Collider& other) override {
        Note("TE");
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider&) override { Note("TS"); }
    void OnTriggerExit(Collider&) override { Note("TX"); }
    void OnCollisionEnter(const Collision& c) override {
        Note("CE");
        // Kept because the tests look at the collision many steps after the call. The contact
        // points are copied into a vector of their own for the same reason.
        lastEnter = c;
        lastContacts.assign(c.contacts.begin(), c.contacts.end());
    }
    void OnCollisionStay(const Collision&) override { Note("CS"); }
    void OnCollisionExit(const Collision& c) override {
        Note("CX");
        exitContacts = c.contactCount();
    }
    Collision lastEnter;
    std::vector<ContactPoint> lastContacts;
    // Stays at -1 until an exit is reported, so an exit with no contacts, which gives 0, can be
    // told from no exit at all.
    int exitContacts = -1;
};

// Moves its object by `velocity` every physics step; runs `atStep` once at that step.
struct StepMover : ComponentOf<StepMover> {
    glm::vec3 velocity{0.0f};
    size_t atStep = 0;
    std::function<void()> action;
    void FixedUpdate() override {
        transform()->Translate(velocity);
        // The coming step is not counted yet, hence the + 1: with atStep 6 the action runs when
        // five steps are done, before the contacts of step 6 are found.
        if (action && StepIndex() + 1 == atStep) action();
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    // Forgets which once-only lines have already been logged, so a test that counts them does not
    // depend on the tests run before it.
    void SetUp() override { Log::ResetOnce(); }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(kStep);
    }

    GameObject* Box(const char* name, const glm::vec3& position, const glm::vec3& size, int layer = 0,
                    bool trigger = false) {
        Engine::BuildScope build;  // as a scene is built: the settings are in before the world sees it
        GameObject* go = engine.CreateGameObject(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }
    // The scope holds the new object back until radius and kinematic flag are set, so a kinematic
    // ball is never seen as a falling one.
    GameObject* Ball(const char* name, const glm::vec3& position, float radius, bool kinematic,
                     int layer = 0) {
        Engine::BuildScope build;
        GameObject* go = engine.CreateGameObject(name);
        go->transform()->SetPosition(position);
        go->SetLayer(layer);
        go->AddComponent<SphereCollider>()->radius = radius;
        go->AddComponent<Rigidbody>()->isKinematic = kinematic;
        return go;
    }

    Engine engine;
};

// ---- contacts ----

struct PassCase {
    const char* name;
    bool zoneTrigger = true;
    bool moverBody = true;  // a kinematic body; without one the mover is a moving static collider
    bool moverTrigger = false;
    bool ignoreLayers = false;
    // What the mover does to the pair at step 6, while the two overlap.
    enum { None, DisableZoneCollider, DeactivateMover, DestroyMover } change = None;
    // The expected logs of the two sides are separate because a side that is switched off hears
    // nothing more, while the other may still get its exit.
    const char* zoneSees;
    const char* moverSees;
};

// A ball moved 0.3 per step along x (from step 2, once it has started) through a unit box at the
// origin overlaps it on steps 4 to 8; a change made at step 6 happens before that step's contacts.
const PassCase kPassCases[] = {
    {"kinematic body into a trigger", true, true, false, false, PassCase::None, "TE4 TS5 TS6 TS7 TS8 TX9",
     "TE4 TS5 TS6 TS7 TS8 TX9"},
    {"trigger on the moving body", false, true, true, false, PassCase::None, "TE4 TS5 TS6 TS7 TS8 TX9",
     "TE4 TS5 TS6 TS7 TS8 TX9"},
    {"no body on either side", true, false, false, false, PassCase::None, "", ""},
    {"kinematic against static is no collision", false, true, false, false, PassCase::None, "", ""},
    {"layer matrix excludes the pair", true, true, false, true, PassCase::None, "", ""},
    {"collider disabled inside", true, true, false, false, PassCase::DisableZoneCollider, "TE4 TS5 TX6",
     "TE4 TS5 TX6"},
    {"mover deactivated inside", true, true, false, false, PassCase::DeactivateMover, "TE4 TS5 TX6",
     "TE4 TS5"},
    {"mover destroyed inside", true, true, false, false, PassCase::DestroyMover, "TE4 TS5", "TE4 TS5"},
};

// Takes the engine and helpers from the fixture and one row of the table as its parameter.
class PassThrough : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassThrough, ContactCallsStepByStep) {
    const PassCase& c = GetParam();
    std::string zoneLog, moverLog;
    GameObject* zone = Box("zone", glm::vec3(0.0f), glm::vec3(1.0f), 8, c.zoneTrigger);
    zone->AddComponent<ContactLog>()->log = &zoneLog;
    // Held by pointer so that the scope can be closed in the middle of the test, once the mover is
    // complete.
    auto build = std::make_unique<Engine::BuildScope>();
    GameObject* mover = engine.CreateGameObject("mover");
    // The two overlap while |x| is below 0.5 + 0.25. Moving 0.3 a step from step 2 on, the ball is
    // at -1.0 on step 3, -0.7 on step 4, 0.5 on step 8 and 0.8 on step 9, so it enters on 4 and
    // exits on 9.
    mover->transform()->SetPosition({-1.6f, 0.0f, 0.0f});
    mover->SetLayer(13);
    auto* sphere = mover->AddComponent<SphereCollider>();
    sphere->radius = 0.25f;
    sphere->isTrigger = c.moverTrigger;
    if (c.moverBody) mover->AddComponent<Rigidbody>()->isKinematic = true;
    mover->AddComponent<ContactLog>()->log = &moverLog;
    auto* move = mover->AddComponent<StepMover>();
    move->velocity = {0.3f, 0.0f, 0.0f};
    build.reset();
    // Uses the layers given to zone and mover above; the three have to change together.
    if (c.ignoreLayers) Physics::IgnoreLayerCollision(8, 13);
    move->atStep = 6;
    if (c.change == PassCase::DisableZoneCollider)
        move->action = [zone] { zone->GetComponent<BoxCollider>()->SetEnabled(false); };
    // A mover switched off gets no exit call itself, but the zone still does. After a destroy
    // neither side gets one.
    if (c.change == PassCase::DeactivateMover) move->action = [mover] { mover->SetActive(false); };
    if (c.change == PassCase::DestroyMover) move->action = [this, mover] { engine.DestroyImmediate(mover); };

    Run(1);  // the first frame steps before anything has started; the mover starts moving in the second
    ASSERT_EQ(StepIndex(), 1u);
    Run(10);
    EXPECT_EQ(zoneLog, c.zoneSees);
    EXPECT_EQ(moverLog, c.moverSees);
}

// Turns each row's description into a test name by replacing whatever GoogleTest does not accept
// in one.
INSTANTIATE_TEST_SUITE_P(Physics, PassThrough, ::testing::ValuesIn(kPassCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(PhysicsTest, FallingBodyEntersStaysOnEveryStepAndExitsWhenTheGroundGoes) {
    std::string log;
    GameObject* ground = Box("ground", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f});
    // The ball's lowest point starts half a unit above the ground's top at y 0, so it falls before
    // it touches.
    GameObject* ball = Ball("ball", {0.0f, 1.0f, 0.0f}, 0.5f, false);
    auto* watch = ball->AddComponent<ContactLog>();
    watch->log = &log;
    Run(60);
    ASSERT_EQ(log.substr(0, 2), "CE") << log;
    // The landing step is read from the log instead of being assumed: from "CE17 CS18" this takes
    // the 17. The digits start at index 2 and end at the first space.
    const size_t enterStep = std::stoul(log.substr(2, log.find(' ') - 2));
    // Every later step reports a stay, none is skipped while the ball rests.
    std::string expected = "CE" + std::to_string(enterStep);
    // Runs up to and including the latest step, so one skipped stay makes the strings differ.
    for (size_t s = enterStep + 1; s <= StepIndex(); ++s) expected += " CS" + std::to_string(s);
    EXPECT_EQ(log, expected);
    EXPECT_EQ(watch->lastEnter.gameObject, ground);
    // The ground has a collider but no body, so there is none to report.
    EXPECT_EQ(watch->lastEnter.rigidbody, nullptr);
    ASSERT_FALSE(watch->lastContacts.empty());
    EXPECT_NEAR(watch->lastContacts[0].normal.y, 1.0f, 1e-3f)
        << "the normal points from the ground to the ball";
    EXPECT_NEAR(watch->lastContacts[0].point.y, 0.0f, 0.05f);
    EXPECT_LT(watch->lastEnter.relativeVelocity.y, 0.0f) << "the ground's velocity minus the falling ball's";
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f) << "the ball rests on the ground";

    log.clear();
    ground->GetComponent<BoxCollider>()->SetEnabled(false);
    // A collider switched off between frames is noticed in the next step, which reports the exit.
    const size_t exitStep = StepIndex() + 1;
    Run(5);
    EXPECT_EQ(log, "CX" + std::to_string(exitStep));
    EXPECT_EQ(watch->exitContacts, 0);
    // Five steps of free fall cover about 9.81 * 0.02 * 0.02 * 15 = 0.06, enough to pass the limit
    // from a resting height of 0.5.
    EXPECT_LT(ball->transform()->position().y, 0.45f) << "nothing holds the ball up now";
}

TEST_F(PhysicsTest, ChildColliderContactsReachTheBodysObjectToo) {
    std::string bodyLog, childLog, zoneLog;
    // The zone holds a log too, to show that it hears of the pair once, although two objects on
    // the other side are told.
    Box("zone", glm::vec3(0.0f), glm::vec3(1.0f), 0, true)->AddComponent<ContactLog>()->log = &zoneLog;
    auto build = std::make_unique<Engine::BuildScope>();
    GameObject* carrier = engine.CreateGameObject("carrier");
    carrier->transform()->SetPosition({-3.0f, 0.0f, 0.0f});
    carrier->AddComponent<Rigidbody>()->isKinematic = true;
    carrier->AddComponent<ContactLog>()->log = &bodyLog;
    GameObject* body = engine.CreateGameObject("body", carrier->transform());
    body->AddComponent<CapsuleCollider>()->radius = 0.3f;
    body->AddComponent<ContactLog>()->log = &childLog;
    build.reset();
    // The collider sits on a child without a body, so it has to find the one on its parent.
    EXPECT_EQ(body->GetComponent<CapsuleCollider>()->attachedRigidbody(), carrier->GetComponent<Rigidbody>());
    Run(1);
    // The first step ran with the carrier out of reach at x -3. Moving only the parent must carry
    // the child's collider into the zone.
    carrier->transform()->SetPosition(glm::vec3(0.0f));
    Run(1);
    EXPECT_EQ(zoneLog, "TE2");
    EXPECT_EQ(childLog, "TE2");
    EXPECT_EQ(bodyLog, "TE2");
}

TEST_F(PhysicsTest, CallbacksThatDestroyEitherObjectEndTheDispatchSafely) {
    // The first round destroys the object that came in, the second the zone whose callback is
    // running.
    for (bool destroyOther : {true, false}) {
        std::string zoneLog, moverLog;
        GameObject* zone = Box("zone", glm::vec3(0.0f), glm::vec3(1.0f), 0, true);
        auto* zoneWatch = zone->AddComponent<ContactLog>();
        zoneWatch->log = &zoneLog;
        GameObject* mover = Ball("mover", glm::vec3(5.0f), 0.25f, true);
        mover->AddComponent<ContactLog>()->log = &moverLog;
        // The raw pointers may dangle after the run; the handles tell which object is still there.
        const Handle<GameObject> zoneHandle = zone, moverHandle = mover;
        zoneWatch->onEnter = [this, destroyOther, zone](Collider& other) {
            engine.DestroyImmediate(destroyOther ? other.gameObject() : zone);
        };
        Run(1);
        // Both rounds share one engine and its step count, so the expected step is worked out from
        // the current one.
        const size_t enter = StepIndex() + 1;
        mover->transform()->SetPosition(glm::vec3(0.0f));
        Run(3);
        EXPECT_EQ(zoneLog, "TE" + std::to_string(enter)) << destroyOther;
        EXPECT_EQ(moverLog, "") << "the zone's call came first and ended the pair";
        // Removes the survivor, so the next round starts without it and nothing is left pointing
        // at this round's strings.
        for (const Handle<GameObject>& left : {zoneHandle, moverHandle})
            if (left) engine.DestroyImmediate(left.Get());
    }
}

// ---- queries ----

struct QueryCase {
    const char* name;
    // True casts a sphere of radius 0.5, false a thin ray.
    bool sphere;
    glm::vec3 origin;
    float maxDistance;
    uint32_t mask;
    EQueryTriggerInteraction triggers;
    const char* expectHit;  // nullptr: no hit
    // How far the ray or the sphere's centre travels before the hit; not looked at when no hit is
    // expected.
    float distance;
};

const QueryCase kQueryCases[] = {
    {"triggers hit",
     false,
     {0, 10, 0},
     100,
     Layers::kAllMask,
     EQueryTriggerInteraction::Collide,
     "volume",
     7.5f},
    {"triggers ignored",
     false,
     {0, 10, 0},
     100,
     Layers::kAllMask,
     EQueryTriggerInteraction::Ignore,
     "ground",
     10},
    {"global setting hits triggers",
     false,
     {0, 10, 0},
     100,
     Layers::kAllMask,
     EQueryTriggerInteraction::UseGlobal,
     "volume",
     7.5f},
    {"mask picks the ground",
     false,
     {0, 10, 0},
     100,
     Layers::Mask({Layers::kGround}),
     EQueryTriggerInteraction::Collide,
     "ground",
     10},
    {"mask without the layers",
     false,
     {0, 10, 0},
     100,
     Layers::Mask({Layers::kPlatforms}),
     EQueryTriggerInteraction::Collide,
     nullptr,
     0},
    {"too short", false, {0, 10, 0}, 5, Layers::kAllMask, EQueryTriggerInteraction::Ignore, nullptr, 0},
    {"default mask skips Ignore Raycast",
     false,
     {5, 10, 0},
     100,
     Layers::kDefaultQueryMask,
     EQueryTriggerInteraction::Ignore,
     "ground",
     10},
    {"all layers find Ignore Raycast",
     false,
     {5, 10, 0},
     100,
     Layers::kAllMask,
     EQueryTriggerInteraction::Ignore,
     "hidden",
     9},
    {"sphere to the ground",
     true,
     {0, 10, 0},
     100,
     Layers::kAllMask,
     EQueryTriggerInteraction::Ignore,
     "ground",
     9.5f},
    {"sphere grazes the trigger a ray misses",
     true,
     {1.3f, 10, 0},
     100,
     Layers::kAllMask,
     EQueryTriggerInteraction::Collide,
     "volume",
     7.1f},  // the sphere meets the top edge at x 1
    {"sphere with the trigger ignored",
     true,
     {1.3f, 10, 0},
     100,
     Layers::kAllMask,
     EQueryTriggerInteraction::Ignore,
     "ground",
     9.5f},
    {"sphere against a mask",
     true,
     {0, 10, 0},
     100,
     Layers::Mask({Layers::kBlade}),
     EQueryTriggerInteraction::Ignore,
     nullptr,
     0},
};

class Queries : public PhysicsTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(Queries, DownwardsAgainstMasksAndTriggers) {
    const QueryCase& c = GetParam();
    // The volume is the only trigger and hangs over the ground at x 0; the hidden box stands at x
    // 5. The choice of origin therefore decides which of them can be in the way.
    Box("ground", {0, -0.5f, 0}, {20, 1, 20}, Layers::kGround);
    Box("volume", {0, 2, 0}, {2, 1, 2}, Layers::kBlade, true);
    Box("hidden", {5, 0.5f, 0}, {1, 1, 1}, Layers::kIgnoreRaycast);
    RaycastHit hit;
    const glm::vec3 down(0, -1, 0);
    const bool found = c.sphere
                           ? Physics::SphereCast(c.origin, 0.5f, down, hit, c.maxDistance, c.mask, c.triggers)
                           : Physics::Raycast(c.origin, down, hit, c.maxDistance, c.mask, c.triggers);
    // Stops the test on a mismatch, since the checks below read the hit.
    ASSERT_EQ(found, c.expectHit != nullptr);
    if (!found) return;
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject()->GetName(), c.expectHit);
    EXPECT_EQ(hit.transform, hit.collider->transform());
    EXPECT_NEAR(hit.distance, c.distance, c.sphere ? 0.05f : 0.02f);  // a box's rounded edges
    // For a sphere the distance is that of its centre, not of the point touched, and on an edge
    // the normal is not straight up, so these two hold for rays only.
    if (!c.sphere) {
        EXPECT_NEAR(hit.point.y, c.origin.y - c.distance, 0.02f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, Queries, ::testing::ValuesIn(kQueryCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(PhysicsTest, QueriesRefuseBadInputAndOverlapsComeInCreationOrder) {
    Box("a", {0, 0, 0}, {1, 1, 1});
    Box("b", {0.8f, 0, 0}, {1, 1, 1}, 0, true);
    Box("far", {10, 0, 0}, {1, 1, 1});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit hit;
    // A direction that is not a number, one of zero length, and a bad origin or radius are all
    // answered with "no hit".
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, nan, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({nan, 10, 0}, {0, -1, 0}, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 10, 0}, nan, {0, -1, 0}, hit));
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -3, 0}, hit)) << "a direction need not be unit length";

    std::vector<Collider*> found;
    // The sphere reaches from x -0.1 to 0.9, so it touches a, which ends at 0.5, and b, which
    // begins at 0.3, but not the far box.
    EXPECT_EQ(Physics::OverlapSphere({0.4f, 0, 0}, 0.5f, found), 2);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject()->GetName(), "a");
    EXPECT_EQ(found[1]->gameObject()->GetName(), "b");
    EXPECT_EQ(
        Physics::OverlapSphere({0.4f, 0, 0}, 0.5f, found, Layers::kAllMask, EQueryTriggerInteraction::Ignore),
        1);
    EXPECT_EQ(Physics::OverlapBox({10, 0, 0}, {0.2f, 0.2f, 0.2f}, glm::quat(1, 0, 0, 0), found), 1);
    // The list still held a from the query before. Finding "far" in first place shows that each
    // query replaces the contents and does not append.
    EXPECT_EQ(found[0]->gameObject()->GetName(), "far");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, nan, found), 0);
}

// No frame is run here: the answers have to come from the current settings and transform, not from
// the last step.
TEST_F(PhysicsTest, ClosestPointAndBoundsFollowTheShapeAndItsTransform) {
    GameObject* b = Box("box", {0, 0, 0}, {2, 2, 2});
    b->transform()->SetLocalScale({2, 1, 1});
    auto* box = b->GetComponent<BoxCollider>();
    // A size of 2 scaled by 2 along x reaches 2 from the centre.
    EXPECT_NEAR(glm::distance(box->ClosestPoint({5, 0, 0}), glm::vec3(2, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(box->ClosestPoint({0.5f, 0.5f, 0}), glm::vec3(0.5f, 0.5f, 0)), 0.0f, 1e-5f)
        << "inside answers itself";
    EXPECT_NEAR(box->bounds().extents.x, 2.0f, 1e-5f);

    GameObject* s = engine.CreateGameObject("sphere");
    s->transform()->SetPosition({0, 5, 0});
    auto* sphere = s->AddComponent<SphereCollider>();
    sphere->radius = 1.0f;
    sphere->center = {0, 1, 0};
    // The object's height 5 plus the centre's offset 1 plus the radius 1 puts the top at 7.
    EXPECT_NEAR(glm::distance(sphere->ClosestPoint({0, 10, 0}), glm::vec3(0, 7, 0)), 0.0f, 1e-5f);

    GameObject* c = engine.CreateGameObject("capsule");
    c->transform()->SetRotation(Euler(0, 0, 90));  // lying along x
    auto* capsule = c->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 3.0f;
    // The height of 3 includes the round ends, so the tip is 1.5 from the centre.
    EXPECT_NEAR(glm::distance(capsule->ClosestPoint({4, 0, 0}), glm::vec3(1.5f, 0, 0)), 0.0f, 1e-4f);
    // The straight part reaches 3 / 2 - 0.5 = 1 to either side. At x 0.7 the nearest point is
    // therefore straight above the axis, one radius up.
    EXPECT_NEAR(glm::distance(capsule->ClosestPoint({0.7f, 3, 0}), glm::vec3(0.7f, 0.5f, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(capsule->bounds().extents.x, 1.5f, 1e-4f);
    EXPECT_NEAR(capsule->bounds().extents.y, 0.5f, 1e-4f);
}

TEST_F(PhysicsTest, SettingsChangedAtRunTimeTakeEffectAtTheNextStep) {
    GameObject* target = Box("target", {0, 0, 0}, {1, 1, 1});
    auto* box = target->GetComponent<BoxCollider>();
    RaycastHit hit;
    // A new collider can be found before any step has run; the changes below are each given one
    // step first.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    box->size = {1, 4, 1};
    Run(1);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    // Half of the new height puts the top at 2, and moving the centre up by 1 then puts it at 3, a
    // distance of 7.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f) << "size";
    box->center = {0, 1, 0};
    Run(1);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f) << "centre";
    target->transform()->SetLocalScale({1, 0.5f, 1});
    Run(1);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    // The scale halves the offset as well as the size: (1 + 2) * 0.5 puts the top at 1.5. Had the
    // centre kept its full offset, the top would be at 2 and the distance 8.
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f) << "scale, the centre's too";
    target->SetLayer(Layers::kSteps);
    Run(1);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Layers::Mask({Layers::kGround})));
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Layers::Mask({Layers::kSteps}))) << "layer";
    box->isTrigger = true;
    Run(1);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100, Layers::kAllMask,
                                  EQueryTriggerInteraction::Ignore))
        << "trigger flag";
}

TEST_F(PhysicsTest, MeshCollidersCatchAConvexHullOnATriangleFloor) {
    auto floor = std::make_shared<Mesh>();
    floor->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Both triangles are wound so that their normals point up, towards the falling piece.
    floor->SetIndices({0, 2, 1, 0, 3, 2}, 0);
    floor->RecalculateBounds();
    auto build = std::make_unique<Engine::BuildScope>();
    engine.CreateGameObject("floor")->AddComponent<MeshCollider>()->sharedMesh = floor;
    auto cube = std::make_shared<Mesh>();
    // The three low bits of i choose the signs of x, y and z, which gives the eight corners of a
    // unit cube; i = 5 is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        cube->vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    // One triangle does not describe the cube. The test relies on the hull being made from all the
    // vertices.
    cube->SetIndices({0, 1, 2}, 0);
    GameObject* piece = engine.CreateGameObject("piece");
    piece->transform()->SetPosition({0, 2, 0});
    auto* hull = piece->AddComponent<MeshCollider>();
    hull->sharedMesh = cube;
    hull->convex = true;
    piece->AddComponent<Rigidbody>();
    build.reset();
    RaycastHit hit;
    // At x 1 and z 1 the ray passes beside the piece, which reaches only 0.5 from its centre, and
    // so tests the floor alone.
    ASSERT_TRUE(Physics::Raycast({1, 3, 1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->GetName(), "floor");
    Run(100);
    // Resting height is half the cube's edge; the tolerance leaves room for the contact margin.
    EXPECT_NEAR(piece->transform()->position().y, 0.5f, 0.06f);
}

// ---- the world's lifetime and the step ----

TEST_F(PhysicsTest, SceneLoadPutsGravityAndTheLayerMatrixBack) {
    engine.RegisterScene(1, "heavy", [] {
        Physics::SetGravity({0, -20, 0});
        Physics::IgnoreLayerCollision(Layers::kDebris, Layers::kGround);
    });
    engine.RegisterScene(2, "plain", [this] { Ball("ball", {0, 10, 0}, 0.5f, false); });
    engine.LoadSceneNow(1);
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -20, 0));
    // The pair was set in the other order, so the matrix has to be symmetric.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::kGround, Layers::kDebris));
    engine.LoadSceneNow(2);
    EXPECT_EQ(Physics::gravity(), Physics::kDefaultGravity);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layers::kDebris, Layers::kGround));
    Run(50);
    // 50 steps of 0.02 make one second of free fall, and the plain scene has no ground to stop it.
    EXPECT_NEAR(engine.Find("ball")->GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);
}

TEST_F(PhysicsTest, NothingMovesOrTouchesAtTimeScaleZero) {
    std::string log;
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = Ball("ball", {0, 0.6f, 0}, 0.5f, false);
    ball->AddComponent<ContactLog>()->log = &log;
    Time::SetTimeScale(0.0f);
    Run(30);
    EXPECT_EQ(StepIndex(), 0u);
    // Compared exactly on purpose: with no step run, the position must not change even by
    // rounding.
    EXPECT_EQ(ball->transform()->position().y, 0.6f);
    EXPECT_EQ(log, "");
    Time::SetTimeScale(1.0f);
    Run(10);
    EXPECT_EQ(StepIndex(), 10u);
    // The gap of 0.1 takes about seven steps to fall through, so ten are enough for the first
    // contact.
    EXPECT_EQ(log.substr(0, 2), "CE");
}

// Debris on a floor with a kinematic sweeper and a swinging pendulum, run twice in fresh worlds.
TEST_F(PhysicsTest, TheSameSceneTwiceGivesBitIdenticalPoses) {
    std::vector<Rigidbody*> bodies;
    // Runs the loaded scene for 600 steps, then writes seven floats for each body. The bodies are
    // collected again on each call, since the earlier pointers belong to a scene that has been
    // unloaded.
    auto record = [&] {
        std::vector<float> poses;
        for (int i = 0; i < 600; ++i) engine.Tick(kStep);
        bodies.clear();
        // Goes through the tree under one root, so both runs list their bodies in the same order
        // and the floats line up.
        engine.Find("root")->GetComponentsInChildren<Rigidbody>(bodies);
        for (Rigidbody* rb : bodies) {
            const glm::vec3 p = rb->transform()->position();
            const glm::quat q = rb->transform()->rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return poses;
    };
    engine.RegisterScene(1, "pile", [this] {
        Transform* root = engine.CreateGameObject("root")->transform();
        GameObject* floor = engine.CreateGameObject("floor", root);
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
        // Positions, turns, shapes and masses all follow from the index, with nothing random, so
        // both runs start from the same state.
        for (int i = 0; i < 20; ++i) {
            const float f = static_cast<float>(i);
            GameObject* d = engine.CreateGameObject("debris", root);
            d->SetLayer(Layers::kDebris);
            d->transform()->SetPositionAndRotation(
                {0.3f * static_cast<float>(i % 5) - 0.6f, 1.0f + 0.7f * f, 0.1f * static_cast<float>(i % 3)},
                Euler(7.0f * f, 11.0f * f, 0));
            if (i % 2)
                d->AddComponent<BoxCollider>()->size = {0.4f, 0.3f, 0.5f};
            else
                d->AddComponent<SphereCollider>()->radius = 0.25f;
            d->AddComponent<Rigidbody>()->mass = 0.5f + 0.1f * f;
        }
        GameObject* sweeper = engine.CreateGameObject("sweeper", root);
        sweeper->transform()->SetPosition({-4, 0.5f, 0});
        sweeper->AddComponent<BoxCollider>()->size = {0.5f, 1, 4};
        // 0.02 a step carries the sweeper from x -4 to about 8 in 600 steps, right through the
        // debris dropped around x 0. It has no Rigidbody and so is not among the recorded bodies.
        sweeper->AddComponent<StepMover>()->velocity = {0.02f, 0, 0};
        GameObject* pivot = engine.CreateGameObject("pivot", root);
        pivot->transform()->SetPosition({3, 4, 0});
        pivot->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* bob = engine.CreateGameObject("bob", root);
        bob->transform()->SetPosition({4.5f, 4, 0});
        bob->AddComponent<SphereCollider>()->radius = 0.3f;
        bob->AddComponent<Rigidbody>();
        auto* joint = bob->AddComponent<CharacterJoint>();
        joint->connectedBody = pivot->GetComponent<Rigidbody>();
        // In the bob's own space this is the pivot's position, as the bob starts 1.5 to its right
        // at the same height. It begins level and has to swing down.
        joint->anchor = {-1.5f, 0, 0};
    });
    engine.LoadSceneNow(1);
    const std::vector<float> first = record();
    std::vector<std::unique_ptr<int>> shuffle;  // moves the next world's allocations elsewhere
    for (int i = 0; i < 100; ++i) shuffle.push_back(std::make_unique<int>(i));
    engine.LoadSceneNow(1);
    const std::vector<float> second = record();
    // Twenty pieces of debris, the pivot and the bob make 22 bodies, at three floats of position
    // and four of rotation each.
    ASSERT_EQ(first.size(), 22u * 7u);
    // Compares the bytes, because comparing as floats would let 0.0 and -0.0 pass as equal.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The pile did something: the sweeper pushed debris and the bob swung on its joint.
    const glm::vec3 bob = engine.Find("bob")->transform()->position();
    EXPECT_NEAR(glm::distance(bob, glm::vec3(3, 4, 0)), 1.5f, 0.05f);
    EXPECT_LT(bob.y, 3.5f);
}

TEST_F(PhysicsTest, ACopiedBodyHasItsOwnBody) {
    GameObject* original = Ball("ball", {0, 10, 0}, 0.5f, false);
    Run(10);
    const glm::vec3 velocityAtCopy = original->GetComponent<Rigidbody>()->velocity();
    GameObject* copy = engine.Instantiate(*original, {5, 10, 0}, glm::quat(1, 0, 0, 0));
    auto* copyBody = copy->GetComponent<Rigidbody>();
    ASSERT_NE(copyBody, nullptr);
    EXPECT_EQ(copyBody->velocity(), velocityAtCopy) << "a live copy goes on as it was";
    // The copied collider must belong to the copied body; still tied to the original, it would
    // move with the wrong one.
    EXPECT_EQ(copy->GetComponent<SphereCollider>()->attachedRigidbody(), copyBody);
    copyBody->SetVelocity({0, 5, 0});
    const float originalY = original->transform()->position().y;
    Run(5);
    EXPECT_LT(original->transform()->position().y, originalY);
    // Five steps at a starting speed of 5 gain 0.5, less about 0.06 for gravity. After the five
    // further steps below it is still rising, so 10 remains a valid limit.
    EXPECT_GT(copy->transform()->position().y, 10.0f);
    EXPECT_NEAR(copy->transform()->position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(original->transform()->position().x, 0.0f, 1e-4f);
    engine.DestroyImmediate(original);
    Run(5);
    EXPECT_GT(copy->transform()->position().y, 10.0f) << "the copy outlives its original";
}

TEST_F(PhysicsTest, NonFiniteAndDegenerateInputIsRefusedWithOneLinePerBody) {
    std::vector<std::string> lines;
    // The sink writes into a local vector and has to be taken out before the test returns.
    Log::SetSink([&](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = Ball("nanball", {0, 2, 0}, 0.5f, false);
    // Zero height gives no volume to build a shape from, so this box accounts for the second log
    // line.
    GameObject* flat = Box("flat", {3, 0, 0}, {1, 0, 1});
    GameObject* witness = Ball("witness", {-3, 2, 0}, 0.5f, false);
    auto* rb = ball->GetComponent<Rigidbody>();
    // Four bad values through four different calls, and a position at infinity further down, must
    // add up to a single line for this ball.
    rb->SetVelocity({nan, 0, 0});
    rb->AddForce({0, nan, 0}, EForceMode::Impulse);
    rb->AddExplosionForce(nan, glm::vec3(0), 5);
    rb->MovePosition({nan, 0, 0});
    Run(3);
    ball->transform()->SetPosition({std::numeric_limits<float>::infinity(), 0, 0});
    Run(3);
    ball->transform()->SetPosition({0, 2, 0});
    // From rest, falling the 1.5 to the ground takes about 28 steps, so far fewer frames would
    // catch the ball in the air.
    Run(30);
    Log::SetSink(nullptr);
    int ballLines = 0, flatLines = 0;
    for (const std::string& l : lines) {
        EXPECT_EQ(l.rfind("[Physics] ", 0), 0u) << l;
        // Each comparison adds 1 or 0, so these count the lines that name the object.
        ballLines += l.find("nanball") != std::string::npos;
        flatLines += l.find("flat") != std::string::npos;
    }
    EXPECT_EQ(ballLines, 1);
    EXPECT_EQ(flatLines, 1);
    EXPECT_EQ(lines.size(), 2u);
    const glm::vec3 p = ball->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.y, 0.5f, 0.1f) << "back on a good pose, the ball falls and rests";
    EXPECT_NEAR(witness->transform()->position().y, 0.5f, 0.05f) << "the others went on";
    EXPECT_FALSE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, 4.9f)) << "a flat box is not in the world";
    (void)flat;
}

TEST_F(PhysicsTest, JointsHoldTheirBodyAtTheAnchor) {
    // 0 is a fixed joint, 1 a hinge and 2 a character joint, all in the same setup.
    for (int type = 0; type < 3; ++type) {
        auto build = std::make_unique<Engine::BuildScope>();
        GameObject* pivot = engine.CreateGameObject("pivot");
        pivot->transform()->SetPosition({0, 5, 0});
        pivot->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* bob = Ball("bob", {1, 5, 0}, 0.2f, false);
        Joint* joint = nullptr;
        if (type == 0) joint = bob->AddComponent<FixedJoint>();
        if (type == 1) {
            auto* hinge = bob->AddComponent<HingeJoint>();
            // Turning about z keeps the swing in the x-y plane, which the check on p.z relies on.
            hinge->axis = {0, 0, 1};
            joint = hinge;
        }
        if (type == 2) joint = bob->AddComponent<CharacterJoint>();
        joint->connectedBody = pivot->GetComponent<Rigidbody>();
        // Given in the bob's own space: one unit back along x from (1, 5, 0) is the pivot. The
        // distance checked below is therefore the arm's length.
        joint->anchor = {-1, 0, 0};
        build.reset();
        Run(100);
        const glm::vec3 p = bob->transform()->position();
        EXPECT_NEAR(glm::distance(p, glm::vec3(0, 5, 0)), 1.0f, 0.05f) << type;
        if (type == 0) {
            EXPECT_NEAR(p.y, 5.0f, 0.1f) << "a fixed joint does not swing (it sags a little)";
        }
        if (type != 0) {
            EXPECT_LT(p.y, 4.5f) << type << ": it swings down";
        }
        if (type == 1) {
            EXPECT_NEAR(p.z, 0.0f, 1e-3f) << "a hinge swings in its plane";
        }
        // Takes away the connected body while the joint still refers to it. The bob must fall
        // free, and in one second it drops well past the limit of 2.
        engine.DestroyImmediate(pivot);
        Run(50);
        EXPECT_GT(glm::distance(bob->transform()->position(), glm::vec3(0, 5, 0)), 2.0f)
            << type << ": without its pivot nothing holds it";
        // Cleared away so that the next joint type starts in an empty world.
        engine.DestroyImmediate(bob);
    }
}

TEST_F(PhysicsTest, ForcesOfEveryModeAndTheExtraAcceleration) {
    struct ModeCase {
        EForceMode mode;
        float expectedSpeed;  // after one step, body of mass 2, push 10 along x
    };
    // For a push of 10 on mass 2, the force gives 10 / 2 * 0.02 = 0.1 and the acceleration, which
    // ignores mass, 0.2. The impulse gives 5 at once and the velocity change 10, with neither mass
    // nor time in it.
    const ModeCase cases[] = {{EForceMode::Force, 10.0f / 2.0f * kStep},
                              {EForceMode::Acceleration, 10.0f * kStep},
                              {EForceMode::Impulse, 10.0f / 2.0f},
                              {EForceMode::VelocityChange, 10.0f}};
    for (const ModeCase& c : cases) {
        GameObject* go = Ball("pushed", {0, 0, 0}, 0.5f, false);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->mass = 2.0f;
        rb->useGravity = false;
        // Lets the changed mass and the gravity switch reach the body before the push is measured.
        Run(1);
        rb->AddForce({10, 0, 0}, c.mode);
        Run(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        engine.DestroyImmediate(go);
    }
    GameObject* go = Ball("lifted", {0, 0, 0}, 0.5f, false);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->extraAcceleration = {0, 9.81f, 0};
    rb->drag = 0.0f;
    Run(20);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-4f) << "the extra acceleration cancels gravity";
    rb->AddExplosionForce(10.0f, {0, -1, 0}, 4.0f, 0.0f, EForceMode::VelocityChange);
    // The blast is 1 below the centre with a radius of 4, so the strength is 1 - 1 / 4. No step is
    // run, so this mode has to change the velocity at once.
    EXPECT_NEAR(rb->velocity().y, 10.0f * 0.75f, 1e-4f) << "a quarter of the radius away: three quarters";
    rb->AddExplosionForce(10.0f, {0, -5, 0}, 4.0f, 0.0f, EForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().y, 7.5f, 1e-4f) << "outside the radius: nothing";
}

TEST_F(PhysicsTest, DebugViewDrawsOutlinesInTheirColoursAndCountsContacts) {
    Box("ground", {0, -0.5f, 0}, {10, 1, 10});
    Box("volume", {0, 3, 0}, {1, 1, 1}, 0, true);
    // Placed 0.01 into the ground, so that the contact exists from the start without waiting for a
    // fall.
    Ball("ball", {0, 0.49f, 0}, 0.5f, false);
    Run(2);
    EXPECT_EQ(Physics::ContactCount(), 1u);
    std::vector<PhysicsDebugLine> lines;
    Physics::CollectDebugLines(lines);
    int green = 0, yellow = 0, red = 0;
    // Sorts lines by colour with ranges that do not overlap: green needs little red, yellow needs
    // much of both, red needs almost no green.
    for (const PhysicsDebugLine& l : lines) {
        green += l.color.g > 0.8f && l.color.r < 0.5f;
        yellow += l.color.r > 0.9f && l.color.g > 0.8f;
        red += l.color.r > 0.9f && l.color.g < 0.2f;
    }
    // Twelve edges for the ground box and at least one line for the ball, whose number of segments
    // is left open.
    EXPECT_GE(green, 12 + 1) << "the ground box and the ball";
    EXPECT_EQ(yellow, 12) << "the trigger box's edges";
    EXPECT_GE(red, 1) << "the contact's normal";
}

}  // namespace
