#pragma once
// Turns track data into a track template: a track object whose children are the parts, each
// with its path, its "NodesParent" of control points and its "ObstaclesParent" of markers.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "track/TrackData.h"

namespace holdrun {

class GameObject;
class Transform;

class TrackBuilder {
  public:
    // The track object with its parts; `sets` are part templates it adds in front of its final part.
    static GameObject* BuildTrack(const TrackData& data, Transform* parent, GameObject* finishTemplate,
                                  std::vector<Handle<GameObject>> sets = {});
    static GameObject* BuildPart(const TrackPartData& part, Transform* parent,
                                 const std::string& fallbackName);
    static GameObject* BuildFinish(Transform* parent);
};

}  // namespace holdrun
