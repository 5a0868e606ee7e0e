#pragma once
// A level's settings for the bots of its jump variant: from which share of the finish distance a
// bot must have failed its quota of jumps before it may jump again.
#include "platform/core/Component.h"

namespace holdrun {

class LevelObstacleSettings final : public ComponentOf<LevelObstacleSettings> {
  public:
    float DistanceToCheckFail = 0.8f;

    void DescribeFields(FieldVisitor& v) override { v.Setting("DistanceToCheckFail", DistanceToCheckFail); }
};

}  // namespace holdrun
