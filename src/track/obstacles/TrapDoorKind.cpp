#include "track/obstacles/TrapDoorKind.h"

#include <algorithm>

#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "track/obstacles/TraversalParts.h"

namespace holdrun {
namespace {

constexpr float kOpenDegrees = 95.0f;  // a little past vertical, so an open leaf reads as open

}  // namespace

void TrapDoorSettings::Read(const DataNode& n) {
    using TraversalParts::AsWritten;
    n.RejectUnknownFields(
        {"width", "length", "cycle", "openSeconds", "swingSeconds", "fallDepth", "underFloorLength"});
    width = n.OptionalFloat("width", width, 1.0f, 8.0f);
    length = n.OptionalFloat("length", length, 1.0f, 10.0f);
    cycle = n.OptionalFloat("cycle", cycle, 0.5f, 20.0f);
    openSeconds = n.OptionalFloat("openSeconds", openSeconds, 0.1f, 20.0f);
    swingSeconds = n.OptionalFloat("swingSeconds", swingSeconds, 0.05f, 2.0f);
    fallDepth = n.OptionalFloat("fallDepth", fallDepth, 0.5f, 50.0f);
    underFloorLength = n.OptionalFloat("underFloorLength", underFloorLength, 0.0f, 200.0f);
    // A door that is never shut could not be crossed at all.
    if (AsWritten(n, "cycle", cycle) && AsWritten(n, "openSeconds", openSeconds) &&
        AsWritten(n, "swingSeconds", swingSeconds) && openSeconds + 2.0f * swingSeconds >= cycle)
        n.Error("openSeconds",
                "with two swings of swingSeconds it fills the whole cycle; the door never shuts");
}

// Shut from 0 until the door drops open at the end of the cycle, so a trap with no phase offset
// lets the first runners across. The way is "opened" while the floor is shut and "isOpening"
// while it swings shut; an open trap does not bar the way (runners are not held in front of
// it), it drops them, which is what the action's active flag says.
std::shared_ptr<AnimationClip> TrapDoorKind::Cycle(const TrapDoorSettings& s) {
    const float drop = s.cycle - s.openSeconds - 2.0f * s.swingSeconds;  // starts swinging open
    const float open = drop + s.swingSeconds;
    const float shutting = open + s.openSeconds;
    const float end = s.cycle;
    auto clip = std::make_shared<AnimationClip>("TrapDoorCycle");
    clip->SetLooping(true);
    clip->SetLength(end);
    for (const auto& [path, sign] : {std::pair{"Leaf Left", -1.0f}, std::pair{"Leaf Right", 1.0f}}) {
        AnimationCurve angle({{0.0f, 0.0f},
                              {drop, 0.0f},
                              {open, sign * kOpenDegrees},
                              {shutting, sign * kOpenDegrees},
                              {end, 0.0f}});
        angle.SetTangents(ECurveTangents::Linear);
        clip->SetCurve(path, "localEuler.z", angle);
    }
    auto steps = [](std::initializer_list<Keyframe> keys) {
        AnimationCurve c(keys);
        c.SetTangents(ECurveTangents::Constant);
        return c;
    };
    clip->SetFieldCurve("", "ObstacleScript", "opened", steps({{0.0f, 1.0f}, {drop, 0.0f}, {end, 1.0f}}));
    clip->SetFieldCurve("", "ObstacleScript", "isOpening",
                        steps({{0.0f, 0.0f}, {shutting, 1.0f}, {end, 0.0f}}));
    // Active from half open to half shut: a runner falls only through a gap it would fit through.
    clip->AddEvent(drop + 0.5f * s.swingSeconds, "ActivateAction");
    clip->AddEvent(shutting + 0.5f * s.swingSeconds, "DeactivateAction");
    return clip;
}

void TrapDoorKind::BuildKind(GameObject& obstacle, const TrapDoorSettings& s) const {
    using namespace TraversalParts;
    const Palette colours = Palette::Make();
    Transform* root = obstacle.transform();
    const float halfW = 0.5f * s.width, halfL = 0.5f * s.length;

    // The frame around the door, a hazard yellow the camera picks out ahead.
    constexpr float rim = 0.12f;
    Block("Frame Front", root, {halfW + rim, 0.03f, rim}, {0.0f, 0.03f, -rim}, colours.yellow);
    Block("Frame Back", root, {halfW + rim, 0.03f, rim}, {0.0f, 0.03f, s.length + rim}, colours.yellow);
    Block("Frame Left", root, {rim, 0.03f, halfL}, {-halfW - rim, 0.03f, halfL}, colours.yellow);
    Block("Frame Right", root, {rim, 0.03f, halfL}, {halfW + rim, 0.03f, halfL}, colours.yellow);

    // Each leaf hangs from a hinge at the road's edge and drops toward the middle.
    for (const float side : {-1.0f, 1.0f}) {
        GameObject* hinge = Empty(side < 0 ? "Leaf Left" : "Leaf Right", root, {side * halfW, 0.0f, halfL});
        GameObject* leaf = Block("Leaf", hinge->transform(), {0.25f * s.width - 0.01f, 0.04f, halfL - 0.01f},
                                 {-side * 0.25f * s.width, 0.0f, 0.0f}, colours.orange, Layers::kGround);
        Block("Stripe", leaf->transform(), {0.06f, 0.005f, halfL - 0.1f}, {0.0f, 0.045f, 0.0f},
              colours.white);
    }
    Empty("ActionTarget", root, {0.0f, -s.fallDepth, halfL});
    if (s.underFloorLength > 0.0f) {
        constexpr float kThick = 0.2f;
        const float half = 0.5f * std::max(s.underFloorLength, s.length);
        Block("Under Floor", root, {halfW + 0.5f, 0.5f * kThick, half},
              {0.0f, -s.fallDepth - 0.5f * kThick, half}, colours.frame, Layers::kGround);
    }
    // A door is jumped from just before its front edge.
    JumpTriggerVolume(obstacle, s.width, 1.0f, 0.0f, 2.0f);
    Loop(obstacle, obstacle, Cycle(s));
}

}  // namespace holdrun
