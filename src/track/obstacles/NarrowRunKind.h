#pragma once
// "narrow_run": barriers that funnel the three lanes together at the track action
// "Start Narrow Run": the side lanes close in to narrowRunTargetX either side of the middle. Its
// "ActionTarget" marks where the narrow stretch ends.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct NarrowRunSettings final : ObstacleKindSettings {
    float narrowRunTargetX = 1.0f;  // the side lanes' offset once narrowed; the marker's, to match
    float rampLength = 5.0f;        // over which the barriers close in
    float length = 16.0f;           // the whole stretch, ramp included
    float wallHeight = 0.7f;
    void Read(const DataNode& n);
};

class NarrowRunKind final : public ObstacleKindOf<NarrowRunSettings> {
  public:
    std::string_view Name() const override { return "narrow_run"; }
    void BuildKind(GameObject& obstacle, const NarrowRunSettings& s) const override;
    void FillKindHolder(GameObject& obstacle, const NarrowRunSettings& s,
                        CameraSetter& holder) const override;
};

}  // namespace holdrun
