#pragma once
// The chain saw: teeth running round an upright loop across the road.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct ChainSawSettings final : ObstacleKindSettings {
    int teeth = 6;
    float loopSeconds = 2.4f;
    float width = 3.6f;
    float height = 1.8f;
    void Read(const DataNode& n);
    float CycleSeconds() const override { return loopSeconds; }
};

class ChainSawKind final : public ObstacleKindOf<ChainSawSettings> {
  public:
    std::string_view Name() const override { return "chain_saw"; }

  protected:
    void BuildKind(GameObject& obstacle, const ChainSawSettings& s) const override;
};

}  // namespace holdrun
