#pragma once
// One runner: the player's, a bot's, or a copy made by the cut. It sits on the runner's body;
// the body's parent is the carrier that a path follower moves along the track.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bots/BotController.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/audio/AudioSourcePool.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/data/Math.h"

namespace holdrun {

class Animator;
class AudioSource;
class Collider;
class CutterTarget;
class CuttedTrailScript;
class CutterTrigger;
class MaskCutterController;
class SkinnedMeshRenderer;
class Mesh;
class GameManager;
class PlayersParentScript;
class CameraScript;
class CameraSetter;
class ClipPlayer;
class CameraSetterManager;
class HandTargetScript;
class IKHandsFREE;
class ParticleSystem;
class TubeScript;
class ObstacleScript;
class SplineFollower;
class SplineComputer;
class SplinePositioner;
class JiggleBone;
class Material;
class MeshRenderer;
class NearMissScript;
class ParticleSystem;
class Rigidbody;
class Shoes;
class SphereCollider;
class Transform;
class RagdollBlender;
class ObstacleDetector;
class SkinnedMeshRenderer;
class FaceManager;

// The injuries a runner can take, as the simulator counts them.
enum class EInjuryKind : int {
    Hit,
    FrontalHit,
    Crowl,
    Dizzy,
    Half,
    Hanged,
    Grind,
    Mixer,
    Needles,
    Grinder,
    Hammer,
    Roll,
    Pushed,
    Count,
};
const char* InjuryKindName(EInjuryKind kind);

class PersScript final : public ComponentOf<PersScript> {
  public:
    static inline Handle<PersScript> playerPersScript;

    // ---- settings: identity and roles ----
    bool isPlayer = false;
    bool isLeadingCamera = false;
    bool PlayAsBot = false;
    bool fakePers = false;
    bool isClone = false;
    bool jumpGameplay = false;
    int siblingIndex = 1;
    int persScriptIndex = 0;
    std::string persName;
    int levelInt = 1;
    int BotLevel = 0;

    // ---- settings: tuning carried by the runner template ----
    AnimationCurve speedCurve = AnimationCurve::Linear();
    float minSpeed = 2.0f;
    float timeToSuperIdle = 6.0f;
    float defaultCameraPosLerp = 5.0f;
    float individualGravity = 0.0f;
    glm::vec2 followerOffset{0.0f, 0.2f};
    float regenerationStartDelay = 1.5f;

    // ---- settings: body pose (the runner template's tuning) ----
    float bendLerp = 6.0f;
    float stopBendSpeed = 2.2f;
    AnimationCurve stopBendCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    float closeBendSpeed = 3.0f;
    float additionalBendAngle = 12.0f;
    std::array<float, 5> spineBonesAddBendAngles{0.0f, 3.0f, 4.0f, 4.0f, -2.0f};
    bool rotateFromPreviousPos = true;
    bool lerpRotation = true;
    float rotLerp = 12.0f;
    AnimationCurve offsetCurve = AnimationCurve::EaseInOut();
    bool indicationFollowHead = true;
    float minIndicationYOffset = 0.35f;
    float maxIndicationYOffset = 0.6f;
    bool switchIndicationOffOnPlay = false;
    bool enableJiggle = true;
    float jiggleChangeSpeed = 1.0f;
    float minSpineJiggleAngle = 0.0f;
    float maxSpineJiggleAngle = 25.0f;
    float minHandJiggleAngle = 0.0f;
    float maxHandJiggleAngle = 180.0f;
    float fallForwardInitialUpForce = 3.0f;
    float fallForwardDeceleration = 6.0f;
    bool onGyroboard = false;
    float wheelRotSpeed = 720.0f;
    float gyroStopMaxDeviation = 0.15f;
    float gyroStopMaxAngle = -12.0f;

    // ---- speed state ----
    bool mouseHolded = false;
    float accelerationSpeed = 0.0f;
    float decelerationSpeed = 0.0f;
    float speedRatio = 0.0f;
    float thisSpeed = 0.0f;
    float targetSpeed = 0.0f;
    float targetSpeedMultiplier = 1.0f;
    float thisMinSpeed = 0.0f;
    float maxSpeed = 0.0f;
    float animationRunSpeed = 0.0f;
    bool trueRun = true;
    bool isRunningFullSpeed = true;
    float crowlAnimationK = 0.0f;
    float bendMultiplier = 0.7f;
    float thisBendMultiplier = 0.7f;
    float closeBendMultiplier = 1.0f;
    float bendRatio = 0.0f;
    float thisNearMissBendMult = 1.0f;
    float thisCameraPosLerp = 5.0f;

    // ---- track position ----
    float overallDistance = 0.0f;
    float thisDistance = 0.0f;
    float trackLength = 0.0f;
    int thisTrackIndex = 0;
    bool followSpline = true;
    float finishDistance = 0.0f;

