#pragma once
// What the blade kinds share when they build: their palette, the gantry most blades hang from,
// blade volumes on the blade layer, stepped flag curves and looping players.
#include <memory>

#include "platform/anim/AnimationClip.h"
#include "platform/data/DataReader.h"
#include "platform/data/Math.h"
#include "platform/scene/Shapes.h"
#include "slicing/CutterTrigger.h"

namespace holdrun {

class ClipPlayer;
class GameObject;
class Transform;

namespace BladeModels {

inline constexpr glm::vec4 kSteel{0.80f, 0.84f, 0.90f, 1.0f};
inline constexpr glm::vec4 kHazard{0.95f, 0.85f, 0.10f, 1.0f};  // a yellow no runner wears
inline constexpr glm::vec4 kDark{0.22f, 0.24f, 0.30f, 1.0f};

using Shapes::Empty;

// A blade's volume on `holder`: a trigger box on the blade layer that runners' detectors see.
CutterTrigger* AddBladeVolume(GameObject& holder, const glm::vec3& size, EObstacleCuttingType cutting,
                              const glm::vec3& centre = glm::vec3(0.0f));

// Two posts and a beam over the road, the frame most blades hang from.
void BuildGantry(Transform* parent, float width, float height);

// An upright disc that spins across the road (its y axis along the road).
GameObject* BuildSawDisc(Transform* parent, float radius, const char* name);

// A stepped flag curve: `value` inside [from, to] of a cycle of `length`, the other value outside.
AnimationCurve FlagCurve(float length, float from, float to);

AnimationCurve Turn(float length, float degrees);

ClipPlayer* PlayLooping(GameObject& holder, std::shared_ptr<AnimationClip> clip);

void ReadCuttingType(const DataNode& n, EObstacleCuttingType& value);

}  // namespace BladeModels

}  // namespace holdrun
