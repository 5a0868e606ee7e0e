#include "content/TrackBuilder.h"

#include "camera/CameraSetter.h"
#include "platform/anim/SplineComputer.h"
#include "platform/anim/SplineMesh.h"
#include "platform/core/Engine.h"
#include "track/ObstacleScript.h"
#include "track/TrackParentScript.h"

namespace holdrun {
namespace {

void BuildMarker(const TrackMarkerData& m, Transform* obstaclesParent, SplineComputer* path, int index) {
    Engine& e = Engine::Get();
    GameObject* go = e.CreateGameObject("Marker " + std::to_string(index), obstaclesParent);
    if (!m.tag.empty()) go->SetTag(m.tag);
    auto* positioner = go->AddComponent<SplinePositioner>();
    positioner->spline = path;
    positioner->distance = m.distance;
    positioner->rotationOffset = m.rotationOffset;
    auto* setter = go->AddComponent<CameraSetter>();
    setter->splinePositioner = positioner;
    setter->action = m.action;
    setter->changeSetting = m.changeSetting;
    setter->distanceOffset = m.distanceOffset;
    setter->startDistanceOffset = m.startDistanceOffset;
    setter->endDistanceOffset = m.endDistanceOffset;
    if (m.camera) {
        setter->timeToChange = m.camera->timeToChange;
        GameObject* target = e.CreateGameObject("TargetCameraTr", go->transform());
        target->transform()->SetLocalPositionAndRotation(
            m.camera->position, Euler(m.camera->euler.x, m.camera->euler.y, m.camera->euler.z));
    }
    if (m.obstacle) {
        GameObject* obstacle =
            e.CreateGameObject(m.obstacle->kind.empty() ? "Obstacle" : m.obstacle->kind, go->transform());
        auto* o = obstacle->AddComponent<ObstacleScript>();
        static_cast<ObstacleSettings&>(*o) = *m.obstacle;
        // An unknown kind was reported when the track loaded; its marker still places the camera.
        if (m.obstacle->kindType && m.obstacle->settings)
            m.obstacle->kindType->Build(*obstacle, *m.obstacle->settings);
    }
}

}  // namespace

GameObject* TrackBuilder::BuildFinish(Transform* parent) {
    Engine& e = Engine::Get();
    GameObject* finish = e.CreateGameObject("Finish", parent);
    finish->SetTag("Finish");
    auto* positioner = finish->AddComponent<SplinePositioner>();
    auto* setter = finish->AddComponent<CameraSetter>();
    setter->splinePositioner = positioner;
    GameObject* stairs = e.CreateGameObject("Stairs", finish->transform());
    stairs->SetActive(false);
    GameObject* plate = e.CreateGameObject("Finish Plate", finish->transform());
    e.CreateGameObject("Podium", plate->transform());
    e.CreateGameObject("Boss Podium", plate->transform())->SetActive(false);
    return finish;
}

GameObject* TrackBuilder::BuildPart(const TrackPartData& part, Transform* parent,
                                    const std::string& fallbackName) {
    Engine& e = Engine::Get();
    GameObject* partObject = e.CreateGameObject(part.name.empty() ? fallbackName : part.name, parent);
    auto* path = partObject->AddComponent<SplineComputer>();
    path->normalizeY = part.normalizeY;
    GameObject* nodes = e.CreateGameObject("NodesParent", partObject->transform());
    path->nodesParent = nodes->transform();
    for (size_t i = 0; i < part.points.size(); ++i) {
        GameObject* node = e.CreateGameObject("Node " + std::to_string(i), nodes->transform());
        node->transform()->SetLocalPosition(part.points[i]);
    }
    if (nodes->transform()->childCount() > 0) {
        // The last node's first child marks the exact end and the direction of the next part.
        Transform* last = nodes->transform()->GetChild(nodes->transform()->childCount() - 1);
        GameObject* end = e.CreateGameObject("End", nullptr);
        end->transform()->SetParent(last, false);
        end->transform()->SetPositionAndRotation(nodes->transform()->TransformPoint(part.endPosition),
                                                 LookRotation(part.endForward));
    }
    partObject->AddComponent<SplineMesh>()->spline = path;
    if (!part.offsets.empty()) partObject->AddComponent<TrackPartOffsetScript>()->offsetInfos = part.offsets;

    GameObject* obstacles = e.CreateGameObject("ObstaclesParent", partObject->transform());
    for (size_t m = 0; m < part.markers.size(); ++m)
        BuildMarker(part.markers[m], obstacles->transform(), path, static_cast<int>(m));
    // The markers stand where the part, as authored, puts them; the assembly reads their facing.
    path->Rebuild();
    for (Transform* marker : obstacles->transform()->GetChildren())
        if (auto* positioner = marker->gameObject()->GetComponent<SplinePositioner>()) positioner->Rebuild();
    return partObject;
}

GameObject* TrackBuilder::BuildTrack(const TrackData& data, Transform* parent, GameObject* finishTemplate,
                                     std::vector<Handle<GameObject>> sets) {
    Engine& e = Engine::Get();
    GameObject* root = e.CreateGameObject(data.name.empty() ? "Track" : data.name, parent);
    auto* track = root->AddComponent<TrackParentScript>();
    track->trackName = data.name;
    track->finishGO = finishTemplate;
    track->sets = std::move(sets);
    track->randomChild = data.randomChild;
    track->thisWaterLevelY = data.waterLevelY;

    for (size_t p = 0; p < data.parts.size(); ++p) {
        GameObject* part = BuildPart(data.parts[p], root->transform(), "Part " + std::to_string(p));
        if (p + 1 < data.parts.size()) continue;
        // The finish's placeholder is the final part's first obstacle.
        Transform* obstacles = part->transform()->Find("ObstaclesParent");
        GameObject* placeholder = e.CreateGameObject("Finish Placeholder", obstacles);
        placeholder->transform()->SetSiblingIndex(0);
        auto* positioner = placeholder->AddComponent<SplinePositioner>();
        positioner->spline = part->GetComponent<SplineComputer>();
        positioner->distance = data.finishDistance;
        positioner->Rebuild();
    }
    return root;
}

}  // namespace holdrun
