/*
 * Turns one ratio, written from outside by a clip, into the small picture's viewport and the size
 * of the frame behind it. OnEnable starts the clip, and LateUpdate then reads the ratio.
 */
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
    v.Setting("shownRect", shownRect);
    v.State("animationRatio", animationRatio);
    v.State("backWidth", backWidth);
    v.State("transitionB", transitionB);
}

void MiniCameraScript::OnEnable() {
    // Only the first enable plays the clip and starts sizing the frame; a later one returns here.
    if (startedB) return;
    startedB = true;
    if (auto* clips = gameObject()->GetComponent<ClipPlayer>()) clips->Play();
    transitionB = true;
    // Integer division: a screen 1080 pixels wide gives 10.
    backWidth = Input::screenWidth() / 100;
}

void MiniCameraScript::DescribeMethods(MethodVisitor& m) {
    m.Method<&MiniCameraScript::SwitchOff>("SwitchOff");
}

void MiniCameraScript::SwitchOff() {
    gameObject()->SetActive(false);
}

void MiniCameraScript::LateUpdate() {
    Camera* cam = miniCamera.Get();
    if (cam) {
        // Grows out of (and shrinks into) the picture's top right corner.
        const float r = Clamp01(animationRatio);
        // At r = 0.5 the default 0.38 by 0.26 picture is 0.19 by 0.13 and starts at (0.77, 0.79).
        // Its right and top edges stay at 0.96 and 0.92 for any r.
        cam->rect = {shownRect.x + shownRect.z * (1.0f - r), shownRect.y + shownRect.w * (1.0f - r),
                     shownRect.z * r, shownRect.w * r};
    }
    if (!transitionB) return;
    if (RectTransform* back = botsMiniCameraBack.Get(); back && cam) {
        const float w = static_cast<float>(Input::screenWidth());
        const float h = static_cast<float>(Input::screenHeight());
        const float b = static_cast<float>(backWidth);
        back->SetSizeDelta(
            {b + (1.0f - std::fabs(cam->rect.x)) * w, (1.0f - std::fabs(cam->rect.y)) * h + b});
    }
    // Tested after the resize, so the frame gets its full size once before the sizing stops.
    if (animationRatio >= 1.0f) transitionB = false;
}

}  // namespace holdrun
