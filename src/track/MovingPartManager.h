#pragma once
// Plays recorded part motion back from one ratio, animated from outside: each recorder a little
// behind the one before it, so a chain of parts moves as the physics once moved it.
#include <vector>

#include "platform/core/Component.h"

namespace holdrun {

class PartMovingRecorder;

class MovingPartManager final : public ComponentOf<MovingPartManager> {
  public:
    // Settings.
    std::vector<Handle<PartMovingRecorder>> recorders;
    float minusRatio = 0.05f;  // how far each recorder lags the one before, in ratio
    float moveRatio = 0.0f;    // 0..1 through the recording; a clip or a script drives it

    // State.
    int maxIndex = 0;
    std::vector<float> lags;
    float lastMoveRatio = -1.0f;

    void Start() override;
    void Update() override;
    void DescribeFields(FieldVisitor& v) override;

  private:
    void Place(PartMovingRecorder& recorder, float lag) const;
};

}  // namespace holdrun
