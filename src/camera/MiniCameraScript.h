#pragma once
// The frame behind the bots' small camera in the super final: it grows with the small picture
// while the picture's animation (which drives `animationRatio`) plays.
#include "platform/core/Component.h"

namespace holdrun {

class Camera;
class RectTransform;

class MiniCameraScript final : public ComponentOf<MiniCameraScript> {
  public:
    // Settings.
    Handle<Camera> miniCamera;
    Handle<RectTransform> botsMiniCameraBack;

    // State.
    float animationRatio = 0.0f;
    int backWidth = 0;
    bool transitionB = false;

    void OnEnable() override;
    void LateUpdate() override;
    void DescribeFields(FieldVisitor& v) override;

  private:
    bool startedB = false;
};

}  // namespace holdrun
