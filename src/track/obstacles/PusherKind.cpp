/*
 * Builds two rams facing each other across the road and the looping clip that slides them in and
 * out. Each ram has its own PusherScript and trigger volumes, which travel with it, while the
 * stands and the "Revive Block" volume stay fixed to the obstacle. The motion is laid out for a 3
 * s cycle, and one factor stretches both the curves and the phase flags to the chosen length.
 */
#include "track/obstacles/PusherKind.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/KnockerModels.h"
#include "track/obstacles/PusherScript.h"

namespace holdrun {

using namespace KnockerModels;

namespace {

constexpr float kDefaultCycle = 3.0f;
constexpr glm::vec3 kRamHalf{0.5f, 0.9f, 0.5f * kRoadHalfWidth};  // along its own push axis z
// The ram's centre when open: its half length is added so that the inner end stops 0.2 m outside
// the road edge.
constexpr float kOpenX = kRoadHalfWidth + kRamHalf.z + 0.2f;      // clear of the road
// Leaves each pad 0.05 m short of the middle. The face plates stand out 0.06 m from the pads and
// close that gap.
constexpr float kShutX = kRamHalf.z + 0.05f;                      // the two faces meet

}  // namespace

void PusherSettings::Read(const DataNode& n) {
    n.RejectUnknownFields(
        {"pushImpulse", "directionalPushImpulse", "pushMultiplier", "unpushDelay", "cycleSeconds"});
    pushImpulse = n.OptionalVec3("pushImpulse", pushImpulse, 50.0f);
    directionalPushImpulse = n.OptionalVec3("directionalPushImpulse", directionalPushImpulse, 50.0f);
    pushMultiplier = n.OptionalFloat("pushMultiplier", pushMultiplier, 0.0f, 10.0f);
    unpushDelay = n.OptionalFloat("unpushDelay", unpushDelay, 0.0f, 10.0f);
    // The lower limit halves the default timing, so the rams close in 0.2 s instead of 0.4 s.
    cycleSeconds = n.OptionalFloat("cycleSeconds", cycleSeconds, 1.5f, 10.0f);
}

void PusherKind::BuildKind(GameObject& obstacle, const PusherSettings& s) const {
    // A cycle of 6 s gives k = 2: the rams start to close at 2.8 s and are shut at 3.6 s.
    const float k = s.cycleSeconds / kDefaultCycle;
    Transform* root = obstacle.transform();
    auto pad = Paint("Pusher Pad", kWhite);
    auto face = Paint("Pusher Face", kRed);
    auto frame = Paint("Pusher Frame", kSteel);
    auto clip = LoopingClip("PusherPush", s.cycleSeconds);

    for (float side : {-1.0f, 1.0f}) {
        const char* name = side < 0.0f ? "Ram L" : "Ram R";
        // Each ram looks along its push, toward the middle of the road.
        GameObject* ram =
            Empty(name, root, {side * kOpenX, kRamHalf.y, 0.0f}, Euler(0.0f, -side * 90.0f, 0.0f));
        KinematicBody(*ram);
        BoxPiece("Pad", ram->transform(), kRamHalf, glm::vec3(0.0f), pad);
        // Local +z points at the middle of the road, so the face goes on the +z end and the arm
        // trails from the other.
        BoxPiece("Face", ram->transform(), {kRamHalf.x + 0.02f, kRamHalf.y - 0.15f, 0.06f},
                 {0.0f, 0.0f, kRamHalf.z}, face);
        // The 3 m arm starts exactly at the back of the pad.
        BoxPiece("Arm", ram->transform(), {0.12f, 0.12f, 1.5f}, {0.0f, 0.0f, -kRamHalf.z - 1.5f}, frame);

        // Must sit on the ram itself: PusherScript pushes along its own object's axes, so the
        // default z of 7 throws a runner across the road, in the direction the ram moves.
        auto* pusher = ram->AddComponent<PusherScript>();
        pusher->pushImpulse = s.pushImpulse;
        pusher->directionalPushImpulse = s.directionalPushImpulse;
        pusher->pushMultiplier = s.pushMultiplier;
        pusher->unpushDelay = s.unpushDelay;
        // BoxVolume takes full sizes, hence the doubling; the extra 0.1 m lets the volume stand
        // out 0.05 m beyond the pad on each side.
        pusher->collider =
            BoxVolume(*ram, 2.0f * kRamHalf + glm::vec3(0.1f), glm::vec3(0.0f), Layers::kBlade, "", true);
        BoxVolumeChild("Near Miss Trigger", ram->transform(), {1.8f, 2.0f, 2.0f * kRamHalf.z + 0.6f},
                       glm::vec3(0.0f), Layers::kBlade, "Near Miss Trigger", true);

        // The x is in the obstacle's space, so the ram's own rotation plays no part, and side
        // mirrors the motion. The curve is bound by the ram's name.
        clip->SetCurve(name, "localPosition.x",
                       Keys({{0.0f, side * kOpenX},
                             {1.4f, side * kOpenX},
                             {1.8f, side * kShutX},
                             {2.2f, side * kShutX},
                             {2.8f, side * kOpenX}},
                            k));
    }
    for (float x : {-kOpenX - kRamHalf.z - 1.4f, kOpenX + kRamHalf.z + 1.4f})
        BoxPiece("Stand", root, {0.4f, kRamHalf.y + 0.2f, 0.6f}, {x, kRamHalf.y + 0.2f, 0.0f}, frame);
    BoxVolumeChild("Revive Block", root, {2.0f * kRoadHalfWidth, 2.0f, 1.2f}, {0.0f, 1.0f, 0.0f},
                   Layers::kBlade, "Revive Block", true);
    // These times repeat the keys of the ram curves above and use the same k; change them
    // together, or the flags no longer match the movement.
    AddPhaseFlags(*clip, "", s.cycleSeconds,
                  PhaseTimes{.closing = 1.4f, .closed = 1.8f, .opening = 2.2f}.Scaled(k));
    obstacle.GetComponent<ObstacleScript>()->animation = Player(obstacle, clip);
}

}  // namespace holdrun
