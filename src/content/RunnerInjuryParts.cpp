/*
 * Adds to a runner body what it needs for being knocked over and stunned, and hands the pieces to
 * PersScript. Build first makes a hidden ragdoll of jointed capsules beside the animated skeleton,
 * paired bone by bone through a RagdollBlender, then the stars over the head. After that it
 * searches the body's direct children for the detector and the named skinned meshes, so those must
 * have been built before. The ragdoll, its floor and the stars start inactive.
 */
#include "content/RunnerInjuryParts.h"

#include "content/RunnerBody.h"
#include "content/RunnerRig.h"
#include "content/SoundSynth.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Layers.h"
#include "platform/physics/RagdollBlender.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Shapes.h"
#include "platform/scene/SkinnedMeshRenderer.h"
#include "runner/PersScript.h"
#include "track/ObstacleDetector.h"
#include "track/obstacles/MotionHelpers.h"
#include "track/obstacles/RunnerContact.h"

namespace holdrun {
namespace {

using B = ERunnerBone;

// The knock-over floor: the road's width and more than a thrown body's flight.
constexpr float kFloorWidth = 8.0f;
// Along the body's z axis, as the scale in BuildRagdoll applies it.
constexpr float kFloorLength = 40.0f;

// One physics bone per slot of the blender, parents first: the bone it drives, the slot it hangs
// from, how far it reaches along the bone and how thick it is.
struct RagdollPart {
    B bone;
    int parentSlot;
    float length;
    float radius;
};
// A parentSlot is a row number in this table: ForearmL, row 4, names 3, which is UpperArmL.
// Inserting a row shifts the numbers after it, and the first three rows must stay the trunk
// because bonesToHit takes them by index.
constexpr RagdollPart kParts[] = {
    {B::Hips, -1, 0.40f, 0.17f},     {B::Spine2, 0, 0.18f, 0.17f},   {B::Spine3, 1, 0.50f, 0.16f},
    {B::UpperArmL, 2, 0.26f, 0.05f}, {B::ForearmL, 3, 0.30f, 0.05f}, {B::UpperArmR, 2, 0.26f, 0.05f},
    {B::ForearmR, 5, 0.30f, 0.05f},  {B::ThighL, 0, 0.29f, 0.06f},   {B::ShinL, 7, 0.30f, 0.06f},
    {B::ThighR, 0, 0.29f, 0.06f},    {B::ShinR, 9, 0.30f, 0.06f},
};
// The limbs hang down from their joints; the spine grows up.
bool HangsDown(B bone) {
    // Decides both the side on which a capsule lies from its joint and how far the joint may
    // swing. Another trunk bone added to kParts has to be listed here as well.
    return bone != B::Hips && bone != B::Spine2 && bone != B::Spine3;
}

// Every bone named in kParts must exist in the rig, since the pointers are used unchecked. The
// ragdoll is held back in three ways: the blender is disabled, the bodies are kinematic and their
// parent is inactive.
void BuildRagdoll(GameObject& body, RunnerRig& rig, PersScript& runner) {
    Engine& e = Engine::Get();
    GameObject* parent = e.CreateGameObject(RunnerInjuryParts::kRagdollName, body.transform());
    auto* blender = body.AddComponent<RagdollBlender>();
    blender->SetEnabled(false);
    std::vector<Rigidbody*> bodies;
    for (const RagdollPart& part : kParts) {
        Transform* animated = rig.Bone(part.bone);
        GameObject* go =
            e.CreateGameObject(std::string(RunnerRig::BoneName(part.bone)) + " Body", parent->transform());
        go->SetLayer(Layers::kDebris);
        // Each part starts at its bone's world pose, so the ragdoll matches the body as it stands
        // when built.
        go->transform()->SetPositionAndRotation(animated->position(), animated->rotation());
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = part.parentSlot < 0 ? 3.0f : 1.0f;
        rb->angularDrag = 0.5f;
        rb->isKinematic = true;
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->radius = part.radius;
        // A capsule cannot be shorter than its two round ends. Spine2 reaches 0.18 but has radius
        // 0.17, so its height becomes 0.34; the thigh keeps its 0.29.
        capsule->height = std::max(part.length, 2.0f * part.radius);
        // Centres the capsule halfway along the bone: y = -0.145 for a thigh of 0.29, y = 0.2 for
        // the hips.
        capsule->center = {0.0f, (HangsDown(part.bone) ? -0.5f : 0.5f) * part.length, 0.0f};
        if (part.parentSlot >= 0) {
            auto* joint = go->AddComponent<CharacterJoint>();
            // The parent's body is already in the list because its row comes earlier.
            joint->connectedBody = bodies[static_cast<size_t>(part.parentSlot)];
            joint->axis = {0.0f, 1.0f, 0.0f};
            joint->swingAxis = {1.0f, 0.0f, 0.0f};
            // Limbs swing widely, 70 by 40 degrees, while the trunk is kept stiff at 25 by 20 so
            // that it does not fold.
            joint->swing1Limit = HangsDown(part.bone) ? 70.0f : 25.0f;
            joint->swing2Limit = HangsDown(part.bone) ? 40.0f : 20.0f;
            joint->twistLimit = 15.0f;
        }
        bodies.push_back(rb);
        // Pushed in table order like bodies, so a slot number means the same part in both lists.
        blender->boneSlots.push_back({go->transform(), animated});
    }
    parent->SetActive(false);
    // Centred half a unit down and one unit thick, its top lies at the height of the body's
    // origin.
    GameObject* floor = Shapes::Empty("Ragdoll Floor", body.transform(), {0.0f, -0.5f, 0.0f});
    floor->SetLayer(Layers::kGround);
    floor->transform()->SetLocalScale({kFloorWidth, 1.0f, kFloorLength});
    floor->AddComponent<BoxCollider>();
    floor->SetActive(false);
    runner.ragdollFloor = floor;
    runner.ragdollBlender = blender;
    runner.ragdollParentGO = parent;
    runner.standUpPivotBone = rig.Bone(B::Hips);
    runner.bonesToHit = {bodies[0], bodies[1], bodies[2]};
}

void BuildStars(PersScript& runner, RunnerRig& rig) {
    GameObject* stars = Shapes::Empty(RunnerInjuryParts::kStarsName, rig.Bone(B::Head), {0.0f, 0.55f, 0.0f});
    auto look = Shapes::Lit("Stunned Star", {1.0f, 0.86f, 0.2f, 1.0f});
    auto mesh = Shapes::Sphere("Stunned Star", 0.07f, 6, 10);
    constexpr int kStars = 5;
    for (int i = 0; i < kStars; ++i) {
        // Five stars stand 72 degrees apart on a circle of radius 0.35; star 1 lands at about
        // (0.11, 0.33).
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kStars;
        Shapes::MeshObject("Star", stars->transform(), mesh, look)
            ->transform()
            ->SetLocalPosition({0.35f * std::cos(a), 0.35f * std::sin(a), 0.0f});
    }
    // Laid flat over the head (the stars' plane is turned by 90° about x), spinning about its axis.
    stars->AddComponent<RotateLoop>()->m_Rotation = {0.0f, 0.0f, 4.0f};
    stars->SetActive(false);
    runner.stunnedStars = stars;
}

}  // namespace

void RunnerInjuryParts::Build(GameObject& body, RunnerRig& rig, PersScript& runner) {
    BuildRagdoll(body, rig, runner);
    BuildStars(runner, rig);
    // Meshes are recognised by the names RunnerBody gives them, so a child under another name
    // leaves its field unset.
    for (Transform* child : body.transform()->GetChildren()) {
        GameObject* go = child->gameObject();
        if (auto* d = go->GetComponent<ObstacleDetector>()) runner.Detector = d;
        auto* smr = go->GetComponent<SkinnedMeshRenderer>();
        if (!smr) continue;
        if (go->GetName() == RunnerBody::kFillName) runner.fill_SMR = smr;
        if (go->GetName() == RunnerBody::kHandsName) runner.hands_SMR = smr;
        if (go->GetName() == RunnerBody::kLegsName) runner.legs_SMR = smr;
    }
    // The detector is the body's volume: what the damaging obstacles touch.
    if (ObstacleDetector* d = runner.Detector.Get()) d->gameObject()->SetTag(RunnerContact::kBodyTag);
    auto* hit = body.AddComponent<AudioSource>();
    hit->clip = SoundSynth::Thud();
    hit->volume = 0.8f;
    runner.hitAS = hit;
}

}  // namespace holdrun
