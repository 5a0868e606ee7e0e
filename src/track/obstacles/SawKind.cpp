/*
 * Builds the saw as a disc on a carriage and one looping clip that drives it. The clip moves the
 * carriage from side to side and, on the same clock, switches the ObstacleScript's closed flag.
 * Both are worked out from crossSeconds, travel and radius, so they stay in step when a setting
 * changes.
 */
#include "track/obstacles/SawKind.h"

#include <algorithm>
#include <memory>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/Shapes.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/BladeModels.h"

namespace holdrun {

using namespace BladeModels;

void SawSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"crossSeconds", "travel", "radius"});
    crossSeconds = n.OptionalFloat("crossSeconds", crossSeconds, 0.2f, 10.0f);
    travel = n.OptionalFloat("travel", travel, 0.5f, 5.0f);
    radius = n.OptionalFloat("radius", radius, 0.3f, 2.0f);
}

void SawKind::BuildKind(GameObject& obstacle, const SawSettings& s) const {
    if (auto* script = obstacle.GetComponent<ObstacleScript>())
        script->CuttingType = EObstacleCuttingType::Vertical;
    Shapes::MeshObject("Rail", obstacle.transform(), Shapes::Box("Rail", {s.travel + s.radius, 0.05f, 0.12f}),
                       Shapes::Lit("Rail", kDark));
    // The centre is lower than the radius, so the disc dips into the road: radius 0.8 puts it 0.56
    // up.
    GameObject* carriage = Empty("Carriage", obstacle.transform(), {0.0f, s.radius * 0.7f, 0.0f});
    BuildSawDisc(carriage->transform(), s.radius, "Saw");

    // Starts in the middle, runs right, back through the middle, left, and home.
    const float t = s.crossSeconds;
    auto clip = std::make_shared<AnimationClip>("Saw Run");
    // Speed is the same on each leg, since the long one covers twice the travel in twice the time.
    // The middle is passed again at t.
    AnimationCurve x({{0.0f, 0.0f}, {t / 2.0f, s.travel}, {1.5f * t, -s.travel}, {2.0f * t, 0.0f}});
    x.SetTangents(ECurveTangents::Linear);
    clip->SetCurve("Carriage", "localPosition.x", x);
    // Closed while the disc covers the middle lane.
    const float inMiddle = t / 2.0f * std::min(1.0f, (s.radius + 0.4f) / s.travel);
    // With the defaults inMiddle is about 0.28 s, when the carriage is 1.2 out, which is radius +
    // 0.4. The flag is then on for 0 to 0.28, 0.92 to 1.48 and 2.12 to 2.4 s. The cap at half of t
    // keeps these spans from overlapping when the disc is wide and the travel short.
    auto closed = FlagCurve(2.0f * t, 0.0f, inMiddle);
    closed.AddKey({t - inMiddle, 1.0f});
    closed.AddKey({t + inMiddle, 0.0f});
    closed.AddKey({2.0f * t - inMiddle, 1.0f});
    closed.AddKey({2.0f * t, 1.0f});
    // Constant, so the flag jumps at its keys and has no values in between.
    closed.SetTangents(ECurveTangents::Constant);
    clip->SetFieldCurve("", "ObstacleScript", "closed", closed);
    PlayLooping(obstacle, clip);
}

}  // namespace holdrun
