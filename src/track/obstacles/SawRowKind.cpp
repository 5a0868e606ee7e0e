/*
 * Builds a row of discs on one axle and a looping clip that lifts the axle out of the floor and
 * lowers it again. The same four times place the height keys and the four phase flags on the
 * ObstacleScript, so what the script reports matches where the discs are. The clip moves the axle,
 * while the script that takes the angle offset sits on the row below it.
 */
#include "track/obstacles/SawRowKind.h"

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

void SawRowSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"count", "spacing", "radius", "interSawAngleOffset", "upSeconds", "downSeconds"});
    count = n.OptionalInt("count", count, 1, 12);
    spacing = n.OptionalFloat("spacing", spacing, 0.3f, 3.0f);
    radius = n.OptionalFloat("radius", radius, 0.2f, 1.5f);
    interSawAngleOffset = n.OptionalFloat("interSawAngleOffset", interSawAngleOffset, -180.0f, 180.0f);
    upSeconds = n.OptionalFloat("upSeconds", upSeconds, 0.1f, 10.0f);
    downSeconds = n.OptionalFloat("downSeconds", downSeconds, 0.1f, 10.0f);
}

void SawRowKind::BuildKind(GameObject& obstacle, const SawRowSettings& s) const {
    // Used for the rise and for the descent. Together they are the one second that CycleSeconds
    // adds, so the two must change together.
    constexpr float kMove = 0.5f;
    if (auto* script = obstacle.GetComponent<ObstacleScript>())
        script->CuttingType = EObstacleCuttingType::Vertical;
    // Measured between the outer discs' centres: four discs 1 apart give 3, with centres at -1.5,
    // -0.5, 0.5 and 1.5. A single disc gives 0 and stands in the middle.
    const float width = s.spacing * static_cast<float>(s.count - 1);
    Shapes::MeshObject("Slot", obstacle.transform(),
                       Shapes::Box("Slot", {width / 2.0f + s.radius, 0.03f, 0.2f}),
                       Shapes::Lit("Slot", kDark));
    // Lowered, the discs' tops are 0.1 under the floor; raised, the centre is 0.9 of the radius
    // above it. Radius 0.55 gives -0.65 and 0.495.
    const float up = s.radius * 0.9f, down = -s.radius - 0.1f;
    GameObject* axle = Empty("Axle", obstacle.transform(), {0.0f, down, 0.0f});
    GameObject* row = Empty("Row", axle->transform());
    row->AddComponent<CircularSawParentScript>()->interSawAngleOffset = s.interSawAngleOffset;
    for (int i = 0; i < s.count; ++i) {
        GameObject* slot = Empty("Saw Slot", row->transform(), {-width / 2.0f + s.spacing * i, 0.0f, 0.0f});
        BuildSawDisc(slot->transform(), s.radius, "Saw");
    }

    // Ends of the rise, the stay up, the descent and the stay down: 0.5, 1.3, 1.8 and 3.0 s with
    // the defaults.
    const float a = kMove, b = a + s.upSeconds, c = b + kMove, d = c + s.downSeconds;
    auto clip = std::make_shared<AnimationClip>("Saw Row Rise");
    // Starts and ends at the same height, so the loop has no jump.
    AnimationCurve y({{0.0f, down}, {a, up}, {b, up}, {c, down}, {d, down}});
    y.SetTangents(ECurveTangents::Linear);
    clip->SetCurve("Axle", "localPosition.y", y);
    // The flags follow one another without a gap: closing while rising, closed while up, opening
    // while sinking, opened while down.
    clip->SetFieldCurve("", "ObstacleScript", "isOpening", FlagCurve(d, b, c));
    clip->SetFieldCurve("", "ObstacleScript", "isClosing", FlagCurve(d, 0.0f, a));
    clip->SetFieldCurve("", "ObstacleScript", "closed", FlagCurve(d, a, b));
    clip->SetFieldCurve("", "ObstacleScript", "opened", FlagCurve(d, c, d));
    PlayLooping(obstacle, clip);
}

}  // namespace holdrun
