/*
 * Keeps a trigger box under a runner's body, counts the blades it touches and passes its contacts
 * on to the runner. The trigger handlers raise ObstacleCount, and LateUpdate turns that count into
 * HasObstacleInside once a physics step has run. Counting comes before the runner lookup, so the
 * flag works even when no runner is found.
 */
#include "track/ObstacleDetector.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "runner/PersScript.h"
#include "slicing/CutterTrigger.h"

namespace holdrun {
namespace {

// Around a standing runner, whose body is a little under 2 m tall.
constexpr glm::vec3 kStandingCentre{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kStandingSize{0.7f, 2.0f, 0.7f};

}  // namespace

ObstacleDetector* ObstacleDetector::AddTo(GameObject& body) {
    GameObject* go =
        Engine::Get().CreateGameObject("Obstacle Detector of " + body.GetName(), body.transform());
    go->transform()->SetLocalPosition(kStandingCentre);
    go->transform()->SetLocalScale(kStandingSize);
    go->AddComponent<BoxCollider>()->isTrigger = true;
    // A trigger pair needs a body on one side; the blades have none.
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    return go->AddComponent<ObstacleDetector>();
}

// ---- ticks ----

void ObstacleDetector::LateUpdate() {
    const int64_t step = Time::physicsStepCount();
    // The first call only takes the current step count as its base, so steps is 0 and the call
    // returns below.
    if (lastPhysicsStep < 0) lastPhysicsStep = step;
    const int64_t steps = step - lastPhysicsStep;
    if (steps <= 0) return;  // no physics step this frame: nothing new is known
    lastPhysicsStep = step;
    // The count is zeroed only after a physics step, so contacts already counted survive frames
    // without one. One blade may be counted several times; all that matters is whether the total
    // is above zero.
    if (ObstacleCount > 0) {
        HasObstacleInside = true;
        framesWithoutObstacle = 0;
        ObstacleCount = 0;
        return;
    }
    framesWithoutObstacle += static_cast<int>(steps);
    // One empty step is not enough: the counter reaches 1 and the flag holds, then at 2 it clears.
    // A frame that ran two empty steps clears it at once.
    if (framesWithoutObstacle > 1) HasObstacleInside = false;
}

// ---- event handlers ----

void ObstacleDetector::OnTriggerEnter(Collider& other) {
    Count(other);
    PersScript* r = Runner();
    if (!r) return;
    const GameObject* go = other.gameObject();
    if (go->CompareTag("Needle"))
        r->OnNeedleContact(other);
    else if (go->CompareTag("Collectable"))
        r->OnCollectable(other);
    else
        r->OnTriggerEnter(other);
}

void ObstacleDetector::OnTriggerStay(Collider& other) {
    Count(other);
    if (PersScript* r = Runner()) r->OnTriggerStay(other);
}

void ObstacleDetector::OnTriggerExit(Collider& other) {
    // Needles are passed on both when they enter and when they leave; a blade's leaving shows only
    // as steps that count nothing.
    if (!other.gameObject()->CompareTag("Needle")) return;
    if (PersScript* r = Runner()) r->OnNeedleContact(other);
}

PersScript* ObstacleDetector::Runner() {
    // Relies on the detector being a direct child of the runner's body, as AddTo makes it. A
    // lookup that finds nothing is tried again on the next call.
    if (!runner)
        if (Transform* body = transform()->parent()) runner = body->gameObject()->GetComponent<PersScript>();
    return runner.Get();
}

void ObstacleDetector::Count(const Collider& other) {
    const GameObject* go = other.gameObject();
    if (go->layer() != BladeLayer) return;
    if (go->GetComponent<CutterTrigger>() || go->CompareTag("Revive Block")) ++ObstacleCount;
}

void ObstacleDetector::UpdateCollider(const glm::vec3& pos, const glm::vec3& upperBonePos) {
    // Height is left out: from (0, 0, 0) to (0.6, 0.3, 0.8) the flat distance is 1, so with
    // BoneVerticalOffset 1 and zero offsets l is 2 and the box is centred 1 along z.
    const float l =
        glm::length(glm::vec2(upperBonePos.x - pos.x, upperBonePos.z - pos.z)) + BoneVerticalOffset;
    transform()->SetLocalScale({1.0f + SizeOffset.x, 1.0f + SizeOffset.y, l + SizeOffset.z});
    transform()->SetLocalPosition({0.0f, (1.0f + SizeOffset.y) / 2.0f, l / 2.0f + PosOffset.z});
}

void ObstacleDetector::SwitchDetectorToNormal() {
    // Only stored here; the box itself changes at the next UpdateCollider call.
    PosOffset = normalPosOffset;
    SizeOffset = normalScaleOffset;
}

void ObstacleDetector::SwitchDetectorToRoll() {
    PosOffset = rollPosOffset;
    SizeOffset = rollScaleOffset;
}

void ObstacleDetector::DescribeFields(FieldVisitor& v) {
    v.Reference("runner", runner);
    v.Setting("BladeLayer", BladeLayer);
    v.State("HasObstacleInside", HasObstacleInside);
    v.State("framesWithoutObstacle", framesWithoutObstacle);
    v.Setting("ReactOnVerticalObstacles", ReactOnVerticalObstacles);
    v.Setting("ReactOnHorizontalObstacles", ReactOnHorizontalObstacles);
    v.Setting("BoneVerticalOffset", BoneVerticalOffset);
    v.State("PosOffset", PosOffset);
    v.State("SizeOffset", SizeOffset);
    v.Setting("normalPosOffset", normalPosOffset);
    v.Setting("normalScaleOffset", normalScaleOffset);
    v.Setting("rollPosOffset", rollPosOffset);
    v.Setting("rollScaleOffset", rollScaleOffset);
    v.State("ObstacleCount", ObstacleCount);
}

}  // namespace holdrun
