#pragma once
// The camera rig as a level designer tunes it: the intro, the follow rates, the placements'
// easing and the four end moves. Camera poses are local to the rig's rotator, which turns with the
// followed runner; the podium's start pose is relative to its race pose.
#include "platform/anim/AnimationCurve.h"
#include "platform/data/Math.h"

namespace holdrun {

struct CameraPoseData {
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    float fieldOfView = 40.0f;
};

struct CameraMoveData {
    CameraPoseData target;
    float time = 1.0f;
};

struct CameraRigData {
    float startTime = 2.0f;
    AnimationCurve startCurve = AnimationCurve::EaseInOut();
    // Both intro poses look at the runners, so the glide between them keeps the three in the frame.
    CameraPoseData start{{-5.0f, 4.0f, -9.0f}, {17.0f, 29.0f, 0.0f}, 44.0f};
    // Far enough back that the three lanes fit the narrow width of a portrait screen.
    CameraPoseData startTarget{{0.0f, 5.2f, -10.5f}, {17.0f, 0.0f, 0.0f}, 40.0f};
    glm::vec3 podiumStartPosition{0.0f};
    glm::vec3 podiumStartEuler{0.0f};

    bool lerpY = true;
    float yLerp = 2.5f;
    bool rotateCamera = true;
    float rotLerp = 3.0f;

    AnimationCurve timeCurve = AnimationCurve::EaseInOut();
    float defaultTimeToChange = 1.0f;

    AnimationCurve transitionYEulerCurve = AnimationCurve::EaseInOut();
    float targetTransitionYEuler = 0.0f;
    CameraMoveData finish{{{0.0f, 2.6f, -6.5f}, {12.0f, 0.0f, 0.0f}, 45.0f}, 2.0f};
    CameraMoveData stairs{{{-4.0f, 7.0f, -11.0f}, {26.0f, 20.0f, 0.0f}, 50.0f}, 1.5f};
    CameraMoveData endStairs{{{0.0f, 3.0f, -7.0f}, {14.0f, 0.0f, 0.0f}, 45.0f}, 1.0f};
    CameraMoveData trophy{{{0.0f, 2.2f, -5.0f}, {8.0f, 0.0f, 0.0f}, 42.0f}, 1.5f};

    float fovTime = 0.4f;
    float defaultScaledFOV = 34.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 400.0f;
};

}  // namespace holdrun
