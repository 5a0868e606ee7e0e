#include "track/obstacles/MotionHelpers.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "track/ObstacleScript.h"

namespace holdrun {
namespace {

constexpr float kRotateDegreesPerSecond = 100.0f;

}  // namespace

void Rotate::Start() {
    if (startTakenB) return;
    startEuler = EulerAngles(transform()->localRotation());
    startTakenB = true;
}

void Rotate::Update() {
    // Kept within a turn, so a long level does not lose the angle's precision.
    angle = std::fmod(angle + kRotateDegreesPerSecond * Time::deltaTime(), 360.0f);
    transform()->SetLocalRotation(Euler(startEuler.x, startEuler.y + angle, startEuler.z));
}

void Rotate::DescribeFields(FieldVisitor& v) {
    v.State("startEuler", startEuler);
    v.State("angle", angle);
    v.State("startTakenB", startTakenB);
}

// Counted per frame at 60 frames a second, so the spin does not hang on the frame rate.
void RotateLoop::Update() {
    const glm::vec3 turn = m_Rotation * (Time::deltaTime() * 60.0f);
    transform()->SetLocalRotation(
        glm::normalize(transform()->localRotation() * Euler(turn.x, turn.y, turn.z)));
}

void AnimationListener::DescribeMethods(MethodVisitor& m) {
    m.Method<&AnimationListener::MakeObstacleClosed>("MakeObstacleClosed");
    m.Method<&AnimationListener::MakeObstacleOpen>("MakeObstacleOpen");
}

void AnimationListener::SetClosed(bool value) {
    if (ObstacleScript* o = gameObject()->GetComponentInParent<ObstacleScript>()) o->closed = value;
}

void CircularSawParentScript::Start() {
    for (int i = 0; i < transform()->childCount(); ++i)
        transform()->GetChild(i)->SetLocalRotation(
            Euler(0.0f, 0.0f, interSawAngleOffset * static_cast<float>(i)));
}

}  // namespace holdrun
