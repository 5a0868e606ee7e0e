#include "content/TrackBuilder.h"

#include "camera/CameraSetter.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/Engine.h"
#include "platform/scene/Camera.h"
#include "track/ObstacleStateHandler.h"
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
        setter->transitCameraWithDistance = m.camera->transitWithDistance;
        setter->lockPersRotation = m.camera->lockPersRotation;
        setter->lockPersPos = m.camera->lockPersPos;
        setter->cameraRotatorEuler = m.camera->rotatorEuler;
        GameObject* target = e.CreateGameObject("TargetCameraTr", go->transform());
        target->transform()->SetLocalPositionAndRotation(
            m.camera->position, Euler(m.camera->euler.x, m.camera->euler.y, m.camera->euler.z));
        // Holds the placement's field of view; never drawn.
        auto* fov = target->AddComponent<Camera>();
        fov->fieldOfView = m.camera->fieldOfView;
        fov->SetEnabled(false);
    } else {
        setter->SetEnabled(false);  // no camera placement: only its action and obstacles count
    }
    if (m.obstacle) {
        GameObject* obstacle =
            e.CreateGameObject(m.obstacle->kind.empty() ? "Obstacle" : m.obstacle->kind, go->transform());
        auto* o = obstacle->AddComponent<ObstacleStateHandler>();
        static_cast<ObstacleSettings&>(*o) = *m.obstacle;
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
    setter->SetEnabled(false);  // the end moves frame the finish, not a placement
    GameObject* stairs = e.CreateGameObject("Stairs", finish->transform());
    stairs->SetActive(false);
    GameObject* plate = e.CreateGameObject("Finish Plate", finish->transform());
    e.CreateGameObject("Podium", plate->transform());
    e.CreateGameObject("Boss Podium", plate->transform())->SetActive(false);
    return finish;
}

GameObject* TrackBuilder::BuildTrack(const TrackData& data, Transform* parent, GameObject* finishTemplate) {
    Engine& e = Engine::Get();
    GameObject* root = e.CreateGameObject(data.name.empty() ? "Track" : data.name, parent);
    auto* track = root->AddComponent<TrackParentScript>();
    track->trackName = data.name;
    track->finishGO = finishTemplate;

    for (size_t p = 0; p < data.parts.size(); ++p) {
        const TrackPartData& part = data.parts[p];
        GameObject* partObject = e.CreateGameObject(
            part.name.empty() ? "Part " + std::to_string(p) : part.name, root->transform());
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
        if (!part.offsets.empty())
            partObject->AddComponent<TrackPartOffsetScript>()->offsetInfos = part.offsets;

        GameObject* obstacles = e.CreateGameObject("ObstaclesParent", partObject->transform());
        if (p + 1 == data.parts.size()) {
            GameObject* placeholder = e.CreateGameObject("Finish Placeholder", obstacles->transform());
            placeholder->AddComponent<SplinePositioner>()->distance = data.finishDistance;
            placeholder->GetComponent<SplinePositioner>()->spline = path;
        }
        for (size_t m = 0; m < part.markers.size(); ++m)
            BuildMarker(part.markers[m], obstacles->transform(), path, static_cast<int>(m));
    }
    return root;
}

}  // namespace holdrun
