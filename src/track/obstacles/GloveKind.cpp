/*
 * Builds a fist on a moving piston and the looping clip that drives it across the road. The fist,
 * its rod, the knocking trigger and the near miss volume are all children or components of the
 * piston, so the single curve on its local x carries them together. Sideways positions are
 * multiplied by the side, which mirrors the whole glove for the left. The motion and the phase
 * flags are both stretched by the same factor, so the flags stay in step with the fist.
 */
#include "track/obstacles/GloveKind.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/GloveTrigger.h"
#include "track/obstacles/KnockerModels.h"

namespace holdrun {

using namespace KnockerModels;

namespace {

constexpr float kDefaultCycle = 2.4f;
constexpr float kRestX = 3.6f;    // the fist waits just off the road
constexpr float kWindUpX = 4.1f;  // and draws back before it punches
constexpr float kPunchX = -2.2f;  // past the far lane
constexpr float kFistHeight = 1.1f;
constexpr float kFistRadius = 0.6f;

}  // namespace

void GloveSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"pushImpulse", "timeUnPushed", "cycleSeconds", "fromLeft"});
    pushImpulse = n.OptionalVec3("pushImpulse", pushImpulse, 50.0f);
    timeUnPushed = n.OptionalFloat("timeUnPushed", timeUnPushed, 0.0f, 10.0f);
    cycleSeconds = n.OptionalFloat("cycleSeconds", cycleSeconds, 1.2f, 10.0f);
    fromLeft = n.OptionalBool("fromLeft", fromLeft);
}

void GloveKind::BuildKind(GameObject& obstacle, const GloveSettings& s) const {
    const float side = s.fromLeft ? -1.0f : 1.0f;
    // The key times are written for a 2.4 second cycle; with 4.8 seconds k is 2, and the strike
    // from 1.45 to 1.65 runs from 2.9 to 3.3.
    const float k = s.cycleSeconds / kDefaultCycle;
    Transform* root = obstacle.transform();

    BoxPiece("Housing", root, {0.55f, 0.7f, 0.6f}, {side * (kRestX + 1.3f), kFistHeight, 0.0f},
             Paint("Glove Housing", kSteel));
    BoxPiece("Post", root, {0.2f, kFistHeight * 0.5f, 0.2f},
             {side * (kRestX + 1.3f), kFistHeight * 0.5f, 0.0f}, Paint("Glove Post", kSteel));

    GameObject* piston = Empty("Piston", root, {side * kRestX, kFistHeight, 0.0f});
    KinematicBody(*piston);
    MeshPiece("Fist", piston->transform(), Shapes::Sphere("Glove Fist", kFistRadius), glm::vec3(0.0f),
              Paint("Glove", kRed));
    MeshPiece("Cuff", piston->transform(), Shapes::Cylinder("Glove Cuff", 0.42f, 0.35f),
              {side * 0.6f, 0.0f, 0.0f}, Paint("Glove Cuff", kWhite), Euler(0.0f, 0.0f, 90.0f));
    // Long enough to stay joined to the housing at full reach: on the right, with the piston at
    // -2.2, the rod spans -1.5 to 4.5 and the housing begins at 4.35.
    BoxPiece("Rod", piston->transform(), {3.0f, 0.1f, 0.1f}, {side * 3.7f, 0.0f, 0.0f},
             Paint("Glove Rod", kWhite));

    auto* fist = piston->AddComponent<GloveTrigger>();
    fist->pushImpulse = s.pushImpulse;
    fist->timeUnPushed = s.timeUnPushed;
    // Slightly larger than the visible fist, 0.65 against 0.6. GloveTrigger hands this collider on
    // with the push.
    fist->collider = SphereVolume(*piston, kFistRadius + 0.05f, Layers::kBlade, "", true);
    // Reaches beyond the knocking sphere on all sides, by 0.25 across, 0.15 up and 0.45 along the
    // track.
    BoxVolumeChild("Near Miss Trigger", piston->transform(), {1.8f, 1.6f, 2.2f}, glm::vec3(0.0f),
                   Layers::kBlade, "Near Miss Trigger", true);
    // The whole sweep of the fist: nobody regrows where it may come through.
    BoxVolumeChild("Revive Block", root, {2.0f * kRoadHalfWidth, 2.0f, 1.4f}, {0.0f, 1.0f, 0.0f},
                   Layers::kBlade, "Revive Block", true);

    auto clip = LoopingClip("GlovePunch", s.cycleSeconds);
    clip->SetCurve("Piston", "localPosition.x",
                   Keys({{0.0f, side * kRestX},
                         {1.2f, side * kRestX},
                         {1.45f, side * kWindUpX},
                         {1.65f, side * kPunchX},
                         {1.9f, side * kPunchX},
                         {2.4f, side * kRestX}},
                        k));
    // These times repeat the curve's keys: winding up at 1.2, striking at 1.45, full reach at
    // 1.65, drawing back at 1.9. Change both together.
    AddPhaseFlags(*clip, "", s.cycleSeconds,
                  PhaseTimes{.charging = 1.2f, .closing = 1.45f, .closed = 1.65f, .opening = 1.9f}.Scaled(k));
    obstacle.GetComponent<ObstacleScript>()->animation = Player(obstacle, clip);
}

}  // namespace holdrun
