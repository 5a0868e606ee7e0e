/*
 * Helpers that assemble the traversal obstacles from drawn boxes and rods, unseen volumes and
 * looping clips. Block and Rod add a collider only when given a layer, and Volume has a collider
 * but no mesh. Gantry and Pennants are put together from those parts, and Pennants hands its clip
 * to Loop, which connects a player to the obstacle's script. Sizes are passed as half extents for
 * boxes, but as full lengths for rods.
 */
#include "track/obstacles/TraversalParts.h"

#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/Engine.h"
#include "platform/data/DataReader.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "track/JumpTrigger.h"
#include "track/ObstacleScript.h"

namespace holdrun::TraversalParts {

Palette Palette::Make() {
    return {Shapes::Lit("Traversal Frame", {0.16f, 0.17f, 0.22f, 1.0f}),
            Shapes::Lit("Traversal Yellow", {1.0f, 0.82f, 0.12f, 1.0f}),
            Shapes::Lit("Traversal Orange", {1.0f, 0.45f, 0.1f, 1.0f}),
            Shapes::Lit("Traversal Pink", {1.0f, 0.5f, 0.72f, 1.0f}),
            Shapes::Lit("Traversal Blue", {0.2f, 0.6f, 1.0f, 1.0f}),
            Shapes::Lit("Traversal White", {0.95f, 0.95f, 0.92f, 1.0f})};
}

std::shared_ptr<Material> Water() {
    auto m = Shapes::Lit("Water", {0.15f, 0.55f, 0.95f, 0.72f});
    m->renderQueue = 3000;  // drawn after the road and the runners, which show through it
    return m;
}

// The exact comparison is meant: it holds only if reading the field gave back the very number
// written. A field that is left out also passes, so its default still takes part in checks, while
// one that is present but not a number fails.
bool AsWritten(const DataNode& n, std::string_view key, float value) {
    const DataNode f = n.Field(key);
    return !f.Exists() || (f.IsNumber() && f.AsFloat() == value);
}

namespace {

BoxCollider* AddBox(GameObject& go, const glm::vec3& half, int layer, bool trigger) {
    go.SetLayer(layer);
    auto* box = go.AddComponent<BoxCollider>();
    // The collider takes full sizes, so a half extent of 0.5 becomes 1.
    box->size = 2.0f * half;
    box->isTrigger = trigger;
    return box;
}

}  // namespace

GameObject* Volume(std::string_view name, Transform* parent, const glm::vec3& half, const glm::vec3& position,
                   int layer, bool trigger) {
    GameObject* go = Empty(name, parent, position);
    AddBox(*go, half, layer, trigger);
    return go;
}

// Stands on the road and reaches back from endZ. With width 5, height 1, endZ 0 and length 2, it
// covers X -2.5..2.5, Y 0..1 and Z -2..0.
GameObject* JumpTriggerVolume(GameObject& obstacle, float width, float height, float endZ, float length) {
    GameObject* trigger =
        Volume("Jump Trigger", obstacle.transform(), {0.5f * width, 0.5f * height, 0.5f * length},
               {0.0f, 0.5f * height, endZ - 0.5f * length}, Layers::kBlade, true);
    trigger->AddComponent<JumpTrigger>()->obstacle = obstacle.GetComponent<ObstacleScript>();
    return trigger;
}

GameObject* Block(std::string_view name, Transform* parent, const glm::vec3& half, const glm::vec3& position,
                  const std::shared_ptr<Material>& material, int layer, bool trigger) {
    GameObject* go = Shapes::MeshObject(name, parent, Shapes::Box(name, half), material);
    go->transform()->SetLocalPosition(position);
    if (layer >= 0) AddBox(*go, half, layer, trigger);
    return go;
}

GameObject* Rod(std::string_view name, Transform* parent, float radius, float length, EAxis axis,
                const glm::vec3& position, const std::shared_ptr<Material>& material, int layer,
                bool trigger) {
    GameObject* go = Shapes::MeshObject(name, parent, Shapes::Cylinder(name, radius, length, 12), material);
    // The cylinder's own axis is Y; the rod is turned onto the one asked for.
    const glm::quat turn = axis == EAxis::X   ? Euler(0.0f, 0.0f, 90.0f)
                           : axis == EAxis::Z ? Euler(90.0f, 0.0f, 0.0f)
                                              : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    go->transform()->SetLocalPositionAndRotation(position, turn);
    if (layer >= 0) {
        go->SetLayer(layer);
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->radius = radius;
        capsule->height = length;
        // 1 is the object's own Y axis. The turn set above carries the capsule along with the
        // mesh, so using the rod's final axis here would turn it twice.
        capsule->direction = 1;
        capsule->isTrigger = trigger;
    }
    return go;
}

// halfWidth and height measure the clear opening: the posts' inner faces stand at halfWidth and
// the beam's underside is at height. The posts and the beam both top out at height + 0.24. Only
// the posts get colliders.
GameObject* Gantry(std::string_view name, Transform* parent, float z, float halfWidth, float height,
                   const std::shared_ptr<Material>& material) {
    constexpr float post = 0.12f;
    GameObject* gantry = Empty(name, parent, {0.0f, 0.0f, z});
    for (const float side : {-1.0f, 1.0f})
        Block(side < 0 ? "Post Left" : "Post Right", gantry->transform(), {post, 0.5f * height + post, post},
              {side * (halfWidth + post), 0.5f * height + post, 0.0f}, material, Layers::kDefault);
    Block("Beam", gantry->transform(), {halfWidth + 2.0f * post, post, post}, {0.0f, height + post, 0.0f},
          material);
    return gantry;
}

void Pennants(GameObject& obstacle, std::initializer_list<glm::vec3> bases, float poleHeight,
              const Palette& colours) {
    constexpr float wave = 25.0f, seconds = 1.2f;
    auto clip = std::make_shared<AnimationClip>("PennantsWave");
    clip->SetLooping(true);
    clip->SetLength(seconds);
    int i = 0;
    for (const glm::vec3& base : bases) {
        const std::string name = "Pennant " + std::to_string(i);
        // The pivot sits at the top of the pole, with pole and flag hung below it. Yaw turns about
        // the pole's own line, so the flag swings while the pole seems to stand still. The pivot's
        // name doubles as the curve's path in the clip.
        GameObject* pivot = Empty(name, obstacle.transform(), base + glm::vec3(0.0f, poleHeight, 0.0f));
        Rod("Pole", pivot->transform(), 0.03f, poleHeight, EAxis::Y, {0.0f, -0.5f * poleHeight, 0.0f},
            colours.white);
        // The flag streams back from the pole, as in the wind of the race.
        Block("Flag", pivot->transform(), {0.01f, 0.16f, 0.28f}, {0.0f, -0.16f, -0.3f}, colours.orange);
        // Neighbours wave in opposite directions.
        const float a = i % 2 ? -wave : wave;
        // Ends on the angle it began with, so the wave repeats without a jump.
        AnimationCurve yaw({{0.0f, a}, {0.5f * seconds, -a}, {seconds, a}});
        yaw.SetTangents(ECurveTangents::Flat);
        clip->SetCurve(name, "localEuler.y", yaw);
        ++i;
    }
    Loop(obstacle, obstacle, clip);
}

ClipPlayer* Loop(GameObject& obstacle, GameObject& on, std::shared_ptr<AnimationClip> clip) {
    auto* player = on.AddComponent<ClipPlayer>();
    player->AddClip(std::move(clip));
    // Moving until the obstacle script starts its players with their phase itself.
    player->playAutomatically = true;
    // An obstacle without the script is allowed: its clip then simply keeps playing on its own.
    if (auto* script = obstacle.GetComponent<ObstacleScript>()) script->AddAnimation(*player);
    return player;
}

// Looks only at the direct parent, so it gives null for an obstacle with no parent as well as for
// one whose parent has no positioner.
SplinePositioner* MarkerPositioner(GameObject& obstacle) {
    Transform* parent = obstacle.transform()->parent();
    return parent ? parent->gameObject()->GetComponent<SplinePositioner>() : nullptr;
}

}  // namespace holdrun::TraversalParts
