/*
 * Builds the pad's meshes, trigger volume and BoosterSpeed under one child, Pad, with a looping
 * clip on the obstacle to move the arrows. BoosterSpeed destroys its own object when used, so the
 * whole pad vanishes while the obstacle stays.
 */
#include "track/obstacles/BoosterKind.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/BoosterSpeed.h"
#include "track/obstacles/KnockerModels.h"

namespace holdrun {

using namespace KnockerModels;

void BoosterSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"x", "width", "length"});
    // Width is read before x because it sets the limits of x: a pad as wide as the road has a
    // reach of 0 and must sit in the middle.
    width = n.OptionalFloat("width", width, 0.5f, 2.0f * kRoadHalfWidth);
    const float reach = kRoadHalfWidth - 0.5f * width;
    x = n.OptionalFloat("x", x, -reach, reach);
    length = n.OptionalFloat("length", length, 0.5f, 10.0f);
}

void BoosterKind::BuildKind(GameObject& obstacle, const BoosterSettings& s) const {
    GameObject* pad = Empty("Pad", obstacle.transform(), {s.x, 0.0f, 0.0f});
    BoxPiece("Base", pad->transform(), {0.5f * s.width, 0.03f, 0.5f * s.length}, {0.0f, 0.03f, 0.0f},
             Paint("Booster Pad", kBlue));
    // Three chevrons pointing down the road; the clip runs a glow along them.
    GameObject* arrows = Empty("Arrows", pad->transform());
    auto chevron = Paint("Booster Arrow", kYellow);
    const float step = s.length / 3.0f;
    for (int i = 0; i < 3; ++i) {
        // A length of 2 puts the chevrons at about -0.67, 0 and 0.67.
        const float z = (static_cast<float>(i) - 1.0f) * step;
        // Two bars turned opposite ways make one chevron, their inner ends nearly meeting at the
        // middle.
        for (float side : {-1.0f, 1.0f})
            BoxPiece("Chevron", arrows->transform(), {0.32f * s.width * 0.5f, 0.02f, 0.07f},
                     {side * 0.16f * s.width, 0.07f, z - 0.12f * s.width}, chevron)
                ->transform()
                ->SetLocalRotation(Euler(0.0f, side * -40.0f, 0.0f));
    }
    auto* booster = pad->AddComponent<BoosterSpeed>();
    booster->collider =
        BoxVolume(*pad, {s.width, 1.6f, s.length}, {0.0f, 0.8f, 0.0f}, Layers::kBlade, "", true);

    auto clip = LoopingClip("BoosterGlow", 0.6f);
    // The first and last keys are equal, so the loop has no jump.
    clip->SetCurve("Pad/Arrows", "localPosition.y", Keys({{0.0f, 0.0f}, {0.3f, 0.05f}, {0.6f, 0.0f}}));
    AddPhaseFlags(*clip, "", 0.6f, PhaseTimes{});
    // The obstacle must already carry its ObstacleScript here.
    obstacle.GetComponent<ObstacleScript>()->animation = Player(obstacle, clip);
}

}  // namespace holdrun
