#pragma once
// What the crusher kinds share: the road's lanes, their colours, the phase flags of a cycle clip,
// the player that loops it, and the volumes runners meet (blade volumes and revive blocks).
#include <memory>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/data/DataReader.h"
#include "platform/data/Math.h"
#include "platform/scene/Material.h"
#include "platform/scene/Shapes.h"
#include "track/ObstacleEnums.h"

namespace holdrun {

class BoxCollider;
class ClipPlayer;
class GameObject;
class Transform;

namespace CrusherParts {

inline constexpr float kLaneX[3] = {-2.0f, 0.0f, 2.0f};
inline constexpr float kRoadHalfWidth = 3.0f;
inline constexpr float kRunnerHeight = 1.8f;

// One set of materials per obstacle: bright, and apart from the road and the runners.
struct Palette {
    std::shared_ptr<Material> frame;   // posts and beams
    std::shared_ptr<Material> steel;   // moving metal
    std::shared_ptr<Material> danger;  // what hurts: red
    std::shared_ptr<Material> stripe;  // warning yellow
    std::shared_ptr<Material> accent;  // the kind's own colour
};
Palette MakePalette(const glm::vec4& accent);

// A cycle in seconds: opened from 0, closing from `closing`, closed from `closed`, opening from
// `opening` until `length`, where it starts again.
struct PhaseTimes {
    float closing = 0.0f;
    float closed = 0.0f;
    float opening = 0.0f;
    float length = 1.0f;
};

// The timing every crusher's settings carry: the open part of the cycle is what is left of
// `cycleSeconds` after closing, closed and opening, and must leave a runner time to pass.
struct CycleSettings {
    static constexpr float kMinOpenSeconds = 0.3f;

    float cycleSeconds = 3.0f;
    float closingSeconds = 0.4f;
    float closedSeconds = 0.6f;
    float openingSeconds = 0.6f;

    // Reads the four fields of `n` (the kind lists them among its known fields).
    void ReadCycle(const DataNode& n);
    PhaseTimes Times() const;
};

// A looping clip of the cycle's length carrying the phase flags of ObstacleScript; with
// `closedByEvents` the `closed` flag is left to AnimationListener events at the same times.
std::shared_ptr<AnimationClip> CycleClip(std::string name, const PhaseTimes& phases,
                                         bool closedByEvents = false);
// A curve that holds each value until the next key.
AnimationCurve Steps(std::initializer_list<std::pair<float, float>> keys);
// A curve through its keys, easing in and out of each.
AnimationCurve Eased(std::initializer_list<std::pair<float, float>> keys);

// A moving part's value over a cycle: `rest` while open, to `struck` while closing (speeding up
// to the blow when `slam`, else easing), held while closed, and back to `rest` while opening.
AnimationCurve Stroke(const PhaseTimes& phases, float rest, float struck, bool slam);

// The obstacle's own player looping `clip`, set as its ObstacleScript's main clip.
ClipPlayer* LoopCycle(GameObject& obstacle, std::shared_ptr<const AnimationClip> clip);

// A box of half size `h` whose middle sits at `center` under `parent`.
GameObject* Block(std::string_view name, Transform* parent, const glm::vec3& h, const glm::vec3& center,
                  std::shared_ptr<Material> material);
// Two posts beside the road at depth `z`, `height` tall, with a beam across their tops.
GameObject* Gantry(Transform* parent, float height, float z, const Palette& palette);

using Shapes::Empty;
// A trigger box on a layer, with a tag.
BoxCollider* AddTriggerBox(GameObject& go, const glm::vec3& size, const glm::vec3& center, int layer,
                           std::string_view tag = {});
// A volume that keeps a caught runner from growing back while the obstacle is in it.
GameObject* ReviveBlock(Transform* parent, std::string_view name, const glm::vec3& size,
                        const glm::vec3& center = glm::vec3(0.0f));
// A blade's volume: a trigger on the blade layer with its CutterTrigger.
GameObject* BladeVolume(Transform* parent, std::string_view name, EObstacleCuttingType cutting,
                        const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));
// The ground a runner stands on inside the obstacle.
GameObject* Ground(Transform* parent, std::string_view name, const glm::vec3& size, const glm::vec3& center);

}  // namespace CrusherParts

}  // namespace holdrun
