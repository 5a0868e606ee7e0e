#pragma once
// A needle gun: barrels that fire in turn as the animated `gunRatio` sweeps past each barrel's
// threshold, from a pool of needles made at start; fired needles fly along the gun's forward axis.
#include <vector>

#include "platform/core/Component.h"

namespace holdrun {

class GameObject;
class Transform;

class NeedleGunScript final : public ComponentOf<NeedleGunScript> {
  public:
    // Settings.
    Handle<Transform> gunsParent;  // one child per barrel
    Handle<GameObject> needleGO;   // the template
    Handle<Transform> needlesParent;
    float needleSpeed = 20.0f;
    // Animated.
    bool work = false;
    float gunRatio = 0.0f;

    // Flight ends this far along the needles' parent's z axis.
    static constexpr float kFlightEnd = 13.4f;

    // Whether a barrel at `threshold` fires as the ratio goes from `previous` to `current`.
    static bool FiresBarrel(float threshold, float previous, float current);

    void Start() override;
    void LateUpdate() override;
    void DescribeFields(FieldVisitor& v) override;

  private:
    void Fire(const Transform& barrel);

    std::vector<float> thresholds;
    std::vector<Handle<Transform>> needles;
    int nextNeedle = 0;
    float previousRatio = 0.0f;
};

}  // namespace holdrun
