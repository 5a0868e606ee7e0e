#pragma once
// The collectable: a floating pickup over a lane that a runner takes by running through it and
// that regrows its lower body.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct CollectableSettings final : ObstacleKindSettings {
    float x = 0.0f;
    float height = 0.9f;
    void Read(const DataNode& n);
};

class CollectableKind final : public ObstacleKindOf<CollectableSettings> {
  public:
    std::string_view Name() const override { return "collectable"; }

  protected:
    void BuildKind(GameObject& obstacle, const CollectableSettings& s) const override;
};

}  // namespace holdrun
