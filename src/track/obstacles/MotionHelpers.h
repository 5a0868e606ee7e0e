#pragma once
// Small motion components the obstacle models use.
#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

// Turns its object about its y axis at 100 degrees per second, from where it started.
class Rotate final : public ComponentOf<Rotate> {
  public:
    glm::vec3 startEuler{0.0f};
    float angle = 0.0f;
    bool startTakenB = false;

    void Start() override;
    void Update() override;
    void DescribeFields(FieldVisitor& v) override;
};

// Turns its object by `m_Rotation` (Euler degrees) every frame at 60 frames a second.
class RotateLoop final : public ComponentOf<RotateLoop> {
  public:
    glm::vec3 m_Rotation{0.0f};

    void Update() override;
    void DescribeFields(FieldVisitor& v) override { v.Setting("m_Rotation", m_Rotation); }
};

// Clip events that close and open the obstacle above it.
class AnimationListener final : public ComponentOf<AnimationListener> {
  public:
    void MakeObstacleClosed() { SetClosed(true); }
    void MakeObstacleOpen() { SetClosed(false); }
    void DescribeMethods(MethodVisitor& m) override;

  private:
    void SetClosed(bool value);
};

// Fans its children out about z: child i at `interSawAngleOffset` x i degrees.
class CircularSawParentScript final : public ComponentOf<CircularSawParentScript> {
  public:
    float interSawAngleOffset = 0.0f;

    void Start() override;
    void DescribeFields(FieldVisitor& v) override { v.Setting("interSawAngleOffset", interSawAngleOffset); }
};

}  // namespace holdrun
