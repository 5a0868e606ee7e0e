#pragma once
// A track template that holds only its data and the finish to place on it, and builds and
// dresses the track when the level controller chooses it.
#include <memory>

#include "track/TrackData.h"
#include "track/TrackSource.h"

namespace holdrun {

class TrackTemplate final : public ComponentOf<TrackTemplate, TrackSource> {
  public:
    // Settings.
    std::shared_ptr<const TrackData> data;
    Handle<GameObject> finishGO;

    GameObject* CreateTrack() override;
    bool PlaysJumpVariant() const override { return data && data->jumpGameplay; }
    void DescribeFields(FieldVisitor& v) override;

  private:
    void BuildJumpVariant() const;
};

}  // namespace holdrun
