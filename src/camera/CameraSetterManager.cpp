#include "camera/CameraSetterManager.h"

#include "camera/CameraSetter.h"
#include "platform/core/GameObject.h"
#include "runner/PersScript.h"
#include "track/ObstacleStateHandler.h"

namespace holdrun {

void CameraSetterManager::AddObstacle(CameraSetter& setter) {
    cameraSetters.emplace_back(&setter);
    if (setter.IsEnabled()) distances.push_back(setter.newDistance);
    std::vector<ObstacleStateHandler*> obstacles;
    setter.gameObject()->GetComponentsInChildren(obstacles, true);
    if (!obstacles.empty()) {
        obstaclesScripts.emplace_back(obstacles.front());
        obstaclesDistances.push_back(setter.trueDistance);
    }
    for (ObstacleStateHandler* o : obstacles) o->overallObstacleDistance = setter.trueDistance;
    if (setter.gameObject()->CompareTag("Finish")) {
        hasFinish = true;
        finishDistance = setter.trueDistance;
    }
}

void CameraSetterManager::StopAllObstacles() {
    for (auto& o : obstaclesScripts)
        if (o) o->StopObstacle();
}

void CameraSetterManager::RemapReferences(const CloneMap& map) {
    for (auto& s : cameraSetters) map.Remap(s);
    for (auto& o : obstaclesScripts) map.Remap(o);
    map.Remap(persScript);
    map.Remap(waterTr);
}

}  // namespace holdrun
