#include "camera/MiniCameraScript.h"

#include <cmath>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/device/Input.h"
#include "platform/scene/Camera.h"
#include "platform/ui/RectTransform.h"

namespace holdrun {

void MiniCameraScript::DescribeFields(FieldVisitor& v) {
    v.Reference("miniCamera", miniCamera);
    v.Reference("botsMiniCameraBack", botsMiniCameraBack);
    v.State("animationRatio", animationRatio);
    v.State("backWidth", backWidth);
    v.State("transitionB", transitionB);
}

void MiniCameraScript::OnEnable() {
    if (startedB) return;
    startedB = true;
    if (auto* clips = gameObject()->GetComponent<ClipPlayer>()) clips->Play();
    transitionB = true;
    backWidth = Input::screenWidth() / 100;
}

void MiniCameraScript::LateUpdate() {
    if (!transitionB) return;
    const Camera* cam = miniCamera.Get();
    if (RectTransform* back = botsMiniCameraBack.Get(); back && cam) {
        const float w = static_cast<float>(Input::screenWidth());
        const float h = static_cast<float>(Input::screenHeight());
        const float b = static_cast<float>(backWidth);
        back->SetSizeDelta(
            {b + (1.0f - std::fabs(cam->rect.x)) * w, (1.0f - std::fabs(cam->rect.y)) * h + b});
    }
    if (animationRatio >= 1.0f) transitionB = false;
}

}  // namespace holdrun
