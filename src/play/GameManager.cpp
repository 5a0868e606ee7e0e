/*
 * Drives one level from scene load to scene load: it picks and builds the track, readies the
 * runners, opens the start gate, keeps the finish order, saves the result and leaves. Start
 * prepares the level; the race begins once StartGameWithoutDelay finds the track ready, no
 * entrance, count or line-up running, and mayStartGame set by a touch. Finish turns the player's
 * arrival into Win or Lose, and the end screen's buttons lead to the methods that load the next
 * scene. Timed steps are routines that talk to the rest through the flags, with leavingB closing
 * the level once a load is due.
 */
#include "play/GameManager.h"

#include <cstdio>
#include <type_traits>

#include "analytics/ABTests.h"
#include "boosts/RemoteConfigsLoader.h"
#include "camera/CameraScript.h"
#include "camera/CameraSetterManager.h"
#include "economy/PersSkinScript.h"
#include "economy/SkinManager.h"
#include "economy/UpgradeManager.h"
#include "effects/ColorScheme.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Localization.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "platform/data/SavedCount.h"
#include "platform/device/Input.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"
#include "play/BossLevelsHelper.h"
#include "play/EnemyLoadScreen.h"
#include "play/GameSeeds.h"
#include "play/GameStatsManager.h"
#include "play/LevelOverride.h"
#include "play/SavedKeys.h"
#include "play/TrackChoice.h"
#include "runner/PersScript.h"
#include "services/HapticManager.h"
#include "track/PlayersParentScript.h"
#include "track/TrackParentScript.h"
#include "track/TrackSource.h"
#include "ui/GameScreen.h"
#include "ui/LevelLostScreen.h"
#include "ui/LevelPassedScreen.h"
#include "ui/StartMenuScreen.h"
#include "ui/UIManager.h"

namespace holdrun {
namespace {

// These numbers are handed to Engine::LoadScene, so they must agree with the order in which the
// scenes are registered.
constexpr int kGameScene = 1;
constexpr int kLoadingScene = 0;
constexpr int kShopScene = 2;
constexpr float kStartAreaHeight = 0.6f;  // only the lower part of the screen starts the race

std::string Format(const char* pattern, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, pattern, v);
    return buf;
}

// The text up to its first space ("2nd place" -> "2nd").
std::string FirstWord(std::string_view text) {
    // Without a space, find gives npos and substr takes the whole text.
    return std::string(text.substr(0, text.find(' ')));
}

// The scene's screens. The level controller does not require them: an empty slot is logged once
// and the step that needed it is skipped.
GameScreen* InGameScreen() {
    return UIManager::Find(UIManager::GameScreen, "GameScreen");
}
LevelPassedScreen* WinScreen() {
    return UIManager::Find(UIManager::LevelPassed, "LevelPassed");
}
LevelLostScreen* LoseScreen() {
    return UIManager::Find(UIManager::LevelLost, "LevelLost");
}

// A handle may hold an object or a component. The branch is chosen at compile time, because an
// object is switched directly and a component through the object it sits on; an empty handle is
// ignored.
template <class T>
void ShowWidget(const Handle<T>& widget, bool visible) {
    T* w = widget.Get();
    if constexpr (std::is_same_v<T, GameObject>) {
        if (w) w->SetActive(visible);
    } else {
        if (w) w->gameObject()->SetActive(visible);
    }
}

}  // namespace

// Hands each listed field to the visitor by reference under a string name, sorted into references,
// settings and state. A field added to the class stays unknown to visitors until it is listed
// here.
void GameManager::DescribeFields(FieldVisitor& v) {
    v.Reference("playersParentTemplate", playersParentTemplate);
    v.Reference("trackParents", trackParents);
    v.Reference("cameraSetterManager", cameraSetterManager);
    v.Reference("upgradeManager", upgradeManager);
    v.Reference("colorScheme", colorScheme);
    v.Reference("holdTutorialGO", holdTutorialGO);
    v.Reference("startSplashScreenGO", startSplashScreenGO);
    v.Reference("startSplashScreenFast321GO", startSplashScreenFast321GO);
    v.Reference("bossLevelAnimations", bossLevelAnimations);
    v.Setting("useCameraAnimations", useCameraAnimations);
    v.Setting("shortCameraVersion", shortCameraVersion);
    v.Setting("resetObstacles", resetObstacles);
    v.Setting("showSplashScreen", showSplashScreen);
    v.Setting("useEnemyLoadScreen", useEnemyLoadScreen);
    v.Reference("enemyLoadScreen", enemyLoadScreen);
    v.Setting("ResetWinrateOnStart", ResetWinrateOnStart);
    v.Reference("gemCounter", gemCounter);
    v.Reference("statsPanel", statsPanel);
    v.Reference("ABSettingsGO", ABSettingsGO);
    v.Reference("devSettingsButton", devSettingsButton);
    v.State("settingsHoldB", settingsHoldB);
    v.State("settingsHoldTimer", settingsHoldTimer);
    v.Reference("confettiPS", confettiPS);
    v.Setting("interStatsTime", interStatsTime);
    v.Setting("interStarsTime", interStarsTime);
    v.Reference("winAS", winAS);
    v.Reference("loseAS", loseAS);
    v.Reference("starAS", starAS);
    gemASs.DescribeFields(v, "gemASs");
    v.State("showSettings", showSettings);
    v.State("pointerOk", pointerOk);
    v.State("mayStartGame", mayStartGame);
    v.State("gameWantsToBeStarted", gameWantsToBeStarted);
    v.State("gamePreStarted", gamePreStarted);
    v.State("gameStarted", gameStarted);
    v.State("startCameraMove", startCameraMove);
    v.State("splashCountingB", splashCountingB);
    v.State("entranceB", entranceB);
    v.State("enemyLoadScreenB", enemyLoadScreenB);
    v.State("levelScrolling", levelScrolling);
    v.State("bossLevel", bossLevel);
    v.State("bossLevelAnimationsIsPlaying", bossLevelAnimationsIsPlaying);
    v.State("rewardedVideosAreReady", rewardedVideosAreReady);
    v.State("adsCalled", adsCalled);
    v.State("delayButtons", delayButtons);
    v.State("win", win);
    v.State("lose", lose);
    v.State("leavingB", leavingB);
    v.State("buttonsShown", buttonsShown);
    v.State("finishDistance", finishDistance);
    v.State("delayButtonsTime", delayButtonsTime);
    v.State("level", level);
    v.State("cycledLevel", cycledLevel);
    v.State("cycledSavedLevel", cycledSavedLevel);
    v.State("trueSavedLevel", trueSavedLevel);
    v.State("maxCycledLevel", maxCycledLevel);
    v.State("trackIndex", trackIndex);
    DescribeRunners(v, "persScripts", persScripts);
    DescribeRunners(v, "finishedPersScripts", finishedPersScripts);
    v.Reference("playersParentScript", playersParentScript);
    v.Reference("playersParentTr", playersParentTr);
    playersPersScript.Describe(v, "playersPersScript");
    v.Reference("thisTrackParentScript", thisTrackParentScript);
    v.State("startGemCount", startGemCount);
    v.State("earnedGemCount", earnedGemCount);
    v.State("addGemCount", addGemCount);
    v.State("multGemCount", multGemCount);
    v.State("nearMissCount", nearMissCount);
    v.State("deathCount", deathCount);
    v.State("slicesCount", slicesCount);
    v.State("kicksCount", kicksCount);
    v.State("totalCount", totalCount);
    v.State("totalCounter", totalCounter);
    v.State("starCount", starCount);
    v.State("starIndex", starIndex);
    v.State("starEffects", starEffects);
    v.State("display.progressBarFill", display.progressBarFill);
    v.State("display.safeZoneAlpha", display.safeZoneAlpha);
    v.State("display.starsShown", display.starsShown);
}

