/*
 * Update plays the field-of-view pulse, while LateUpdate plays the intro or a scripted move, and
 * only while lateTickB is on. ForceStart poses the rig and leaves that flag off;
 * StartCameraMovement turns it on, and the intro runs through IntroTick and PoseIntro to EndIntro,
 * which starts the game. The end moves share one path: BeginTransition stores the current pose and
 * the target, then TransitionTick blends between them until the ratio is 1. SetPosition and
 * SetForward ease the root towards a target the caller gives. The two routines lead the super
 * final into those end moves.
 */
#include "camera/CameraScript.h"

#include "boosts/RemoteConfigsLoader.h"
#include "camera/CameraSetterManager.h"
#include "camera/MiniCameraScript.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Log.h"
#include "platform/scene/Camera.h"
#include "play/GameManager.h"
#include "play/InitialSceneScript.h"
#include "runner/PersScript.h"
#include "runner/StairsScript.h"
#include "track/TrackParentScript.h"

namespace holdrun {
namespace {

// The fallback stands in for a missing camera, so a caller that passes the view it already has
// changes nothing.
float FovOf(const Handle<Camera>& c, float fallback) {
    const Camera* cam = c.Get();
    return cam ? cam->fieldOfView : fallback;
}

void SetGameTimeScale(float s) {
    if (TimeManager* t = TimeManager::instance.Get())
        t->SetTimeScale(s);
    else
        Time::SetTimeScale(s);
}

void Show(const Handle<GameObject>& go, bool shown) {
    if (GameObject* g = go.Get()) g->SetActive(shown);
}

}  // namespace

// The visitor sees only what is passed here, so a new field stays unknown to it until it gets a
// line of its own.
void CameraScript::DescribeFields(FieldVisitor& v) {
    v.Setting("lerpY", lerpY);
    v.Setting("yLerp", yLerp);
    v.Setting("rotateCamera", rotateCamera);
    v.Setting("rotLerp", rotLerp);
    v.Setting("fovTime", fovTime);
    v.Setting("defaultScaledFOV", defaultScaledFOV);
    v.Reference("cameraRotator", cameraRotator);
    v.Reference("cameraTr", cameraTr);
    v.Reference("camera", camera);
    v.Reference("startTr", startTr);
    v.Reference("startCamera", startCamera);
    v.Reference("startTargetTr", startTargetTr);
    v.Reference("startTargetCamera", startTargetCamera);
    v.Setting("startTime", startTime);
    v.Reference("podiumTr", podiumTr);
    v.Reference("podiumStartTr", podiumStartTr);
    v.Reference("podiumTargetTr", podiumTargetTr);
    v.Reference("directionalLightTr", directionalLightTr);
    v.Reference("startTransitionTr", startTransitionTr);
    v.Reference("startTransitionCamera", startTransitionCamera);
    v.Setting("targetTransitionYEuler", targetTransitionYEuler);
    v.Setting("finishTime", finishTime);
    v.Reference("finishTargetTr", finishTargetTr);
    v.Reference("finishTargetCamera", finishTargetCamera);
    v.Setting("stairTime", stairTime);
    v.Reference("stairTargetTr", stairTargetTr);
    v.Reference("stairTargetCamera", stairTargetCamera);
    v.Setting("endStairTime", endStairTime);
    v.Reference("endStairTargetTr", endStairTargetTr);
    v.Reference("endStairTargetCamera", endStairTargetCamera);
    v.Setting("trophyTime", trophyTime);
    v.Reference("trophyTargetTr", trophyTargetTr);
    v.Reference("trophyTargetCamera", trophyTargetCamera);
    v.Reference("botsMiniCamera", botsMiniCamera);
    v.Reference("playerMiniCameraScript", playerMiniCameraScript);
    v.Reference("superFinalGO", superFinalGO);
    v.Reference("gameManager", gameManager);
    v.Reference("playersParentTr", playersParentTr);
    v.State("leadCamera", leadCamera);
    v.State("lastTargetPos", lastTargetPos);
    v.State("lockCameraPosB", lockCameraPosB);
    v.State("lockCameraPos", lockCameraPos);
    v.State("normalFOV", normalFOV);
    v.State("fovTimer", fovTimer);
    v.State("newScaledFOV", newScaledFOV);
    v.State("onStartFov", onStartFov);
    v.State("startCameraMove", startCameraMove);
    v.State("startTimer", startTimer);
    v.State("startDirLightYEuler", startDirLightYEuler);
    v.State("targetDirLightYEuler", targetDirLightYEuler);
    v.State("transition", transition);
    v.State("timer", timer);
    v.State("time", time);
    v.State("cameraRatio", cameraRatio);
    v.Reference("targetTransitionTr", targetTransitionTr);
    v.Reference("targetTransitionCamera", targetTransitionCamera);
    v.State("startTransitionYEuler", startTransitionYEuler);
    v.State("startFinishCameraRot", startFinishCameraRot);
    v.State("endFinishCameraRot", endFinishCameraRot);
    v.State("finishCameraMove", finishCameraMove);
    v.State("stairCameraMove", stairCameraMove);
    v.State("endStairCameraMove", endStairCameraMove);
    v.State("trophyCameraMove", trophyCameraMove);
    v.State("lateTickB", lateTickB);
}

// ---------------------------------------------------------------- set-up

void CameraScript::Awake() {
    cameraScript = this;
    // The pulse eases back to this view; without a camera the field keeps the value it had.
    normalFOV = FovOf(camera, normalFOV);
}

// With the intro on, the camera takes the start pose and the podium and roster take podiumStartTr.
// With it off, podium and roster go straight to podiumTargetTr and the camera is left where it is.
void CameraScript::ForceStart(GameManager& manager) {
    gameManager = &manager;
    startCameraMove = manager.startCameraMove;
    playersParentTr = manager.playersParentTr;
    Transform* podium = podiumTr.Get();
    Transform* roster = playersParentTr.Get();
    const Transform* podiumPose = startCameraMove ? podiumStartTr.Get() : podiumTargetTr.Get();
    if (startCameraMove) {
        if (Transform* cam = cameraTr.Get(); cam && startTr)
            cam->SetLocalPositionAndRotation(startTr->localPosition(), startTr->localRotation());
        if (Camera* c = camera.Get()) c->fieldOfView = FovOf(startCamera, c->fieldOfView);
        // LateUpdate plays the intro only while startTimer is below startTime (2 by default), so
        // 100 parks it even if something else turns the late tick on.
        startTimer = 100.0f;  // the intro waits for StartCameraMovement
    }
    if (podiumPose) {
        if (podium) podium->SetPositionAndRotation(podiumPose->position(), podiumPose->rotation());
        if (roster) roster->SetPositionAndRotation(podiumPose->position(), podiumPose->rotation());
    }
    lateTickB = false;
}

// Needs ForceStart first: rewinding the timer lets the intro run only if startCameraMove was taken
// over from the manager.
void CameraScript::StartCameraMovement() {
    startTimer = 0.0f;
    lateTickB = true;
}

// ---------------------------------------------------------------- ticks

void CameraScript::Update() {
    Camera* c = camera.Get();
    // The timer starts at 100, past fovTime, so no pulse plays until StartFOVAnimation sets it to
    // 0. onStartFov mirrors whether a pulse is running.
    if (fovTimer < fovTime) {
        onStartFov = true;
        // Counted before it is applied, so the last frame of the pulse lands on the normal view.
        fovTimer += Time::unscaledDeltaTime();
        // With a pulse from 34 to a normal view of 40 over 0.4 s, 0.1 s gives a ratio of 0.25 and
        // a view of 35.5. Unscaled time keeps that length the same when the game's time scale
        // changes.
        if (c) c->fieldOfView = newScaledFOV + Clamp01(fovTimer / fovTime) * (normalFOV - newScaledFOV);
    } else {
        onStartFov = false;
    }
}

void CameraScript::LateUpdate() {
    if (!lateTickB) return;
    // While the track is not ready the intro is already at its end pose, so only EndIntro is tried
    // again, once per late tick.
    if (introWaitsForTrackB)
        EndIntro();
    else if (startCameraMove && startTimer < startTime)
        IntroTick();
    if (transition) TransitionTick();
}

void CameraScript::IntroTick() {
    startTimer += Time::deltaTime();
    // LateUpdate comes here only while startTimer, counted up from 0, is below startTime, so the
    // divisor is above 0.
    const float ratio = Clamp01(startTimer / startTime);
    // Left unclamped for the tests against 1 below. The curve, not the clock, ends the intro: one
    // that reaches 1 at ratio 0.75 of a 2 s intro ends it after 1.5 s.
    float b = startCurve.Evaluate(ratio);
    if (ratio >= 1.0f && b < 1.0f) {
        // The validator refuses such a curve; a race that could never start is worse, so the
        // move is finished at its end time.
        if (!introUnfinishedLoggedB)
            Log::Error("Camera", "startCurve ends at " + std::to_string(b) +
                                     ", below 1: the intro is finished at its end time");
        introUnfinishedLoggedB = true;
        b = 1.0f;
    }
    PoseIntro(b);
    if (b >= 1.0f) EndIntro();
}

// A curve that overshoots is held at the end poses by the clamp. The camera's markers are read as
// local poses and the podium's as world poses, so the two kinds cannot be swapped.
void CameraScript::PoseIntro(float b) {
    const float c = Clamp01(b);
    Transform* cam = cameraTr.Get();
    if (cam && startTr && startTargetTr)
        cam->SetLocalPositionAndRotation(Lerp(startTr->localPosition(), startTargetTr->localPosition(), c),
                                         Slerp(startTr->localRotation(), startTargetTr->localRotation(), c));
    if (Camera* cameraComponent = camera.Get())
        cameraComponent->fieldOfView =
            Lerp(FovOf(startCamera, normalFOV), FovOf(startTargetCamera, normalFOV), c);
    if (podiumStartTr && podiumTargetTr) {
        const glm::vec3 p = Lerp(podiumStartTr->position(), podiumTargetTr->position(), c);
        const glm::quat r = Slerp(podiumStartTr->rotation(), podiumTargetTr->rotation(), c);
        // Podium and roster get the very same pose, which keeps the runners in place on the podium
        // as it glides.
        if (Transform* podium = podiumTr.Get()) podium->SetPositionAndRotation(p, r);
        if (Transform* roster = playersParentTr.Get()) roster->SetPositionAndRotation(p, r);
    }
}

void CameraScript::EndIntro() {
    // A very short intro may end before the track has assembled; the race cannot start before.
    GameManager* gm = gameManager.Get();
    // No manager, or a manager without a track, counts as ready, so the intro can still end.
    const TrackParentScript* track = gm ? gm->thisTrackParentScript.Get() : nullptr;
    introWaitsForTrackB = track && !track->trackIsReady;
    if (introWaitsForTrackB) return;
    startCameraMove = false;
    // From here on the start marker and its camera hold the race pose and view, no longer those
    // the intro began with.
    if (Transform* start = startTr.Get(); start && startTargetTr)
        start->SetLocalPositionAndRotation(startTargetTr->localPosition(), startTargetTr->localRotation());
    if (Camera* s = startCamera.Get()) s->fieldOfView = FovOf(startTargetCamera, s->fieldOfView);
    if (gm) gm->StartGameWithoutDelay();
    lateTickB = false;
}

void CameraScript::TransitionTick() {
    timer += Time::deltaTime();
    // A move with no length gets ratio 1 and lands on its target in a single tick. Otherwise a 1.5
    // s move is at 0.4 after 0.6 s.
    cameraRatio = time > 0.0f ? Clamp01(timer / time) : 1.0f;
    Transform* cam = cameraTr.Get();
    // The target's local pose is applied to the camera as it stands, so a target marker must be
    // authored as if it were a child of the camera's own parent.
    if (cam && startTransitionTr && targetTransitionTr)
        cam->SetLocalPositionAndRotation(
            Lerp(startTransitionTr->localPosition(), targetTransitionTr->localPosition(), cameraRatio),
            Slerp(startTransitionTr->localRotation(), targetTransitionTr->localRotation(), cameraRatio));
    if (Camera* c = camera.Get())
        c->fieldOfView = Lerp(FovOf(startTransitionCamera, c->fieldOfView),
                              FovOf(targetTransitionCamera, c->fieldOfView), cameraRatio);
    // The yaw is blended as a plain number, not along the shortest arc: from 10 to -179, a curve
    // value of 0.5 gives -84.5, on a turn of 189 degrees in all. Normalising either end would
    // change which way the camera swings.
    const float s = startTransitionYEuler;
    const float t = targetTransitionYEuler;
    if (Transform* rotator = cameraRotator.Get())
        rotator->SetLocalRotation(
            Euler(0.0f, s + (t - s) * Clamp01(transitionYEulerCurve.Evaluate(cameraRatio)), 0.0f));
    if (finishCameraMove) {
        transform()->SetRotation(Slerp(startFinishCameraRot, endFinishCameraRot, cameraRatio));
        // In the finish move the light does not sweep but jumps to its target yaw once past 0.4,
        // which is after 0.8 s of a 2 s move.
        if (cameraRatio > 0.4f) SetLightYaw(targetDirLightYEuler);
        // The stairs stay visible until the move is nearly over, 1.8 s into a 2 s move.
        if (cameraRatio > 0.9f)
            if (StairsScript* stairs = StairsScript::stairsScript.Get())
                stairs->gameObject()->SetActive(false);
    } else {
        SetLightYaw(startDirLightYEuler + cameraRatio * (targetDirLightYEuler - startDirLightYEuler));
    }
    // Cleared only after the pose for ratio 1 has been applied, so the move ends exactly on its
    // target.
    transition = cameraRatio < 1.0f;
}

// ---------------------------------------------------------------- operations

void CameraScript::SetPosition(const glm::vec3& target, float posLerp) {
    if (!leadCamera) return;
    glm::vec3 want = target;
    // An axis with a positive component is held at lastTargetPos, which stops being updated while
    // the lock is on; (0, 1, 0) holds the height and lets x and z follow.
    if (lockCameraPosB) {
        for (int axis = 0; axis < 3; ++axis)
            if (lockCameraPos[axis] > 0.0f) want[axis] = lastTargetPos[axis];
    } else {
        lastTargetPos = target;
    }
    const float dt = Time::deltaTime();
    // Each call closes a share of the gap that is left: with a 0.02 s frame and posLerp 5 it is
    // 0.1, and the height with yLerp 2.5 closes 0.05. The clamp stops a long frame from
    // overshooting the target.
    const float t = Clamp01(dt * posLerp);
    const float ty = lerpY ? Clamp01(yLerp * dt) : t;
    Transform* root = transform();
    const glm::vec3 p = root->position();
    root->SetPosition({p.x + (want.x - p.x) * t, p.y + (want.y - p.y) * ty, p.z + (want.z - p.z) * t});
}

void CameraScript::SetForward(const glm::quat& targetRotation) {
    // The finish move turns the root itself in TransitionTick, so following the runner's heading
    // has to stop as soon as that move begins.
    if (!leadCamera || !rotateCamera || finishCameraMove) return;
    Transform* root = transform();
    root->SetRotation(Slerp(root->rotation(), targetRotation, Clamp01(rotLerp * Time::deltaTime())));
}

void CameraScript::StartFinalCameraMove() {
    const PersScript* player = PersScript::playerPersScript.Get();
    BeginTransition(finishTargetTr.Get(), finishTargetCamera.Get(), finishTime);
    // Almost half a turn from yaw 0. The other three moves do not set this field, so they use
    // whatever value it holds.
    targetTransitionYEuler = -179.0f;
    startFinishCameraRot = transform()->rotation();
    // The root turns to the player's own rotation; without a player both ends are equal and it
    // does not turn.
    endFinishCameraRot = player ? player->transform()->rotation() : startFinishCameraRot;
    finishCameraMove = true;
    SweepLightFrom(150.0f);
}

// Last step of SuperFinal. StartEndStairsCameraMove or StartTrophyCameraMove later takes over from
// it and clears stairCameraMove.
void CameraScript::StartStairsCameraMove() {
    BeginTransition(stairTargetTr.Get(), stairTargetCamera.Get(), stairTime);
    stairCameraMove = true;
    SweepLightFrom(33.0f);
}

void CameraScript::StartEndStairsCameraMove() {
    BeginTransition(endStairTargetTr.Get(), endStairTargetCamera.Get(), endStairTime);
    stairCameraMove = false;
    endStairCameraMove = true;
    SweepLightFrom(33.0f);
}

void CameraScript::StartTrophyCameraMove() {
    // The light sweeps again between the previous move's two values.
    BeginTransition(trophyTargetTr.Get(), trophyTargetCamera.Get(), trophyTime);
    stairCameraMove = false;
    trophyCameraMove = true;
}

void CameraScript::SwitchOnBotsMiniCamera() {
    StartRoutine(SuperFinal());
}

// The stairs move starts after both waits, 1.3 + 0.3 = 1.6 seconds in. Handles are read again
// after each wait, because the objects may have gone in the meantime.
Routine CameraScript::SuperFinal() {
    SetGameTimeScale(RemoteConfigsLoader::Get<FasterGameEnd>().EndSpeed);
    Show(superFinalGO, true);
    co_await WaitForSeconds(1.3f);
    if (GameObject* mini = botsMiniCamera.Get()) {
        mini->SetActive(true);
        Transform* t = mini->transform();
        // Detached with its world pose kept, so the small camera no longer moves with its former
        // parent.
        t->SetParent(nullptr, true);
        const PersScript* player = PersScript::playerPersScript.Get();
        // Looking along the negated forward of the player's carrier points the small camera back
        // the way the runners came, level with the carrier's own up.
        if (const Transform* carrier = player ? player->transform()->parent() : nullptr)
            t->SetRotation(LookRotation(-carrier->forward(), carrier->up()));
    }
    if (GameManager* gm = gameManager.Get()) Show(gm->gemCounter, true);
    if (MiniCameraScript* m = playerMiniCameraScript.Get()) m->SetEnabled(true);
    co_await WaitForSeconds(0.3f);
    StartStairsCameraMove();
}

Routine CameraScript::SwitchOffBotsMiniCameraDelay(bool showTextAnimation) {
    // The caller owns this routine and may outlive the director: only the handle is read after
    // the wait.
    const Handle<CameraScript> self(this);
    SetGameTimeScale(1.0f);
    ClipPlayer* banner = superFinalGO ? superFinalGO->GetComponent<ClipPlayer>() : nullptr;
    if (showTextAnimation && banner) banner->Play("SuperFinalEnd");
    // The longer wait leaves time for the closing text; without it the next move follows after
    // half a second.
    co_await WaitForSeconds(showTextAnimation ? 1.5f : 0.5f);
    CameraScript* d = self.Get();
    if (!d) co_return;
    const PersScript* player = PersScript::playerPersScript.Get();
    // A player that may stop on the stairs gets the end-of-stairs view; otherwise, and also when
    // there is no player, the trophy move plays.
    if (player && player->mayStopStairRun)
        d->StartEndStairsCameraMove();
    else
        d->StartTrophyCameraMove();
    if (MiniCameraScript* m = d->playerMiniCameraScript.Get())
        if (auto* clips = m->gameObject()->GetComponent<ClipPlayer>())
            clips->Play("Player Camera_MiniToNorm");
}

// Cuts to the scaled view at once and leaves the way back to Update. 0 asks for the default, and a
// call during a pulse restarts it.
void CameraScript::StartFOVAnimation(float newFOV) {
    newScaledFOV = newFOV == 0.0f ? defaultScaledFOV : newFOV;
    fovTimer = 0.0f;
    if (Camera* c = camera.Get()) c->fieldOfView = newScaledFOV;
}

void CameraScript::StartFOVAnimation() {
    // Unlike the overload with a value, this one ignores a call while a pulse runs. Setting the
    // flag here, ahead of the next Update, also turns away a second call in the same frame.
    if (onStartFov) return;
    onStartFov = true;
    StartFOVAnimation(defaultScaledFOV);
}

void CameraScript::SetNearClipPlane(float distance) {
    if (Camera* c = camera.Get()) c->nearClipPlane = distance;
}

// ---------------------------------------------------------------- helpers

void CameraScript::BeginTransition(Transform* target, Camera* targetCamera, float moveTime) {
    // The manager's late tick eases a camera pose and view of its own, which would compete with
    // the move, so it is switched off first.
    if (CameraSetterManager* m = CameraSetterManager::cameraSetterManager.Get()) m->SetEnabled(false);
    // Starting from the live pose rather than a fixed marker lets a new move cut in on an
    // unfinished one without a jump.
    if (Transform* snapshot = startTransitionTr.Get(); snapshot && cameraTr)
        snapshot->SetLocalPositionAndRotation(cameraTr->localPosition(), cameraTr->localRotation());
    if (Camera* s = startTransitionCamera.Get(); s && camera) s->fieldOfView = camera->fieldOfView;
    targetTransitionTr = target;
    targetTransitionCamera = targetCamera;
    startTransitionYEuler = cameraRotator ? EulerAngles(cameraRotator->localRotation()).y : 0.0f;
    time = moveTime;
    timer = 0.0f;
    transition = true;
    // EndIntro turned the late tick off, so the transition flag alone would not get the move
    // played.
    lateTickB = true;
}

// Sets the two ends that TransitionTick sweeps between. Without a light both keep their previous
// values.
void CameraScript::SweepLightFrom(float targetOffset) {
    const Transform* light = directionalLightTr.Get();
    const PersScript* player = PersScript::playerPersScript.Get();
    const Transform* carrier = player ? player->transform()->parent() : nullptr;
    if (!light) return;
    // Taking off a full turn leaves the light's direction as it is but makes the sweep go the long
    // way up: a light at 30 starts from -330, and with the carrier at 0 and an offset of 33 it
    // ends at -33, a sweep of 297 degrees.
    startDirLightYEuler = EulerAngles(light->localRotation()).y - 360.0f;
    targetDirLightYEuler = (carrier ? EulerAngles(carrier->rotation()).y : 0.0f) - targetOffset;
}

void CameraScript::SetLightYaw(float yaw) {
    Transform* light = directionalLightTr.Get();
    if (!light) return;
    // Only the yaw is replaced; pitch and roll are read back from the light so that its slant is
    // kept.
    const glm::vec3 e = EulerAngles(light->rotation());
    light->SetRotation(Euler(e.x, yaw, e.z));
}

}  // namespace holdrun
