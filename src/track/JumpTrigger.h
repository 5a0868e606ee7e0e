#pragma once
// A volume in front of a jumpable obstacle that tells a bot of the jump variant to jump. It is
// switched off while its obstacle is charging, so a bot does not jump at what is not there yet.
#include <string>

#include "platform/core/Component.h"

namespace holdrun {

class Collider;
class ObstacleScript;

class JumpTrigger final : public ComponentOf<JumpTrigger> {
  public:
    // Settings.
    bool AutoConfigTrigger = true;
    int TriggerLayer = 8;
    std::string TriggerTag = "JumpTrigger";
    Handle<ObstacleScript> obstacle;

    // Set-up.
    Handle<Collider> triggerCollider;

    void Awake() override;
    void Update() override;
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
