#pragma once
// The level controller: one level of the race, from the moment the game scene starts to the
// moment it is left. It chooses the track, sets up the roster, runs the start sequence, records
// the finish order, decides win or loss, saves progress and leaves for the next scene.
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioSourcePool.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "runner/RunnerRef.h"

namespace holdrun {

class PersScript;
class PlayersParentScript;
class TrackParentScript;
class CameraSetterManager;
class CameraScript;
class ClipPlayer;
class UpgradeManager;
class ColorScheme;
class Button;
class EnemyLoadScreen;

// What the level's screens show; the interface binds its widgets to these.
struct GameDisplay {
    std::string gameLevelText;
    std::string winLevelText;
    std::string placeText;
    std::string asianPlaceText;
    std::string gemText;
    std::string addedGemText;
    std::string winText;
    std::string earnedGemsText;
    std::string totalCounterText;
    std::string cycledLevelText;
    std::string userLevelText;
    float progressBarFill = 0.0f;
    float safeZoneAlpha = 0.0f;
    int starsShown = 0;
};

class GameManager final : public ComponentOf<GameManager> {
  public:
    static inline Handle<GameManager> gameManager;
    static inline Event<> onGameStarted;
    static inline bool _winrateReseted = false;
    static inline bool _enemyLoadScreenShown = false;  // once per run of the application

    // ---- settings (filled by the scene) ----
    Handle<GameObject> playersParentTemplate;
    std::vector<Handle<GameObject>> trackParents;  // 0 lies outside the cycle; an empty slot is skipped
    Handle<CameraSetterManager> cameraSetterManager;
    Handle<UpgradeManager> upgradeManager;
    Handle<ColorScheme> colorScheme;
    Handle<GameObject> holdTutorialGO;
    Handle<GameObject> startSplashScreenGO;
    Handle<GameObject> startSplashScreenFast321GO;
    Handle<ClipPlayer> bossLevelAnimations;  // plays "BossLevelStart" on a boss level
    bool useCameraAnimations = false;
    bool shortCameraVersion = false;
    bool resetObstacles = false;
    bool showSplashScreen = false;
    bool useEnemyLoadScreen = false;  // the session's first level opens with the runners' line-up
    Handle<EnemyLoadScreen> enemyLoadScreen;
    bool ResetWinrateOnStart = false;
    Handle<GameObject> gemCounter;
    Handle<GameObject> statsPanel;
    Handle<GameObject> ABSettingsGO;   // the developer settings panel
    Handle<Button> devSettingsButton;  // held for kDevSettingsHoldTime to open the panel
    Handle<GameObject> confettiPS;
    float interStatsTime = 0.5f;
    float interStarsTime = 0.5f;
    Handle<AudioSource> winAS;
    Handle<AudioSource> loseAS;
    Handle<AudioSource> starAS;
    AudioSourcePool gemASs;  // gems come in quick runs

    // ---- state ----
    bool showSettings = true;
    bool settingsHoldB = false;
    float settingsHoldTimer = 0.0f;
    bool pointerOk = false;
    bool mayStartGame = true;
    bool gameWantsToBeStarted = false;
    bool gamePreStarted = false;
    bool gameStarted = false;
    bool startCameraMove = false;
    bool splashCountingB = false;   // the count-down splash is up; the race waits for its end
    bool entranceB = false;         // the runners are walking on; the race waits for them
    bool enemyLoadScreenB = false;  // this scene only shows the line-up, then loads the level afresh
    bool levelScrolling = false;
    bool bossLevel = false;
    bool bossLevelAnimationsIsPlaying = false;
    bool rewardedVideosAreReady = false;
    bool adsCalled = false;
    bool delayButtons = false;
    bool win = false;
    bool lose = false;
    bool leavingB = false;      // a scene load has been asked for; nothing more happens here
    bool buttonsShown = false;  // the end screen's next / restart buttons can be pressed
    float finishDistance = 0.0f;
    float delayButtonsTime = 2.5f;

    int level = 1;
    int cycledLevel = 1;
    int cycledSavedLevel = 1;
    int trueSavedLevel = 1;
    int maxCycledLevel = 0;
    int trackIndex = 0;  // the track this level plays