void GameManager::Show(const Handle<GameObject>& object, bool visible) {
    if (GameObject* o = object.Get()) o->SetActive(visible);
}

// ---------------------------------------------------------------- set-up

void GameManager::Awake() {
    // Set before the early return below, so the handle points at this scene's controller even when
    // the scene is about to be left.
    gameManager = this;
    GameSeeds::StartRace();
    if (!ABTests::instance) {
        // The game scene cannot run without the loading scene having run first.
        leavingB = true;
        // With leavingB set, Start and Update return at once, so this half-prepared level stays
        // idle until the loading scene takes over.
        Engine::Get().LoadScene(kLoadingScene);
        return;
    }
    startCameraMove = Preferences::GetInt(keys::QuickStart, 0) != 1;
    // Start hands the level to the roster and the upgrades among its first steps, so it has to be
    // known by then.
    level = SavedCount::Read(keys::Level, 1);
    startGemCount = SavedCount::Read(keys::GemsCount, 0);
}

// The order of the steps carries the set-up. The track index comes first, then SetBossLevel, which
// may replace that index's template and take a bot away; only then is the track built, and after
// it the runners are collected. StartGame follows all of these, because with no camera move or
// entrance it may try to start the race at once.
void GameManager::Start() {
    if (leavingB) return;
    Time::SetTargetFrameRate(60);

    // The roster: the scene's own, or one made from the template.
    PlayersParentScript* roster = Engine::Get().FindObjectOfType<PlayersParentScript>();
    if (!roster && playersParentTemplate) {
        // glm takes w first, so this quaternion is the identity: no rotation.
        GameObject* made =
            Engine::Get().Instantiate(*playersParentTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        roster = made->GetComponent<PlayersParentScript>();
    }
    playersParentScript = roster;
    if (roster) {
        playersParentTr = roster->transform();
        roster->level = level;
    }

    if (UpgradeManager* upgrades = upgradeManager.Get()) {
        upgrades->gameObject()->SetActive(true);
        upgrades->ForcedAwake(level);
    }
    // Time settings are global, so a slow motion left by the previous scene is undone here. A
    // fixed step of 0.02 s means fifty steps per second.
    Time::SetTimeScale(1.0f);
    Time::SetFixedDeltaTime(0.02f);
    display.safeZoneAlpha = level < 4 ? 1.0f : 0.0f;

    if (GameStatsManager* stats = GameStatsManager::Instance.Get()) {
        stats->maxDifficulty = 0.6f;
        const float difficulty = stats->GetDifficulty();
        ShowWinrateStats(stats->CalculateWinrate(), difficulty);
    }

    trackIndex = ChooseTrackIndex();
    // Only an index inside the list overrides the choice; a negative one or one past the end
    // leaves it as it is. The saved progress fields keep the values ChooseTrackIndex gave them.
    if (LevelOverride::trackIndex >= 0 && LevelOverride::trackIndex < static_cast<int>(trackParents.size()))
        trackIndex = LevelOverride::trackIndex;
    display.cycledLevelText = std::to_string(trackIndex);
    display.userLevelText = std::to_string(level);

    // A track already standing in the scene is used as it is; otherwise this stays empty and
    // CreateTrack builds one further down.
    thisTrackParentScript = Engine::Get().FindObjectOfType<TrackParentScript>();
    // The skin manager gets the roster before SetBossLevel, which loads a bot's skin through it.
    if (SkinManager* skins = SkinManager::skinManager.Get()) skins->playersParentScript = roster;

    if (BossLevelsHelper* boss = BossLevelsHelper::bossLevelsHelper.Get()) {
        // May raise bossLevel, swap the template at this index and remove a bot, so it has to come
        // before CreateTrack and before the runners are gathered.
        boss->SetBossLevel(*this, trackIndex, level);
        // A quick restart skips the opening clip, which would make Update ignore touches for 2.85
        // s.
        if (bossLevel && Preferences::GetInt(keys::QuickStart, 0) != 1) StartRoutine(BossStartClip());
    }

    if (SkinManager* skins = SkinManager::skinManager.Get()) {
        skins->ForceStart();
        skins->SetPlayerAccessories();
    }
    if (roster) roster->ForceStart();
    if (UpgradeManager* upgrades = upgradeManager.Get()) upgrades->CheckSlowLevel();

    // CreateTrack passes the boss flag to the track it builds; a track that was already in the
    // scene gets it here.
    if (!thisTrackParentScript)
        CreateTrack(trackIndex);
    else
        thisTrackParentScript->bossLevel = bossLevel;
    if (CameraScript* cam = CameraScript::cameraScript.Get()) cam->ForceStart(*this);

    display.gameLevelText = std::to_string(trueSavedLevel);
    display.winLevelText =
        std::string(Localization::Get("Game.Level")) + " " + std::to_string(trueSavedLevel);

    if (ResetWinrateOnStart && !_winrateReseted) {
        _winrateReseted = true;
        if (GameStatsManager* stats = GameStatsManager::Instance.Get()) stats->ResetWinrateStats();
    }

    if (Transform* tr = playersParentTr.Get()) {
        // The child order decides each runner's index in persScripts, which StartGameWithoutDelay
        // relies on. A child without a runner is skipped, so those after it move up by one.
        for (Transform* child : tr->GetChildren()) {
            PersScript* r = child->gameObject()->GetComponentInChildren<PersScript>(true);
            if (!r) continue;
            persScripts.emplace_back(r);
            r->SetEnabled(false);  // no frame tick until the race starts
        }
    }

    // Decided before the start branches, since StartGameWithoutDelay refuses to run while this
    // flag is set.
    enemyLoadScreenB = OpensWithEnemyLoadScreen();
    if (Preferences::GetInt(keys::QuickStart, 0) == 1) {
        // StartSequence reads this flag, so it is cleared before StartGame; a quick restart then
        // goes straight to the entrance, the count or the race.
        startCameraMove = false;
        StartGame();
        // Set after StartGame because ShowSplash clears it. A touch can then start the race as
        // soon as no count or entrance holds the gate.
        gameWantsToBeStarted = true;
        gamePreStarted = false;
    } else {
        startCameraMove = true;
        // Under the line-up the level only waits: the scene is loaded afresh for the race.
        if (!enemyLoadScreenB) StartGame();
    }

    if (level <= 6 && !enemyLoadScreenB) {
        // The hint comes later as levels go up: level 3 with a camera move waits 2 + 1.5 = 3.5 s,
        // levels 4 to 6 wait 7.5 s.
        float delay = level == 1 ? 0.0f : level == 2 ? 1.0f : level == 3 ? 2.0f : 6.0f;
        if (startCameraMove) delay += 1.5f;
        StartRoutine(HoldHint(delay));
    }

    FillProgressBar(0.0f);
    Show(gemCounter, true);
    if (GameScreen* s = InGameScreen()) {
        ShowWidget(s->panel, false);
        ShowWidget(s->RestartButton, true);
        ShowWidget(s->HomeButton, false);
    }
    if (LevelPassedScreen* s = WinScreen()) {
        ShowWidget(s->widgets.HomeButton_Left, false);
        ShowWidget(s->widgets.HomeButton_Right, false);
    }
    if (LevelLostScreen* s = LoseScreen()) {
        ShowWidget(s->HomeButton, false);
        ShowWidget(s->ButtonPanel, true);
        ShowWidget(s->TryAgainText, false);
    }
    if (GameScreen* s = InGameScreen()) s->DisableScreen();

    // The request for clouds is used up here, so a plain restart does not repeat it; LoadShopScene
    // and OnApplicationQuit raise it again. A missing key counts as a request.
    if (Preferences::GetInt(keys::ShowClouds, 1) == 1) Preferences::SetInt(keys::ShowClouds, 0);

    playersPersScript = PersScript::playerPersScript.Get();
    if (PersScript* player = playersPersScript.Get()) player->holdTutorialGO = holdTutorialGO;
    StartRoutine(RewardedVideoPoll());

    // Colours follow the track really built: CreateTrack may have moved trackIndex away from an
    // empty slot.
    if (ColorScheme* scheme = colorScheme.Get()) {
        scheme->cycledLevel = trackIndex;
        scheme->ForceStart();
    }
}

// Asking has side effects: a true answer also shows the screen and uses up its one showing. Start
// therefore calls this once and keeps the answer in enemyLoadScreenB. An empty slot gives false
// without using up the showing.
bool GameManager::OpensWithEnemyLoadScreen() {
    if (!useEnemyLoadScreen || _enemyLoadScreenShown || Preferences::GetInt(keys::QuickStart, 0) == 1)
        return false;
    EnemyLoadScreen* screen = enemyLoadScreen.Get();
    if (!screen) {
        Log::Once(ELogLevel::Warning, "GameManager.enemyLoadScreen", "Level",
                  "useEnemyLoadScreen is set but enemyLoadScreen is empty; the level starts without it");
        return false;
    }
    // This mark has to outlast the scene: LoadTrueGame loads the same scene again, and a cleared
    // mark would open the line-up once more.
    _enemyLoadScreenShown = true;
    screen->gameObject()->SetActive(true);
    screen->SetEnabled(true);
    return true;
}

int GameManager::ChooseTrackIndex() {
    cycledLevel = Preferences::GetInt(keys::CycledLevel, 1);
    const int count = static_cast<int>(trackParents.size());
    // The cycle runs from 1 to count - 1 and leaves out index 0. With 21 templates the limit is
    // 20, and a stored 25 is clamped to 20. With fewer than two templates there is no such range,
    // so the clamp below is skipped.
    maxCycledLevel = count - 1;
    cycledSavedLevel = Preferences::GetInt(keys::CycledSavedLevel, 1);
    trueSavedLevel = SavedCount::Read(keys::TrueSavedLevel, 1);

    // A stored index outside the cycle would read past the track list: keep it inside.
    if (maxCycledLevel >= 1) {
        const int cs = Clamp(cycledSavedLevel, 1, maxCycledLevel);
        const int cl = Clamp(cycledLevel, 1, maxCycledLevel);
        if (cs != cycledSavedLevel || cl != cycledLevel)
            Log::Warning("Level", "stored track index out of range; clamped into 1.." +
                                      std::to_string(maxCycledLevel));
        cycledSavedLevel = cs;
        cycledLevel = cl;
    }
    // Only the fields are corrected here; the stored numbers follow when progress is next saved.
    if (trueSavedLevel < 1 || level < 1) {
        Log::Warning("Level", "stored level number below 1; using 1");
        trueSavedLevel = std::max(trueSavedLevel, 1);
        level = std::max(level, 1);
    }

    // Past the first cycle the level number also seeds the track's part order, so a level always
    // looks the same.
    if (TrackChoice::PastFirstPass(trueSavedLevel, count)) GameSeeds::track.InitState(trueSavedLevel);
    // The choice goes by trueSavedLevel, the level being played, and not by level, the edge of
    // progress. In a replay the two differ, and the replayed level must get its own track.
    return TrackChoice::ForLevel(trueSavedLevel, cycledSavedLevel, count);
}

// Builds the track for an index, or for another one when that slot is empty, and leaves the index
// really used in trackIndex. Each failure is logged and ends without a track, after which
// StartGameWithoutDelay refuses to start the race.
void GameManager::CreateTrack(int index) {
    const int count = static_cast<int>(trackParents.size());
    if (count == 0) {
        Log::Error("Level", "no track templates: the level has no track");
        return;
    }
    // Brings the index into the list before it is used as a subscript: 12 with ten templates
    // becomes 9.
    index = Clamp(index, 0, count - 1);
    // An empty slot (a track file that failed to load) draws another; bounded, so a list with no
    // track at all cannot hang the game.
    for (int attempt = 0; !trackParents[static_cast<size_t>(index)] && attempt < 64; ++attempt)
        index = GameSeeds::track.Range(0, count);
    // Random draws can miss a single filled slot, so a walk through the list follows. From 8 of
    // ten it goes to 9, 0, 1 and on, and after count steps each slot has been tried.
    for (int step = 0; !trackParents[static_cast<size_t>(index)] && step < count; ++step)
        index = (index + 1) % count;
    GameObject* tpl = trackParents[static_cast<size_t>(index)].Get();
    if (!tpl) {
        Log::Error("Level", "every track template is empty: the level has no track");
        return;
    }
    trackIndex = index;
    // A template that builds its track on demand builds only this one; any other is copied.
    TrackSource* source = tpl->GetComponent<TrackSource>();
    GameObject* track = source ? source->CreateTrack()
                               : Engine::Get().Instantiate(*tpl, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (!track) {
        Log::Error("Level",
                   "track template " + std::to_string(index) + " built nothing: the level has no track");
        return;
    }
    thisTrackParentScript = track->GetComponent<TrackParentScript>();
    // Only a TrackSource can ask for the jump variant; a copied template leaves the runners'
    // gameplay alone.
    if (source && source->PlaysJumpVariant())
        if (PlayersParentScript* roster = playersParentScript.Get()) roster->SetJumpGameplay();
    if (TrackParentScript* t = thisTrackParentScript.Get()) {
        t->cameraSetterManager = cameraSetterManager;
        t->bossLevel = bossLevel;
    }
}

// Picks the bots' difficulty row and passes on to StartSequence. The gamePreStarted flag lets this
// happen once until somebody clears it, as Start does after a quick restart. Without a statistics
// manager the bots keep the levels they have, and the sequence still begins.
void GameManager::StartGame() {
    if (gamePreStarted) return;
    gamePreStarted = true;
    GameStatsManager* stats = GameStatsManager::Instance.Get();
    if (stats) {
        stats->InitializeDifficultyLevel(false);
        const int s = SavedCount::Read(keys::SequentialDifficultyIndex, 0);
        const BotDifficultySettings* entry = nullptr;
        // While the saved index lies inside the scripted sequence, that row is used: five rows
        // serve 0 to 4, and a negative index counts as 0. From index 5 on, a row is drawn at
        // random among those matching the current difficulty.
        if (!stats->DifficultySequence.empty() && s < static_cast<int>(stats->DifficultySequence.size())) {
            stats->SetDifficulty(stats->StartDifficulty);
            ShowWinrateStats(stats->CalculateWinrate(), 0.0f);
            entry = &stats->DifficultySequence[static_cast<size_t>(std::max(s, 0))];
        } else {
            const float d = stats->GetDifficulty();
            ShowWinrateStats(stats->CalculateWinrate(), d);
            const std::vector<const BotDifficultySettings*> matches = stats->RowsFor(d);
            if (!matches.empty())
                entry =
                    matches[static_cast<size_t>(GameSeeds::race.Range(0, static_cast<int>(matches.size())))];
        }
        PlayersParentScript* roster = playersParentScript.Get();
        // In the roster's own list the left bot is entry 1 and the right bot entry 2. A duel may
        // lack one of them, so both the size and the entry are checked.
        if (entry && roster) {
            if (roster->persScripts.size() > 1 && roster->persScripts[1])
                roster->persScripts[1]->BotLevel = entry->LeftBotSettings;
            if (roster->persScripts.size() > 2 && roster->persScripts[2])
                roster->persScripts[2]->BotLevel = entry->RightBotSettings;
        }
    }
    StartSequence();
}

// Chooses one way to the race. A camera move is started and the method ends there, leaving the
// race to a later call; with no camera script the race is tried directly. Without a camera move,
// the bots' entrance, the splash count and an immediate start are considered in that order.
void GameManager::StartSequence() {
    if (startCameraMove) {
        if (!gameStarted)
            if (CameraScript* cam = CameraScript::cameraScript.Get()) {
                cam->StartCameraMovement();
                return;
            }
        if (!gameStarted) StartGameWithoutDelay();
        return;
    }
    if (useCameraAnimations) {
        // The bots walk on one after the other; until then only the player stands at the start.
        if (PlayersParentScript* roster = playersParentScript.Get()) {
            roster->SwitchPersOff(1);
            roster->SwitchPersOff(2);
        }
        // Holds the gate in StartGameWithoutDelay shut, so that a touch cannot start the race
        // while the bots are still switched off.
        entranceB = true;
        StartRoutine(RunnerEntrance());
    } else if (showSplashScreen) {
        ShowSplashScreen();
    } else {
        StartGameWithoutDelay();
    }
}

// Brings the bots on by a fixed timetable. The long version shows them at 1.3 s and 1.7 s and ends
// after 3.4 s; the short one shows them at 0.5 s and 0.9 s and ends with the second. Resetting the
// obstacles adds 0.05 s to either.
Routine GameManager::RunnerEntrance() {
    PlayersParentScript* roster = playersParentScript.Get();
    if (!shortCameraVersion) {
        co_await WaitForSeconds(1.0f);
        co_await WaitForSeconds(0.3f);
        if (roster) roster->SwitchPersOn(1);
        co_await WaitForSeconds(0.4f);
        if (roster) roster->SwitchPersOn(2);
        co_await WaitForSeconds(0.6f);
        // The setter's object is switched off and on again. The 0.05 s between, about three frames
        // at 60 per second, lets the disabled state take effect before it ends.
        if (resetObstacles && cameraSetterManager) {
            cameraSetterManager->gameObject()->SetActive(false);
            co_await WaitForSeconds(0.05f);
            cameraSetterManager->gameObject()->SetActive(true);
        }
        co_await WaitForSeconds(1.1f);
    } else {
        co_await WaitForSeconds(0.5f);
        if (roster) roster->SwitchPersOn(1);
        co_await WaitForSeconds(0.4f);
        if (roster) roster->SwitchPersOn(2);
        if (resetObstacles && cameraSetterManager) {
            cameraSetterManager->gameObject()->SetActive(false);
            co_await WaitForSeconds(0.05f);
            cameraSetterManager->gameObject()->SetActive(true);
        }
    }
    // Cleared before either call, since StartGameWithoutDelay returns while it is set.
    entranceB = false;
    if (showSplashScreen)
        ShowSplashScreen();
    else
        StartGameWithoutDelay();
}

void GameManager::ShowSplashScreen() {
    ShowSplash(startSplashScreenFast321GO, 2.5f);
}

// Shows the same splash as ShowSplashScreen, but tries the start after 1 s instead of 2.5 s.
void GameManager::ThreeTwoOneGO() {
    ShowSplash(startSplashScreenFast321GO, 1.0f);
}

// A start with hardly a wait: 0.06 s is about four frames at 60 per second.
void GameManager::GO() {
    ShowSplash(startSplashScreenGO, 0.06f);
}

void GameManager::ShowSplash(const Handle<GameObject>& splash, float delay) {
    if (splashCountingB) return;
    // The count holds the start gate: a touch meanwhile only pre-holds the run.
    splashCountingB = true;
    // Withdraws an earlier request so that only the end of the count can make it again:
    // DelayedStart calls StartGameWithoutDelay, which starts the race under a touch or sets this
    // flag to wait for one.
    gameWantsToBeStarted = false;
    Show(splash, true);
    StartRoutine(DelayedStart(delay));
}

Routine GameManager::DelayedStart(float delay) {
    co_await WaitForSeconds(delay);
    // Has to fall before the call, which returns while a count is running.
    splashCountingB = false;
    StartGameWithoutDelay();
}

// Update ignores touches while the flag is up. It is raised even when there is no clip player, so
// the wait of 2.85 s is the same either way.
Routine GameManager::BossStartClip() {
    if (ClipPlayer* clips = bossLevelAnimations.Get()) clips->Play("BossLevelStart");
    bossLevelAnimationsIsPlaying = true;
    co_await WaitForSeconds(2.85f);
    bossLevelAnimationsIsPlaying = false;
}

// The gate before ActualGameStart. It does nothing while the track is not ready, the race is
// already running, the scene is being left, or an entrance, count or line-up is under way; the
// caller has to try again later. With the gate open, a held touch starts the race. Otherwise
// gameWantsToBeStarted is left set, and Update or StartGameInput comes back here when a touch
// arrives.
void GameManager::StartGameWithoutDelay() {
    TrackParentScript* track = thisTrackParentScript.Get();
    if (!track || !track->trackIsReady || gameStarted || leavingB || splashCountingB || entranceB ||
        enemyLoadScreenB)
        return;
    // Taken just before the start, when the ready track may have set a finish; with none, the
    // earlier distance stays.
    if (const CameraSetterManager* m = cameraSetterManager.Get(); m && m->hasFinish)
        finishDistance = m->finishDistance;
    if (mayStartGame) {
        // The flight-mode check comes with the ad moments; until then the race starts at once.
        ActualGameStart();
        return;
    }
    if (persScripts.size() > 1)
        if (PersScript* player = persScripts[1].Get()) player->StartGame(false, finishDistance);
    gameWantsToBeStarted = true;
}

// Gives the start permission directly, without Update's checks of pointer position and scrolling.
// When nothing is waiting to start, the permission lasts only until an Update finds no valid
// press.
void GameManager::StartGameInput() {
    mayStartGame = true;
    if (gameWantsToBeStarted) StartGameWithoutDelay();
}

void GameManager::ActualGameStart() {
    if (gameStarted) return;
    // Raised before the runners are told, so a call coming back from them cannot start the race a
    // second time.
    gameStarted = true;
    gameWantsToBeStarted = false;
    if (PlayersParentScript* roster = playersParentScript.Get()) roster->finishDistance = finishDistance;
    for (auto& h : persScripts) {
        PersScript* r = h.Get();
        if (!r) continue;
        r->StartGame(true, finishDistance);
        // The touch that opened the gate is handed on as the player's first TouchDown, so the run
        // begins held. With jump gameplay it only starts the race.
        if (r->isPlayer && !r->jumpGameplay) r->TouchDown();
    }
    if (GameScreen* s = InGameScreen()) {
        s->EnableScreen();
        ShowWidget(s->startGameTrigger, false);
        ShowWidget(s->reviveTimeUpgradeButton, false);
        ShowWidget(s->speedUpgradeButton, false);
        ShowWidget(s->canvasCamera, false);
        ShowWidget(s->RestartButton, true);
    }
    // The start screen carries the level map: both go when the race begins.
    if (StartMenuScreen* menu = UIManager::StartMenu.Get()) menu->DisableScreen();
    HapticManager::MediumHapticImpact();
    Show(holdTutorialGO, false);

    UpgradeManager* upgrades = upgradeManager.Get();
    // A missing upgrade or skin manager reports zeros or the purple skin, so the event is still
    // sent.
    Sdk::Get().GameStarted(
        std::to_string(level), upgrades ? upgrades->gemCount : 0, upgrades ? upgrades->reviveTimeLevel : 0,
        upgrades ? upgrades->speedLevel : 0,
        SkinManager::skinManager ? SkinManager::skinManager->skinName : std::string(keys::kPurpleSkin));
    Sdk::Get().HideCrossPromo();
    nearMissCount = deathCount = 0;
    // The balance may have changed since Awake read it, so the race counts on from the stored one.
    startGemCount = SavedCount::Read(keys::GemsCount, 0);
    display.gemText = std::to_string(startGemCount);
    Show(gemCounter, false);
    // Listeners are called last and therefore find the runners started, the counters at zero and
    // the balance up to date.
    onGameStarted.Invoke();
}

// ---------------------------------------------------------------- ticks

void GameManager::Update() {
    if (leavingB) return;
    // isPressed describes a lasting condition. Comparing it with settingsHoldB turns it into one
    // call when a hold begins and one when it ends.
    if (const Button* held = devSettingsButton.Get()) {
        if (held->isPressed() && !settingsHoldB)
            PressSettingsButton();
        else if (!held->isPressed() && settingsHoldB)
            UnpressSettingsButton();
    }
    if (settingsHoldB) {
        // Unscaled time keeps the required hold equally long in slow motion or a pause.
        settingsHoldTimer += Time::unscaledDeltaTime();
        if (settingsHoldTimer >= kDevSettingsHoldTime) {
            // A completed hold saves the beta setting, so from then on PressSettingsButton opens
            // the panel without waiting.
            Preferences::SetInt(keys::OnBetaAB, 1);
            if (ABTests* ab = ABTests::instance.Get()) ab->onBeta = true;
            // Cleared by hand, because SwitchSettingsON disables this component and Update may not
            // be there to see the release.
            settingsHoldB = false;
            SwitchSettingsON();
            return;
        }
    }
    const bool pressing = gameStarted || Input::GetMouseButton(0) || Input::GetKey(EKey::Space);
    if (!bossLevelAnimationsIsPlaying && pointerOk && pressing) {
        // The pointer's y grows upwards, so the allowed band lies at the bottom: on a screen 1920
        // pixels high it ends at 0.6 * 1920 = 1152. A press above it, or one that scrolls the
        // level list, does not start the race.
        const float y = Input::mousePosition().y;
        if (y <= kStartAreaHeight * static_cast<float>(Input::screenHeight()) && !levelScrolling) {
            mayStartGame = true;
            if (gameWantsToBeStarted) StartGameWithoutDelay();
            return;
        }
    }
    // Letting go or leaving the band takes the permission back, so a start that becomes possible
    // later waits for a new touch.
    mayStartGame = false;
}

// Sets the next session to open at the edge of progress: the played level is brought up to level
// and its cycle index copied from CycledLevel, which drops a replay in progress. Quick start is
// cleared too, so that session begins with the full opening.
void GameManager::OnApplicationQuit() {
    Preferences::SetInt(keys::LevelForAds, 0);
    Preferences::SetInt(keys::TrueSavedLevel, level);
    Preferences::SetInt(keys::CycledSavedLevel, Preferences::GetInt(keys::CycledLevel, 1));
    Preferences::SetInt(keys::ShowClouds, 1);
    Preferences::SetInt(keys::QuickStart, 0);
}

// The conditions are checked after the delay and not before: a player who is already holding, has
// ended the level or has run 20 units or more gets no hint.
Routine GameManager::HoldHint(float delay) {
    co_await WaitForSeconds(delay);
    PersScript* player = PersScript::playerPersScript.Get();
    // A race already over (a short track, a start near the line) keeps the end screens clear.
    if (!player || player->mouseHolded || player->levelFinishedB || win || lose ||
        player->overallDistance >= 20.0f)
        co_return;
    if (level == 1) player->mayShowHoldTutorial = true;
    // While the first-upgrade hint points at a button, the upgrades show this hint after it.
    if (UpgradeManager* upgrades = upgradeManager.Get(); upgrades && upgrades->ButtonTutorialHandShowing())
        upgrades->holdTutorialGO = holdTutorialGO;
    else
        Show(holdTutorialGO, true);
}

// Asks at once and then every second until a video is ready, and ends at the first yes. Win reads
// the flag to decide whether to offer the multiplier.
Routine GameManager::RewardedVideoPoll() {
    while (true) {
        rewardedVideosAreReady = Sdk::Get().IsRewardedVideoAvailable();
        if (rewardedVideosAreReady) co_return;
        co_await WaitForSeconds(1.0f);
    }
}

// ---------------------------------------------------------------- gems and near misses

void GameManager::PickUpGem(bool safeValue) {
    // Both kinds of gem raise the balance shown, but only a safe one is saved at once. Others are
    // counted in addGemCount: with 100 stored, an unsafe gem shows 101 and leaves 100 stored. The
    // next safe pick-up writes 102, because it stores the whole startGemCount.
    startGemCount = SavedCount::Add(startGemCount, 1);
    if (safeValue) {
        earnedGemCount = SavedCount::Add(earnedGemCount, 1);
        Preferences::SetInt(keys::GemsCount, startGemCount);
    } else {
        addGemCount = SavedCount::Add(addGemCount, 1);
    }
    display.gemText = std::to_string(startGemCount);
    PlaySound(gemASs.Next());
}

void GameManager::SaveGems(int countToSave) {
    earnedGemCount = SavedCount::Add(earnedGemCount, countToSave);
    startGemCount = SavedCount::Add(startGemCount, countToSave);
    display.gemText = std::to_string(startGemCount);
    Preferences::SetInt(keys::GemsCount, startGemCount);
}

void GameManager::ChangeAddedGemText(int gemCountToAdd, bool /*useAnimations*/) {
    display.addedGemText = "+" + std::to_string(gemCountToAdd);
}

void GameManager::PickUp50Gems() {
    StartRoutine(FiftyGems());
}

// Picks up gems until addGemCount reaches 50, so gems added earlier count: from 20 it takes 30
// more in about 30 * 0.035 = 1.05 s. The test stands at the end, so at least one gem is given even
// when the count is already there.
Routine GameManager::FiftyGems() {
    do {
        PickUpGem(false);
        co_await WaitForSeconds(0.035f);
    } while (addGemCount < 50);
}

void GameManager::NearMissOn() {
    nearMissCount += 1;
}

// ---------------------------------------------------------------- finish order

void GameManager::StairRunStarted(PersScript& runner) {
    // A runner starting up the stairs takes its place in the order now, before Finish is called
    // for it.
    finishedPersScripts.emplace_back(&runner);
    finishersNames.push_back(runner.persName);
    if (GameScreen* s = InGameScreen()) s->DisableScreen();
}

void GameManager::Finish(PersScript& runner, bool /*moveCamera*/, bool triggerAnimation, int addedGemCount) {
    finishedPersScripts.emplace_back(&runner);
    // Worked out before the name is added below, so the list of names is still empty for the first
    // arrival. A runner entered earlier by StairRunStarted counts as first when it heads the
    // order.
    const bool first = finishersNames.empty() || finishedPersScripts.front() == &runner;
    if (triggerAnimation)
        if (Animator* a = runner.animator.Get()) a->SetTrigger(first ? "Win" : "Lose");
    if (PersScript* player = PersScript::playerPersScript.Get()) player->StopFinishStairsRun();
    finishersNames.push_back(runner.persName);
    // Only the player's own arrival decides the level here, and arriving behind a bot is a loss.
    if (runner.isPlayer) {
        if (first)
            Win(addedGemCount);
        else
            Lose();
    } else if (lose && PlayerPlace() == 0) {
        // A player who lost early stands still: each runner passing it pushes it a place down.
        ShowPlace(PlaceOfEarlyLoss() - 1);
    }
}

// Places count from 1: the player at entry 1 is second. Zero means the player is not in the order,
// as after an early loss.
int GameManager::PlayerPlace() const {
    for (size_t i = 0; i < finishedPersScripts.size(); ++i)
        if (PersScript* r = finishedPersScripts[i].Get(); r && r->isPlayer) return static_cast<int>(i) + 1;
    return 0;
}

// Books the win at once and leaves the screen, confetti and counting to routines. SaveWinProgress
// has to come before the stars are stored, since their key is counted back from the saved level it
// has just raised. A second call returns without effect.
void GameManager::Win(int /*addedGemCount*/) {
    if (win) return;
    Show(holdTutorialGO, false);
    HapticManager::SuccessHapticImpact();
    PlaySound(winAS.Get());
    if (PersScript* player = PersScript::playerPersScript.Get()) player->OnPlayerWin();
    Sdk::Get().GameFinished(true, 100, std::to_string(level), earnedGemCount, multGemCount, deathCount,
                            nearMissCount);

    LevelPassedScreen* screen = WinScreen();
    // After a boss win the shop button is the way on: the others are hidden and the new skin is
    // flagged. An ordinary win shows the earnings, with the multiplier offered only when a video
    // is ready.
    if (bossLevel) {
        Preferences::SetInt(keys::NewSkin, 1);
        if (screen) {
            ShowWidget(screen->widgets.RestartButton, false);
            ShowWidget(screen->widgets.HomeButton_Left, false);
            ShowWidget(screen->widgets.HomeButton_Right, false);
            ShowWidget(screen->widgets.NextButton, false);
            ShowWidget(screen->widgets.ScreenPanelButton, false);
            ShowWidget(screen->widgets.ShopButton, true);
        }
        buttonsShown = true;
    } else {
        if (screen) {
            ShowWidget(screen->widgets.ShopButton, false);
            Show(screen->widgets.EarningsPanelGO, true);
            ShowWidget(screen->widgets.DoubleEarningsButton, rewardedVideosAreReady);
        }
        delayButtons = false;
        display.earnedGemsText = std::to_string(earnedGemCount);
        delayButtons = rewardedVideosAreReady;
        // While the video offer is up, the next and restart buttons and the panel tap wait for
        // delayButtonsTime; without an offer they appear at once.
        if (delayButtons) {
            ShowButtons(false);
            StartRoutine(ButtonsAfterDelay());
        } else {
            ShowButtons(true);
        }
    }

    SaveWinProgress();
    StartRoutine(WinScreenAfterDelay());
    if (PersScript* player = PersScript::playerPersScript.Get(); player && !player->runOnFinishStairsB)
        StartRoutine(ConfettiAfterDelay());
    totalCount = slicesCount + kicksCount;
    StartRoutine(StatisticsSequence());

    // Each slice or kick costs a star, down to one: a total of 0 gives three stars, 1 gives two,
    // and 2 or more give one. StatisticsSequence reads the number after its waits.
    starCount = Clamp(3 - totalCount, 1, 3);
    // The saved level already points to the next one, so the level just won is one less: after
    // level 7 it reads 8 and the key is that of 7. The comparison below keeps a weaker replay from
    // lowering the stored stars.
    const std::string starsKey = keys::Stars(SavedCount::Read(keys::TrueSavedLevel, 1) - 1);
    if (Preferences::GetInt(starsKey, 0) < starCount) Preferences::SetInt(starsKey, starCount);

    win = true;
    if (GameStatsManager* stats = GameStatsManager::Instance.Get()) {
        stats->SetWinCount(SavedCount::Add(stats->WinCount(), 1));
        stats->ChangeDifficulty(true);
    }
    if (UpgradeManager* upgrades = upgradeManager.Get()) upgrades->CancelSlowLevel();
}

// Two pairs of numbers move here. The played pair, trueSavedLevel and cycledSavedLevel, steps on
// after each win; the progress pair, level and cycledLevel, only when the level won was the one at
// the edge. Replaying 5 with progress at 9 moves the played level to 6 and leaves 9. The cycle
// indexes go from maxCycledLevel back to 1, passing over 0.
void GameManager::SaveWinProgress() {
    const int oldTrueSaved = trueSavedLevel;
    cycledSavedLevel = cycledSavedLevel >= maxCycledLevel ? 1 : cycledSavedLevel + 1;
    Preferences::SetInt(keys::CycledSavedLevel, cycledSavedLevel);
    trueSavedLevel = SavedCount::Add(trueSavedLevel, 1);
    Preferences::SetInt(keys::TrueSavedLevel, trueSavedLevel);
    // Only the level at the edge of progress is newly won. A locked level played for a video (the
    // waiting level past "Level") is not: counting it would pass "Level" on, with the skin of a boss
    // standing there, without that level having been played.
    if (oldTrueSaved == level) {
        cycledLevel = cycledLevel >= maxCycledLevel ? 1 : cycledLevel + 1;
        // The skin belongs to the level just won, so it is unlocked before level is raised.
        if (BossLevelsHelper* boss = BossLevelsHelper::bossLevelsHelper.Get()) boss->UnlockSkin(level);
        level = SavedCount::Add(level, 1);
    }
    Preferences::SetInt(keys::Level, level);
    Preferences::SetInt(keys::CycledLevel, cycledLevel);
}

void GameManager::ShowButtons(bool show) {
    // The whole-panel tap is "next" too, so it waits with the next button.
    if (LevelPassedScreen* s = WinScreen()) {
        ShowWidget(s->widgets.RestartButton, show);
        ShowWidget(s->widgets.NextButton, show);
        ShowWidget(s->widgets.ScreenPanelButton, show);
    }
    // EndScreenMainButton reads this too and gives no button while the buttons are held back.
    buttonsShown = show;
}

// Names the button that leads on from the end screen: the shop after a boss win, next after any
// other win, restart after a loss. It gives null before the buttons are released, and also when
// the button or an object above it is switched off.
Button* GameManager::EndScreenMainButton() const {
    if (!buttonsShown) return nullptr;
    Button* button = nullptr;
    if (win) {
        if (const LevelPassedScreen* s = UIManager::LevelPassed.Get())
            button = bossLevel ? s->widgets.ShopButton.Get() : s->widgets.NextButton.Get();
    } else if (lose) {
        if (const LevelLostScreen* s = UIManager::LevelLost.Get()) button = s->RestartButton.Get();
    }
    return button && button->gameObject()->activeInHierarchy() ? button : nullptr;
}

Routine GameManager::ButtonsAfterDelay() {
    co_await WaitForSeconds(delayButtonsTime);
    ShowButtons(true);
}

Routine GameManager::WinScreenAfterDelay() {
    co_await WaitForSeconds(1.2f);
    Show(gemCounter, false);
    Show(statsPanel, false);
    if (GameScreen* s = InGameScreen()) s->DisableScreen();
    if (LevelPassedScreen* s = WinScreen()) s->EnableScreen();
}

Routine GameManager::ConfettiAfterDelay() {
    co_await WaitForSeconds(0.75f);
    Show(confettiPS, true);
}

// Shows the total of slices and kicks, then the stars. The first loop takes totalCount and puts -1
// in its place, so it runs once. The two intervals are shortened after their first wait, so the
// longer pauses come only before each part.
Routine GameManager::StatisticsSequence() {
    co_await WaitForSeconds(interStatsTime);
    interStatsTime = 0.1f;
    while (totalCount >= 0) {
        totalCounter = totalCount;
        totalCount = -1;
        display.totalCounterText = "x" + std::to_string(totalCounter);
        co_await WaitForSeconds(interStatsTime);
    }
    co_await WaitForSeconds(interStarsTime);
    interStarsTime = 0.3f;
    // starCount is what remains to be shown and starIndex what is already shown, limited by
    // starEffects. With two stars, starting from 0, the display goes to 1 and then to 2.
    while (starCount > 0 && starIndex <= starEffects - 1) {
        ++starIndex;
        --starCount;
        display.starsShown = starIndex;
        PlaySound(starAS.Get());
        co_await WaitForSeconds(interStarsTime);
    }
}

// Shows the loss once and does not count it in the statistics; that happens in RestartScene, when
// the player tries again.
void GameManager::Lose() {
    if (lose) return;
    lose = true;
    Show(holdTutorialGO, false);
    HapticManager::FailureHapticImpact();
    PlaySound(loseAS.Get());
    if (GameScreen* s = InGameScreen()) s->DisableScreen();
    if (LevelLostScreen* s = LoseScreen()) s->EnableScreen();
    buttonsShown = true;

    // A player who lost early (a bot crossed the line first) has no place in the finish order,
    // yet its place is known: behind every runner that crossed the line.
    const int place = PlayerPlace();
    // ShowPlace counts from 0, so one is taken off either kind of place: second place is passed as
    // 1.
    ShowPlace(place > 0 ? place - 1 : PlaceOfEarlyLoss() - 1);
    if (PersScript* player = PersScript::playerPersScript.Get()) player->OnPlayerLoose();
    Sdk::Get().GameFinished(false, 100, std::to_string(level), earnedGemCount, multGemCount, 0, 0);
}

// Only the second and third places have texts; any other index leaves the display as it was.
void GameManager::ShowPlace(int index) {
    if (index != 1 && index != 2) return;
    const std::string_view text = Localization::Get(index == 1 ? "Game.2ndPlace" : "Game.3rdPlace");
    display.placeText = FirstWord(text);
    display.asianPlaceText = std::string(text);
}

// Counts the bots over the line by their own flags, since the player is not in the finish order:
// one bot gives place 2, two give 3. Finish asks again as further bots arrive.
int GameManager::PlaceOfEarlyLoss() const {
    int place = 1;
    for (const RunnerRef& h : persScripts)
        if (const PersScript* r = h.Get(); r && !r->isPlayer && r->levelFinishedB) ++place;
    return place;
}

// ---------------------------------------------------------------- gem multiplier

void GameManager::OnDoubleEarningsClicked() {
    // One video at a time, and a level's gems are multiplied once.
    if (adsCalled || multGemCount >= 0) return;
    adsCalled = true;
    // The video may end after this scene is gone, so the callback keeps a handle and looks the
    // object up again instead of holding a pointer. A failed video also clears adsCalled, which
    // allows another try.
    Handle<GameManager> self(this);
    Sdk::Get().ShowRewardedVideo("rv_EndGameMultiplier", [self](bool success) {
        GameManager* gm = self.Get();
        if (!gm) return;  // the scene is gone
        gm->adsCalled = false;
        if (success) gm->DoubleEarnings();
    });
}

void GameManager::DoubleEarnings() {
    // A negative multGemCount means the gems are not multiplied yet. The first run sets it to zero
    // or more, even with no gems earned, so a repeat ends here.
    if (multGemCount >= 0) return;
    const int m = RemoteConfigsLoader::Get<RVMultiplierConfig>().Effective();
    // The earned gems are in the balance already, so only the rest is added: 40 gems times 3 add
    // 80, while the panel counts up to 120. The product is formed in 64 bits, or a large count
    // could overflow before SavedCount::Add sees it.
    const int64_t extra = int64_t{earnedGemCount} * (m - 1);
    // Added to the stored balance and not to startGemCount, which may include gems that have not
    // been saved.
    Preferences::SetInt(keys::GemsCount, SavedCount::Add(SavedCount::Read(keys::GemsCount, 0), extra));
    // The balance shown and written by later pick-ups carries the extra gems too, or the next
    // pick-up would write them away.
    startGemCount = SavedCount::Add(startGemCount, extra);
    display.gemText = std::to_string(startGemCount);
    if (LevelPassedScreen* s = WinScreen()) ShowWidget(s->widgets.DoubleEarningsButton, false);
    multGemCount = static_cast<int>(SavedCount::Add(0, int64_t{earnedGemCount} * m));
    StartRoutine(CountUp(earnedGemCount, multGemCount));
}

// Runs the number up in a straight line over 1.5 s of game time: from 40 to 120 it shows 80 after
// 0.75 s. The value is rounded up and capped at the target, and equal ends finish in the first
// step.
Routine GameManager::CountUp(int from, int to) {
    float elapsed = 0.0f;
    while (true) {
        elapsed += Time::deltaTime();
        const float v = static_cast<float>(from) + static_cast<float>(to - from) * (elapsed / 1.5f);
        const int shown = std::min(static_cast<int>(std::ceil(v)), to);
        display.earnedGemsText = std::to_string(shown);
        if (shown >= to) co_return;
        co_await NextFrame();
    }
}

// ---------------------------------------------------------------- leaving the level

void GameManager::LoadNextScene() {
    if (leavingB) return;
    HapticManager::SelectionHapticImpact();
    Preferences::SetInt(keys::QuickRegeneration, 0);
    Preferences::SetInt(keys::LevelForAds, 0);
    // Brings the played pair back to the progress pair, so that going on after a replay leads to
    // the newest level and not to the one after the replay.
    Preferences::SetInt(keys::CycledSavedLevel, Preferences::GetInt(keys::CycledLevel, 1));
    Preferences::SetInt(keys::TrueSavedLevel, SavedCount::Read(keys::Level, 1));
    // Both ways check leavingB and set it themselves, so it must not be set here first or neither
    // would load anything.
    if (bossLevel)
        LoadShopScene();
    else
        RestartScene(false);
    ResetCamera();
}

void GameManager::LoadShopScene() {
    if (leavingB) return;
    leavingB = true;  // the shop opens after the clouds close; a second tap must not open it twice
    Preferences::SetInt(keys::AfterSkinLevel, 2);
    Preferences::SetInt(keys::ShowClouds, 1);
    StartRoutine(LoadSceneAfter(1.0f, kShopScene));
}

Routine GameManager::LoadSceneAfter(float seconds, int buildIndex) {
    co_await WaitForSeconds(seconds);
    Engine::Get().LoadScene(buildIndex);
}

// The shared way back into the game scene, with no effect on the statistics. The choice of a quick
// start goes through the preferences because the reloaded scene's controller reads it from there
// in Awake and Start.
void GameManager::RestartScene(bool quickStart) {
    if (leavingB) return;
    Preferences::SetInt(keys::QuickStart, quickStart ? 1 : 0);
    Sdk::Get().ShowInterstitial("fs_end_game");
    leavingB = true;
    Engine::Get().LoadScene(kGameScene);
    ResetCamera();
}

// Trying again counts as a loss, lowers or raises the difficulty as ChangeDifficulty sees fit, and
// restarts quickly. The leavingB check comes first, so a second tap does not count another loss.
void GameManager::RestartScene() {
    if (leavingB) return;
    if (GameStatsManager* stats = GameStatsManager::Instance.Get()) {
        stats->SetLossCount(SavedCount::Add(stats->LossCount(), 1));
        stats->ChangeDifficulty(false);
    }
    HapticManager::SelectionHapticImpact();
    RestartScene(true);
}

// Takes back the step SaveWinProgress made for the played pair, so the same level runs again: 8
// becomes 7, and cycle index 1 becomes maxCycledLevel. The progress pair keeps the win, and no
// loss is counted.
void GameManager::RestartFromWinPanel() {
    if (leavingB) return;
    cycledSavedLevel = cycledSavedLevel <= 1 ? maxCycledLevel : cycledSavedLevel - 1;
    trueSavedLevel -= 1;
    Preferences::SetInt(keys::CycledSavedLevel, cycledSavedLevel);
    Preferences::SetInt(keys::TrueSavedLevel, trueSavedLevel);
    RestartScene(true);
}

void GameManager::SkipLevel() {
    cycledLevel = cycledLevel >= maxCycledLevel ? 1 : cycledLevel + 1;
    Preferences::SetInt(keys::CycledLevel, cycledLevel);
    RestartScene();
}

// Called by EnemyLoadScreen when its time is up. Unlike RestartScene it asks for no ad and leaves
// QuickStart alone, so the reloaded level opens in its usual way.
void GameManager::LoadTrueGame() {
    if (leavingB) return;
    leavingB = true;
    Engine::Get().LoadScene(kGameScene);
    ResetCamera();
}

void GameManager::ResetCamera() {
    for (auto& h : persScripts)
        if (PersScript* r = h.Get()) r->overallDistance = 0.0f;
    if (CameraSetterManager* m = cameraSetterManager.Get()) m->thisDistanceIndex = 0;
}

// ---------------------------------------------------------------- boss levels

void GameManager::SetLeftBotSkin(const std::string& skinName) {
    PlayersParentScript* roster = playersParentScript.Get();
    if (!roster) return;
    roster->changeMainMaterials = false;
    if (SkinManager* skins = SkinManager::skinManager.Get()) skins->LoadPersSkin(skinName, *roster, 0);
    if (roster->persSkinScripts.size() > 1)
        if (PersSkinScript* skin = roster->persSkinScripts[1].Get())
            skin->SwitchAccessoriesPresetOn(skinName);
}

void GameManager::SetRightBotSkin(const std::string& skinName) {
    PlayersParentScript* roster = playersParentScript.Get();
    if (!roster) return;
    roster->changeMainMaterials = false;
    if (SkinManager* skins = SkinManager::skinManager.Get()) skins->LoadPersSkin(skinName, *roster, 2);
    if (roster->persSkinScripts.size() > 2)
        if (PersSkinScript* skin = roster->persSkinScripts[2].Get())
            skin->SwitchAccessoriesPresetOn(skinName);
}

void GameManager::DeleteOneBot() {
    if (PlayersParentScript* roster = playersParentScript.Get()) roster->RemoveOneBot();
}

// The fixed step shrinks with the time scale, which keeps physics at 50 steps per real second: a
// scale of 0.5 gives a step of 0.01 s.
void GameManager::SetTimeScale(float newTimeScale) {
    Time::SetTimeScale(newTimeScale);
    Time::SetFixedDeltaTime(newTimeScale * 0.02f);
}

void GameManager::PlaySound(AudioSource* source) {
    if (source && HapticManager::SoundEnabled()) source->Play();
}

void GameManager::PlaySoundDelayed(AudioSource* source, float delay) {
    if (source && HapticManager::SoundEnabled()) source->PlayDelayed(delay);
}

// ---------------------------------------------------------------- developer display

void GameManager::ShowWinrateStats(float winrate, float difficulty) {
    const float maxDifficulty = GameStatsManager::Instance ? GameStatsManager::Instance->maxDifficulty : 0.0f;
    // Reads as highest difficulty, current difficulty and win rate in percent: 0.6, 0.3 and a rate
    // of 0.05 give "0.6 | 0.3 | 05.0".
    display.winText = Format("%.1f", maxDifficulty) + " | " + Format("%.1f", difficulty) + " | " +
                      Format("%04.1f", static_cast<double>(winrate) * 100.0);
}

// With the beta setting on, the panel opens at once; otherwise a hold begins, which Update times.
void GameManager::PressSettingsButton() {
    if (const ABTests* ab = ABTests::instance.Get(); ab && ab->onBeta) {
        SwitchSettingsON();
        return;
    }
    settingsHoldB = true;
    settingsHoldTimer = 0.0f;
}

void GameManager::UnpressSettingsButton() {
    settingsHoldB = false;
}

// Disabling the component stops Update, so touches on the panel cannot start the race. With no
// panel the method leaves first, since nothing would be shown from which to switch the component
// back on.
void GameManager::SwitchSettingsON() {
    if (!ABSettingsGO) return;
    SetEnabled(false);
    display.userLevelText = std::to_string(level);
    display.cycledLevelText = std::to_string(cycledLevel);
    Show(ABSettingsGO, true);
}

void GameManager::SwitchSettingsOFF() {
    Show(ABSettingsGO, false);
    SetEnabled(true);
}

void GameManager::ChangeSettingOnButton() {
    ColorScheme* scheme = colorScheme.Get();
    if (!scheme) return;
    // Flips between the two ends: a ratio below 0.5 goes to 1, any other to 0.
    scheme->settingRatio = scheme->settingRatio < 0.5f ? 1.0f : 0.0f;
    scheme->LerpColorSchemeSnake(scheme->settingRatio, false);
}

void GameManager::NextLevelButton() {
    // Number and index step together but wrap separately: the level number goes on rising while
    // the index returns to 1 after maxCycledLevel. Both are saved at once, and the running level
    // keeps its track.
    AddUserLevel();
    AddCycledLevel();
}

void GameManager::PreviousLevelButton() {
    SubtractUserLevel();
    SubtractCycledLevel();
}

void GameManager::AddUserLevel() {
    level = SavedCount::Add(level, 1);
    Preferences::SetInt(keys::Level, level);
    display.userLevelText = std::to_string(level);
}

void GameManager::SubtractUserLevel() {
    // Stepping back from level 1 goes to 120.
    level = level < 2 ? 120 : level - 1;
    Preferences::SetInt(keys::Level, level);
    display.userLevelText = std::to_string(level);
}

void GameManager::AddCycledLevel() {
    cycledLevel = cycledLevel >= maxCycledLevel ? 1 : cycledLevel + 1;
    Preferences::SetInt(keys::CycledLevel, cycledLevel);
    display.cycledLevelText = std::to_string(cycledLevel);
}

void GameManager::SubtractCycledLevel() {
    // Stepping back from index 1 goes to maxCycledLevel, so index 0 stays outside the cycle as in
    // SaveWinProgress.
    cycledLevel = cycledLevel < 2 ? maxCycledLevel : cycledLevel - 1;
    Preferences::SetInt(keys::CycledLevel, cycledLevel);
    display.cycledLevelText = std::to_string(cycledLevel);
}

}  // namespace holdrun
