/*
 * Builds a gantry with a carriage that a looping clip drops and raises, and a claw below it that
 * GrabTrigger works through its own one-shot clips. Carriage and claw are separate objects so that
 * both motions can run at once and add up. Each finger support has a player of its own, and the
 * clips there and on the claw are found by name, so those names must match the strings GrabTrigger
 * plays. BuildKind copies the settings into the trigger and then links the pivots and players it
 * needs.
 */
#include "track/obstacles/GrabClawKind.h"

#include <string>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/KnockerModels.h"

namespace holdrun {

using namespace KnockerModels;

namespace {

constexpr float kDefaultCycle = 3.0f;
constexpr float kBeamHeight = 6.6f;              // well over the follow camera
constexpr float kUp = 4.3f;                      // the carriage waits above the runners' heads
// The open fingers hinge 0.15 below the carriage and are 0.9 long, so at 38 degrees their tips
// hang about 0.71 lower, near 1.04 over the road.
constexpr float kDown = 1.9f;                    // and drops until its fingers reach a runner's middle
constexpr float kLift = 0.7f, kLongLift = 1.6f;  // how far the claw hauls up what it holds
constexpr int kSupports = 3;

// The fingers' tilt out from the claw's axis, degrees, in each grip.
constexpr float kOpen = 38.0f, kHeadGrip = -6.0f, kBodyGrip = 6.0f, kPressGrip = -16.0f;
constexpr float kGripSeconds = 0.3f;

// The path is relative to the object that owns the player: empty for that object itself, "Finger"
// for the child below a support.
std::shared_ptr<AnimationClip> OneShot(const char* name, const char* path, const char* property, float from,
                                       float to, float seconds) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->SetCurve(path, property, Keys({{0.0f, from}, {seconds, to}}));
    return clip;
}

// The claw's own clips: hauling up what it took, and letting it back down.
ClipPlayer* ClawPlayer(GameObject& claw, bool takeLenght) {
    auto* player = claw.AddComponent<ClipPlayer>();
    // The claw stays still until GrabTrigger plays a clip.
    player->playAutomatically = false;
    player->AddClip(OneShot("Take", "", "localPosition.y", 0.0f, kLift, 0.5f));
    player->AddClip(OneShot("TakeLenght", "", "localPosition.y", 0.0f, kLongLift, 0.9f));
    // Has to start at the height where the hauling clip ended, 1.6 for the long lift or 0.7 for
    // the short one, or the claw would jump. GrabTrigger picks the hauling clip by the same
    // takeLenght setting.
    player->AddClip(OneShot("Out", "", "localPosition.y", takeLenght ? kLongLift : kLift, 0.0f, 0.6f));
    return player;
}

ClipPlayer* SupportPlayer(GameObject& support) {
    auto* player = support.AddComponent<ClipPlayer>();
    player->playAutomatically = false;
    struct Grip {
        const char* name;
        float from, to;
    };
    // The clips chain: each starts at the angle where the one before it ends. A pressing claw goes
    // 38 to 6, 6 to -16, back to 6 and out to 38. Head grips use the J clips, the other targets
    // the M clips.
    for (const Grip& g :
         {Grip{"Grab_J_Take", kOpen, kHeadGrip}, Grip{"Grab_M_Take", kOpen, kBodyGrip},
          Grip{"Grab_P_Press", kBodyGrip, kPressGrip}, Grip{"Grab_P_UnPress", kPressGrip, kBodyGrip},
          Grip{"Grab_J_Out", kHeadGrip, kOpen}, Grip{"Grab_M_Out", kBodyGrip, kOpen}})
        player->AddClip(OneShot(g.name, "Finger", "localEuler.x", g.from, g.to, kGripSeconds));
    return player;
}

}  // namespace

void GrabClawSettings::Read(const DataNode& n) {
    n.RejectUnknownFields(
        {"targetType", "offTime", "backOut", "takeLenght", "rotate", "bugEnable", "cycleSeconds"});
    // The chosen index is cast straight to the enum, so the order of these names must follow the
    // values of EGrabTargetType.
    targetType = static_cast<EGrabTargetType>(
        n.OptionalChoice("targetType", {"Head", "Body", "Foot", "Press"}, static_cast<int>(targetType)));
    offTime = n.OptionalFloat("offTime", offTime, 0.5f, 20.0f);
    backOut = n.OptionalBool("backOut", backOut);
    takeLenght = n.OptionalBool("takeLenght", takeLenght);
    rotate = n.OptionalBool("rotate", rotate);
    bugEnable = n.OptionalBool("bugEnable", bugEnable);
    cycleSeconds = n.OptionalFloat("cycleSeconds", cycleSeconds, 1.5f, 10.0f);
}

