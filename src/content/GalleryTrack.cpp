#include "content/GalleryTrack.h"

#include <string>

#include "platform/data/DataReader.h"

namespace holdrun {
namespace {

constexpr float kLeadIn = 20.0f;  // the start platform and a run-up before the first kind
constexpr float kFinishRun = 40.0f;

}  // namespace

float GalleryTrack::KindDistance(size_t index) {
    return kLeadIn + kSpacing * (static_cast<float>(index) + 0.5f);
}

TrackData GalleryTrack::Build() {
    TrackData t;
    t.file = "gallery";
    t.name = "Gallery";
    // No settings node: every kind reads its defaults.
    DataReader none;
    const DataNode defaults = none.Root();

    TrackPartData lead;
    lead.name = "Lead-in";
    lead.points = {glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, kLeadIn)};
    lead.endPosition = lead.points.back();
    lead.length = kLeadIn;
    t.parts.push_back(lead);

    // One part per kind keeps each kind's marker, and its name in the scene, on its own part.
    for (const ObstacleKind* kind : ObstacleKinds::All()) {
        TrackPartData part;
        part.name = std::string(kind->Name());
        part.points = {glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, kSpacing)};
        part.endPosition = part.points.back();
        part.length = kSpacing;
        TrackMarkerData marker;
        marker.distance = kSpacing / 2.0f;
        // The camera turns to the kind while it is still a little way ahead.
        marker.distanceOffset = -kSpacing / 2.0f;
        marker.camera = CameraPlacementData{
            .position = {-3.0f, 5.0f, -9.0f}, .euler = {20.0f, 15.0f, 0.0f}, .fieldOfView = 60.0f};
        ObstacleData obstacle;
        obstacle.kind = part.name;
        obstacle.kindType = kind;
        obstacle.settings = kind->ReadSettings(defaults);
        obstacle.handler = ObstacleHandlerData{};  // timed from its marker alone
        marker.obstacle = std::move(obstacle);
        part.markers.push_back(std::move(marker));
        t.parts.push_back(std::move(part));
    }

    TrackPartData finish;
    finish.name = "Finish Stretch";
    finish.points = {glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, kFinishRun)};
    finish.endPosition = finish.points.back();
    finish.length = kFinishRun;
    t.parts.push_back(finish);
    t.finishDistance = kFinishRun - 10.0f;
    return t;
}

}  // namespace holdrun
