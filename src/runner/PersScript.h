#pragma once
// One runner: the player's, a bot's, or a copy made by the cut. It sits on the runner's body;
// the body's parent is the carrier that a path follower moves along the track.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "bots/BotController.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/data/Math.h"

namespace holdrun {

class Animator;
class AudioSource;
class Collider;
class GameManager;
class PlayersParentScript;
class CameraScript;
class CameraSetter;
class ClipPlayer;
class CameraSetterManager;
class ObstacleScript;
class SplineFollower;
class SplineComputer;
class SplinePositioner;
class JiggleBone;
class ParticleSystem;
class Rigidbody;
class SphereCollider;
class Transform;
class RagdollBlender;
class ObstacleDetector;
class SkinnedMeshRenderer;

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
    int faceIndex = 1;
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
    int unpushAttempts = 0;
    float dizzyBaseSpeed = 1.2f;
    float dizzySwimSpeed = 1.0f;
    float halfAnimationK = 0.8f;
    float hitTime = 0.8f;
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
    void KipUpDelayed(float delay);
    void SetCuttedTrail(glm::vec3 newPos, bool parentToBone);
    void SetCuttedTrailWithDelay(Transform* posTr, float delay, bool parentToBone);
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
    // The speed of an injured runner: a dizzy stagger, a crawl, a lower half, a knock from a blade.
    float InjuredSpeed(float baseSpeed, bool held, float deltaTime);
    // The regrowth's speed along the mask's bone; 0 (at once) when no time is left to regrow in.
    static float RegrowSpeed(float distance, float reviveTime, float startDelay);
    float MaskDistanceToRegrow() const;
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
    Routine GrinderCutAfter(float delay);
    Routine GrinderHapticRepeat();
    Routine KipUpAfter(float delay);
    Routine ThrowAccessoriesAtEndOfFrame();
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

  public:
    // ---- end of injuries ----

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

    // ---- track actions and traversals (PersActions.cpp, PersTraversals.cpp) ----
    void TrackActionsTick();  // in the movement step, after the finish and the part changes
    void PerformAction(CameraSetter& holder);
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

    void Movements();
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
