#pragma once
// A speed booster pad: a runner's body that enters its volume gets a near-miss burst, and the
// pad is used up.
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace holdrun {

class BoosterSpeed final : public ComponentOf<BoosterSpeed> {
  public:
    // Settings.
    Handle<Collider> collider;

    void DescribeFields(FieldVisitor& v) override { v.Reference("collider", collider); }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace holdrun
