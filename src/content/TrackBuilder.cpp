/*
 * Turns plain track data into a tree of game objects, joined by pointers set as the tree grows.
 * BuildTrack makes the root and has BuildPart make every part: first the path and its nodes, then
 * the road, then the markers, each with its camera setter and optional obstacle. Code here finds
 * markers by child index, so the order in which children are created is part of the contract.
 * Positioners are given a path and a distance first and are rebuilt only once the path itself has
 * been.
 */
#include "content/TrackBuilder.h"

#include <cmath>

#include "camera/CameraSetter.h"
#include "platform/anim/SplineComputer.h"
#include "platform/anim/SplineMesh.h"
#include "platform/core/Engine.h"
#include "platform/scene/Camera.h"
#include "runner/StairsScript.h"
#include "slicing/CutterTrigger.h"
#include "track/ObstacleScript.h"
#include "track/ObstacleStateHandler.h"
#include "track/TrackParentScript.h"

namespace holdrun {
namespace {

// The obstacle's timing model; the places it measures from become objects under the marker.
void BuildHandler(const ObstacleHandlerData* data, GameObject& obstacle, CameraSetter& setter,
                  SplineComputer* path) {
    // The links to the obstacle, the setter and the cutters are made even when `data` is null; the
    // early return then leaves NotConfigured as the component set it.
    Engine& e = Engine::Get();
    auto* h = obstacle.AddComponent<ObstacleStateHandler>();
    h->Obstacle = obstacle.GetComponent<ObstacleScript>();
    h->Setters = {&setter};
    std::vector<CutterTrigger*> cutters;
    // BuildMarker runs the kind's Build before this function, so cutters that the kind put under
    // the obstacle already exist here.
    obstacle.GetComponentsInChildren(cutters, true);
    for (CutterTrigger* c : cutters) h->Cutters.emplace_back(c);
    if (!data) return;
    // Assigns just the settings base of the handler. It has to come before the loops below, which
    // take their bounds from the handler's Settings and IntermediateAreas.
    static_cast<ObstacleStateHandlerSettings&>(*h) = *data;
    h->NotConfigured = false;
    Transform* marker = setter.transform();
    // Makes an empty child `depth` along the marker's own Z axis, so the place moves and turns
    // with the marker. A depth of 4 puts it at (0, 0, 4) in the marker's space.
    auto place = [&](const char* name, float depth) {
        GameObject* go = e.CreateGameObject(name, marker);
        go->transform()->SetLocalPosition({0.0f, 0.0f, depth});
        return go->transform();
    };
    // Both offsets are needed: with just one of them given, neither object is made.
    if (data->startOffsetZ && data->endOffsetZ) {
        h->ObstacleStartOffsetZ = place("Obstacle Start", *data->startOffsetZ);
        h->ObstacleEndOffsetZ = place("Obstacle End", *data->endOffsetZ);
    }
    // Stops at the shorter list and skips settings that have no positions. The positioner lists
    // therefore have no holes and can't be indexed like Settings: with positions for 0 and 2 only,
    // the second positioner pushed belongs to setting 2.
    for (size_t i = 0; i < h->Settings.size() && i < data->positions.size(); ++i) {
        if (!data->positions[i]) continue;
        const glm::vec3 d = *data->positions[i];
        // Unlike `place`, this puts the object at a distance along the part's path, so it follows
        // the bends. The x, y and z of `d` are three such distances, not a point in space.
        auto positioner = [&](const char* name, float distance) {
            auto* p = e.CreateGameObject(std::to_string(i) + name, marker)->AddComponent<SplinePositioner>();
            p->spline = path;
            p->distance = distance;
            return p;
        };
        ObstacleSettings& s = h->Settings[i];
        s.SafeZoneStartPosition = positioner(" Safe Zone Start", d.x);
        s.SafeZoneEndPosition = positioner(" Safe Zone End", d.y);
        s.ObstacleEndPosition = positioner(" Obstacke End", d.z);
        h->SafeZoneStartPositioners.push_back(s.SafeZoneStartPosition);
        h->SafeZoneEndpositioners.push_back(s.SafeZoneEndPosition);
        h->ObstacleEndPositioners.push_back(s.ObstacleEndPosition);
    }
    for (size_t k = 0; k < h->IntermediateAreas.size() && k < data->areaOffsets.size(); ++k) {
        h->IntermediateAreas[k].AreaStartOffset = place("Area Start", data->areaOffsets[k].x);
        h->IntermediateAreas[k].AreaEndOffset = place("Area End", data->areaOffsets[k].y);
    }
}

// Optional values replace the setter's own only when the data has them, while the last two are
// written regardless. BuildMarker calls this after the kind's FillActionHolder, so a value
// authored on the marker wins over the one the kind filled in.
void ApplyActionSettings(const TrackActionData& a, CameraSetter& setter) {
    if (a.regionAccTime) setter.regionAccTime = *a.regionAccTime;
    if (a.regionAccCurve) setter.regionAccCurve = *a.regionAccCurve;
    if (a.regionMaxSpeed) setter.regionMaxSpeed = *a.regionMaxSpeed;
    if (a.actionFloat) setter.actionFloat = *a.actionFloat;
    setter.targetSettingIndex = a.targetSettingIndex;
    setter.changeTime = a.changeTime;
}

// Builds one marker as the next child of `obstaclesParent`. The setter is made before the obstacle
// because BuildHandler and FillActionHolder both write to it or keep a pointer to it.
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
        // The placement is a child of the marker, so its position and angles are relative to the
        // marker and follow it along the path.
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
        auto* o = obstacle->AddComponent<ObstacleScript>();
        static_cast<ObstacleScriptSettings&>(*o) = *m.obstacle;
        // An unknown kind was reported when the track loaded; its marker still places the camera.
        if (m.obstacle->kindType && m.obstacle->settings)
            m.obstacle->kindType->Build(*obstacle, *m.obstacle->settings);
        // The handler component is added with or without handler data. The call sits after Build,
        // whose cutters it collects, and before FillActionHolder, so the kind can count on the
        // handler being there.
        BuildHandler(m.obstacle->handler ? &*m.obstacle->handler : nullptr, *obstacle, *setter, path);
        if (m.obstacle->kindType && m.obstacle->settings)
            m.obstacle->kindType->FillActionHolder(*obstacle, *m.obstacle->settings, *setter);
    }
    ApplyActionSettings(m.actionSettings, *setter);
}

