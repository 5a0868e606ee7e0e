/*
 * Builds the pin obstacle: a steel gantry, three pins hanging from fixed pivots, and one clip that
 * swings them together. The trigger volumes are parts of the pins, so they move with the swing.
 * The obstacle's ObstacleScript and its PinsController share one ClipPlayer; the controller waits,
 * then rewinds and plays the clip once per timeToLoop. The clip reaches the pins by object name,
 * so names and curve paths have to agree.
 */
#include "track/obstacles/PinKind.h"

#include <string>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/KnockerModels.h"
#include "track/obstacles/PinTrigger.h"
#include "track/obstacles/PinsController.h"

namespace holdrun {

using namespace KnockerModels;

namespace {

constexpr float kPivotHeight = 4.3f;
constexpr float kPinLength = 2.7f;
constexpr float kPinRadius = 0.38f;
constexpr float kRaised = 70.0f;  // degrees toward the runners: the tips clear their heads
constexpr float kSwing = 1.6f;    // seconds of one swing through and back

}  // namespace

void PinSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"pushImpulse", "rewriteImpulseFromPosition", "waitToPlay", "timeToLoop"});
    pushImpulse = n.OptionalVec3("pushImpulse", pushImpulse, 50.0f);
    rewriteImpulseFromPosition = n.OptionalBool("rewriteImpulseFromPosition", rewriteImpulseFromPosition);
    waitToPlay = n.OptionalFloat("waitToPlay", waitToPlay, 0.0f, 10.0f);
    // Shorter than the swing, a replay would cut it off before the pins are back up.
    timeToLoop = n.OptionalFloat("timeToLoop", timeToLoop, kSwing, 20.0f);
}

void PinKind::BuildKind(GameObject& obstacle, const PinSettings& s) const {
    Transform* root = obstacle.transform();
    auto steel = Paint("Pin Gantry", kSteel);
    // BoxPiece takes half extents: a half height of 2.3 m centred at 2.3 m stands the post on the
    // road and ends it at 4.6 m, inside the beam, which spans 4.3 to 4.7 m.
    for (float x : {-kRoadHalfWidth - 0.6f, kRoadHalfWidth + 0.6f})
        BoxPiece("Post", root, {0.2f, kPivotHeight * 0.5f + 0.15f, 0.2f},
                 {x, kPivotHeight * 0.5f + 0.15f, 0.0f}, steel);
    BoxPiece("Beam", root, {kRoadHalfWidth + 0.8f, 0.2f, 0.2f}, {0.0f, kPivotHeight + 0.2f, 0.0f}, steel);

    auto clip = std::make_shared<AnimationClip>("PinSwing");
    // As long as the controller's period, so a replay starts where the last one ends; the time
    // after the swing is a rest with the pins raised.
    clip->SetLength(s.timeToLoop);
    auto white = Paint("Pin", kWhite);
    auto red = Paint("Pin Band", kRed);
    auto pinMesh = Shapes::Capsule("Pin", kPinRadius, kPinLength);
    auto bandMesh = Shapes::Cylinder("Pin Band", kPinRadius + 0.02f, 0.3f);
    for (int lane = 0; lane < 3; ++lane) {
        const std::string name = "Pin " + std::to_string(lane);
        // Only the pin below it is animated. The pivot keeps its heading, which gives PinTrigger a
        // steady forward axis for telling the runner's side while the pin itself tips.
        GameObject* pivot = Empty("Pivot " + std::to_string(lane), root, {kLaneX[lane], kPivotHeight, 0.0f});
        GameObject* pin = Empty(name, pivot->transform(), glm::vec3(0.0f), Euler(kRaised, 0.0f, 0.0f));
        KinematicBody(*pin);
        // The pin's origin is the hinge, so the body hangs below it: 1.35 + 0.2 puts the middle
        // 1.55 m down and the far end 2.9 m down, 1.4 m above the road when the pin is vertical.
        const glm::vec3 middle{0.0f, -0.5f * kPinLength - 0.2f, 0.0f};
        MeshPiece("Body", pin->transform(), pinMesh, middle, white);
        MeshPiece("Band", pin->transform(), bandMesh, middle + glm::vec3(0.0f, 0.5f, 0.0f), red);
        BoxPiece("Rod", pin->transform(), {0.06f, 0.15f, 0.06f}, {0.0f, -0.1f, 0.0f}, steel);

        auto* trigger = pin->AddComponent<PinTrigger>();
        trigger->pushImpulse = s.pushImpulse;
        trigger->rewriteImpulseFromPosition = s.rewriteImpulseFromPosition;
        pin->SetLayer(Layers::kBlade);
        auto* capsule = pin->AddComponent<CapsuleCollider>();
        // Slightly wider than the visible body, 0.43 m against 0.38 m.
        capsule->radius = kPinRadius + 0.05f;
        capsule->height = kPinLength;
        capsule->center = middle;
        capsule->isTrigger = true;
        trigger->collider = capsule;
        BoxVolumeChild("Near Miss Trigger", pin->transform(), {1.4f, kPinLength + 0.4f, 1.8f}, middle,
                       Layers::kBlade, "Near Miss Trigger", true);

        // Relative to the obstacle, for example "Pivot 0/Pin 0". Renaming either object without
        // this path would leave the curve without its pin.
        const std::string path = "Pivot " + std::to_string(lane) + "/" + name;
        // Raised at 0 s, 70 degrees past vertical on the far side at 0.8 s, and raised again at
        // 1.6 s. With the default loop of 3 s the pins then rest for 1.4 s.
        clip->SetCurve(path, "localEuler.x",
                       Keys({{0.0f, kRaised}, {0.5f * kSwing, -kRaised}, {kSwing, kRaised}}));
    }
    BoxVolumeChild("Revive Block", root, {2.0f * kRoadHalfWidth, 2.0f, 2.6f}, {0.0f, 1.0f, 0.0f},
                   Layers::kBlade, "Revive Block", true);
    // The pins are low enough to hit a runner over the middle half of the swing.
    AddPhaseFlags(
        *clip, "", s.timeToLoop,
        PhaseTimes{.closing = 0.0f, .closed = 0.25f * kSwing, .opening = 0.75f * kSwing, .opened = kSwing});

    ClipPlayer* player = Player(obstacle, clip, false);
    auto* controller = obstacle.AddComponent<PinsController>();
    controller->waitToPlay = s.waitToPlay;
    controller->timeToLoop = s.timeToLoop;
    controller->animation = player;
    obstacle.GetComponent<ObstacleScript>()->animation = player;
}

}  // namespace holdrun