void GrabClawKind::BuildKind(GameObject& obstacle, const GrabClawSettings& s) const {
    const float k = s.cycleSeconds / kDefaultCycle;
    Transform* root = obstacle.transform();
    auto frame = Paint("Claw Frame", kSteel);
    const float postX = kRoadHalfWidth + 0.4f;
    for (float side : {-1.0f, 1.0f})
        BoxPiece(side < 0 ? "Left Post" : "Right Post", root, {0.15f, 0.5f * kBeamHeight, 0.15f},
                 {side * postX, 0.5f * kBeamHeight, 0.0f}, frame);
    BoxPiece("Beam", root, {postX + 0.15f, 0.18f, 0.25f}, {0.0f, kBeamHeight, 0.0f},
             Paint("Claw Beam", kYellow));

    GameObject* carriage = Empty("Carriage", root, {0.0f, kUp, 0.0f});
    KinematicBody(*carriage);
    MeshPiece("Cable", carriage->transform(), Shapes::Cylinder("Claw Cable", 0.04f, 3.0f), {0.0f, 1.5f, 0.0f},
              frame);
    // Its local height belongs to the claw's own clips, while the carriage's belongs to the
    // looping clip. At the bottom a short lift therefore brings the claw to 1.9 + 0.7 = 2.6.
    GameObject* claw = Empty("Claw", carriage->transform());
    MeshPiece("Hub", claw->transform(), Shapes::Cylinder("Claw Hub", 0.38f, 0.4f), glm::vec3(0.0f),
              Paint("Claw", kRed));
    // GrabTrigger turns this pivot, which swings the grab pivot 0.5 below it. The fingers hang
    // from the claw instead, so they do not turn with it.
    GameObject* rotatePivot = Empty("Rotate Pivot", claw->transform(), {0.0f, -0.3f, 0.0f});
    GameObject* grabPivot = Empty("Grab Pivot", rotatePivot->transform(), {0.0f, -0.5f, 0.0f});

    auto* grab = claw->AddComponent<GrabTrigger>();
    grab->targetType = s.targetType;
    grab->offTime = s.offTime;
    grab->backOut = s.backOut;
    grab->takeLenght = s.takeLenght;
    grab->rotate = s.rotate;
    grab->bugEnable = s.bugEnable;
    grab->pivotGrable = grabPivot->transform();
    grab->pivotRotate = rotatePivot->transform();
    grab->mainAnim = ClawPlayer(*claw, s.takeLenght);
    // The box is centred 0.45 below its origin with a half height of 0.45, so its top sits on the
    // hinge and the finger swings from there.
    auto fingerMesh = Shapes::Box("Claw Finger", {0.07f, 0.45f, 0.07f}, {0.0f, -0.45f, 0.0f});
    auto fingerPaint = Paint("Claw Finger", kWhite);
    for (int i = 0; i < kSupports; ++i) {
        GameObject* support = Empty("Support " + std::to_string(i), claw->transform(), {0.0f, -0.15f, 0.0f},
                                    Euler(0.0f, 360.0f * static_cast<float>(i) / kSupports, 0.0f));
        // The finger hinges at the hub's rim and tilts out along the support's forward axis.
        GameObject* finger =
            Empty("Finger", support->transform(), {0.0f, 0.0f, 0.32f}, Euler(kOpen, 0.0f, 0.0f));
        MeshPiece("Tip", finger->transform(), fingerMesh, glm::vec3(0.0f), fingerPaint);
        // With a player on each support, the path "Finger" leads to that support's own finger.
        grab->supportGrable.emplace_back(SupportPlayer(*support));
    }
    // What the fingers close around.
    BoxVolume(*claw, {1.3f, 1.1f, 1.3f}, {0.0f, -0.75f, 0.0f}, Layers::kBlade, "", true);
    // Hangs from the root, so it stays on the road, from the surface up to 2.0, while the claw
    // moves.
    BoxVolumeChild("Revive Block", root, {2.0f * kRoadHalfWidth, 2.0f, 1.6f}, {0.0f, 1.0f, 0.0f},
                   Layers::kBlade, "Revive Block", true);

    auto clip = LoopingClip("GrabClawDrop", s.cycleSeconds);
    // Waits until 1.2, drops in 0.35 seconds, stays down until 2.2 and is back up at 3.0, where
    // the loop starts again at the same height.
    clip->SetCurve("Carriage", "localPosition.y",
                   Keys({{0.0f, kUp}, {1.2f, kUp}, {1.55f, kDown}, {2.2f, kDown}, {3.0f, kUp}}, k));
    // The opened phase begins at 0 because the carriage gets back up just as the cycle wraps
    // round. The other times repeat the curve's keys and take the same k.
    AddPhaseFlags(*clip, "", s.cycleSeconds,
                  PhaseTimes{.closing = 1.2f, .closed = 1.55f, .opening = 2.2f, .opened = 0.0f}.Scaled(k));
    obstacle.GetComponent<ObstacleScript>()->animation = Player(obstacle, clip);
}

}  // namespace holdrun
