#pragma once
// The conveyor: a belt over the whole road that carries loose pieces along the track.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct ConveyorSettings final : ObstacleKindSettings {
    float speed = 3.0f;
    float length = 8.0f;
    void Read(const DataNode& n);
};

class ConveyorKind final : public ObstacleKindOf<ConveyorSettings> {
  public:
    std::string_view Name() const override { return "conveyor"; }

  protected:
    void BuildKind(GameObject& obstacle, const ConveyorSettings& s) const override;
};

}  // namespace holdrun
