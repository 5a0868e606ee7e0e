/*
 * Builds one continuous track from the child parts of this object and puts the level's markers on
 * a single distance scale. Awake and Start settle which parts there are and their order; Update
 * then runs the assembly over four frames: the finish is placed, paths are measured, parts are
 * joined end to end, and finally meshes and markers are completed. The steps share the path, mesh
 * and length lists, matched by index, so the order of the parts must not change once measuring has
 * begun. Other code can tell that assembly is over from trackIsReady and isUpdated.
 */
#include "track/TrackParentScript.h"

#include "camera/CameraSetter.h"
#include "camera/CameraSetterManager.h"
#include "platform/anim/SplineComputer.h"
#include "platform/anim/SplineMesh.h"
#include "platform/core/Engine.h"
#include "play/GameSeeds.h"
#include "track/PlayersParentScript.h"

namespace holdrun {
namespace {

// Passes a null parent through as null, so a lookup can follow another without a check in between.
Transform* ChildNamed(Transform* t, std::string_view name) {
    return t ? t->Find(name) : nullptr;
}

}  // namespace

// The length, offset and action distance lists are not handed to the visitor; the assembly steps
// fill them.
void TrackParentScript::DescribeFields(FieldVisitor& v) {
    v.Setting("trackName", trackName);
    v.Reference("sets", sets);
    v.Setting("randomChild", randomChild);
    v.Reference("finishGO", finishGO);
    v.Setting("trackUVRotation", trackUVRotation);
    v.Setting("thisWaterLevelY", thisWaterLevelY);
    v.Setting("lastPartPos", lastPartPos);
    v.Setting("lastPartRot", lastPartRot);
    v.Reference("nodesParents", nodesParents);
    v.Reference("splineMeshes", splineMeshes);
    v.Reference("splineComputers", splineComputers);
    v.Reference("actionsHolders", actionsHolders);
    v.State("overallTrackLength", overallTrackLength);
    v.Reference("cameraSetterManager", cameraSetterManager);
    v.State("bossLevel", bossLevel);
    v.Reference("playersParentScript", playersParentScript);
    v.Reference("waterTr", waterTr);
    v.State("zeroUpdate", zeroUpdate);
    v.State("firstUpdate", firstUpdate);
    v.State("secondUpdate", secondUpdate);
    v.State("thirdUpdate", thirdUpdate);
    v.State("isUpdated", isUpdated);
    v.State("trackIsReady", trackIsReady);
}

void TrackParentScript::Awake() {
    // Set before the early return, so a track with no parts can still be found through the static
    // handle.
    trackParentScript = this;
    Transform* t = transform();
    if (t->childCount() == 0) return;
    // The final part is picked before the sets are added and moved back to the end afterwards,
    // because ZeroStep puts the finish on whichever child is last.
    Transform* finalPart = t->GetChild(t->childCount() - 1);
    for (auto& set : sets)
        if (GameObject* tpl = set.Get())
            Engine::Get().Instantiate(*tpl, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), t);
    finalPart->SetSiblingIndex(t->childCount() - 1);
}

void TrackParentScript::Start() {
    Transform* t = transform();
    if (randomChild) {
        const int count = t->childCount();
        // The loop runs over the parts between the first and the last: with 5 children, i goes
        // from 1 to 3. A move shifts the other parts, so one part may be moved twice and another
        // not picked at all.
        for (int i = 1; i < count - 1; ++i)
            t->GetChild(i)->SetSiblingIndex(GameSeeds::track.Range(1, count - 1));
    }
    cameraSetterManager = CameraSetterManager::cameraSetterManager;
    playersParentScript = PlayersParentScript::playersParentScript;
}

void TrackParentScript::Update() {
    // Tested in reverse so that each step runs on a frame of its own.
    if (thirdUpdate) {
        // The flag is cleared before the work, so the step runs once. FourthStep shares this frame
        // but must come second, as its positioners are rebuilt after the paths have followed their
        // moved nodes.
        thirdUpdate = false;
        ThirdStep();
        FourthStep();
        isUpdated = true;
    }
    if (secondUpdate) {
        secondUpdate = false;
        SecondStep();
        thirdUpdate = true;
    }
    if (firstUpdate) {
        firstUpdate = false;
        FirstStep();
        secondUpdate = true;
    }
    if (zeroUpdate) {
        zeroUpdate = false;
        ZeroStep();
        firstUpdate = true;
    }
}

