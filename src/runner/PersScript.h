#pragma once
// One runner: the player's, a bot's, or a copy made by the cut. It sits on the runner's body;
// the body's parent is the carrier that a path follower moves along the track.
#include <array>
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
class CutterTarget;
class CuttedTrailScript;
class CutterTrigger;
class MaskCutterController;
class SkinnedMeshRenderer;
class GameManager;
class PlayersParentScript;
class CameraScript;
class CameraSetterManager;
class ObstacleScript;
class SplineFollower;
class SplineComputer;
class JiggleBone;
class Rigidbody;
class SphereCollider;
class Transform;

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
    // ---- end of injuries ----

    // ---- cuts: the blades' bookkeeping, planned cuts and the replaced body (PersCut.cpp) ----
    std::vector<Handle<CutterTrigger>> alreadyCuttedBy;
    // The blade that cut this runner last: while injured, only its cutterTriggerSets may cut again.
    Handle<CutterTrigger> canBeCuttedBy;
    std::vector<Handle<CutterTrigger>> plannedCutterTriggers;
    std::vector<float> plannedCutsDelays;
    int bodyGeneration = 0;  // counts the copies this runner's body has been replaced by
    Handle<SkinnedMeshRenderer> fill_SMR;
    Handle<CutterTarget> cutterTarget;
    Handle<MaskCutterController> maskCutter;
    Handle<CuttedTrailScript> cuttedTrail;  // the follower that lays the crawl's slime line
    Handle<Transform> cuttedBone;
    glm::vec3 cutCenter{0.0f};
    bool invincibleB = false;  // the player's invincibility: no blade touches this runner meanwhile

    void PlanCut(CutterTrigger& cutterTrigger, float delay);
    bool CanBeCuttedBy(const CutterTrigger& cutterTrigger) const;
    bool HasPlannedCut() const { return !plannedCutterTriggers.empty(); }
    void ResetCutterTarget();
    void ClearCutBookkeeping();
    void DescribeCutFields(FieldVisitor& v);
    // ---- end of cuts ----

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

    // The decision loop of a bot, and the player's place in the obstacle list.
    BotController bot;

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

  private:
    void PlannedCuts(float deltaTime);  // PersCut.cpp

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
