/*
 * Reads the cannon's settings and builds its model: a stand and turret beside the road, two groups
 * of barrels, and a switched-off ball handed to the cannon as its exampleBullet. The reload time
 * and pool size go to the cannon component, while the power travels on the ball. BuildKind ends
 * with a looping clip that drives the obstacle's closed and opened fields from the same reload
 * time, so a change to the timing has to reach both the component and the clip. The obstacle must
 * already carry its ObstacleScript, as the clip's player is stored there.
 */
#include "track/obstacles/StickyCannonKind.h"

#include <string>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/BumbleStickyCannon.h"
#include "track/obstacles/BumbleStickyObject.h"
#include "track/obstacles/KnockerModels.h"

namespace holdrun {

using namespace KnockerModels;

namespace {

constexpr float kTurretX = kRoadHalfWidth + 1.2f;
constexpr float kTurretHeight = 1.0f;
constexpr float kBallRadius = 0.25f;

// Switched off only once it is complete, so the template under the turret takes no part in the
// scene itself.
GameObject* BallTemplate(Transform* parent, float power) {
    GameObject* ball = Empty("Sticky Ball", parent);
    auto* sticky = ball->AddComponent<BumbleStickyObject>();
    sticky->power = power;
    KinematicBody(*ball);
    SphereVolume(*ball, kBallRadius, Layers::kBlade, "", false);
    GameObject* pivot = MeshPiece("Pivot", ball->transform(), Shapes::Sphere("Sticky Ball", kBallRadius),
                                  glm::vec3(0.0f), Paint("Sticky Ball", kYellow));
    sticky->pivot = pivot->transform();
    ball->SetActive(false);
    return ball;
}

}  // namespace

void StickyCannonSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"delayReload", "power", "sizePool", "fromLeft"});
    // Each volley flies for half a second; a faster reload would fire into the last one.
    delayReload = n.OptionalFloat("delayReload", delayReload, 0.6f, 10.0f);
    power = n.OptionalFloat("power", power, 2.0f, 30.0f);
    sizePool = n.OptionalInt("sizePool", sizePool, 4, 200);
    fromLeft = n.OptionalBool("fromLeft", fromLeft);
}

void StickyCannonKind::BuildKind(GameObject& obstacle, const StickyCannonSettings& s) const {
    // Mirrors the cannon about the road's middle. On the right, side is 1 and the yaw of -90 turns
    // the turret's +Z to -X; on the left the yaw is +90 and +Z becomes +X, so it faces the road
    // from either side.
    const float side = s.fromLeft ? -1.0f : 1.0f;
    Transform* root = obstacle.transform();
    BoxPiece("Stand", root, {0.3f, 0.5f * kTurretHeight, 0.3f}, {side * kTurretX, 0.5f * kTurretHeight, 0.0f},
             Paint("Cannon Stand", kSteel));
    GameObject* turret =
        Empty("Turret", root, {side * kTurretX, kTurretHeight, 0.0f}, Euler(0.0f, -side * 90.0f, 0.0f));
    BoxPiece("Body", turret->transform(), {0.75f, 0.6f, 0.45f}, {0.0f, 0.0f, -0.2f},
             Paint("Cannon", kOrange));

    auto* cannon = turret->AddComponent<BumbleStickyCannon>();
    cannon->delayReload = s.delayReload;
    cannon->sizePool = s.sizePool;
    auto barrelMesh = Shapes::Cylinder("Cannon Barrel", 0.2f, 0.7f);
    auto barrelPaint = Paint("Cannon Barrel", kSteel);
    for (int g = 0; g < 2; ++g) {
        // Battery 0 fires at chest height, battery 1 at the knees.
        GameObject* group =
            Empty("Battery " + std::to_string(g), turret->transform(), {0.0f, g == 0 ? 0.35f : -0.35f, 0.3f});
        for (float x : {-0.4f, 0.4f}) {
            GameObject* barrel = MeshPiece("Barrel", group->transform(), barrelMesh, {x, 0.0f, 0.0f},
                                           barrelPaint, Euler(90.0f, 0.0f, 0.0f));
            // The muzzle undoes the barrel's turn so balls fly along the turret's forward axis.
            Empty("Muzzle", barrel->transform(), {0.0f, 0.4f, 0.0f}, Euler(-90.0f, 0.0f, 0.0f));
        }
        cannon->batteryGroup.push_back(group->transform());
    }
    cannon->exampleBullet = BallTemplate(turret->transform(), s.power);

    BoxVolumeChild("Revive Block", root, {2.0f * kRoadHalfWidth, 2.0f, 1.6f}, {0.0f, 1.0f, 0.0f},
                   Layers::kBlade, "Revive Block", true);

    // A volley flies for half a second after each reload; the batteries alternate.
    const float d = s.delayReload, f = BumbleStickyObject::kFlightSeconds;
    // Two reloads make one loop, one for each battery. With a reload of 1 s and a flight of 0.5 s,
    // closed is 1 during 0..0.5 and 1..1.5 and 0 in between, and opened is its exact opposite. The
    // keys stay in time order only while the flight is shorter than the reload, which the 0.6 s
    // minimum in Read keeps.
    auto clip = LoopingClip("StickyCannonVolleys", 2.0f * d);
    clip->SetFieldCurve(
        "", "ObstacleScript", "closed",
        Keys({{0.0f, 1.0f}, {f, 0.0f}, {d, 1.0f}, {d + f, 0.0f}}, 1.0f, ECurveTangents::Constant));
    clip->SetFieldCurve(
        "", "ObstacleScript", "opened",
        Keys({{0.0f, 0.0f}, {f, 1.0f}, {d, 0.0f}, {d + f, 1.0f}}, 1.0f, ECurveTangents::Constant));
    obstacle.GetComponent<ObstacleScript>()->animation = Player(obstacle, clip);
}

}  // namespace holdrun
