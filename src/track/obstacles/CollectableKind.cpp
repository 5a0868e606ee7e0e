/*
 * Builds a pickup whose trigger stays put while its looks turn and bob on a child object.
 * BuildKind makes the pickup, hangs the meshes under its spinning child, and drives that child
 * from one looping clip on the obstacle. The obstacle must already carry its ObstacleScript, which
 * receives the player.
 */
#include "track/obstacles/CollectableKind.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/KnockerModels.h"

namespace holdrun {

using namespace KnockerModels;

void CollectableSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"x", "height"});
    // Keeps the pickup's centre half a metre inside either road edge.
    x = n.OptionalFloat("x", x, -kRoadHalfWidth + 0.5f, kRoadHalfWidth - 0.5f);
    height = n.OptionalFloat("height", height, 0.3f, 3.0f);
}

void CollectableKind::BuildKind(GameObject& obstacle, const CollectableSettings& s) const {
    // The runner deactivates what it collects, so the tag and the volume sit on the pickup itself.
    GameObject* pickup = Empty("Collectable", obstacle.transform(), {s.x, s.height, 0.0f});
    KinematicBody(*pickup);
    SphereVolume(*pickup, 0.6f, Layers::kBlade, "Collectable", true);
    GameObject* spin = Empty("Spin", pickup->transform());
    MeshPiece("Core", spin->transform(), Shapes::Sphere("Collectable Core", 0.32f), glm::vec3(0.0f),
              Paint("Collectable", kGreen));
    MeshPiece("Ring", spin->transform(), Shapes::Disc("Collectable Ring", 0.5f, 0.06f, 8, 0.08f),
              glm::vec3(0.0f), Paint("Collectable Ring", kYellow), Euler(90.0f, 0.0f, 0.0f));

    auto clip = LoopingClip("CollectableSpin", 1.6f);
    // The path spells out the names given to the two Empty objects above, so renaming either one
    // means changing it here too. The turn is linear, so 360 degrees meets 0 without a change of
    // speed when the clip loops.
    clip->SetCurve("Collectable/Spin", "localEuler.y",
                   Keys({{0.0f, 0.0f}, {1.6f, 360.0f}}, 1.0f, ECurveTangents::Linear));
    clip->SetCurve("Collectable/Spin", "localPosition.y", Keys({{0.0f, 0.0f}, {0.8f, 0.15f}, {1.6f, 0.0f}}));
    AddPhaseFlags(*clip, "", 1.6f, PhaseTimes{});
    obstacle.GetComponent<ObstacleScript>()->animation = Player(obstacle, clip);
}

}  // namespace holdrun
