#pragma once
// The guillotine: a heavy blade that drops between two posts and rises again.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct GuillotineSettings final : ObstacleKindSettings {
    float upSeconds = 1.2f;    // held up: the way is open
    float dropSeconds = 0.2f;  // falling
    float downSeconds = 0.3f;  // on the road: closed
    float riseSeconds = 0.5f;
    float width = 3.2f;
    void Read(const DataNode& n);
    float CycleSeconds() const override { return upSeconds + dropSeconds + downSeconds + riseSeconds; }
};

class GuillotineKind final : public ObstacleKindOf<GuillotineSettings> {
  public:
    std::string_view Name() const override { return "guillotine"; }

  protected:
    void BuildKind(GameObject& obstacle, const GuillotineSettings& s) const override;
};

}  // namespace holdrun