    // ---- next obstacle ----
    int thisObstacleIndex = 0;
    Handle<ObstacleScript> thisObstacleScript;
    float trueObstacleDistance = 0.0f;
    float endObstacleDistance = 0.0f;
    float closeObstacleDistance = 0.0f;
    float startScreamObstacleDistance = 0.0f;
    float endScreamObstacleDistance = 0.0f;
    float cutObstacleDistance = 0.0f;
    float noncutObstacleDistance = 0.0f;
    float minusSafeZone = 0.0f;
    float plusSafeZone = 0.0f;
    bool obstacleIsClosed = false;
    float bendChangerDistance = 0.0f;

    // ---- bend, heading and offset state ----
    float lastBandRatio = 0.0f;
    float stopBendRatio = 0.0f;
    float newBendMultiplier = 0.7f;
    float superBendRatio = 0.0f;
    bool bendSettingsChanged = false;
    glm::vec3 previousPos{0.0f};
    glm::quat previousRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool useOffset = false;
    bool offsetRampB = false;
    float startOffsetDistance = 0.0f;
    float endOffsetDistance = 0.0f;
    glm::vec3 startPosOffset{0.0f};
    glm::vec3 endPosOffset{0.0f};
    int thisOffsetIndex = 0;
    float thisDizzyBoneZ = 0.9f;  // the hips' sampled depth, read as distance by crawl and bars
    float lastDizzyBoneZ = 0.9f;
    bool fallForwardB = false;
    float fallForwardCurrentSpeed = 0.0f;
    bool canJiggleSpine = true;
    bool canJiggleHand = true;
    float spineJiggleValue = 1.0f;
    float handJiggleValue = 1.0f;

    // ---- finish ----
    bool finishedB = false;
    bool levelFinishedB = false;
    bool canComeFirst = true;
    bool endGameB1 = false;
    bool endGameB2 = false;
    bool stairsFinish = false;
    bool runOnFinishStairsB = false;
    bool mayStopStairRun = true;
    glm::vec3 finishTargetPos{0.0f};
    int addedGemCount = 0;
    bool losedInAdvance = false;

    // ---- finish stairs run ----
    static constexpr int kMaxSavedStairsGems = 40;
    float finishStairsSpeed = 9.0f;
    glm::vec3 stairsRunTargetPos{0.0f};
    Handle<Transform> lastStep;  // empty until the first step is hit
    int gemsCollectedOnStairs = 0;
    std::vector<Handle<Transform>> gemsToSnap;  // gems flying to the body
    Handle<AudioSource> gemAS;
    Handle<Transform> gemTargetTr;  // the spine bone the stairs' gems fly to

    // ---- other state ----
    bool superIdleB = false;
    float timerToSuperIdle = 0.0f;
    bool mayJump = false;
    bool TriggerBotJump = false;
    bool mayShowHoldTutorial = false;
    Handle<GameObject> holdTutorialGO;
    bool hapticByStep = false;
    float hapticLineDistance = 0.0f;
    float nextLineDistance = 0.0f;
    bool moveCamera = false;
    bool awakeIsDone = false;
    bool firstUpdate = true;
    bool lockPersRotation = false;
    bool rakedB = false;  // carried by a rake; the camera holds its placement meanwhile
    float thisRegenerationTime = 3.0f;
    float thisRegenerationTimer = 0.0f;
    int slicesCount = 0;
    int kicksCount = 0;
    int faceIndex = 1;  // the face shown: 0 the scream near an obstacle, 1 the normal face
    Handle<FaceManager> faceManager;
    glm::vec3 lastPersPos{0.0f};

    // State flags owned by the injury and traversal code; read here.
    bool injuredB = false;
    bool crowlB = false;
    bool ropedB = false;
    bool ropedInjuryB = false;
    bool swimB = false;
    bool monkeyBarsB = false;
    bool slideB = false;
    bool landB = false;
    bool jumpOverB = false;
    bool vacuumBendB = false;
    bool pushedB = false;
    bool dizzyB = false;
    bool needledB = false;
    bool vacuumB = false;
    bool squeezedB = false;
    bool glideB = false;
    bool spinnerGrinderB = false;
    bool overrideAnimationSpineBones = false;

