#pragma once
// An obstacle on the track: its settings and where it lies. Timing phases and safe windows
// come with the obstacle kinds.
#include "platform/core/Component.h"
#include "track/ObstacleSettings.h"

namespace holdrun {

// Its settings (from the track file) are the ObstacleSettings it derives from.
class ObstacleScript final : public ComponentOf<ObstacleScript>, public ObstacleSettings {
  public:
    // State.
    float overallObstacleDistance = 0.0f;
    bool closed = false;
    bool stopped = false;

    void DescribeFields(FieldVisitor& v) override {
        v.Setting("kind", kind);
        v.Setting("endOffset", endOffset);
        v.Setting("closeDistance", closeDistance);
        v.Setting("screamStartOffset", screamStartOffset);
        v.Setting("screamEndOffset", screamEndOffset);
        v.Setting("cutDistance", cutDistance);
        v.Setting("nonCutDistance", nonCutDistance);
        v.Setting("sideCutCorrector", sideCutCorrector);
        v.Setting("changeBendSettings", changeBendSettings);
        v.Setting("newBendMultiplier", newBendMultiplier);
        v.State("overallObstacleDistance", overallObstacleDistance);
        v.State("closed", closed);
        v.State("stopped", stopped);
    }

    void StopObstacle() { stopped = true; }
};

}  // namespace holdrun
