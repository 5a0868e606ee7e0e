#include "camera/CameraSetterManager.h"

#include "camera/CameraSetter.h"
#include "platform/core/GameObject.h"
#include "runner/PersScript.h"
#include "track/ObstacleScript.h"

namespace holdrun {

void CameraSetterManager::DescribeFields(FieldVisitor& v) {
    v.Setting("defaultTimeToChange", defaultTimeToChange);
    v.Reference("cameraSetters", cameraSetters);
    v.Reference("obstaclesScripts", obstaclesScripts);
    persScript.Describe(v, "persScript");
    v.Reference("waterTr", waterTr);
    v.State("thisDistanceIndex", thisDistanceIndex);
    v.State("hasFinish", hasFinish);
    v.State("finishDistance", finishDistance);
}

void CameraSetterManager::AddObstacle(CameraSetter& setter) {
    cameraSetters.emplace_back(&setter);
    if (setter.IsEnabled()) distances.push_back(setter.newDistance);
    std::vector<ObstacleScript*> obstacles;
    setter.gameObject()->GetComponentsInChildren(obstacles, true);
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

void CameraSetterManager::StopAllObstacles() {
    for (auto& o : obstaclesScripts)
        if (o) o->StopAnimation();
}

}  // namespace holdrun