    // ---- injuries: hits, knock-overs, the revive wait and regrowth (PersInjury.cpp) ----
    bool hitB = false;
    bool halfB = false;
    bool mixerB = false;
    bool hummeredB = false;
    bool rollB = false;
    bool reviveB = false;
    bool stopToGrindB = false;
    bool regenerationB = false;
    bool canRegenerate = false;
    bool JustCutted = false;
    bool tarnGrinderB = false;
    float injuredTimer = 0.0f;
    float hitMaxSpeed = 0.0f;
    float halfSpeed = 2.0f;
    bool gradualRegeneration = true;
    float timeToEmpty = 1.0f;
    AnimationCurve jumpCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    float jumpTime = 0.0f;
    float jumpTimer = 0.0f;
    float jumpHeight = 0.0f;
    float crowlJumpHeight = 0.3f;
    float crowlJumpTime = 0.35f;
    float uncrowlJumpHeight = 0.4f;
    float uncrowlJumpTime = 0.4f;
    float dizzyBaseSpeed = 1.2f;
    float dizzySwimSpeed = 1.0f;
    float halfAnimationK = 0.8f;
    float hitTime = 0.8f;
    int unpushAttempts = 0;
    std::array<glm::vec3, 5> hummeredBodyScales{glm::vec3(1.3f, 0.45f, 1.3f), glm::vec3(1.35f, 0.4f, 1.35f),
                                                glm::vec3(1.35f, 0.4f, 1.35f), glm::vec3(1.3f, 0.45f, 1.3f),
                                                glm::vec3(1.2f, 0.6f, 1.2f)};
    glm::vec3 legsHummeredScale{1.3f, 0.5f, 1.3f};
    // Sized for this body's bones, which carry no import scale.
    glm::vec3 armsHummeredScale{1.4f, 0.7f, 1.4f};
    float hummeredStarsScale = 1.2f;
    // The full-level revive's divider of the player's wait; 0 while no such revive is on.
    static inline float fullLevelReviveDivider = 0.0f;
    // Injuries of each kind this race, for the simulator's report; a copy carries them on.
    std::array<int, static_cast<size_t>(EInjuryKind::Count)> injuriesTaken{};
    Handle<RagdollBlender> ragdollBlender;
    Handle<GameObject> ragdollParentGO;
    Handle<GameObject> ragdollFloor;
    std::vector<Handle<Rigidbody>> bonesToHit;
    Handle<Transform> standUpPivotBone;
    Handle<ObstacleDetector> Detector;
    Handle<GameObject> stunnedStars;
    Handle<Transform> maskPlaneTr;  // the cut mask's plane, while a cut body regrows
    Handle<GameObject> grinderCutter;
    Handle<Transform> dripParentTr;
    Handle<GameObject> dripEffectGO;
    Handle<SkinnedMeshRenderer> fill_SMR;
    std::shared_ptr<Mesh> completeMesh;  // the uncut body, drawn again while a cut body regrows
    Handle<SkinnedMeshRenderer> hands_SMR;
    Handle<SkinnedMeshRenderer> legs_SMR;
    Handle<AudioSource> hitAS;
    Handle<AudioSource> squashAS;
    std::vector<Handle<AudioSource>> sliceASs;
    int sliceASIndex = 0;
    Handle<AudioSource> grinderAS;
    std::string maskShader = "Holdrun/BodyMasked";
    std::string normalShader = "Holdrun/Body";
    glm::vec4 maskColor{0.8f, 0.93f, 0.58f, 1.0f};

    void Hit(float newTargetSpeed, Collider* obstacleCollider);
    void FrontalHit(Collider* obstacleCollider);
    void Crowl(bool makeJump);
    void Crowl(bool makeJump, bool makeInjured);
    void Crowl(float delay, bool makeJump, bool makeInjured);
    void Dizzy(bool hideFace);
    void Half();
    void HangedInjury(glm::vec3 injuryPoint);
    void StopToGrind(Transform* bladeTransform);
    void Mixer();
    void StopMixer();
    void Pushed(glm::vec3 pushImpulse, Collider* obstacleCollider, float delay, bool leaveSplatOnBlade);
    void Roll(float newSmashTime);
    void Hummered(Transform* hummersTr, Collider* hummerCollider);
    void StartNeedlePS(glm::vec3 startPos, Transform* needleTr);
    void GrinderCut(float timeInGrinder);
    void ForceGrinderCut();
    void MakeInjured();
    void StartMaskRegeneration();
    void EndRevive();
    void StoodUp();
    void KipUpDelayed(float delay);
    void SetCuttedTrail(glm::vec3 newPos, bool parentToBone);
    void SetCuttedTrailWithDelay(Transform* posTr, float delay, bool parentToBone);
    void EndCuttedTrail();
    void UpdateMaterials(bool useMaskedMaterial);
    void ThrowAccessoriesEOF();
    void HitHaptic();
    void SliceHaptic();
    void SawHaptic();
    void PlaySliceSound();
    void PlaySquashSound();
    void StartGrinderHaptic();
    void StopGrinderHaptic();
    void DescribeInjuryFields(FieldVisitor& v);
    void SwitchRagdollOn();
    void SwitchRagdollOff();
    void SetStunnedStars(glm::vec3 newPos, Transform* starsNewParent, glm::vec3 localDrag);
    // The revive wait's frame time T: the revive time over the full-level divider on the player.
    float ReviveWaitTime() const;
    // Whether the detector and the active obstacle's safe window allow regrowing now.
    bool SafeToRegenerate();
    void InjuryTick(float deltaTime);
    // The regrowth's speed along the mask's bone; 0 (at once) when no time is left to regrow in.
    static float RegrowSpeed(float distance, float reviveTime, float startDelay);
    float MaskDistanceToRegrow() const;
    void ShowCompleteBody();
    float regrowSpeed = 0.0f;  // read by the cut mask while it slides back
    int InjuriesTaken(EInjuryKind kind) const { return injuriesTaken[static_cast<size_t>(kind)]; }

