#pragma once
// "monkey_bars": a ladder of bars overhead that runners swing along hand over hand, between the
// track actions "StartMonkeyBars" and "EndMonkeyBars". Each bar is a hold the hands grip.
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

struct MonkeyBarsSettings final : ObstacleKindSettings {
    float length = 10.0f;
    float height = 2.7f;
    float barSpacing = 0.75f;  // between bars, along the track
    float width = 6.0f;
    void Read(const DataNode& n);
};

class MonkeyBarsKind final : public ObstacleKindOf<MonkeyBarsSettings> {
  public:
    std::string_view Name() const override { return "monkey_bars"; }
    void BuildKind(GameObject& obstacle, const MonkeyBarsSettings& s) const override;
};

}  // namespace holdrun
