#pragma once
// The saw: a spinning disc that runs across the road and back.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct SawSettings final : ObstacleKindSettings {
    float crossSeconds = 1.2f;  // one way across
    float travel = 2.6f;        // from the centre to either side
    float radius = 0.8f;
    void Read(const DataNode& n);
    float CycleSeconds() const override { return 2.0f * crossSeconds; }
};

class SawKind final : public ObstacleKindOf<SawSettings> {
  public:
    std::string_view Name() const override { return "saw"; }

  protected:
    void BuildKind(GameObject& obstacle, const SawSettings& s) const override;
};

}  // namespace holdrun