  private:
    Routine ReviveWait(bool keepWaitedTime);
    Routine MaskRegeneration();
    Routine PushImpulseNextFrame(glm::vec3 impulse);
    Routine Unpush(float delay);
    Routine EndReviveAfter(float delay);
    Routine DisableBlenderAfter(float delay);
    Routine CrowlDelayed(float delay);
    Routine CuttedTrailAt(glm::vec3 newPos, bool parentToBone, float delay);
    Routine GrinderCutAfter(float delay);
    Routine GrinderHapticRepeat();
    Routine KipUpAfter(float delay);
    Routine StandUpAfterUnvacuum();
    static constexpr float kStandUpClipSeconds = 1.0f;  // the "Kip Up" and "Un Vacuum" clips
    Routine SquashRoot();
    void CountInjury(EInjuryKind kind) { ++injuriesTaken[static_cast<size_t>(kind)]; }
    void StartRevive(float delay);
    void StandUpOnPath();
    void HitEffects(Collider* obstacleCollider);
    void SetMeshShown(const Handle<SkinnedMeshRenderer>& mesh, bool shown);
    void ShowBoneChildren(bool shown, int fromSpineBone);
    RoutineId reviveWaitRoutine = 0;
    RoutineId maskRegenerationRoutine = 0;
    RoutineId blenderSwitchOffRoutine = 0;
    RoutineId earlyStandUpRoutine = 0;
    RoutineId lateStandUpRoutine = 0;
    RoutineId unpushRoutine = 0;
    RoutineId grinderHapticRoutine = 0;
    RoutineId grinderCutRoutine = 0;
    RoutineId crowlDelayRoutine = 0;
    RoutineId cuttedTrailRoutine = 0;  // a trail asked for, laid at the end of the frame

  public:
    // ---- end of injuries ----

    // ---- cuts: the blades' bookkeeping, planned cuts and the replaced body (PersCut.cpp) ----
    std::vector<Handle<CutterTrigger>> alreadyCuttedBy;
    // The blade that cut this runner last: while injured, only its cutterTriggerSets may cut again.
    Handle<CutterTrigger> canBeCuttedBy;
    std::vector<Handle<CutterTrigger>> plannedCutterTriggers;
    std::vector<float> plannedCutsDelays;
    int bodyGeneration = 0;  // counts the copies this runner's body has been replaced by
    Handle<CutterTarget> cutterTarget;
    Handle<MaskCutterController> maskCutter;
    Handle<CuttedTrailScript> cuttedTrail;  // the follower that lays the crawl's slime line
    Handle<Transform> cuttedBone;
    glm::vec3 cutCenter{0.0f};

    void PlanCut(CutterTrigger& cutterTrigger, float delay);
    bool CanBeCuttedBy(const CutterTrigger& cutterTrigger) const;
    bool HasPlannedCut() const { return !plannedCutterTriggers.empty(); }
    void ResetCutterTarget();
    void ClearCutBookkeeping();
    void DescribeCutFields(FieldVisitor& v);
    // ---- end of cuts ----
    // ---- hanging: rope, glider, grinders' entry, monkey bars (PersHanging.cpp) ----
    std::array<Handle<HandTargetScript>, 2> IKHandScripts;  // the rope's hand targets, left then right
    Handle<IKHandsFREE> ikHands;
    float leftIKOffset = 0.15f;  // metres ahead of the runner its hands grip the rope
    float rightIKOffset = 0.05f;
    float ropeHangLift = 0.7f;  // a runner on the rope hangs this far over the road
    float ropeLift = 0.0f;
    Handle<Transform> planeTr;
    float timeInSpinnerGrinder = 1.2f;
    float timeInTarnGrinder = 1.2f;
    Handle<CameraSetter> caughtByGrinder;  // a grinder catches a runner once, whatever its cut did
    Handle<ParticleSystem> grinderPS_1;
    Handle<ParticleSystem> grinderPS_2;
    bool readMonkeyBarMoveB = false;
    float monkeyBarAnimSpeed = 1.0f;
    float monkeyBarsAnimationK = 8.0f;  // metres of advance per metre the hips swing
    float monkeyHoldDepth = 0.0f;       // where the holding hand let go of reading, in the carrier's depth

    // The bars' speed rule: the clip's hip swing since the last frame, as a speed.
    float MonkeyBarsSpeed(bool held, float deltaTime);
    void DescribeHangingFields(FieldVisitor& v);

  private:
    void RopeHands();
    void RopeLift(float deltaTime);
    bool SparedByGrinder(CameraSetter& holder);
    void HoldHandsStill(bool hold);
    void MonkeyBarHold();

  public:
    // ---- end of hanging ----

