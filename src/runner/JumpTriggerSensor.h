#pragma once
// On the runner's detector volume: passes the jump triggers it meets to its runner, whose bot
// jumps at them in the jump variant.
#include "platform/core/Component.h"

namespace holdrun {

class PersScript;

class JumpTriggerSensor final : public ComponentOf<JumpTriggerSensor> {
  public:
    Handle<PersScript> runner;

    void DescribeFields(FieldVisitor& v) override;

    // ---- event handlers ----
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
};

}  // namespace holdrun
