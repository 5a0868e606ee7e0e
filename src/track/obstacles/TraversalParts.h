#pragma once
// What the traversal kinds build their models from: their colours, box and rod parts with the
// collider of their shape, the looping clips the obstacle script starts, and where along the
// track the obstacle stands.
//
// Every model is laid out in its obstacle's space: +Z runs down the track, +X to the right, Y up,
// the road surface at Y = 0 and the lanes of the three runners at X = -2, 0 and +2.
#include <memory>
#include <string_view>

#include "platform/data/Math.h"
#include "platform/scene/Material.h"
#include "platform/scene/Shapes.h"

namespace holdrun {

class AnimationClip;
class DataNode;
class ClipPlayer;
class GameObject;
class SplinePositioner;
class Transform;

namespace TraversalParts {

inline constexpr float kLaneX = 2.0f;  // the side lanes, either side of the middle one

// Bright, plain colours that read from the follow camera against the road and the sea.
struct Palette {
    std::shared_ptr<Material> frame;   // posts, rails and edges: dark, so the bright parts stand out
    std::shared_ptr<Material> yellow;  // what a runner steps on or holds
    std::shared_ptr<Material> orange;  // walls and barriers
    std::shared_ptr<Material> pink;    // soft things
    std::shared_ptr<Material> blue;    // moving parts
    std::shared_ptr<Material> white;
    static Palette Make();
};
std::shared_ptr<Material> Water();  // see-through

// Whether the settings field `key` reads as written (or is left out): a setting checked against
// another is checked only then, so one bad value is reported once, not again through its neighbour.
bool AsWritten(const DataNode& n, std::string_view key, float value);

enum class EAxis { X = 0, Y = 1, Z = 2 };

using Shapes::Empty;
// A box of half size `half` centred at `position`. With a layer (>= 0) it gets a box collider of
// its shape on that layer.
GameObject* Block(std::string_view name, Transform* parent, const glm::vec3& half, const glm::vec3& position,
                  const std::shared_ptr<Material>& material, int layer = -1, bool trigger = false);
// An unseen box volume: a collider of half size `half` on `layer`.
GameObject* Volume(std::string_view name, Transform* parent, const glm::vec3& half, const glm::vec3& position,
                   int layer, bool trigger);
// The volume in front of a jumpable obstacle that tells a bot of the jump variant when to jump:
// `length` long, ending at `endZ`, across `width` and up to `height`.
GameObject* JumpTriggerVolume(GameObject& obstacle, float width, float height, float endZ, float length);
// A cylinder along `axis` centred at `position`; with a layer, a capsule collider of its shape.
GameObject* Rod(std::string_view name, Transform* parent, float radius, float length, EAxis axis,
                const glm::vec3& position, const std::shared_ptr<Material>& material, int layer = -1,
                bool trigger = false);

// A frame across the road at `z` that holds what hangs above the runners: a post either side and
// a beam across at `height`.
GameObject* Gantry(std::string_view name, Transform* parent, float z, float halfWidth, float height,
                   const std::shared_ptr<Material>& material);

// Pennants on poles standing at `bases`, waving: they mark where a traversal begins, and keep an
// obstacle without moving parts from reading as scenery. Named "Pennant 0", "Pennant 1", ...
void Pennants(GameObject& obstacle, std::initializer_list<glm::vec3> bases, float poleHeight,
              const Palette& colours);

// A clip player on `on` playing `clip` in a loop, started with the obstacle's phase: the first is
// the obstacle script's `animation`, later ones join its `animations`.
ClipPlayer* Loop(GameObject& obstacle, GameObject& on, std::shared_ptr<AnimationClip> clip);

// The positioner of the marker the obstacle stands on; null when it stands elsewhere (a gallery).
SplinePositioner* MarkerPositioner(GameObject& obstacle);

}  // namespace TraversalParts

}  // namespace holdrun