    // ---- deforming: vise, stretch, vacuum tube, raker, sticky shot (PersDeforming.cpp) ----
    bool stretchB = false;
    bool vacuumedFullB = false;
    bool mayUnvacuumB = false;
    bool unvacuumB = false;
    float squeezeRatio = 0.0f;
    // Flattened: lower and wider.
    std::array<glm::vec3, 5> spineBonesSqueezeScales{{{1.3f, 0.3f, 1.3f},
                                                      {1.45f, 0.25f, 1.45f},
                                                      {1.5f, 0.25f, 1.5f},
                                                      {1.4f, 0.3f, 1.4f},
                                                      {1.2f, 0.5f, 1.2f}}};
    AnimationCurve neckSqueezeCurve = AnimationCurve::Linear();
    AnimationCurve headSqueezeCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.6f);
    glm::vec3 armBonesSqueezeScale{1.2f, 0.6f, 1.2f};
    Handle<ObstacleScript> squeezeObstacle;  // the vise that holds the runner
    bool squeezeTakenB = false;              // the vise's ratio has risen since the squeeze began
    float stretchRatio = 0.0f;
    float stretchSpeed = 1.6f;
    float unstretchSpeed = 2.4f;
    float previousStretchRatio = 0.0f;
    float distanceForRatio = 2.2f;
    float maxStretch = 5.0f;
    AnimationCurve upperBodyScaleCurve = AnimationCurve::Linear();
    std::array<glm::vec3, 3> stretchSizes{
        {{0.6f, 1.0f, 0.6f}, {0.7f, 1.0f, 0.7f}, {0.85f, 1.0f, 0.85f}}};  // spine bones 1 to 3
    float unstretchRatio = 0.0f;
    float unstretchRatioSpeed = 3.0f;
    AnimationCurve unstretchScaleCurve{{{0.0f, 1.0f}, {0.3f, 0.8f}, {1.0f, 1.0f}}};
    float maxUnstretchY = 0.05f;
    float maxUnstretchXZScale = 1.3f;
    AnimationCurve unstretchYCurve{{{0.0f, 0.0f}, {0.3f, 1.0f}, {1.0f, 0.0f}}};
    Handle<CameraSetter> vacuumActionHolder;
    Handle<TubeScript> tubeScript;
    Handle<Transform> vacuumSucker;
    Handle<Transform> vacuumSuckerTarget;
    float vacuumSuckerSpeed = 6.0f;
    float vacuumSuckerTorque = 360.0f;
    float vacuumTime = 1.0f;
    float vacuumTimer = 0.0f;
    float unvaccumSpeed = 6.0f;
    glm::vec3 previousSuckerPos{0.0f};
    glm::quat previousSuckerRot{1.0f, 0.0f, 0.0f, 0.0f};
    float vacuumBendStart = 0.0f;
    float vacuumBendEnd = 0.0f;
    AnimationCurve vacuumBendCurve = AnimationCurve::Linear();
    float vacuumBendRatio = 0.0f;
    Handle<CameraSetter> vacuumBendCameraSetter;
    bool previousVaccumState = false;

    Handle<ObstacleScript> vacuumObstacle;  // stops activating while it holds the runner

    void DescribeDeformingFields(FieldVisitor& v);

  private:
    void SqueezePose();
    void StretchTick(float deltaTime);
    void VacuumTick(float deltaTime);
    void UnvacuumTick(float deltaTime);
    void VacuumBend(float deltaTime);
    Routine TakeIntoSuckerAtEndOfFrame();
    Routine ReactivateTubeDelayed();

  public:
    // ---- end of deforming ----

    // ---- skeleton (found by SetAllBones) ----
    std::array<Handle<Transform>, 5> spineBones;  // hips to head
    std::array<Handle<Transform>, 2> thighBones;  // left, right
    std::array<Handle<Transform>, 2> shinBones;
    std::array<Handle<Transform>, 2> armBones;
    std::array<Handle<Transform>, 2> forearmBones;
    std::array<Handle<Transform>, 2> handBones;
    std::array<float, 5> interSpineBonesDists{};
    std::array<Handle<JiggleBone>, 5> spineJiggles;
    std::array<Handle<JiggleBone>, 6> handJiggles;  // upper arm, forearm, hand; left then right
    Handle<Transform> dizzyBoneZToRead;
    Handle<Transform> indicationPivot;
    Handle<Transform> hitPSPoint;
    Handle<Transform> placeForVacuumSucker;
    Handle<Transform> monkeyTargetHand;
    Handle<Transform> headAccessory;
    Handle<Transform> waistAccessory;
    Handle<Transform> spineAccessory;
    Handle<Transform> chestAccessory;
    Handle<Transform> rightHandAccessory;
    Handle<Transform> leftHandAccessory;
    Handle<Transform> playerIndication;
    glm::vec3 playerIndicationStartPos{0.0f};
    std::vector<Handle<Transform>> wheelsTrs;
    bool trappedB = false;

