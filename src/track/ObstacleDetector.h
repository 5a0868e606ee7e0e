#pragma once
// A trigger volume on each runner that tells whether a blade is inside the runner's space; a
// caught runner may regrow only once it reads empty.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/data/Math.h"
#include "platform/physics/Layers.h"

namespace holdrun {

class GameObject;
class PersScript;

class ObstacleDetector final : public ComponentOf<ObstacleDetector> {
  public:
    // Settings.
    int BladeLayer = Layers::kBlade;
    bool ReactOnVerticalObstacles = false;
    bool ReactOnHorizontalObstacles = false;
    float BoneVerticalOffset = 1.0f;
    glm::vec3 normalPosOffset{0.0f};
    glm::vec3 normalScaleOffset{0.0f};
    glm::vec3 rollPosOffset{0.0f};
    glm::vec3 rollScaleOffset{0.0f};

    // State.
    bool HasObstacleInside = false;
    // Physics steps, not frames, without a blade inside: above the physics rate some frames have
    // no step at all, and a blade inside the body would read as gone.
    int framesWithoutObstacle = 0;
    glm::vec3 PosOffset{0.0f};
    glm::vec3 SizeOffset{0.0f};
    int ObstacleCount = 0;

    // Set-up: the detector object under a runner's body, named after it, standing around it.
    static ObstacleDetector* AddTo(GameObject& body);

    // Ticks.
    void LateUpdate() override;

    // Event handlers.
    // The runner's contacts come through here too: its body has no volume of its own.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Spans the lying body from `pos` to its upper spine bone.
    void UpdateCollider(const glm::vec3& pos, const glm::vec3& upperBonePos);
    void SwitchDetectorToNormal();
    void SwitchDetectorToRoll();

    void DescribeFields(FieldVisitor& v) override;

  private:
    void Count(const Collider& other);
    PersScript* Runner();
    Handle<PersScript> runner;
    int64_t lastPhysicsStep = -1;
};

}  // namespace holdrun
