#pragma once
// A track as a level designer writes it: path parts with their control points, and along each
// part, by distance, its markers (obstacles, camera placements, track actions); the finish lies
// on the last part.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/Math.h"
#include "track/ObstacleSettings.h"
#include "track/OffsetInfo.h"

namespace holdrun {

struct ObstacleData : ObstacleSettings {
    nlohmann::json settings;  // the kind's own settings, read by the obstacle kind
};

// The camera's pose under the rig's rotator while the placement is current.
struct CameraPlacementData {
    glm::vec3 position{0.0f, 5.2f, -10.5f};
    glm::vec3 euler{17.0f, 0.0f, 0.0f};
    float fieldOfView = 40.0f;
    float timeToChange = 0.0f;
    bool transitWithDistance = false;
    bool lockPersRotation = false;
    glm::vec3 lockPersPos{0.0f};
    glm::vec3 rotatorEuler{0.0f};
};

struct TrackMarkerData {
    float distance = 0.0f;  // along its part, metres
    std::string tag;
    std::string action;
    bool changeSetting = false;
    float distanceOffset = 0.0f;
    float startDistanceOffset = 0.0f;
    float endDistanceOffset = 0.0f;
    glm::vec3 rotationOffset{0.0f};
    std::optional<ObstacleData> obstacle;
    std::optional<CameraPlacementData> camera;
};

struct TrackPartData {
    std::string name;
    bool normalizeY = true;
    std::vector<glm::vec3> points;  // relative to the part's start, which faces +Z
    glm::vec3 endPosition{0.0f};    // where the next part starts, and its direction
    glm::vec3 endForward{0.0f, 0.0f, 1.0f};
    std::vector<TrackMarkerData> markers;
    std::vector<OffsetInfo> offsets;
};

struct TrackData {
    std::string file;
    std::string name;
    std::vector<TrackPartData> parts;
    float finishDistance = 0.0f;  // along the last part
};

}  // namespace holdrun
