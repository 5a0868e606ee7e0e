#pragma once
// A track made in code with every obstacle kind on it, each with its default settings, one after
// another with room between them and a camera placement that frames each, so that any kind can be
// looked at without playing to it (holdrun --gallery).
#include "track/TrackData.h"

namespace holdrun {

class GalleryTrack {
  public:
    static constexpr float kSpacing = 40.0f;  // metres from one kind to the next
    static TrackData Build();
    // The track distance of the i-th kind of ObstacleKinds::All().
    static float KindDistance(size_t index);
};

}  // namespace holdrun
