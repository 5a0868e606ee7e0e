#pragma once
// What the knocker, shooter and pickup kinds share when they build: the palette, pieces of the
// model, volumes on their layers with their tags, and looping clips that carry the obstacle's
// phase flags.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/data/Math.h"
#include "platform/scene/Material.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/Shapes.h"

namespace holdrun {

class BoxCollider;
class ClipPlayer;
class GameObject;
class Rigidbody;
class SphereCollider;
class Transform;

namespace KnockerModels {

// Bright and few, so each part reads from the follow camera: red hits, white pads, steel frames.
inline constexpr glm::vec4 kRed{0.93f, 0.22f, 0.24f, 1.0f};
inline constexpr glm::vec4 kWhite{0.97f, 0.96f, 0.93f, 1.0f};
inline constexpr glm::vec4 kSteel{0.42f, 0.47f, 0.58f, 1.0f};
inline constexpr glm::vec4 kYellow{1.0f, 0.80f, 0.18f, 1.0f};
inline constexpr glm::vec4 kGreen{0.30f, 0.80f, 0.36f, 1.0f};
inline constexpr glm::vec4 kBlue{0.24f, 0.55f, 0.95f, 1.0f};
inline constexpr glm::vec4 kPurple{0.62f, 0.36f, 0.88f, 1.0f};
inline constexpr glm::vec4 kOrange{0.99f, 0.55f, 0.16f, 1.0f};

// The road is about 6 m wide; lanes lie at -2, 0 and +2 across it.
inline constexpr float kRoadHalfWidth = 3.0f;
inline constexpr float kLaneX[3] = {-2.0f, 0.0f, 2.0f};

std::shared_ptr<Material> Paint(std::string_view name, const glm::vec4& color);

using Shapes::Empty;
// A box of half size `h` drawn at a local position, centred on its object.
GameObject* BoxPiece(std::string_view name, Transform* parent, const glm::vec3& h,
                     const glm::vec3& localPosition, std::shared_ptr<Material> material);
GameObject* MeshPiece(std::string_view name, Transform* parent, std::shared_ptr<Mesh> mesh,
                      const glm::vec3& localPosition, std::shared_ptr<Material> material,
                      const glm::quat& localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

// Volumes on `object`, which takes the layer and the tag (colliders are their object's).
BoxCollider* BoxVolume(GameObject& object, const glm::vec3& size, const glm::vec3& center, int layer,
                       std::string_view tag, bool trigger);
SphereCollider* SphereVolume(GameObject& object, float radius, int layer, std::string_view tag, bool trigger);
// A child object holding one box volume; a kind hangs several volumes with different tags on a part.
BoxCollider* BoxVolumeChild(std::string_view name, Transform* parent, const glm::vec3& size,
                            const glm::vec3& localPosition, int layer, std::string_view tag, bool trigger);
// Moving parts carry a kinematic body, so their volumes are moved by the clip, not left static.
Rigidbody* KinematicBody(GameObject& object);

// When each phase of one cycle begins, in seconds; a phase that does not occur is left negative.
// A phase lasts until the next one that occurs begins, and the last one to the end of the cycle.
struct PhaseTimes {
    float charging = -1.0f;
    float closing = -1.0f;
    float closed = -1.0f;
    float opening = -1.0f;
    float opened = 0.0f;

    PhaseTimes Scaled(float k) const;  // the same phases over a cycle k times as long
};
// Stepped curves for the obstacle script's phase flags, on the object at `path` (the obstacle's).
void AddPhaseFlags(AnimationClip& clip, const std::string& path, float length, const PhaseTimes& phases);
// A stepped curve for a bool field: on over [from, to) of a clip `length` long.
AnimationCurve Window(float from, float to, float length);
// A curve through [time, value] keys, the times multiplied by `timeScale`.
AnimationCurve Keys(std::initializer_list<glm::vec2> keys, float timeScale = 1.0f,
                    ECurveTangents tangents = ECurveTangents::Flat);
// A looping clip of that length.
std::shared_ptr<AnimationClip> LoopingClip(std::string name, float length);
// A player on `object` playing `clip` as its default.
ClipPlayer* Player(GameObject& object, std::shared_ptr<const AnimationClip> clip,
                   bool playAutomatically = true);

}  // namespace KnockerModels

}  // namespace holdrun
