#pragma once
// "chute": a walled trough runners slide down between the track actions "Slide" and "Land". It
// lies along its marker, tilted as the track is there; its floor is ground.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct ChuteSettings final : ObstacleKindSettings {
    float length = 12.0f;
    float width = 5.4f;
    float wallHeight = 0.9f;
    void Read(const DataNode& n);
};

class ChuteKind final : public ObstacleKindOf<ChuteSettings> {
  public:
    std::string_view Name() const override { return "chute"; }
    void BuildKind(GameObject& obstacle, const ChuteSettings& s) const override;
};

}  // namespace holdrun