// Swaps the placeholder, the first obstacle of the last part, for the real finish. If the part,
// its obstacles or finishGO is missing, it returns with no finish and the later steps still run.
void TrackParentScript::ZeroStep() {
    Transform* t = transform();
    if (t->childCount() == 0) return;
    Transform* finalPart = t->GetChild(t->childCount() - 1);
    Transform* obstacles = ChildNamed(finalPart, "ObstaclesParent");
    if (!obstacles || obstacles->childCount() == 0 || !finishGO) return;
    Transform* placeholder = obstacles->GetChild(0);
    GameObject* finish =
        Engine::Get().Instantiate(*finishGO, placeholder->position(), placeholder->rotation(), obstacles);
    auto* positioner = finish->GetComponent<SplinePositioner>();
    const auto* placeholderPositioner = placeholder->gameObject()->GetComponent<SplinePositioner>();
    if (positioner) {
        // The new finish is tied to the last part's path and takes over the placeholder's distance
        // along it, so it stands at the same spot when rebuilt.
        positioner->spline = finalPart->gameObject()->GetComponent<SplineComputer>();
        if (placeholderPositioner) positioner->distance = placeholderPositioner->distance;
    }
    // Detached as well as hidden, so that FourthStep does not meet the placeholder among the
    // obstacles.
    placeholder->SetParent(nullptr);
    placeholder->gameObject()->SetActive(false);

    // Read on the first Update, so bossLevel has to be set before then to have an effect.
    if (bossLevel) {
        if (Transform* plate = ChildNamed(finish->transform(), "Finish Plate");
            plate && plate->childCount() > 1) {
            plate->GetChild(0)->gameObject()->SetActive(false);
            plate->GetChild(1)->gameObject()->SetActive(true);
        }
    } else if (Transform* stairs = ChildNamed(finish->transform(), "Stairs")) {
        stairs->gameObject()->SetActive(true);
    }
}

void TrackParentScript::FirstStep() {
    float sum = 0.0f;
    for (Transform* part : transform()->GetChildren()) {
        if (auto* offsets = part->gameObject()->GetComponent<TrackPartOffsetScript>()) {
            for (const OffsetInfo& info : offsets->offsetInfos) {
                // Here sum is the length of the paths before this part, as its own length is added
                // further down. With parts of 50 and 30, an offset starting at 5 on the second is
                // stored as 55.
                startOffsetDistances.push_back(sum + info.startDistance);
                endOffsetDistances.push_back(sum + info.endDistance);
                endPosOffsets.push_back(info.endPosOffset);
            }
        }
        if (Transform* nodes = ChildNamed(part, "NodesParent")) {
            nodesParents.emplace_back(nodes);
            nodes->SetLocalPosition(glm::vec3(0.0f));
        }
        auto* path = part->gameObject()->GetComponent<SplineComputer>();
        if (!path) continue;
        // Pushed even when the part has no mesh, so that meshes, paths and lengths keep the same
        // index. A part without a path enters none of the three.
        splineMeshes.emplace_back(part->gameObject()->GetComponent<SplineMesh>());
        splineComputers.emplace_back(path);
        path->Rebuild();
        lengths.push_back(path->CalculateLength());
        sum += lengths.back();
    }
}

