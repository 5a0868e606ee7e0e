#pragma once
// One runner: the player's, a bot's, or a copy made by the cut. It sits on the runner's body;
// the body's parent is the carrier that a path follower moves along the track.
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/data/Math.h"

namespace holdrun {

class Animator;
class AudioSource;
class GameManager;
class PlayersParentScript;
class CameraScript;
class CameraSetterManager;
class ObstacleScript;
class SplineFollower;
class SplineComputer;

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

    // ---- references given by the roster ----
    Handle<Animator> animator;
    Handle<GameManager> gameManager;
    Handle<PlayersParentScript> playersParentScript;
    Handle<CameraScript> cameraScript;
    Handle<CameraSetterManager> cameraSetterManager;
    Handle<SplineFollower> splineFollower;

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void ForcedAwake();
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void StartGame(bool trueGameStart, float thisFinishDistance);

    // ---- ticks ----
    void Update() override;
    void FixedUpdate() override;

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
    SplineComputer* TrackPath(int index) const;
};

}  // namespace holdrun
