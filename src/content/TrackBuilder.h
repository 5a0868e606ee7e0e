#pragma once
// Turns track data into a track template: a track object whose children are the parts, each
// with its path, its "NodesParent" of control points and its "ObstaclesParent" of markers.
#include "track/TrackData.h"

namespace holdrun {

class GameObject;
class Transform;

class TrackBuilder {
  public:
    static GameObject* BuildTrack(const TrackData& data, Transform* parent, GameObject* finishTemplate);
    static GameObject* BuildFinish(Transform* parent);
};

}  // namespace holdrun
