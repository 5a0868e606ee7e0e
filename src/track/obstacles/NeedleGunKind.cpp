/*
 * Builds a roadside needle gun: a stand, a gun turned to face the road with its row of barrels, an
 * inactive needle template and a looping clip. The clip drives work and gunRatio on the
 * NeedleGunScript, which fires barrels as the ratio passes them, using a pool it copies from the
 * template in Start. Clip times are written for a 3 second cycle and stretched to cycleSeconds.
 */
#include "track/obstacles/NeedleGunKind.h"

#include <string>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/KnockerModels.h"
#include "track/obstacles/NeedleGunScript.h"
#include "track/obstacles/NeedleScript.h"

namespace holdrun {

using namespace KnockerModels;

namespace {

constexpr float kDefaultCycle = 3.0f;
constexpr float kGunX = kRoadHalfWidth + 1.4f;
constexpr float kGunHeight = 1.1f;  // chest height of a runner
constexpr float kBarrelSpread = 1.6f;

// The pool's template: a needle whose tip carries the volume runners collide with.
GameObject* NeedleTemplate(Transform* parent) {
    GameObject* needle = Empty("Needle", parent);
    needle->AddComponent<NeedleScript>();
    KinematicBody(*needle);
    // Must stay the needle's first child: NeedleScript re-centres child 0 each frame, and
    // NeedleGunScript renames child 0 when it fires.
    GameObject* tip = Empty("Tip", needle->transform());
    MeshPiece("Shaft", tip->transform(), Shapes::Capsule("Needle", 0.05f, 0.8f), glm::vec3(0.0f),
              Paint("Needle", kWhite), Euler(90.0f, 0.0f, 0.0f));
    MeshPiece("Fletching", tip->transform(), Shapes::Cylinder("Needle Fletching", 0.1f, 0.15f),
              {0.0f, 0.0f, -0.35f}, Paint("Needle Fletching", kRed), Euler(90.0f, 0.0f, 0.0f));
    tip->SetLayer(Layers::kBlade);
    tip->SetTag("Needle");
    auto* volume = tip->AddComponent<CapsuleCollider>();
    volume->radius = 0.08f;
    volume->height = 0.8f;
    volume->direction = 2;
    // The template stays inactive under the gun; NeedleGunScript::Start switches on each copy it
    // makes.
    needle->SetActive(false);
    return needle;
}

}  // namespace

void NeedleGunSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"barrels", "needleSpeed", "cycleSeconds", "fromRight"});
    barrels = n.OptionalInt("barrels", barrels, 1, 6);
    needleSpeed = n.OptionalFloat("needleSpeed", needleSpeed, 5.0f, 60.0f);
    cycleSeconds = n.OptionalFloat("cycleSeconds", cycleSeconds, 1.5f, 10.0f);
    fromRight = n.OptionalBool("fromRight", fromRight);
}

void NeedleGunKind::BuildKind(GameObject& obstacle, const NeedleGunSettings& s) const {
    const float side = s.fromRight ? 1.0f : -1.0f;
    // Stretch for the clip's times: a 6 second cycle gives 2, so firing ends at 2.6 instead of
    // 1.3.
    const float k = s.cycleSeconds / kDefaultCycle;
    Transform* root = obstacle.transform();
    auto steel = Paint("Needle Gun", kSteel);
    BoxPiece("Stand", root, {0.25f, 0.5f * kGunHeight, 0.25f}, {side * kGunX, 0.5f * kGunHeight, 0.0f},
             steel);

    // The gun looks across the road, so the needles' flight is its forward axis.
    GameObject* gun = Empty("Gun", root, {side * kGunX, kGunHeight, 0.0f}, Euler(0.0f, -side * 90.0f, 0.0f));
    BoxPiece("Body", gun->transform(), {0.5f * kBarrelSpread + 0.35f, 0.35f, 0.4f}, glm::vec3(0.0f),
             Paint("Needle Gun Body", kPurple));
    // NeedleGunScript counts this object's children as barrels, so nothing else may go directly
    // under it.
    GameObject* guns = Empty("Barrels", gun->transform());
    auto barrelMesh = Shapes::Cylinder("Needle Barrel", 0.12f, 0.6f);
    auto barrelPaint = Paint("Needle Barrel", kYellow);
    for (int i = 0; i < s.barrels; ++i) {
        // Spreads the barrels evenly from -0.5 to 0.5: three sit at x -0.8, 0 and 0.8. A lone
        // barrel takes 0, which also avoids dividing by zero.
        const float t =
            s.barrels > 1 ? static_cast<float>(i) / static_cast<float>(s.barrels - 1) - 0.5f : 0.0f;
        GameObject* barrel =
            Empty("Barrel " + std::to_string(i), guns->transform(), {t * kBarrelSpread, 0.0f, 0.6f});
        // Needles take their barrel's tag as their tip's name: these count as near misses too.
        barrel->SetTag("Near Miss Trigger");
        MeshPiece("Tube", barrel->transform(), barrelMesh, {0.0f, 0.0f, -0.15f}, barrelPaint,
                  Euler(90.0f, 0.0f, 0.0f));
    }
    GameObject* needles = Empty("Needles", gun->transform());

    auto* script = gun->AddComponent<NeedleGunScript>();
    script->gunsParent = guns->transform();
    script->needleGO = NeedleTemplate(gun->transform());
    script->needlesParent = needles->transform();
    script->needleSpeed = s.needleSpeed;

    BoxVolumeChild("Revive Block", root, {2.0f * kRoadHalfWidth, 2.0f, kBarrelSpread + 0.8f},
                   {0.0f, 1.0f, 0.0f}, Layers::kBlade, "Revive Block", true);

    // Two sweeps over the barrels, then a rest: the ratio wraps between them.
    auto clip = LoopingClip("NeedleGunFire", s.cycleSeconds);
    // The object, component and field names have to match the Gun child and the fields
    // NeedleGunScript describes.
    clip->SetFieldCurve("Gun", "NeedleGunScript", "work", Window(0.0f, 1.3f * k, s.cycleSeconds));
    // The dip to 0.02 passes the script's gunRatio > 0 test yet lies under the 0.05 that marks a
    // wrap from near 1, so barrel 0 can fire again. The last drop comes at 1.31, after work has
    // ended at 1.3.
    clip->SetFieldCurve("Gun", "NeedleGunScript", "gunRatio",
                        Keys({{0.0f, 0.0f},
                              {0.55f, 1.0f},
                              {0.6f, 1.0f},
                              {0.61f, 0.02f},
                              {1.15f, 1.0f},
                              {1.3f, 1.0f},
                              {1.31f, 0.0f}},
                             k, ECurveTangents::Linear));
    // At the default settings a needle fired at 1.15 starts 0.6 out and reaches the 13.4 flight
    // end 0.64 seconds later, at about 1.79, just before opened.
    AddPhaseFlags(*clip, "", s.cycleSeconds,
                  PhaseTimes{.closing = 0.0f, .closed = 0.2f, .opening = 1.6f, .opened = 1.8f}.Scaled(k));
    obstacle.GetComponent<ObstacleScript>()->animation = Player(obstacle, clip);
}

}  // namespace holdrun