// Chains the parts: lastPartPos and lastPartRot start as the settings for the first part, then
// carry the end of one part to the start of the next. A part without nodes leaves them as they
// were.
void TrackParentScript::SecondStep() {
    for (Transform* part : transform()->GetChildren()) {
        Transform* nodes = ChildNamed(part, "NodesParent");
        if (!nodes) continue;
        nodes->SetPositionAndRotation(lastPartPos, lastPartRot);
        if (nodes->childCount() == 0) continue;
        Transform* last = nodes->GetChild(nodes->childCount() - 1);
        glm::vec3 endPoint = last->position();
        glm::vec3 endDirection(0.0f);
        // The first child of the last node marks the exact end and heading. Without it the node's
        // own position is used, and the zero direction makes the next part start unrotated.
        if (last->childCount() > 0) {
            endPoint = last->GetChild(0)->position();
            endDirection = last->GetChild(0)->forward();
        }
        const auto* path = part->gameObject()->GetComponent<SplineComputer>();
        // Dropping the height makes the next part start level: a heading of (0, 0.6, 0.8) becomes
        // (0, 0, 0.8). A vertical heading becomes zero and falls to the identity rotation below,
        // since a zero vector gives no direction to look along.
        if (path && path->normalizeY) endDirection.y = 0.0f;
        lastPartPos = endPoint;
        if (glm::dot(endDirection, endDirection) > 1e-10f)
            lastPartRot = LookRotation(endDirection);
        else
            lastPartRot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
}

void TrackParentScript::ThirdStep() {
    // The paths follow their moved nodes before their meshes are swept along them. A path never
    // carries a zero up: the path library gives such a point the world up when it is rebuilt.
    for (auto& h : splineComputers)
        if (SplineComputer* path = h.Get()) path->Rebuild();
    // Each mesh meets its neighbours on a shared ring, and its texture runs on from theirs.
    float along = 0.0f;
    for (size_t i = 0; i < splineMeshes.size(); ++i) {
        if (SplineMesh* mesh = splineMeshes[i].Get()) {
            for (SplineMesh::Channel& channel : mesh->channels) channel.uvRotation = trackUVRotation;
            // The neighbours and the texture offset are set before Rebuild, which needs them to
            // join the rings. The first mesh has no previous path and the last has no next.
            mesh->previous = i > 0 ? splineComputers[i - 1] : Handle<SplineComputer>();
            mesh->next = i + 1 < splineComputers.size() ? splineComputers[i + 1] : Handle<SplineComputer>();
            mesh->uvOffset = along;
            mesh->Rebuild();
        }
        // Outside the mesh check, so a path without a mesh still moves the texture on. Lengths of
        // 50 and 30 give offsets of 0, 50 and 80.
        if (i < lengths.size()) along += lengths[i];
    }
}

// Walks the parts in order, turning marker distances within a part into distances along the track
// and moving the markers out to the manager. An inactive ObstaclesParent is skipped, but its
// part's length still counts.
void TrackParentScript::FourthStep() {
    CameraSetterManager* manager =
        cameraSetterManager ? cameraSetterManager.Get() : CameraSetterManager::cameraSetterManager.Get();
    float sum = 0.0f;
    overallTrackLength = 0.0f;
    size_t pathIndex = 0;
    for (Transform* part : transform()->GetChildren()) {
        const bool hasPath = part->gameObject()->GetComponent<SplineComputer>() != nullptr;
        Transform* obstacles = ChildNamed(part, "ObstaclesParent");
        if (obstacles && obstacles->gameObject()->activeSelf()) {
            int i = 0;
            // The index grows only past children that stay. A marker is moved to another parent
            // below, so the next child slides into the same index and a plain counting loop would
            // skip it.
            while (i < obstacles->childCount()) {
                Transform* child = obstacles->GetChild(i);
                auto* marker = child->gameObject()->GetComponent<CameraSetter>();
                if (!marker) {
                    ++i;
                    continue;
                }
                // Must run before startDistance is stored below and before this part's length is
                // added, since overallTrackLength is still the distance at which the part begins.
                marker->CalculateTrueDistance(overallTrackLength);
                auto* positioner = marker->splinePositioner.Get();
                if (positioner) {
                    const glm::vec3 sumAxes = child->forward() + glm::vec3(0.0f, 0.0f, 1.0f);
                    // The sum is close to zero only when the child faces straight back, (0, 0,
                    // -1); its rotation offset is then cleared before the rebuild.
                    if (glm::dot(sumAxes, sumAxes) < 1e-10f) positioner->rotationOffset = glm::vec3(0.0f);
                    positioner->Rebuild();
                }
                if (!marker->action.empty() || marker->changeSetting) {
                    actionsHolders.emplace_back(marker);
                    actionsDistances.push_back(marker->startDistance);
                }
                child->SetParent(manager ? manager->transform() : nullptr);
                if (manager) manager->AddObstacle(*marker);
            }
        }
        // Only parts with a path use up a length, matching how FirstStep filled the list.
        if (hasPath && pathIndex < lengths.size()) {
            overallTrackLength += lengths[pathIndex];
            sum += lengths[pathIndex];
            ++pathIndex;
        }
    }
    // The manager's water replaces the track's own reference; without a manager that reference is
    // kept. Only the height is changed.
    if (manager) waterTr = manager->waterTr;
    if (Transform* water = waterTr.Get()) {
        glm::vec3 p = water->position();
        p.y = thisWaterLevelY;
        water->SetPosition(p);
    }
    // The roster gets 40 less than the full length: for paths of 50 and 30 it receives 40, while
    // this object's overallTrackLength stays 80.
    if (PlayersParentScript* roster =
            playersParentScript ? playersParentScript.Get() : PlayersParentScript::playersParentScript.Get())
        roster->overallTrackLength = sum - 40.0f;
    trackIsReady = true;
}

}  // namespace holdrun
