#pragma once
// Replays the pins' swing: after `waitToPlay`, the clip plays again every `timeToLoop` seconds.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace holdrun {

class ClipPlayer;

class PinsController final : public ComponentOf<PinsController> {
  public:
    // Settings.
    float waitToPlay = 0.5f;
    float timeToLoop = 3.0f;
    Handle<ClipPlayer> animation;

    void Start() override;
    void DescribeFields(FieldVisitor& v) override;

  private:
    Routine PlayLoop();
};

}  // namespace holdrun
