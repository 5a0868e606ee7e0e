/*
 * Builds the spinner grinder: a pit with housings, two drums under one parent, hidden cutters for
 * the lanes and a looping clip. The clip raises and lowers the drums' parent, and its events bound
 * the time in which the action is active. The spin comes from a RotateLoop on each drum and does
 * not depend on the clip. FillKindHolder later passes the cutters to the holder, finding them by
 * the name given here.
 */
#include "track/obstacles/SpinnerGrinderKind.h"

#include <string>

#include "camera/CameraSetter.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Shapes.h"
#include "track/obstacles/MotionHelpers.h"

namespace holdrun {

using namespace CrusherParts;

void SpinnerGrinderKind::BuildKind(GameObject& obstacle, const SpinnerGrinderSettings& s) const {
    constexpr int kDiscs = 11;
    constexpr float kPitDepth = 1.2f;
    const Palette palette = MakePalette({0.95f, 0.55f, 0.10f, 1.0f});
    Transform* root = obstacle.transform();
    // Each drum's distance from the centre line. Radius 0.55 gives 0.6, which leaves 0.1 between
    // the two drums.
    const float gap = s.drumRadius + 0.05f;

    Block("Pit", root, {kRoadHalfWidth, 0.02f, 2.0f * gap + 0.3f}, {0.0f, 0.02f, 0.0f}, palette.frame);
    for (const float x : {-kRoadHalfWidth - 0.35f, kRoadHalfWidth + 0.35f})
        Block("Housing", root, {0.35f, 0.6f, 2.0f * gap + 0.3f}, {x, 0.6f, 0.0f}, palette.accent);

    // The drums sink under the road when the grinder is safe and rise out of it, spinning, when not.
    GameObject* drums = Empty("Drums", root, {0.0f, -kPitDepth, 0.0f});
    auto disc = Shapes::Disc("Grinder Disc", s.drumRadius, 0.3f, 10, 0.18f);
    auto core = Shapes::Cylinder("Grinder Core", 0.6f * s.drumRadius, 2.0f * kRoadHalfWidth);
    for (const float side : {-1.0f, 1.0f}) {
        // Centred one radius above the parent, so the drum rests at road level when the parent is
        // at 0.
        GameObject* drum = Empty(side < 0.0f ? "Drum Front" : "Drum Back", drums->transform(),
                                 {0.0f, s.drumRadius, side * gap});
        // The sign differs between the drums, so they turn against each other. At 12 degrees for
        // each sixtieth of a second, a drum makes two turns a second.
        drum->AddComponent<RotateLoop>()->m_Rotation = {-side * s.spinSpeed, 0.0f, 0.0f};  // both pull inward
        Shapes::MeshObject("Core", drum->transform(), core, palette.steel)
            ->transform()
            ->SetLocalRotation(Euler(0.0f, 0.0f, 90.0f));
        for (int i = 0; i < kDiscs; ++i) {
            // Spreads the discs evenly, the first and last 0.3 inside the road's edges. The index
            // is made a float before dividing, since whole numbers would lose the fraction.
            const float x = -kRoadHalfWidth + 0.3f +
                            (2.0f * kRoadHalfWidth - 0.6f) * static_cast<float>(i) / (kDiscs - 1);
            GameObject* d =
                Shapes::MeshObject("Disc", drum->transform(), disc, i % 2 ? palette.danger : palette.steel);
            d->transform()->SetLocalPositionAndRotation({x, 0.0f, 0.0f}, Euler(0.0f, 0.0f, 90.0f));
        }
    }
    // A child of the drums' parent, so it rises and sinks with them. Its depth spans both: 2.4 at
    // radius 0.55, where the drums reach 1.15 to either side.
    ReviveBlock(drums->transform(), "Drums Volume", {2.0f * kRoadHalfWidth, 2.0f * s.drumRadius, 4.0f * gap},
                {0.0f, s.drumRadius, 0.0f});

    // One hidden cutter per lane slot: a caught runner's grind ends when its cutter is shown.
    GameObject* cutters = Empty("Grinder Cutters", root);
    // The number in the name is also the index into kLaneX, so both keep lane order.
    for (int lane = 0; lane < 3; ++lane) {
        GameObject* c = BladeVolume(cutters->transform(), "Grinder Cutter " + std::to_string(lane),
                                    EObstacleCuttingType::Undefined, {1.2f, 2.2f, 0.8f}, {0.0f, 1.1f, 0.0f});
        c->transform()->SetLocalPosition({kLaneX[lane], 0.0f, 0.67f});
        c->SetActive(false);
    }

    const PhaseTimes phases = s.Times();
    auto clip = CycleClip("SpinnerGrinderCycle", phases);
    // Moves the parent from the pit's depth to road level; the drums keep their own spin and
    // spacing below it.
    clip->SetCurve("Drums", "localPosition.y", Stroke(phases, -kPitDepth, 0.0f, /*slam=*/false));
    // The action begins once the drums are up and ends as they start to sink, so it is off while
    // they move.
    clip->AddEvent(phases.closed, "ActivateAction");
    clip->AddEvent(phases.opening, "DeactivateAction");
    // The clip is given away here, so curves and events have to be added before.
    LoopCycle(obstacle, std::move(clip));
}

void SpinnerGrinderKind::FillKindHolder(GameObject& obstacle, const SpinnerGrinderSettings& /*s*/,
                                        CameraSetter& holder) const {
    // The name must stay the same as in BuildKind, which has to have run on this obstacle first.
    TransferChildren(FindPart(obstacle, "Grinder Cutters"), holder);
}

}  // namespace holdrun
