#include "track/obstacles/BladeKind.h"

#include <memory>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/Shapes.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/BladeModels.h"
#include "track/obstacles/TraversalParts.h"

namespace holdrun {

using namespace BladeModels;

void BladeSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"cuttingType", "halfTurnSeconds", "length", "height"});
    ReadCuttingType(n, cuttingType);
    halfTurnSeconds = n.OptionalFloat("halfTurnSeconds", halfTurnSeconds, 0.2f, 10.0f);
    length = n.OptionalFloat("length", length, 1.0f, 8.0f);
    height = n.OptionalFloat("height", height, 0.2f, 3.0f);
}

void BladeKind::BuildKind(GameObject& obstacle, const BladeSettings& s) const {
    auto* script = obstacle.GetComponent<ObstacleScript>();
    const bool upright = s.cuttingType != EObstacleCuttingType::Horizontal;
    if (script) script->CuttingType = s.cuttingType;
    Transform* root = obstacle.transform();
    const float hubHeight = upright ? s.length / 2.0f + 0.2f : s.height;
    if (upright)
        BuildGantry(root, s.length + 0.6f, hubHeight + 0.3f);
    else
        Shapes::MeshObject("Hub Post", root, Shapes::Cylinder("Hub Post", 0.12f, s.height),
                           Shapes::Lit("Hub", kDark))
            ->transform()
            ->SetLocalPosition({0.0f, s.height / 2.0f, 0.0f});
    // The pivot spins about y; an upright bar is tipped so that it spins across the road.
    GameObject* pivot = Empty("Pivot", root, {0.0f, hubHeight, 0.0f});
    if (upright) pivot->transform()->SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
    GameObject* spinner = Empty("Spinner", pivot->transform());
    GameObject* bar = Shapes::MeshObject("Blade", spinner->transform(),
                                         Shapes::Box("Blade", {s.length / 2.0f, 0.03f, 0.16f}),
                                         Shapes::Lit("Blade", kSteel));
    AddBladeVolume(*bar, {s.length, 0.12f, 0.32f}, s.cuttingType);
    // A bar sweeping low over the road is jumped; the jump starts before its reach.
    if (!upright)
        TraversalParts::JumpTriggerVolume(obstacle, s.length, s.height + 0.3f, -0.5f * s.length, 2.5f);

    auto clip = std::make_shared<AnimationClip>("Blade Spin");
    clip->SetCurve("Pivot/Spinner", "localEuler.y", Turn(s.halfTurnSeconds, 180.0f));
    // The bar lies across the road (along x) at 0 and at half a turn: closed within 30 degrees.
    const float t = s.halfTurnSeconds;
    auto closed = FlagCurve(t, 0.0f, t / 6.0f);
    closed.AddKey({5.0f * t / 6.0f, 1.0f});
    closed.AddKey({t, 1.0f});
    closed.SetTangents(ECurveTangents::Constant);
    clip->SetFieldCurve("", "ObstacleScript", "closed", closed);
    PlayLooping(obstacle, clip);
}

}  // namespace holdrun
