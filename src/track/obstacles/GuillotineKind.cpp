/*
 * Builds a blade hanging in a gantry and one looping clip that drives it. The blade's height, the
 * obstacle script's flags and the open and close events are all cut from the same four running
 * times, so what the player sees and what the script reports change together. Changing one phase
 * length in the settings shifts every later boundary with it.
 */
#include "track/obstacles/GuillotineKind.h"

#include <memory>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/Shapes.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/BladeModels.h"
#include "track/obstacles/MotionHelpers.h"

namespace holdrun {

using namespace BladeModels;

void GuillotineSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"upSeconds", "dropSeconds", "downSeconds", "riseSeconds", "width"});
    // Each phase has a lower bound above zero, which keeps the key times in BuildKind strictly
    // ascending.
    upSeconds = n.OptionalFloat("upSeconds", upSeconds, 0.1f, 10.0f);
    dropSeconds = n.OptionalFloat("dropSeconds", dropSeconds, 0.05f, 5.0f);
    downSeconds = n.OptionalFloat("downSeconds", downSeconds, 0.05f, 5.0f);
    riseSeconds = n.OptionalFloat("riseSeconds", riseSeconds, 0.05f, 5.0f);
    width = n.OptionalFloat("width", width, 1.0f, 8.0f);
}

void GuillotineKind::BuildKind(GameObject& obstacle, const GuillotineSettings& s) const {
    constexpr float kUp = 3.0f, kDown = 0.35f, kFrameHeight = 4.0f;
    if (auto* script = obstacle.GetComponent<ObstacleScript>())
        script->CuttingType = EObstacleCuttingType::Horizontal;
    BuildGantry(obstacle.transform(), s.width, kFrameHeight);
    GameObject* blade = Empty("Blade", obstacle.transform(), {0.0f, kUp, 0.0f});
    Shapes::MeshObject("Weight", blade->transform(),
                       Shapes::Box("Weight", {s.width / 2.0f - 0.15f, 0.25f, 0.1f}, {0, 0.3f, 0}),
                       Shapes::Lit("Weight", kDark));
    Shapes::MeshObject("Edge", blade->transform(),
                       Shapes::Box("Edge", {s.width / 2.0f - 0.15f, 0.06f, 0.03f}),
                       Shapes::Lit("Edge", kSteel));
    // The volume takes full sizes where the meshes take half sizes: at width 3.2 it is 2.9 across,
    // matching their half width of 1.45.
    AddBladeVolume(*blade, {s.width - 0.3f, 0.5f, 0.3f}, EObstacleCuttingType::Horizontal,
                   {0.0f, 0.1f, 0.0f});
    obstacle.AddComponent<AnimationListener>();

    // Running sums turn durations into clip times: the defaults give a = 1.2, b = 1.4, c = 1.7 and
    // d = 2.2, the whole cycle.
    const float a = s.upSeconds, b = a + s.dropSeconds, c = b + s.downSeconds, d = c + s.riseSeconds;
    auto clip = std::make_shared<AnimationClip>("Guillotine Drop");
    AnimationCurve y({{0.0f, kUp}, {a, kUp}, {b, kDown}, {c, kDown}, {d, kUp}});
    y.SetTangents(ECurveTangents::Linear);
    // The path is the child's name, so renaming the "Blade" object means renaming it here too.
    clip->SetCurve("Blade", "localPosition.y", y);
    clip->SetFieldCurve("", "ObstacleScript", "opened", FlagCurve(d, 0.0f, a));
    clip->SetFieldCurve("", "ObstacleScript", "isClosing", FlagCurve(d, a, b));
    clip->SetFieldCurve("", "ObstacleScript", "isOpening", FlagCurve(d, c, d));
    clip->AddEvent(b, "MakeObstacleClosed");
    clip->AddEvent(c, "MakeObstacleOpen");
    PlayLooping(obstacle, clip);
}

}  // namespace holdrun