    // ---- track actions and the traversals of running, falling, swimming and platforms
    //      (PersActions.cpp, PersTraversals.cpp) ----
    int actionIndex = 0;
    Handle<CameraSetter> actionHolder;  // the action being performed; empty between actions
    float landSpeed = 6.0f;
    float swimSpeed = 5.0f;
    float dizzyAnimationK = 1.0f;
    AnimationCurve hitCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    Handle<ParticleSystem> ripplePS;
    float rippleZOffset = 0.6f;
    Handle<ParticleSystem> waterSplashPS;
    float waterSplashZOffset = 0.5f;
    Handle<ParticleSystem> leftHandSplashPS;
    Handle<ParticleSystem> rightHandSplashPS;
    glm::vec3 handSplashOffset{0.35f, 0.0f, 0.5f};
    bool trapFallB = false;
    float targetTrapFallY = 0.0f;
    bool inJump = false;         // the jump variant's jump is in the air; set by the jump code
    bool mayFallInJump = false;  // a jump past this point may drop the runner; set by the jump code
    bool platformsB = false;
    Handle<Transform> platformTr;
    Handle<SplinePositioner> platformPositioner;
    float previousPlatformDistance = 0.0f;
    float platformTargetY = 0.0f;
    bool narrowRunB = false;
    float startNarrowDistance = 0.0f;
    float endNarrowDistance = 0.0f;
    float narrowRunTargetX = 1.0f;
    AnimationCurve narrowRunCurve = AnimationCurve::Linear();
    bool regionRampB = false;
    float regionTimer = 0.0f;
    float regionTime = 0.0f;
    float regionFromSpeed = 0.0f;
    float regionToSpeed = 0.0f;
    AnimationCurve regionCurve = AnimationCurve::Linear();
    // What this runner performed, in order, for the simulator's report; capped so a race never
    // grows it.
    static constexpr size_t kPerformedActionsCap = 64;
    std::vector<std::string_view> performedActions;
    bool actionRecorded = false;  // the current holder's action is in performedActions

    // The decision loop of a bot, and the player's place in the obstacle list.
    BotController bot;

    // ---- runner details: footprints, shoes, accessories, effects, sounds (PersDetails.cpp) ----
    Handle<Transform> leftFootprintsParent;
    Handle<Transform> rightFootprintsParent;
    std::vector<Handle<Transform>> leftFootprints;
    std::vector<Handle<Transform>> rightFootprints;
    std::vector<Handle<MeshRenderer>> leftFootprintsMRs;
    std::vector<Handle<MeshRenderer>> rightFootprintsMRs;
    int leftFootprintIndex = 0;
    int rightFootprintIndex = 0;
    Handle<Transform> leftFootprintPlace;
    Handle<Transform> rightFootprintPlace;
    bool leaveLeftFootprint = true;
    bool leaveRightFootprint = true;  // a skin may switch the right prints off
    bool leaveFootprints = false;
    bool alwaysLeaveFootprints = true;
    float footPrintStart = 0.0f;
    float footPrintEnd = 0.0f;
    float footPrintDistance = 10.0f;
    float footPrintTime = 1.0f;
    bool footprintsColored = false;
    glm::vec4 mainColor{1.0f};
    glm::vec4 footprintsColor{1.0f};
    glm::vec4 splashColor{1.0f};
    std::array<Handle<Shoes>, 2> shoes;  // worn: left, right
    std::array<Handle<Shoes>, 2> shoesToThrow;
    bool hasShoeses = true;
    std::vector<Handle<GameObject>> accessoriesInUse;
    std::vector<Handle<GameObject>> accessoriesToThrow;  // an empty entry for a hidden accessory
    bool shadowsOn = true;
    // Effects, moved under the roster's effect holder at set-up.
    Handle<ParticleSystem> leftGrinderPS;
    Handle<ParticleSystem> rightGrinderPS;
    Handle<ParticleSystem> bladeSplashPS;
    Handle<ParticleSystem> needlePS;
    Handle<ParticleSystem> landingPS;
    Handle<ParticleSystem> hammerPS;
    Handle<ParticleSystem> reviveUpgradePS;
    Handle<ParticleSystem> rollPivotPS;
    Handle<ParticleSystem> speedUpgradePS;
    std::vector<Handle<ParticleSystem>> needledPSs;
    std::vector<glm::quat> needledPSRotations;
    // Sounds.
    AudioSourcePool multFootstepsASs;
    AudioSourcePool multPaddleASs;
    AudioSourcePool multArrowASs;
    std::array<Handle<AudioSource>, 2> multCrawlASs;  // left hand, right hand
    Handle<AudioSource> waterSplashAS;
    Handle<AudioSource> pillowJumpAS;
    Handle<AudioSource> vacuumAS;
    Handle<AudioSource> squeezeStart;
    Handle<AudioSource> squeezeEnd;
    float stepHapticIntensity = 0.0f;
    float stepHapticSharpness = 0.0f;

