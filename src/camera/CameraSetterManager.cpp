/*
 * Eases the race camera from one track placement to the next as the runner passes them.
 * AddObstacle copies each enabled marker into parallel lists that share one index, and records its
 * obstacles and the finish. In LateUpdate, PassPlacements moves thisDistanceIndex past every
 * placement behind the runner and stores where the ease starts, then EaseCamera blends by distance
 * or by time. Placements have to be registered in ascending distance, since the index only goes
 * forward.
 */
#include "camera/CameraSetterManager.h"

#include "camera/CameraScript.h"
#include "camera/CameraSetter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "play/GameManager.h"
#include "runner/PersScript.h"
#include "track/ObstacleScript.h"

namespace holdrun {
namespace {

// The race's field of view until the first placement is passed, and of a target without a camera.
constexpr float kRaceFieldOfView = 40.0f;

// The target may sit one level down, under the marker's first child. It is then moved up to the
// marker with its world pose kept, so its local pose, which EaseCamera reads, is relative to the
// marker.
Transform* TargetOf(CameraSetter& setter) {
    Transform* marker = setter.transform();
    if (Transform* t = marker->Find("TargetCameraTr")) return t;
    if (marker->childCount() == 0) return nullptr;
    Transform* t = marker->GetChild(0)->Find("TargetCameraTr");
    if (t) t->SetParent(marker, true);
    return t;
}

// Switching off just the renderer keeps the object and its children active; an object without a
// renderer of its own is deactivated whole.
void Hide(GameObject& go) {
    if (auto* r = go.GetComponent<MeshRenderer>())
        r->SetEnabled(false);
    else
        go.SetActive(false);
}

}  // namespace

void CameraSetterManager::DescribeFields(FieldVisitor& v) {
    v.Setting("defaultTimeToChange", defaultTimeToChange);
    v.Setting("cameraFOVMultiplier", cameraFOVMultiplier);
    v.Reference("waterTr", waterTr);
    v.Reference("mainCameraParent", mainCameraParent);
    v.Reference("cameraRotatorTr", cameraRotatorTr);
    v.Reference("cameraTr", cameraTr);
    v.Reference("camera", camera);
    v.Reference("cameraScript", cameraScript);
    v.Reference("cameraTargetTrs", cameraTargetTrs);
    v.Reference("objectsToHide", objectsToHide);
    v.Reference("cameraSetters", cameraSetters);
    v.Reference("obstaclesScripts", obstaclesScripts);
    v.State("hasFinish", hasFinish);
    v.State("finishDistance", finishDistance);
    v.State("thisDistanceIndex", thisDistanceIndex);
    persScript.Describe(v, "persScript");
    v.State("lockPersRotation", lockPersRotation);
    v.Reference("targetCameraTr", targetCameraTr);
    v.State("targetCameraFOV", targetCameraFOV);
    v.State("startPos", startPos);
    v.State("startRot", startRot);
    v.State("startCameraFOV", startCameraFOV);
    v.State("currentCameraFOV", currentCameraFOV);
    v.State("timeToChange", timeToChange);
    v.State("timerToChange", timerToChange);
    v.State("timerCameraRatio", timerCameraRatio);
    v.State("distanceCameraRatio", distanceCameraRatio);
    v.State("transitCameraWithDistance", transitCameraWithDistance);
    v.State("distOnTransitStart", distOnTransitStart);
}

// ---------------------------------------------------------------- registration

void CameraSetterManager::AddObstacle(CameraSetter& setter) {
    cameraSetters.emplace_back(&setter);
    // Disabled markers enter cameraSetters but not the placement lists, so an index into one is no
    // index into the others.
    if (setter.IsEnabled()) RegisterPlacement(setter);
    RegisterObstacles(setter);
}

void CameraSetterManager::SetObstacles() {
    std::vector<CameraSetter*> markers;
    for (Transform* child : transform()->GetChildren()) {
        if (!child->gameObject()->activeSelf()) continue;
        if (auto* s = child->gameObject()->GetComponent<CameraSetter>()) markers.push_back(s);
    }
    // Reads newDistance, so the markers' distances must be worked out beforehand. Being stable,
    // the sort keeps markers at equal distance in child order.
    std::stable_sort(markers.begin(), markers.end(), [](const CameraSetter* a, const CameraSetter* b) {
        return a->newDistance < b->newDistance;
    });
    // Registered as the track does, so the late tick finds every list it reads filled in.
    for (CameraSetter* s : markers) AddObstacle(*s);
}

void CameraSetterManager::StopObstacles() {
    for (auto& o : obstaclesScripts)
        if (ObstacleScript* h = o.Get()) h->StopAnimation();
    std::vector<ObstacleScript*> found;
    for (auto& s : cameraSetters)
        if (CameraSetter* setter = s.Get()) setter->gameObject()->GetComponentsInChildren(found, true);
    std::vector<GameObject*> roots;
    // The scene-wide pass also reaches obstacles that are not under a registered marker. One
    // obstacle can be stopped more than once along the way.
    Engine::Get().GetRootObjects(roots);
    for (GameObject* root : roots) root->GetComponentsInChildren(found, true);
    for (ObstacleScript* h : found) h->StopAnimation();
}

// ---------------------------------------------------------------- ticks

void CameraSetterManager::LateUpdate() {
    const GameManager* gm = GameManager::gameManager.Get();
    if (!gm || !gm->gameStarted) return;
    PersScript* runner = persScript.Get();
    // A runner that is gone or inactive is replaced by the player's, so the camera always has
    // someone to follow while a player exists.
    if (!runner || !runner->gameObject()->activeInHierarchy()) {
        persScript = PersScript::playerPersScript.Get();
        runner = persScript.Get();
    }
    if (runner) {
        // A raked runner is carried back and forth: the camera holds its placement meanwhile.
        if (!runner->rakedB) PassPlacements(*runner);
        EaseCamera(*runner);
    }
    // The multiplier is applied only on the way out. currentCameraFOV stays unscaled, otherwise
    // each new ease would start from an already multiplied view.
    if (Camera* c = camera.Get()) c->fieldOfView = cameraFOVMultiplier * currentCameraFOV;
}

// ---------------------------------------------------------------- helpers

void CameraSetterManager::RegisterPlacement(CameraSetter& setter) {
    // Every list gets exactly one entry per placement, even a null target or object, because
    // PassPlacements reads them all at the same index. Leaving out one push would shift all later
    // placements.
    Transform* target = TargetOf(setter);
    const Camera* targetCamera = target ? target->gameObject()->GetComponent<Camera>() : nullptr;
    distances.push_back(setter.newDistance);
    transitWithDistance.push_back(setter.transitCameraWithDistance);
    lockPersRotations.push_back(setter.lockPersRotation);
    lockPersPoss.push_back(setter.lockPersPos);
    times.push_back(setter.timeToChange != 0.0f ? setter.timeToChange : defaultTimeToChange);
    cameraTargetTrs.emplace_back(target);
    cameraRotatorEulers.push_back(setter.cameraRotatorEuler);
    targetCameraFOVs.push_back(targetCamera ? targetCamera->fieldOfView : kRaceFieldOfView);
    objectsToHide.push_back(setter.objectToHide);
}

void CameraSetterManager::RegisterObstacles(CameraSetter& setter) {
    std::vector<ObstacleScript*> obstacles;
    setter.gameObject()->GetComponentsInChildren(obstacles, true);
    // Only the first obstacle found stands for the marker in the lists, but each one below it is
    // told the marker's distance.
    if (!obstacles.empty()) {
        obstaclesScripts.emplace_back(obstacles.front());
        obstaclesDistances.push_back(setter.trueDistance);
    }
    for (ObstacleScript* o : obstacles) o->overallObstacleDistance = setter.trueDistance;
    if (setter.gameObject()->CompareTag("Finish")) {
        hasFinish = true;
        finishDistance = setter.trueDistance;
    }
}

void CameraSetterManager::PassPlacements(PersScript& runner) {
    const int count = static_cast<int>(distances.size());
    // thisDistanceIndex is the next placement to pass. The loop, rather than a single test,
    // applies every placement a fast runner crossed in one frame, in order, so no lock or hidden
    // object is skipped.
    while (thisDistanceIndex >= 0 && thisDistanceIndex < count &&
           runner.overallDistance > distances[static_cast<size_t>(thisDistanceIndex)]) {
        const size_t i = static_cast<size_t>(thisDistanceIndex);
        runner.lockPersRotation = lockPersRotations[i];
        Transform* rotator = cameraRotatorTr.Get();
        Transform* parent = mainCameraParent.Get();
        const Transform* carrier = runner.transform()->parent();
        // Runs only on the step from a held heading to a free one. Detaching the rotator first
        // keeps it from turning along with its parent.
        if (lockPersRotation && !lockPersRotations[i] && rotator && parent && carrier) {
            // The root turned no more while the heading was held; it takes the runner's heading
            // now, and the rotator keeps the view the player had.
            rotator->SetParent(nullptr, true);
            parent->SetRotation(carrier->rotation());
            rotator->SetParent(parent, true);
        }
        lockPersRotation = lockPersRotations[i];
        if (CameraScript* director = cameraScript.Get()) {
            // A zero vector frees all three axes even though the flag stays set, since SetPosition
            // holds only axes with a positive component.
            director->lockCameraPos = lockPersPoss[i];
            if (glm::length(lockPersPoss[i]) > 0.1f) director->lockCameraPosB = true;
        }
        // The ease starts from where the camera is now, so passing a placement in the middle of an
        // ease causes no jump.
        if (const Transform* cam = cameraTr.Get()) {
            startPos = cam->localPosition();
            startRot = cam->localRotation();
        }
        startCameraFOV = currentCameraFOV;
        targetCameraTr = cameraTargetTrs[i];
        targetCameraFOV = targetCameraFOVs[i];
        timeToChange = times[i];
        // Easing by distance heads for the placement still ahead, so it is that one's flag that
        // counts, not the flag of the one just passed.
        if (i + 1 < distances.size()) transitCameraWithDistance = transitWithDistance[i + 1];
        if (GameObject* hide = objectsToHide[i].Get()) Hide(*hide);
        timerToChange = 0.0f;
        distOnTransitStart = runner.overallDistance;
        ++thisDistanceIndex;
    }
}

void CameraSetterManager::EaseCamera(const PersScript& runner) {
    Transform* cam = cameraTr.Get();
    // Nothing moves until a placement with a target has been passed; until then the camera keeps
    // the pose it was given.
    if (!cam || !targetCameraTr) return;
    const auto pose = [&](const Transform& target, float b) {
        cam->SetLocalPositionAndRotation(Lerp(startPos, target.localPosition(), Clamp01(b)),
                                         Slerp(startRot, target.localRotation(), Clamp01(b)));
    };
    const bool nextExists = thisDistanceIndex >= 0 && thisDistanceIndex < static_cast<int>(distances.size());
    if (transitCameraWithDistance && nextExists) {
        const size_t next = static_cast<size_t>(thisDistanceIndex);
        const float span = distances[next] - distOnTransitStart;
        // Passed at 100 with the next placement at 140, a runner at 110 gives 0.25. The pose thus
        // follows the runner and stands still when the runner does. A zero span would divide by
        // zero, so it counts as 0.
        distanceCameraRatio =
            span != 0.0f ? Clamp01((runner.overallDistance - distOnTransitStart) / span) : 0.0f;
        const float b = timeCurve.Evaluate(distanceCameraRatio);
        // With no target ahead the pose is left alone, but the field of view still eases.
        if (const Transform* target = cameraTargetTrs[next].Get()) pose(*target, b);
        currentCameraFOV = startCameraFOV + Clamp01(b) * (targetCameraFOVs[next] - startCameraFOV);
        return;
    }
    // A finished timed ease writes no more poses until PassPlacements sets the timer back to 0.
    if (timerToChange >= timeToChange) return;
    timerToChange += Time::deltaTime();
    timerCameraRatio = timeToChange > 0.0f ? Clamp01(timerToChange / timeToChange) : 1.0f;
    const float b = timeCurve.Evaluate(timerCameraRatio);
    pose(*targetCameraTr, b);
    currentCameraFOV = startCameraFOV + Clamp01(b) * (targetCameraFOV - startCameraFOV);
    if (timerCameraRatio >= 1.0f) distOnTransitStart = runner.overallDistance;
}

}  // namespace holdrun