// A marker's "actionTarget" names another marker of its part by distance: its obstacle, or the
// marker itself when it has none (a narrow stretch's end), is the action's target.
void LinkActionTargets(const TrackPartData& part, Transform* obstaclesParent) {
    for (size_t i = 0; i < part.markers.size(); ++i) {
        const std::optional<float> want = part.markers[i].actionSettings.targetDistance;
        if (!want) continue;
        for (size_t k = 0; k < part.markers.size(); ++k) {
            // A marker can't target itself, and distances match within 0.001: a wanted 12.0 finds
            // 12.0005 but not 12.002. The first match wins, and with no match actionTargetTr stays
            // as it was.
            if (k == i || std::abs(part.markers[k].distance - *want) > 1e-3f) continue;
            // Child k is markers[k] because BuildPart creates the markers in order and nothing
            // else is under this parent yet.
            Transform* target = obstaclesParent->GetChild(static_cast<int>(k));
            // The list of children is taken once from the marker, so reassigning `target` inside
            // the loop doesn't change what is walked.
            for (Transform* child : target->GetChildren())
                if (child->gameObject()->GetComponent<ObstacleScript>()) target = child;
            auto* setter =
                obstaclesParent->GetChild(static_cast<int>(i))->gameObject()->GetComponent<CameraSetter>();
            setter->actionTargetTr = target;
            break;
        }
    }
}

}  // namespace

