#pragma once
// The sticky-ball cannon: two groups of barrels take turns firing a volley, one ball from each
// muzzle, every `delayReload` seconds, from a pool of balls made at start.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace holdrun {

class BumbleStickyObject;
class GameObject;
class Transform;

class BumbleStickyCannon final : public ComponentOf<BumbleStickyCannon> {
  public:
    // Settings.
    Handle<GameObject> exampleBullet;
    std::vector<Handle<Transform>> batteryGroup;  // two groups; each barrel's children are its muzzles
    float delayReload = 1.0f;
    int sizePool = 40;
    int shaftIndex = 1;

    void Start() override;
    void DescribeFields(FieldVisitor& v) override;

    // The first ball in the pool, shown; null when every ball is out.
    BumbleStickyObject* GetBullet();
    void BackBullet(BumbleStickyObject& bullet);

  private:
    Routine Fire();
    void Volley(const Transform& group);

    std::vector<Handle<BumbleStickyObject>> bullets;
};

}  // namespace holdrun