    // ---- near-miss boost (PersNearMiss.cpp) ----
    Handle<NearMissScript> nearMiss_Box;
    bool nearMissBustB = false;
    float nearMissBustTimer = 0.0f;
    float nearMissBustTime = 1.6f;
    // Over the boost: up at once, held, then easing back to the normal run.
    AnimationCurve nearMissBustCurve{{{0.0f, 0.0f, 0.0f, 12.0f}, {0.12f, 1.0f}, {0.6f, 1.0f}, {1.0f, 0.0f}}};
    float nearMissBustMaxSpeedMult = 1.35f;
    float nearMissBustAnimationSpeedMult = 1.4f;
    float maxNearMissBendMult = 1.35f;
    float nearMissBendRatio = 0.0f;
    float unbendNearMissLerp = 4.0f;
    glm::vec3 unbendBoxSize{0.7f, 1.3f, 0.7f};
    glm::vec3 bendBoxSize{0.7f, 1.0f, 1.8f};
    glm::vec3 unbendBoxPos{0.0f, 0.75f, 0.2f};
    glm::vec3 bendBoxPos{0.0f, 0.6f, 0.9f};
    Handle<ParticleSystem> leftLegFire;
    Handle<ParticleSystem> rightLegFire;
    float nearMissCameraPosLerp = 9.0f;
    float nearMissSpeedMult = 1.0f;          // multiplies the advance
    float nearMissAnimationMult = 1.0f;      // multiplies "RunSpeed"
    float appliedNearMissBendRatio = -1.0f;  // the lean the volume was last shaped for
    // ---- jump variant (PersJump.cpp) ----
    int runStartFrame = -1;          // the frame of the tap that set the runner going
    bool jumpInputPendingB = false;  // a jump whose clip has not yet opened the next one
    bool NearMissAllowed() const { return isPlayer && !jumpGameplay && levelInt > 1; }
    void PlayJumpVariant();                      // before or after set-up
    void JumpTriggerContact(Collider& trigger);  // entered or still inside
    void AllowJumpInput();
    void AllowFallInJump();
    void SetJumpBendRatio();

    // ---- references given by the roster ----
    Handle<Animator> animator;
    Handle<GameManager> gameManager;
    Handle<PlayersParentScript> playersParentScript;
    Handle<CameraScript> cameraScript;
    Handle<CameraSetterManager> cameraSetterManager;
    Handle<SplineFollower> splineFollower;
    Handle<Rigidbody> parentRigidbody;
    Handle<SphereCollider> parentCollider;

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void ForcedAwake();
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void StartGame(bool trueGameStart, float thisFinishDistance);

    // ---- ticks ----
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    // ---- event handlers ----
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;  // a jump trigger counts while a bot stays in it

    // ---- operations ----
    void TouchDown();
    void TouchUp();
    Routine TouchDownDelayed(float delay);
    Routine TouchUpDelayed(float delay);
    void SetNewSpeed(float newSpeedMultiplier, bool triggerSpeedPS);
    void SetNewReviveTime(float newRegenerationTime, bool triggerHealPS);
    void RecalculateTargetSpeedMult();
    void GetNextObstacle();
    void RecalculateNextObstacle();
    void GetNextDistanceObstacle();
    void GetCutDistances();
    void CalculateSafeZones();
    void SetNewOverallDistanceImmediately(float newOverallDistance);
    void SetNewThisDistanceImmediately(float newThisDistance);
    void SetNewTrack(SplineComputer* path);
    void SetNewSpline(SplineComputer* path);
    void SetBendRatio(float newBendRatio, bool injure);
    void SetAllBones();
    static Transform* SearchBone(std::string_view name, Transform* root);
    void FallForward();
    void SwitchParentPhysicsOn(bool useCollider);
    void SwitchParentPhysicsOff();
    void ChangeDistanceImmediately(float distanceDelta, bool forceInjured);
    void Finish(bool moveCameraOnFinish, bool triggerAnimation);
    void LoseInAdvance();
    void OnPlayerWin() {}
    void OnPlayerLoose() {}
    void StopFinishStairsRun();
    void Regenerate();
    bool isInjured() const { return injuredB; }
    Transform* carrier() const;

    // ---- runner details (PersDetails.cpp) ----
    void PlaceLeftFootprint();
    void PlaceRightFootprint();
    void StartFootPrints();
    void StopFootprints();
    void SetShoesOnStart(const std::shared_ptr<Material>& shoesMaterial);
    void SwitchShoesOn();
    void SwitchShoesOff();
    void SwitchShoesOff(bool throwShoes, float upSpeed = 5.0f);
    void SwitchShoesOff(bool throwShoes, glm::vec3 velocity);
    void ThrowLeftShoesOnFinish();
    void ThrowRightShoesOnFinish();
    void ThrowShoesInAir();
    void FootsSizeToOne();
    void FootsSizeToZero();
    void AddAccessories(Transform* accessory);
    void UpdateAccessories(Transform* accessory);
    void SwitchShadowsOn();
    void SwitchShadowsOff();
    void PlayMultipleFootstepAS();
    void PlayMultiplePaddleAS();
    void PlayMultipleArrowAS();
    void LeftHandCrawl();
    void RightHandCrawl();
    void PlaySpeedUpgradePS();
    // Only the player's runner is heard, and only with "Sound" on.
    void PlaySound(AudioSource* source);
    void StopSound(AudioSource* source);
    void StepHaptic();
    static AudioSource* SelectSoundInParent(Transform* parent);
    static Transform* FindNearest(const glm::vec3& point, const std::vector<Transform*>& objects);
    // The list position of the runner in lane slot `laneSlot` (player first, then left, right).
    static int RosterPositionOfSlot(int laneSlot);