// Makes a finish that belongs to no track yet: its positioner gets neither path nor distance here,
// whereas the placeholder made in BuildTrack carries both.
GameObject* TrackBuilder::BuildFinish(Transform* parent) {
    Engine& e = Engine::Get();
    GameObject* finish = e.CreateGameObject("Finish", parent);
    finish->SetTag("Finish");
    auto* positioner = finish->AddComponent<SplinePositioner>();
    auto* setter = finish->AddComponent<CameraSetter>();
    setter->splinePositioner = positioner;
    setter->SetEnabled(false);  // the end moves frame the finish, not a placement
    GameObject* stairs = e.CreateGameObject("Stairs", finish->transform());
    stairs->AddComponent<StairsScript>();
    stairs->SetActive(false);  // the track's assembly shows it on a level that is not a boss level
    GameObject* plate = e.CreateGameObject("Finish Plate", finish->transform());
    e.CreateGameObject("Podium", plate->transform());
    e.CreateGameObject("Boss Podium", plate->transform())->SetActive(false);
    return finish;
}

// The nodes are created in the order of the points, so child order is path order. An empty part
// name falls back to `fallbackName`.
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
    // A part without points has no last node to carry the end, so the end is left out.
    if (nodes->transform()->childCount() > 0) {
        // The last node's first child marks the exact end and the direction of the next part.
        Transform* last = nodes->transform()->GetChild(nodes->transform()->childCount() - 1);
        GameObject* end = e.CreateGameObject("End", nullptr);
        end->transform()->SetParent(last, false);
        // The end position is converted from the space of the nodes' parent, while the end
        // direction goes into the rotation as it stands.
        end->transform()->SetPositionAndRotation(nodes->transform()->TransformPoint(part.endPosition),
                                                 LookRotation(part.endForward));
    }
    auto* road = partObject->AddComponent<SplineMesh>();
    road->spline = path;
    // A kind can ask for a hole in the road, given relative to its marker. An opening of -1.5 to
    // 1.5 on a marker at 20 becomes a gap from 18.5 to 21.5 along the path.
    for (const TrackMarkerData& m : part.markers)
        if (m.obstacle && m.obstacle->kindType && m.obstacle->settings)
            if (const auto opening = m.obstacle->kindType->RoadOpening(*m.obstacle->settings))
                road->gaps.emplace_back(m.distance + opening->first, m.distance + opening->second);
    if (!part.offsets.empty()) partObject->AddComponent<TrackPartOffsetScript>()->offsetInfos = part.offsets;

    GameObject* obstacles = e.CreateGameObject("ObstaclesParent", partObject->transform());
    for (size_t m = 0; m < part.markers.size(); ++m)
        BuildMarker(part.markers[m], obstacles->transform(), path, static_cast<int>(m));
    // Needs all the markers of the part, since a target may come later in the list than the marker
    // that names it.
    LinkActionTargets(part, obstacles->transform());
    // The markers stand where the part, as authored, puts them; the assembly reads their facing.
    path->Rebuild();
    // Runs after the path's rebuild, because a positioner reads its place from the path. Just the
    // direct children are visited; the safe zone positioners deeper down are not rebuilt here.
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
        // Everything below is for the last part alone, so a track without parts gets no
        // placeholder.
        if (p + 1 < data.parts.size()) continue;
        // The finish's placeholder is the final part's first obstacle.
        Transform* obstacles = part->transform()->Find("ObstaclesParent");
        GameObject* placeholder = e.CreateGameObject("Finish Placeholder", obstacles);
        // Moving the placeholder to the front shifts each marker's child index up by one. That is
        // harmless to LinkActionTargets, which already ran inside BuildPart, but index lookups
        // after this point must allow for it.
        placeholder->transform()->SetSiblingIndex(0);
        auto* positioner = placeholder->AddComponent<SplinePositioner>();
        positioner->spline = part->GetComponent<SplineComputer>();
        positioner->distance = data.finishDistance;
        // BuildPart's own rebuild pass is over by now, so this positioner needs its own call.
        positioner->Rebuild();
    }
    return root;
}

}  // namespace holdrun
