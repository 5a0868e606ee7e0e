#pragma once
// The frame behind the bots' small camera in the super final: it grows with the small picture
// while the picture's animation (which drives `animationRatio`) plays. The picture opens from its
// corner and closes back into it by the same ratio, and the closing clip switches it off.
#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class Camera;
class RectTransform;

class MiniCameraScript final : public ComponentOf<MiniCameraScript> {
  public:
    // Settings.
    Handle<Camera> miniCamera;
    Handle<RectTransform> botsMiniCameraBack;
    glm::vec4 shownRect{0.58f, 0.66f, 0.38f, 0.26f};  // the open picture's viewport

    // State.
    float animationRatio = 0.0f;
    int backWidth = 0;
    bool transitionB = false;

    void OnEnable() override;
    void LateUpdate() override;
    void DescribeFields(FieldVisitor& v) override;
    void DescribeMethods(MethodVisitor& m) override;

    // The closing clip's last event.
    void SwitchOff();

  private:
    bool startedB = false;
};

}  // namespace holdrun
