/*
 * Builds a mallet whose head hangs on a pivot, so a single rotation curve swings handles, drum and
 * trigger together. One set of phase times shapes both that swing and the flag that lets the head
 * hit, which keeps the blow in step with the motion. The clip finds its targets by object path, so
 * the names given here are part of the wiring.
 */
#include "track/obstacles/HammerKind.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "track/obstacles/HummerScript.h"
#include "track/obstacles/MotionHelpers.h"

namespace holdrun {

using namespace CrusherParts;

void HammerKind::BuildKind(GameObject& obstacle, const HammerSettings& s) const {
    constexpr float kAxleHeight = 0.8f;  // the head's radius: lying down it rests on the road
    constexpr float kHeadHalfLength = kRoadHalfWidth + 0.2f;
    const Palette palette = MakePalette({0.55f, 0.35f, 0.20f, 1.0f});
    Transform* root = obstacle.transform();

    for (const float x : {-kRoadHalfWidth - 0.6f, kRoadHalfWidth + 0.6f})
        Block("Axle Post", root, {0.3f, kAxleHeight * 0.5f + 0.2f, 0.3f},
              {x, kAxleHeight * 0.5f + 0.2f, s.reach}, palette.frame);
    // The pivot stands `reach` past the marker and the head `reach` above it, so turning to -90
    // degrees lays the head over the marker: with reach 4 its centre goes from height 4.8 at z = 4
    // to height 0.8 at z = 0.
    GameObject* pivot = Empty("Pivot", root, {0.0f, kAxleHeight, s.reach});
    for (const float x : {-kHeadHalfLength + 0.2f, kHeadHalfLength - 0.2f})
        Block("Handle", pivot->transform(), {0.15f, s.reach * 0.5f, 0.15f}, {x, s.reach * 0.5f, 0.0f},
              palette.accent);

    GameObject* head = Empty("Head", pivot->transform(), {0.0f, s.reach, 0.0f});
    auto drum = Shapes::Cylinder("Hammer Head", kAxleHeight, 2.0f * kHeadHalfLength);
    GameObject* headMesh = Shapes::MeshObject("Head Mesh", head->transform(), drum, palette.danger);
    // The turn lays the cylinder's length across the road.
    headMesh->transform()->SetLocalRotation(Euler(0.0f, 0.0f, 90.0f));
    // Slightly wider than the drum, so the bands show on its surface.
    auto band = Shapes::Cylinder("Hammer Band", kAxleHeight + 0.04f, 0.3f);
    for (const float x : {-2.0f, 0.0f, 2.0f}) {
        GameObject* b = Shapes::MeshObject("Band", head->transform(), band, palette.stripe);
        b->transform()->SetLocalPositionAndRotation({x, 0.0f, 0.0f}, Euler(0.0f, 0.0f, 90.0f));
    }
    // The box must be on the head before HummerScript, whose Awake looks for a collider on its own
    // object.
    AddTriggerBox(*head, {2.0f * kHeadHalfLength, 2.0f * kAxleHeight, 2.0f * kAxleHeight}, glm::vec3(0.0f),
                  Layers::kBlade, "Revive Block");
    head->AddComponent<HummerScript>();

    obstacle.AddComponent<AnimationListener>();
    const PhaseTimes phases = s.Times();
    auto clip = CycleClip("HammerCycle", phases, /*closedByEvents=*/true);
    clip->SetCurve("Pivot", "localEuler.x", Stroke(phases, 0.0f, -90.0f, /*slam=*/true));
    // On from the start of the fall until the lift begins, so the head still counts while it lies
    // on the road.
    clip->SetFieldCurve("Pivot/Head", "HummerScript", "isWorking",
                        Steps({{0.0f, 0.0f}, {phases.closing, 1.0f}, {phases.opening, 0.0f}}));
    LoopCycle(obstacle, std::move(clip));
}

}  // namespace holdrun
