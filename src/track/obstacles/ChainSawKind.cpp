/*
 * Builds an upright bar across the road and a set of teeth that run round its outline. Read keeps
 * each setting within its range, and BuildKind turns them into one looping clip that all teeth
 * share. Each tooth has its own blade volume and its own ClipPlayer, which is handed to the
 * ObstacleScript, so one path serves teeth at different points of the loop.
 */
#include "track/obstacles/ChainSawKind.h"

#include <memory>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/Shapes.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/BladeModels.h"

namespace holdrun {

using namespace BladeModels;

void ChainSawSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"teeth", "loopSeconds", "width", "height"});
    teeth = n.OptionalInt("teeth", teeth, 1, 24);
    loopSeconds = n.OptionalFloat("loopSeconds", loopSeconds, 0.3f, 20.0f);
    width = n.OptionalFloat("width", width, 1.0f, 8.0f);
    height = n.OptionalFloat("height", height, 0.5f, 4.0f);
}

void ChainSawKind::BuildKind(GameObject& obstacle, const ChainSawSettings& s) const {
    auto* script = obstacle.GetComponent<ObstacleScript>();
    if (script) {
        script->CuttingType = EObstacleCuttingType::Vertical;
        script->chainSaw = true;
    }
    const float w = s.width / 2.0f, bottom = 0.15f, top = bottom + s.height;
    Shapes::MeshObject("Bar", obstacle.transform(),
                       Shapes::Box("Bar", {w, s.height / 2.0f, 0.04f}, {0, (top + bottom) / 2.0f, 0}),
                       Shapes::Lit("Bar", kHazard));
    // Round the rectangle at an even speed: the time on each side follows its length.
    const float perimeter = 2.0f * (s.width + s.height), t = s.loopSeconds;
    // With the default settings the perimeter is 10.8 m and the loop 2.4 s: the bottom side ends
    // at 0.8 s, the first upright at 1.2 s, the top at 2.0 s and the second upright at 2.4 s.
    // Adding t1 again for t3 works because top and bottom are equally long.
    const float t1 = t * s.width / perimeter, t2 = t1 + t * s.height / perimeter, t3 = t2 + t1;
    AnimationCurve x({{0.0f, -w}, {t1, w}, {t2, w}, {t3, -w}, {t, -w}});
    AnimationCurve y({{0.0f, bottom}, {t1, bottom}, {t2, top}, {t3, top}, {t, bottom}});
    // Both curves share their key times and must stay linear, or a tooth would leave the straight
    // sides' even speed.
    x.SetTangents(ECurveTangents::Linear);
    y.SetTangents(ECurveTangents::Linear);
    auto clip = std::make_shared<AnimationClip>("Chain Tooth");
    clip->SetCurve("", "localPosition.x", x);
    clip->SetCurve("", "localPosition.y", y);
    clip->SetLooping(true);

    // The teeth are siblings under one chain, so the obstacle spreads their phases.
    GameObject* chain = Empty("Chain", obstacle.transform());
    auto toothMesh = Shapes::Box("Tooth", {0.14f, 0.14f, 0.08f});
    auto steel = Shapes::Lit("Tooth", kSteel);
    for (int i = 0; i < s.teeth; ++i) {
        GameObject* tooth = Shapes::MeshObject("Tooth", chain->transform(), toothMesh, steel);
        AddBladeVolume(*tooth, {0.5f, 0.5f, 0.3f}, EObstacleCuttingType::Vertical);
        auto* player = tooth->AddComponent<ClipPlayer>();
        player->AddClip(clip);
        if (script) script->AddAnimation(*player);
    }
}

}  // namespace holdrun
