/*
 * Builds a ground-layer belt, the stripes that show its motion, and the trigger that moves ragdoll
 * pieces along it. The belt itself never moves: the clip slides the stripes while ConveyorTrigger
 * shifts its riders, and both take their pace and direction from the same speed setting.
 * Everything starts at the marker and reaches forward by the set length.
 */
#include "track/obstacles/ConveyorKind.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/ConveyorTrigger.h"
#include "track/obstacles/KnockerModels.h"

namespace holdrun {

using namespace KnockerModels;

namespace {

// Both the gap between stripes and the distance the clip moves them. The two must be equal, or the
// jump at the loop would show.
constexpr float kStripeSpacing = 1.0f;

}  // namespace

void ConveyorSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"speed", "length"});
    speed = n.OptionalFloat("speed", speed, -20.0f, 20.0f);
    length = n.OptionalFloat("length", length, 2.0f, 40.0f);
}

void ConveyorKind::BuildKind(GameObject& obstacle, const ConveyorSettings& s) const {
    Transform* root = obstacle.transform();
    const float halfLength = 0.5f * s.length;
    GameObject* belt = BoxPiece("Belt", root, {kRoadHalfWidth, 0.04f, halfLength}, {0.0f, 0.02f, halfLength},
                                Paint("Conveyor Belt", kSteel));
    // The belt is a floor: landings and stand-ups find it with their rays.
    BoxVolume(*belt, {2.0f * kRoadHalfWidth, 0.08f, s.length}, glm::vec3(0.0f), Layers::kGround, "", false);
    for (float x : {-kRoadHalfWidth - 0.15f, kRoadHalfWidth + 0.15f})
        BoxPiece("Rail", root, {0.15f, 0.12f, halfLength}, {x, 0.12f, halfLength},
                 Paint("Conveyor Rail", kYellow));

    // The stripes run over one spacing and jump back, so the belt seems to move forever.
    GameObject* stripes = Empty("Stripes", root);
    auto stripe = Paint("Conveyor Stripe", kWhite);
    // Rounds down to whole spacings: a length of 8.7 gives 8 stripes, the last starting at z 7.12.
    const int count = static_cast<int>(std::floor(s.length / kStripeSpacing));
    for (int i = 0; i < count; ++i)
        BoxPiece("Stripe", stripes->transform(), {kRoadHalfWidth - 0.2f, 0.01f, 0.12f},
                 {0.0f, 0.07f, static_cast<float>(i) * kStripeSpacing + 0.12f}, stripe);

    GameObject* volume = Empty("Conveyor", root, {0.0f, 0.0f, halfLength});
    auto* conveyor = volume->AddComponent<ConveyorTrigger>();
    // The signed speed goes in as it is, so a negative value carries pieces back towards the
    // marker.
    conveyor->speed = s.speed;
    conveyor->collider = BoxVolume(*volume, {2.0f * kRoadHalfWidth, 1.2f, s.length}, {0.0f, 0.6f, 0.0f},
                                   Layers::kBlade, "", true);

    // One loop covers one spacing, so a speed of 3 gives a period of a third of a second. The
    // lower bound of 0.2 avoids dividing by zero for a stopped belt and caps the period at 5 s.
    const float period = kStripeSpacing / std::max(std::abs(s.speed), 0.2f);
    const float direction = s.speed < 0.0f ? -1.0f : 1.0f;
    auto clip = LoopingClip("ConveyorRun", period);
    // Backwards running starts one spacing ahead and returns to 0, so the offset stays between 0
    // and one spacing either way and the stripes never slide behind the marker.
    clip->SetCurve("Stripes", "localPosition.z",
                   Keys({{0.0f, direction < 0.0f ? kStripeSpacing : 0.0f},
                         {period, direction < 0.0f ? 0.0f : kStripeSpacing}},
                        1.0f, ECurveTangents::Linear));
    AddPhaseFlags(*clip, "", period, PhaseTimes{});
    obstacle.GetComponent<ObstacleScript>()->animation = Player(obstacle, clip);
}

}  // namespace holdrun
