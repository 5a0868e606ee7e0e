/*
 * Creates the camera rig's objects and hands their handles to the director, the small camera's
 * script and the placement manager. The main camera hangs under the rotator and the rotator under
 * the root, so a move of the root carries both. The poses the director needs are stored as marker
 * objects, made from the rig's data by PoseMarker and SetMove. The manager must exist beforehand,
 * since Build only fills it in.
 */
#include "content/CameraRigBuilder.h"

#include "camera/CameraScript.h"
#include "camera/CameraSetterManager.h"
#include "camera/MiniCameraScript.h"
#include "content/FollowCamera.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/scene/Camera.h"

namespace holdrun {
namespace {

// A pose marker: its local pose, and a camera that is never drawn, for the field of view.
Camera* PoseMarker(const char* name, Transform* parent, const CameraPoseData& pose) {
    GameObject* go = Engine::Get().CreateGameObject(name, parent);
    go->transform()->SetLocalPositionAndRotation(pose.position,
                                                 Euler(pose.euler.x, pose.euler.y, pose.euler.z));
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = pose.fieldOfView;
    cam->SetEnabled(false);
    return cam;
}

// One end move fills three fields of the director through the references: the duration, the
// marker's transform as the target pose, and the marker's camera for the target field of view.
void SetMove(const CameraMoveData& move, Transform* poses, const char* name, float& time,
             Handle<Transform>& target, Handle<Camera>& targetCamera) {
    Camera* cam = PoseMarker(name, poses, move.target);
    time = move.time;
    target = cam->transform();
    targetCamera = cam;
}

}  // namespace

CameraScript& CameraRigBuilder::Build(const CameraRigData& data, CameraSetterManager& placements) {
    Engine& e = Engine::Get();
    GameObject* root = e.CreateGameObject("Camera Rig");
    GameObject* rotator = e.CreateGameObject("Camera Rotator", root->transform());
    GameObject* camObject = e.CreateGameObject("Main Camera", rotator->transform());
    camObject->SetTag("MainCamera");
    // The camera is built in the race pose, the one the Start Target marker also gets, and not in
    // the intro's first pose.
    camObject->transform()->SetLocalPositionAndRotation(
        data.startTarget.position,
        Euler(data.startTarget.euler.x, data.startTarget.euler.y, data.startTarget.euler.z));
    auto* cam = camObject->AddComponent<Camera>();
    cam->fieldOfView = data.startTarget.fieldOfView;
    cam->nearClipPlane = data.nearClipPlane;
    cam->farClipPlane = data.farClipPlane;

    auto* d = root->AddComponent<CameraScript>();
    d->cameraRotator = rotator->transform();
    d->cameraTr = camObject->transform();
    d->camera = cam;
    d->lerpY = data.lerpY;
    d->yLerp = data.yLerp;
    d->rotateCamera = data.rotateCamera;
    d->rotLerp = data.rotLerp;
    d->fovTime = data.fovTime;
    d->defaultScaledFOV = data.defaultScaledFOV;
    d->startCurve = data.startCurve;
    d->startTime = data.startTime;
    d->transitionYEulerCurve = data.transitionYEulerCurve;
    d->targetTransitionYEuler = data.targetTransitionYEuler;

    // Markers are read, never drawn: they wait under an inactive holder.
    GameObject* holder = e.CreateGameObject("Camera Poses", root->transform());
    // Switched off before the first marker is made under it, so the markers are inactive from the
    // start.
    holder->SetActive(false);
    Transform* poses = holder->transform();
    Camera* start = PoseMarker("Start", poses, data.start);
    d->startTr = start->transform();
    d->startCamera = start;
    Camera* startTarget = PoseMarker("Start Target", poses, data.startTarget);
    d->startTargetTr = startTarget->transform();
    d->startTargetCamera = startTarget;
    // Starts with the same pose as Start Target but is a marker of its own, so changing one leaves
    // the other as it was.
    Camera* snapshot = PoseMarker("Transition Start", poses, data.startTarget);
    d->startTransitionTr = snapshot->transform();
    d->startTransitionCamera = snapshot;
    SetMove(data.finish, poses, "Finish Target", d->finishTime, d->finishTargetTr, d->finishTargetCamera);
    SetMove(data.stairs, poses, "Stairs Target", d->stairTime, d->stairTargetTr, d->stairTargetCamera);
    SetMove(data.endStairs, poses, "End Stairs Target", d->endStairTime, d->endStairTargetTr,
            d->endStairTargetCamera);
    SetMove(data.trophy, poses, "Trophy Target", d->trophyTime, d->trophyTargetTr, d->trophyTargetCamera);

    // The roster stands on the podium in its race pose at the track's start.
    GameObject* podium = e.CreateGameObject("Podium");
    // The three podium objects have no parent, so the rig does not carry them along when it moves.
    // Only Podium Start takes its pose from the data.
    GameObject* podiumTarget = e.CreateGameObject("Podium Target");
    GameObject* podiumStart = e.CreateGameObject("Podium Start");
    podiumStart->transform()->SetPositionAndRotation(
        data.podiumStartPosition,
        Euler(data.podiumStartEuler.x, data.podiumStartEuler.y, data.podiumStartEuler.z));
    d->podiumTr = podium->transform();
    d->podiumStartTr = podiumStart->transform();
    d->podiumTargetTr = podiumTarget->transform();

    // The super final's small picture of the bots, top right, over the main view.
    GameObject* mini = e.CreateGameObject("Bots Mini Camera", rotator->transform());
    // The small camera hangs under the rotator beside the main camera, so it follows the rig's
    // moves and turns but not the main camera's own local pose.
    mini->transform()->SetLocalPosition({0.0f, 3.0f, 6.0f});
    auto* miniCam = mini->AddComponent<Camera>();
    miniCam->rect = {0.58f, 0.66f, 0.38f, 0.26f};
    miniCam->depth = 1.0f;
    miniCam->fieldOfView = 35.0f;
    // Clearing only the depth keeps the main view's geometry from hiding the picture, while the
    // colours already drawn stay wherever this camera draws nothing.
    miniCam->clearFlags = ECameraClear::Depth;
    mini->SetActive(false);
    d->botsMiniCamera = mini;
    auto* frame = mini->AddComponent<MiniCameraScript>();
    frame->miniCamera = miniCam;
    // The script scales the viewport from this rectangle on each late tick, so the open size has
    // to be kept apart from the camera's own `rect`, which it overwrites.
    frame->shownRect = miniCam->rect;
    // The picture opens out of its corner and, when the stairs are over, closes back into it.
    auto* pictureClips = mini->AddComponent<ClipPlayer>();
    // The script's OnEnable calls Play itself, so the player must not start a clip on its own.
    pictureClips->playAutomatically = false;
    auto open = std::make_shared<AnimationClip>("Player Camera_NormToMini");
    // The type name and field name must match the script and the name its DescribeFields gives the
    // field; renaming one side alone would cut the curve off. The ratio runs from 0 to 1 in 0.35
    // seconds.
    open->SetFieldCurve("", "MiniCameraScript", "animationRatio",
                        AnimationCurve::EaseInOut(0.0f, 0.0f, 0.35f, 1.0f));
    pictureClips->AddClip(std::move(open));
    auto close = std::make_shared<AnimationClip>("Player Camera_MiniToNorm");
    close->SetFieldCurve("", "MiniCameraScript", "animationRatio",
                         AnimationCurve::EaseInOut(0.0f, 1.0f, 0.35f, 0.0f));
    // The event sits at the curve's end, where the ratio is back at 0. An earlier time would cut
    // the shrinking short. The name is the one MiniCameraScript registers in DescribeMethods.
    close->AddEvent(0.35f, "SwitchOff");
    pictureClips->AddClip(std::move(close));
    // The script plays its clip on its first enable only, so it is left disabled here to keep that
    // one start for when the picture is wanted.
    frame->SetEnabled(false);
    d->playerMiniCameraScript = frame;
    GameObject* banner = e.CreateGameObject("Super Final");
    banner->SetActive(false);
    d->superFinalGO = banner;

    // Until the race starts nobody leads the camera: this keeps the rig on the player.
    root->AddComponent<FollowCamera>();

    // The manager's default easing is replaced by the rig's, and it gets the same root, rotator
    // and camera as the director. Both therefore act on one set of transforms.
    placements.timeCurve = data.timeCurve;
    placements.defaultTimeToChange = data.defaultTimeToChange;
    placements.mainCameraParent = root->transform();
    placements.cameraRotatorTr = rotator->transform();
    placements.cameraTr = camObject->transform();
    placements.camera = cam;
    placements.cameraScript = d;
    return *d;
}

}  // namespace holdrun
