#include "track/obstacles/VerticalGrinderKind.h"

#include "platform/core/GameObject.h"
#include "platform/scene/Shapes.h"
#include "slicing/Cutter.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/MotionHelpers.h"

namespace holdrun {

using namespace CrusherParts;

void VerticalGrinderKind::BuildKind(GameObject& obstacle, const VerticalGrinderSettings& s) const {
    constexpr float kRaised = kRunnerHeight + 2.6f;
    constexpr float kLowest = 0.25f;  // the blade stops just over the road
    const Palette palette = MakePalette({0.95f, 0.85f, 0.20f, 1.0f});
    Transform* root = obstacle.transform();
    Gantry(root, kRaised + 1.0f, 0.0f, palette);

    GameObject* carriage = Empty("Blade Carriage", root, {0.0f, kRaised, 0.0f});
    Block("Shaft", carriage->transform(), {0.15f, 0.5f, 0.15f}, {0.0f, 0.5f, 0.0f}, palette.steel);
    GameObject* blade = Empty("Grinder Blade", carriage->transform());
    blade->AddComponent<RotateLoop>()->m_Rotation = {0.0f, s.spinSpeed, 0.0f};
    Shapes::MeshObject("Blade Mesh", blade->transform(),
                       Shapes::Disc("Vertical Grinder", s.bladeRadius, 0.12f, 24, 0.3f), palette.danger);
    Shapes::MeshObject("Hub", blade->transform(), Shapes::Cylinder("Grinder Hub", 0.5f, 0.3f),
                       palette.accent);
    // The cut follows the blade down the body, so the volume rides with the carriage. Its plane is
    // the blade's, and the volume reaches a little above it: by the time a runner touches the
    // volume the blade is into its head, so the plane meets the body. The blade takes the top of
    // the head off, leaves the runner dizzy and grinds the rest from the top (the runner's cut mask
    // follows it down).
    GameObject* volume =
        BladeVolume(carriage->transform(), "Grinder Blade Volume", EObstacleCuttingType::Vertical,
                    {2.0f * s.bladeRadius, 0.3f, 2.0f * s.bladeRadius}, {0.0f, 0.25f, 0.0f});
    auto* cutter = volume->AddComponent<Cutter>();
    cutter->partIndexToSafe = 0;  // the side the plane faces: the body below the blade
    cutter->partIndexToCut = 1;
    cutter->makeCrowl = false;
    cutter->makeDizzyAfterGrind = true;
    ReviveBlock(carriage->transform(), "Grinder Volume", {2.0f * s.bladeRadius, 0.8f, 2.0f * s.bladeRadius},
                {0.0f, -0.4f, 0.0f});

    obstacle.GetComponent<ObstacleScript>()->CuttingType = EObstacleCuttingType::Vertical;
    obstacle.AddComponent<AnimationListener>();
    const PhaseTimes phases = s.Times();
    auto clip = CycleClip("VerticalGrinderCycle", phases, /*closedByEvents=*/true);
    clip->SetCurve("Blade Carriage", "localPosition.y", Stroke(phases, kRaised, kLowest, /*slam=*/false));
    LoopCycle(obstacle, std::move(clip));
}

}  // namespace holdrun
