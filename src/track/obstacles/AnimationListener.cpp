/*
 * Turns two named clip events into writes of the obstacle's `closed` flag; both do nothing when
 * the handle resolves to no obstacle.
 */
#include "track/obstacles/AnimationListener.h"

#include "platform/core/GameObject.h"
#include "track/ObstacleScript.h"

namespace holdrun {

void AnimationListener::Awake() {
    if (!obstacle) obstacle = gameObject()->GetComponentInParent<ObstacleScript>();
}

void AnimationListener::DescribeMethods(MethodVisitor& m) {
    // Clip events carry a method's name as text, so renaming either string breaks its clips.
    m.Method<&AnimationListener::MakeObstacleClosed>("MakeObstacleClosed");
    m.Method<&AnimationListener::MakeObstacleOpen>("MakeObstacleOpen");
}

void AnimationListener::MakeObstacleClosed() {
    if (ObstacleScript* o = obstacle.Get()) o->closed = true;
}

void AnimationListener::MakeObstacleOpen() {
    if (ObstacleScript* o = obstacle.Get()) o->closed = false;
}

}  // namespace holdrun
