/*
 * Builds a rake that drops onto the road, sweeps forward and returns raised. Two nested objects
 * split the motion: the head travels along a short path of its own through its positioner's
 * distance, and the lift below it moves up and down with the bar, the tines and the trigger
 * volume. One clip drives both and sends the events that bracket the sweep. The RakerScript on the
 * volume receives the head's positioner and the settings for raked runners.
 */
#include "track/obstacles/RakeKind.h"

#include "platform/anim/SplineComputer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/RakerScript.h"

namespace holdrun {

using namespace CrusherParts;

void RakeKind::BuildKind(GameObject& obstacle, const RakeSettings& s) const {
    constexpr int kTines = 13;
    // Height of the lift at rest. The tine tips and the bottom of the volume are level with the
    // lift's origin, so they wait 1.6 m above a runner's height.
    constexpr float kRaised = kRunnerHeight + 1.6f;
    constexpr float kBarHeight = 1.1f;
    const Palette palette = MakePalette({0.40f, 0.75f, 0.30f, 1.0f});
    Transform* root = obstacle.transform();

    // The rails run from 0.6 m before the stroke to 0.6 m past it, so the head stays between their
    // ends throughout.
    for (const float x : {-kRoadHalfWidth - 0.6f, kRoadHalfWidth + 0.6f})
        Block("Rail", root, {0.15f, 0.15f, 0.5f * s.strokeLength + 0.6f},
              {x, kRaised + kBarHeight + 0.6f, 0.5f * s.strokeLength}, palette.frame);

    // The rake's own path, straight along the track from the marker.
    auto* path = Empty("Rake Path", root)->AddComponent<SplineComputer>();
    GameObject* nodes = Empty("Nodes", path->transform());
    path->nodesParent = nodes->transform();
    Empty("Node", nodes->transform());
    // The path is as long as the stroke, so a positioner distance of 0 to strokeLength covers it
    // from end to end.
    Empty("Node", nodes->transform(), {0.0f, 0.0f, s.strokeLength});

    GameObject* head = Empty("Rake Head", root);
    auto* positioner = head->AddComponent<SplinePositioner>();
    positioner->spline = path;
    GameObject* lift = Empty("Lift", head->transform(), {0.0f, kRaised, 0.0f});
    Block("Bar", lift->transform(), {kRoadHalfWidth + 0.1f, 0.15f, 0.15f}, {0.0f, kBarHeight, 0.0f},
          palette.accent);
    for (const float x : {-kRoadHalfWidth - 0.6f, kRoadHalfWidth + 0.6f})
        Block("Arm", lift->transform(), {0.1f, 0.35f, 0.1f}, {x * 0.98f, kBarHeight + 0.35f, 0.0f},
              palette.steel);
    Block("Crossbar", lift->transform(), {kRoadHalfWidth + 0.6f, 0.08f, 0.08f},
          {0.0f, kBarHeight + 0.7f, 0.0f}, palette.steel);
    auto tine = Shapes::Box("Tine", {0.06f, 0.5f * kBarHeight, 0.06f});
    // Spreads 13 tines over 12 equal gaps, from 0.2 m inside one road edge to 0.2 m inside the
    // other; tine 6 lands on the centre line.
    for (int i = 0; i < kTines; ++i) {
        const float x =
            -kRoadHalfWidth + 0.2f + (2.0f * kRoadHalfWidth - 0.4f) * static_cast<float>(i) / (kTines - 1);
        Shapes::MeshObject("Tine", lift->transform(), tine, palette.danger)
            ->transform()
            ->SetLocalPositionAndRotation({x, 0.5f * kBarHeight, 0.1f}, Euler(-12.0f, 0.0f, 0.0f));
    }
    GameObject* volume = Empty("Rake Volume", lift->transform());
    // Part of the lift, so it rises out of reach with the tines. Its centre is at half its height,
    // which puts its lower side at road level when the rake is down.
    AddTriggerBox(*volume, {2.0f * kRoadHalfWidth, kBarHeight + 0.3f, 0.6f},
                  {0.0f, 0.5f * (kBarHeight + 0.3f), 0.0f}, Layers::kBlade, "Revive Block");

    // The driver sits on the volume, which hears the runners it touches.
    auto* raker = volume->AddComponent<RakerScript>();
    raker->splinePositioner = positioner;
    // Raked runners ride the rake's distance on their own path, which starts where the marker's does.
    const Transform* marker = root->parent();
    const auto* markerPositioner = marker ? marker->gameObject()->GetComponent<SplinePositioner>() : nullptr;
    // Converts from the rake's path, which starts at 0, to the marker's: a marker at 120 m with an
    // offset of 1 m gives 121. Without a marker positioner the setting stands alone.
    raker->forwardOffset = (markerPositioner ? markerPositioner->distance : 0.0f) + s.forwardOffset;
    raker->distanceDrag = s.distanceDrag;
    raker->reviveTime = s.reviveTime;
    obstacle.GetComponent<ObstacleScript>()->rakerScript = raker;

    // Waiting raised at the marker, down, a sweep forward (the working stroke), then up and back.
    const PhaseTimes phases = s.Times();
    // The lift takes the first 30% of the time left after the sweep. If the sweep ends at 3 s in a
    // 5 s cycle, the rake is up at 3.6 s.
    const float back = phases.opening + 0.3f * (phases.length - phases.opening);
    auto clip = CycleClip("RakeCycle", phases);
    // The keys rely on the phases being in order: closing, closed, opening, length. The paths here
    // and below must match the names "Rake Head" and "Lift".
    clip->SetCurve("Rake Head/Lift", "localPosition.y",
                   Eased({{0.0f, kRaised},
                          {phases.closing, kRaised},
                          {phases.closed, 0.0f},
                          {phases.opening, 0.0f},
                          {back, kRaised}}));
    // Moves forward only between closed and opening, while the tines are down. The head then holds
    // at the far end until the lift is up, so the return doesn't drag the tines back along the
    // road.
    clip->SetFieldCurve("Rake Head", "SplinePositioner", "distance",
                        AnimationCurve({{0.0f, 0.0f},
                                        {phases.closed, 0.0f},
                                        {phases.opening, s.strokeLength, 0.0f, 0.0f},
                                        {back, s.strokeLength},
                                        {phases.length, 0.0f}}));
    // Both events fall on the keys that bound the forward sweep, so a change to one has to be made
    // to the other.
    clip->AddEvent(phases.closed, "StartRake");
    clip->AddEvent(phases.opening, "EndRake");
    // Gives the clip away, so curves and events have to be added before this call.
    LoopCycle(obstacle, std::move(clip));
}

}  // namespace holdrun
