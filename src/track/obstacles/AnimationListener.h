#pragma once
// Lets a clip's events open and close its obstacle: `closed` follows the moment a part strikes
// rather than a flag curve.
#include "platform/core/Component.h"
#include "platform/core/Methods.h"

namespace holdrun {

class ObstacleScript;

class AnimationListener final : public ComponentOf<AnimationListener> {
  public:
    // Set-up: the obstacle among the parents, unless given.
    Handle<ObstacleScript> obstacle;

    void Awake() override;
    void DescribeFields(FieldVisitor& v) override { v.Reference("obstacle", obstacle); }
    void DescribeMethods(MethodVisitor& m) override;

    // Clip events.
    void MakeObstacleClosed();
    void MakeObstacleOpen();
};

}  // namespace holdrun