    // Runners by carrier, so a body replaced by a copy keeps its place in these lists.
    std::vector<RunnerRef> persScripts;
    std::vector<RunnerRef> finishedPersScripts;
    std::vector<std::string> finishersNames;
    Handle<PlayersParentScript> playersParentScript;
    Handle<Transform> playersParentTr;
    RunnerRef playersPersScript;
    Handle<TrackParentScript> thisTrackParentScript;

    int startGemCount = 0;
    int earnedGemCount = 0;
    int addGemCount = 0;
    int multGemCount = -1;
    int nearMissCount = 0;
    int deathCount = 0;
    int slicesCount = 0;
    int kicksCount = 0;
    int totalCount = 0;
    int totalCounter = 0;
    int starCount = 0;
    int starIndex = 0;
    int starEffects = 3;

    GameDisplay display;

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void Awake() override;
    void Start() override;
    void StartGame();
    void StartGameWithoutDelay();
    void StartGameInput();

    // ---- ticks ----
    void Update() override;
    void OnApplicationQuit() override;

    // ---- operations ----
    void PointerOn() { pointerOk = true; }
    void PointerOff() { pointerOk = false; }
    void ActualGameStart();
    void PickUpGem(bool safeValue);
    void SaveGems(int countToSave);
    void ChangeAddedGemText(int gemCountToAdd, bool useAnimations);
    void PickUp50Gems();
    void NearMissOn();
    void NearMissOff() {}
    void NearMissForceOff() {}
    void StairRunStarted(PersScript& runner);
    void Finish(PersScript& runner, bool moveCamera, bool triggerAnimation, int addedGemCount);
    void Win(int addedGemCount);
    void Lose();
    void OnDoubleEarningsClicked();
    void DoubleEarnings();
    void LoadNextScene();
    void LoadShopScene();
    void RestartScene(bool quickStart);
    void RestartScene();
    void RestartFromWinPanel();
    void SkipLevel();
    void LoadTrueGame();
    void RestartForTrueGame() { LoadTrueGame(); }
    void LoadMainMenu() {}
    void LoadMainMenuFromWinScreen() {}
    void LoadMainMenuFromLoseScreen() {}
    void SetLeftBotSkin(const std::string& skinName);
    void SetRightBotSkin(const std::string& skinName);
    void DeleteOneBot();
    void SetTimeScale(float newTimeScale);
    void FillProgressBar(float fillRatio) { display.progressBarFill = fillRatio; }
    void PlaySound(AudioSource* source);
    void PlaySoundDelayed(AudioSource* source, float delay);
    void ShowWinrateStats(float winrate, float difficulty);
    void ThreeTwoOneGO();
    void GO();
    void NextLevelButton();
    // The developer settings, behind a long press of the settings button.
    static constexpr float kDevSettingsHoldTime = 5.0f;
    void PressSettingsButton();
    void UnpressSettingsButton();
    void SwitchSettingsON();
    void SwitchSettingsOFF();
    void ChangeSettingOnButton();
    void PreviousLevelButton();
    void AddUserLevel();
    void AddCycledLevel();
    void SubtractUserLevel();
    void SubtractCycledLevel();

    int PlayerPlace() const;  // 1-based place in the finish order, 0 before the player finished

    // What a tap on the win or loss screen can do now (the sim and the demo press these).
    Button* EndScreenMainButton() const;
    // The loss panel's place: index 1 is second, 2 third; other indexes leave it as it is.
    void ShowPlace(int index);

  private:
    int ChooseTrackIndex();
    void CreateTrack(int index);
    void StartSequence();
    void ShowSplashScreen();
    void ShowSplash(const Handle<GameObject>& splash, float delay);
    bool OpensWithEnemyLoadScreen();
    void ResetCamera();
    void SaveWinProgress();
    void ShowButtons(bool show);
    int PlaceOfEarlyLoss() const;
    static void Show(const Handle<GameObject>& object, bool visible);

    Routine HoldHint(float delay);
    Routine RewardedVideoPoll();
    Routine BossStartClip();
    Routine RunnerEntrance();
    Routine DelayedStart(float delay);
    Routine WinScreenAfterDelay();
    Routine ConfettiAfterDelay();
    Routine ButtonsAfterDelay();
    Routine StatisticsSequence();
    Routine FiftyGems();
    Routine CountUp(int from, int to);
    Routine LoadSceneAfter(float seconds, int buildIndex);
};

}  // namespace holdrun
