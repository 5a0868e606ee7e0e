#pragma once
// The chilli rain: chillies hang in a cloud around the rain centre and drop one at a time, at
// random, onto the road below. While no ground lies under the centre the rain holds off. The
// falling chillies come from a pool made at start, so a race never copies one.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/data/Math.h"
#include "platform/physics/Layers.h"

namespace holdrun {

class GameObject;
class Spicy;
class Transform;

class ManagerSpicy final : public ComponentOf<ManagerSpicy> {
  public:
    static constexpr float kDiscRadius = 3.0f;
    static constexpr float kHeightJitter = 0.15f;
    static constexpr float kGroundCastRadius = 3.5f;
    static constexpr float kGroundCastDistance = 20.0f;
    // More falling chillies than this would cost more than they show: the oldest is taken again.
    static constexpr int kMaxPool = 48;

    // Settings.
    Handle<GameObject> chilliTemplate;
    int count = 12;
    Handle<Transform> list;                        // the rain centre; the chillies hang under it
    int layers = Layers::Mask({Layers::kGround});  // what the ground cast looks for
    glm::vec2 zoneSpeed{3.0f, 0.1f};               // y: the rain's pace, a factor of its waits
    // State.
    float currentSpeedSpicy = 1.0f;
    bool enableFire = true;

    void Start() override;
    void Update() override;
    void DescribeFields(FieldVisitor& v) override;

    // How many falling chillies a rain at `pace` can have in the air and on the ground at once.
    static int PoolSizeFor(float pace);

  private:
    Routine Rain();
    void DropOne();
    void CheckGround();
    Spicy* TakeFromPool();

    std::vector<Handle<Transform>> hanging;
    std::vector<float> hiddenFor;  // per hanging chilli, seconds until it shows again
    std::vector<Handle<Spicy>> pool;
};

}  // namespace holdrun