    // ---- near-miss boost (PersNearMiss.cpp) ----
    void NearMiss();
    void NearMiss(bool showUI);
    void StopNearMiss();
    void SwitchNearMissOn();
    void SwitchNearMissOff();

    // ---- track actions and traversals (PersActions.cpp, PersTraversals.cpp) ----
    void TrackActionsTick();  // in the movement step, after the finish and the part changes
    void PerformAction(CameraSetter& holder);
    void PassActionsBehind(float distance);  // a runner put down mid-track: none of them happened
    static std::span<const std::string_view> PerformableActions();
    void SetRegionSpeeds(CameraSetter& holder);
    void ChangeToRegionSpeed();
    void SlideBugFix();
    void StartSwim();
    void Unswim();
    void StartTrapFall(float newTargetTrapFallY);
    void StartNarrowRun(CameraSetter& holder);
    void PlaceRippleEffect();
    void PlayLeftHandSplashPS();
    void PlayRightHandSplashPS();
    void Landed();
    void JumpOverEnd();
    void OnNeedleContact(Collider& needle);
    void OnCollectable(Collider& collectable);
    Routine RestartObstacle(Handle<ClipPlayer> player);
    Routine RestartObstacle_2(Handle<GameObject> target);
    void DescribeMethods(MethodVisitor& m) override;
    void DescribeTraversalFields(FieldVisitor& v);

    // ---- entry points of traversals built elsewhere (stubs in PersActionHooks.cpp) ----
    void StartRope();
    void EndRope();
    void StartGlider(CameraSetter& holder);
    void FinishGlider(CameraSetter& holder);
    void SpinnerGrinder(CameraSetter& holder);
    void TarnGrinder(CameraSetter& holder);
    void StartMonkeyBars();
    void EndMonkeyBars();
    void StartToReadMonkeyBars();
    void StopToReadMonkeyBars();
    void StartSqueeze();
    void EndSqueeze();
    void StartStretch();
    void StartVacuum(CameraSetter& holder);
    void StartRake(Collider& rakeCollider, SplineComputer* rakePath);
    void EndRake(float distanceDrag, float reviveTime);
    void ShootDephtStart();

  private:
    void PlannedCuts(float deltaTime);  // PersCut.cpp
    // Traversals (PersTraversals.cpp).
    bool StateSpeeds(float deltaTime);  // false: the rest of the movement step is skipped
    void TrueRunGate();
    void ClosedObstacleStop();
    bool TrapFallTick();  // false: the rest of the movement step is skipped
    void PlatformsTick();
    void NarrowRunTick();
    void SwimRipple();
    void HandSplash(float side, ParticleSystem* splash);
    void LogCannotPerform(std::string_view action, std::string_view why);

    // Body pose (PersPose.cpp).
    void BendWhileHeld(float deltaTime);
    void BendReleased(float deltaTime);
    void ObstacleBendRamp();
    void CloseBend(float deltaTime);
    void GyroboardWheels(float deltaTime);
    void OffsetRamps();
    void Heading(float deltaTime);
    void FallForwardLanding();
    void SampleRootMotion();
    void SpineToRest();
    void IndicationMarker();
    void GyroboardLean(float deltaTime);
    void BendTilt();
    void Jiggle(float deltaTime);
    int TrackIndexOf(const SplineComputer* path) const;

    // Runner details (PersDetails.cpp).
    void DescribeDetails(FieldVisitor& v);
    void PrepareEffects();
    void CollectFootprints();
    void ColorFootprints();
    void SetUpClone();
    void PlaceFootprint(bool left);
    void ThrowShoe(int index, const glm::vec3& velocity, float minSpin, float maxSpin);
    void FindShoes();
    void ShowFoot(int index, bool shown);

    // Near-miss boost (PersNearMiss.cpp).
    void DescribeNearMiss(FieldVisitor& v);
    Routine NearMissDelayed(bool showUI);
    void NearMissBoost(float deltaTime);
    void NearMissVolume(float lean, float deltaTime);
    void LegFiresFollowShoes();

    void Movements();
    void ScreamFace();
    void SetFace(int id);
    void ReadInput();
    void JumpTouchDown();
    void UpdateInJump();
    void RaiseRunEvents();
    void UpdateSpeed();
    void AdvanceAlongTrack(float deltaTime);
    void ObstacleProgression();
    void CheckFinishLine();
    void NextTrack();
    void AttachToTrack(int index);
    void SetTrackDistance(float distance);  // on the part that holds this track distance
    void PlaceCarrierNow();
    void RandomIdle();
    void SuperIdleTick(float deltaTime);
    void LeadCamera();
    void StartFinishStairsRun();
    void StairsRun(float deltaTime);
    void SnapGems(float deltaTime);
    void ReachPodium();
    void SwitchOffBotsMiniCamera(bool showTextAnimation);
    Routine LoseInAdvanceAtEndOfFrame();
    Routine CameraFollowRamp(float target);
    SplineComputer* TrackPath(int index) const;
};

}  // namespace holdrun
