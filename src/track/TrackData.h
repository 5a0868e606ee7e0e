#pragma once
// A track as a level designer writes it: path parts with their control points, and along each
// part, by distance, its markers (obstacles, camera placements, track actions); the finish lies
// on the last part.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationCurve.h"
#include "platform/data/Math.h"
#include "track/ObstacleSettings.h"
#include "track/OffsetInfo.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

// The obstacle's timing model as a file gives it: the handler's settings, and the places its
// components take as objects, given as depths along the marker (metres; + ahead).
struct ObstacleHandlerData : ObstacleStateHandlerSettings {
    std::optional<float> startOffsetZ;  // where the obstacle begins and ends; both or neither
    std::optional<float> endOffsetZ;
    // Per settings entry: the safe zone's start and end and the obstacle's end as distances
    // along the marker's part, used instead of the offsets.
    std::vector<std::optional<glm::vec3>> positions;
    std::vector<glm::vec2> areaOffsets;  // per intermediate area: its start and end depth
};

struct ObstacleData : ObstacleScriptSettings {
    const ObstacleKind* kindType = nullptr;                // none when the kind is unknown
    std::shared_ptr<const ObstacleKindSettings> settings;  // the kind's own, read by the kind
    std::optional<ObstacleHandlerData> handler;            // none: the bots ignore the obstacle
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

// A track action's own settings as the marker writes them; what is left out keeps what the
// obstacle's kind gave its holder.
struct TrackActionData {
    std::optional<float> regionAccTime;
    std::optional<AnimationCurve> regionAccCurve;
    std::optional<float> regionMaxSpeed;
    std::optional<float> actionFloat;
    int targetSettingIndex = 0;
    float changeTime = 0.0f;
    std::optional<float> targetDistance;  // the marker on the same part at this distance is the target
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
    TrackActionData actionSettings;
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
    float length = 0.0f;  // of its path, metres: markers and offsets lie within it
};

struct TrackData {
    std::string file;
    std::string name;
    std::vector<TrackPartData> parts;
    std::vector<TrackPartData> sets;  // parts added in front of the final part when the track is made
    bool randomChild = false;         // the middle parts in a new order each time
    float waterLevelY = -3.5f;        // the sea's height under this track
    float finishDistance = 0.0f;      // along the final part

    // The jump variant: every runner taps to jump instead of holding to run.
    bool jumpGameplay = false;
    // The bots' late-level fail rule (from this share of the finish distance); none: no rule.
    std::optional<float> distanceToCheckFail;
    // Track distances at which the tutorial stops time until a tap, increasing.
    std::vector<float> tutorialCheckpoints;

    // The finish's track distance: every part before the final one, the sets among them.
    float FinishTrackDistance() const {
        float d = finishDistance;
        for (size_t i = 0; i + 1 < parts.size(); ++i) d += parts[i].length;
        for (const TrackPartData& set : sets) d += set.length;
        return d;
    }
    // Problems that leave the track playable (an unknown obstacle kind is skipped): the validator
    // reports them, a level logs them once.
    std::vector<std::string> warnings;
};

}  // namespace holdrun
