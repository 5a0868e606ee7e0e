/*
 * Builds a gantry, a carriage that a looping clip lowers and raises, and a wheel that an
 * AnimationScript moves on that carriage. The two motions stay apart because the clip moves only
 * the carriage and the script is given only the wheel. The clip's events switch the action on and
 * off, and FillKindHolder later passes the lane pivots and the target to the camera holder,
 * finding them by the names BuildKind gave them.
 */
#include "track/obstacles/TarnGrinderKind.h"

#include <string>

#include "camera/CameraSetter.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Shapes.h"
#include "track/obstacles/AnimationScript.h"

namespace holdrun {

using namespace CrusherParts;

void TarnGrinderKind::BuildKind(GameObject& obstacle, const TarnGrinderSettings& s) const {
    const Palette palette = MakePalette({0.85f, 0.30f, 0.65f, 1.0f});
    Transform* root = obstacle.transform();
    const float raised = kRunnerHeight + 1.0f;
    Gantry(root, raised + 2.0f * s.wheelRadius + 0.4f, 0.0f, palette);

    // The carriage comes down onto the road; on it the wheel rolls to and fro across the lanes.
    GameObject* carriage = Empty("Carriage", root, {0.0f, raised, 0.0f});
    auto* roll = carriage->AddComponent<AnimationScript>();
    // Raised by its own radius, so the wheel's lowest point is at the carriage's origin and just
    // meets the road when the carriage reaches 0.
    GameObject* wheel = Empty("Wheel", carriage->transform(), {0.0f, s.wheelRadius, 0.0f});
    roll->movingPart = wheel->transform();
    // Stops the wheel's centre half a radius inside the road's edge: 0.7 for a radius of 1.4.
    roll->maxX = kRoadHalfWidth - 0.5f * s.wheelRadius;
    roll->minSpeed = 0.3f * s.rollSpeed;
    roll->maxSpeed = s.rollSpeed;
    roll->speedCurve = Eased({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    roll->rotationSpeed = 360.0f;
    GameObject* face =
        Shapes::MeshObject("Wheel Mesh", wheel->transform(),
                           Shapes::Disc("Tarn Wheel", s.wheelRadius, 0.5f, 16, 0.25f), palette.danger);
    face->transform()->SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
    Shapes::MeshObject("Hub", face->transform(), Shapes::Cylinder("Tarn Hub", 0.35f * s.wheelRadius, 0.7f),
                       palette.stripe);
    // Hung on the wheel, so it follows both the roll and the carriage's stroke.
    ReviveBlock(wheel->transform(), "Wheel Volume", {2.0f * s.wheelRadius, 2.0f * s.wheelRadius, 0.6f});

    // One pivot per lane slot, its first child the hidden cutter that ends a caught runner's grind.
    GameObject* pivots = Empty("Tarn Pivots", root);
    for (int lane = 0; lane < 3; ++lane) {
        GameObject* pivot =
            Empty("Tarn Pivot " + std::to_string(lane), pivots->transform(), {kLaneX[lane], 0.9f, 0.0f});
        BladeVolume(pivot->transform(), "Tarn Cutter " + std::to_string(lane),
                    EObstacleCuttingType::Undefined, {0.6f, 2.2f, 0.6f})
            ->SetActive(false);
    }
    Empty("Grinder Target", root, {0.0f, 0.05f, 0.0f});

    const PhaseTimes phases = s.Times();
    auto clip = CycleClip("TarnGrinderCycle", phases);
    clip->SetCurve("Carriage", "localPosition.y", Stroke(phases, raised, 0.0f, /*slam=*/false));
    // These take their times from the same phases as the stroke, so the action keeps in step with
    // the carriage when the settings change.
    clip->AddEvent(phases.closed, "ActivateAction");
    clip->AddEvent(phases.opening, "DeactivateAction");
    LoopCycle(obstacle, std::move(clip));
}

void TarnGrinderKind::FillKindHolder(GameObject& obstacle, const TarnGrinderSettings& /*s*/,
                                     CameraSetter& holder) const {
    TransferChildren(FindPart(obstacle, "Tarn Pivots"), holder);
    holder.actionTargetTr = FindPart(obstacle, "Grinder Target");
}

}  // namespace holdrun
