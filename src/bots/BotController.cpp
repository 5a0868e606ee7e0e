/*
 * Steers a runner by deciding each frame whether its touch is held or released. ProcessBotLogic
 * walks a list of obstacles sorted by distance and takes each one through the same states: run up
 * to it, wait in the safe zone before it, run through it, then move on to the next. The skill row
 * chosen by ApplyBotSettings supplies the position errors, timing errors, waits and planned
 * failures that make the bot look fallible. ProcessBotJumpLogic is a separate variant fed by
 * OnEnterJumpTrigger, and UpdateObstacles follows the same kind of list for the human player
 * without steering.
 */
#include "bots/BotController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bots/LevelObstacleSettings.h"
#include "camera/CameraSetter.h"
#include "camera/CameraSetterManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/Log.h"
#include "platform/physics/Collider.h"
#include "play/GameManager.h"
#include "play/GameSeeds.h"
#include "runner/PersScript.h"
#include "track/ObstacleScript.h"
#include "track/ObstacleStateHandler.h"
#include "track/TrackParentScript.h"

namespace holdrun {
namespace {

constexpr const char* kTag = "Bots";
constexpr float kDefaultJumpErrorProbability = 0.3f;  // without a skill row

// False without a track as well; obstacle lists are not built before this holds.
bool TrackIsUpdated() {
    const TrackParentScript* track = TrackParentScript::trackParentScript.Get();
    return track && track->isUpdated;
}

// Both ends are included, so neighbouring ranges share their border. The loops that use this do
// not stop at a match, so the last matching range decides.
template <class T>
bool Contains(const T& range, float d) {
    return range.MinDistance <= d && d <= range.MaxDistance;
}

}  // namespace

// BotState, TryCount and the values copied from the skill row are not visited, so a visitor does
// not see them.
void BotController::DescribeFields(FieldVisitor& v) {
    v.Setting("RetryCountUntilPerfect", RetryCountUntilPerfect);
    v.Setting("ObstacleSkipCount", ObstacleSkipCount);
    v.Setting("MistakeOnKey", MistakeOnKey);
    HumanControlledPers.Describe(v, "HumanControlledPers");
    v.Reference("Obstacles", Obstacles);
    v.State("currentObstacleIndex", currentObstacleIndex);
    v.Reference("activeObstacle", activeObstacle);
    v.Reference("nextObstacle", nextObstacle);
    v.State("isInsideObstacle", isInsideObstacle);
    v.State("NextExtraWaitTimer", NextExtraWaitTimer);
    v.State("FailedObstaclesCount", FailedObstaclesCount);
    v.State("FailNextObstacle", FailNextObstacle);
    v.State("DistanceToPlayer", DistanceToPlayer);
    v.State("RandomStopTimer", RandomStopTimer);
    v.State("NextRandomStopDuration", NextRandomStopDuration);
    v.State("CurrentSafePositionError", CurrentSafePositionError);
    v.State("CurrentIntervalError", CurrentIntervalError);
    v.State("JumpObstacleFailCount", JumpObstacleFailCount);
    // All triggers are visited under one name; the timers and jump decisions beside them are left
    // out.
    for (JumpObstacleInfo& j : JumpObstacles) v.Reference("JumpObstacles.Trigger", j.Trigger);
    v.Reference("levelObstacleSettings", levelObstacleSettings);
}

// The row is kept as an index and checked at each call. Null means that no skill row applies, and
// callers have to handle it.
const BotLevelSettings* BotController::ActiveBotSettings() const {
    if (!BotSettings || activeRowIndex < 0 || activeRowIndex >= static_cast<int>(BotSettings->Rows().size()))
        return nullptr;
    return &BotSettings->Rows()[static_cast<size_t>(activeRowIndex)];
}

// The index belongs to the settings of activeObstacle, so the two must change together;
// ProcessBotLogic works both out again every frame.
const ObstacleSettings* BotController::ActiveObstacleSettings() const {
    const ObstacleStateHandler* h = activeObstacle.Get();
    if (!h || activeSettingsIndex < 0 || activeSettingsIndex >= static_cast<int>(h->Settings.size()))
        return nullptr;
    return &h->Settings[static_cast<size_t>(activeSettingsIndex)];
}

// ---------------------------------------------------------------- the bot loop

void BotController::ProcessBotLogic(PersScript& self) {
    const float dt = Time::deltaTime();
    // A NonStop bot pays no attention to obstacles and never needs the list; only MistakeOnKey
    // holds it back.
    if (static_cast<EBotDifficultyLevel>(self.BotLevel) == EBotDifficultyLevel::NonStop) {
        MistakeOnKey ? ProcessBotStop(self) : ProcessBotRun(self);
        return;
    }
    if (!TrackIsUpdated()) return;
    // The build can fail while handlers are still initialising. The bot then leaves its touch as
    // it is and tries again next frame.
    if (!obstacleListBuiltB && !BuildObstacleList(self, true)) return;

    // Looked up afresh each frame, because both the obstacle and the skill row may have changed
    // since the last one.
    activeSettingsIndex = -1;
    if (currentObstacleIndex < static_cast<int>(Obstacles.size())) {
        const size_t i = static_cast<size_t>(currentObstacleIndex);
        EnteredObstacleInjured = false;
        activeObstacle = Obstacles[i];
        nextObstacle = i + 1 < Obstacles.size() ? Obstacles[i + 1] : Handle<ObstacleStateHandler>();
        const BotLevelSettings* row = ActiveBotSettings();
        // The subtraction turns the returned pointer into an index, which requires GetSettings to
        // return an element of the handler's own Settings.
        if (const ObstacleStateHandler* h = activeObstacle.Get())
            if (const ObstacleSettings* s = h->GetSettings(botType, row && row->UseHardObstacleSettings))
                activeSettingsIndex = static_cast<int>(s - h->Settings.data());
        // An obstacle without settings for this bot is skipped: the end state moves the index on
        // in this same frame.
        if (activeSettingsIndex < 0) BotState = EBotState::InEndSafeZone;
    } else {
        BotState = EBotState::RunningToFinish;
    }
    if (PersScript* player = PersScript::playerPersScript.Get(); player && player != &self)
        HumanControlledPers = player;

    // Catches a bot that got past the obstacle in whatever state, for instance while it was still
    // waiting. Obstacles already behind are passed this way too, one per frame.
    const ObstacleSettings* settings = ActiveObstacleSettings();
    if (BotState != EBotState::RunningToFinish && settings &&
        self.overallDistance > settings->ObstacleEndDistance)
        BotState = EBotState::InEndSafeZone;

    bool inRandomStop = false;
    if (EnableRandomStop) StepRandomStop(dt, inRandomStop);

    // The mistake holds the bot in place until it is injured; after that the flag clears and
    // normal play goes on in the same frame.
    if (MistakeOnKey) {
        if (!self.injuredB) {
            ProcessBotStop(self);
            return;
        }
        MistakeOnKey = false;
    }

    PlayerDistance = self.overallDistance;
    const ObstacleStateHandler* handler = activeObstacle.Get();
    if (handler && BotState != EBotState::RunningToFinish) {
        NextObstacleStart = handler->StartDistance;
        NextObstacleEnd = handler->EndDistance;
        ObstacleTime = handler->CurrentAnimationTime;
    }

    bool chasing = false, ignoreTimers = false, frameEnds = false;
    // Runs after the obstacle's distances are set, because it compares the player with
    // NextObstacleEnd. It may also change BotState, so it has to come before the switch.
    RelateToPlayer(self, chasing, ignoreTimers, frameEnds);
    if (frameEnds) return;

    // TryCount rises on each entry into the start safe zone. With RetryCountUntilPerfect at 2, the
    // first wait has a count of 1 and keeps its errors; the second has 2 and is perfect.
    const bool inList = currentObstacleIndex < static_cast<int>(TryCount.size());
    const bool perfect =
        chasing || (inList && static_cast<float>(TryCount[static_cast<size_t>(currentObstacleIndex)]) >=
                                  RetryCountUntilPerfect);
    // Cleared on every perfect frame, which also wipes errors drawn on entering the safe zone
    // during the frame before.
    if (perfect) {
        NextExtraWaitTimer = 0.0f;
        CurrentSafePositionError = 0.0f;
        CurrentIntervalError = 0.0f;
    }
    PerfectChase = false;

    // The state may have moved past the obstacle above; each state reads only what it needs.
    settings = ActiveObstacleSettings();
    handler = activeObstacle.Get();
    switch (BotState) {
        case EBotState::RunningToObstacle:
            if (settings) RunToObstacle(self, *settings, inRandomStop, perfect);
            break;
        case EBotState::InStartSafeZone:
            if (settings && handler) WaitInSafeZone(self, *handler, *settings, perfect, ignoreTimers, dt);
            break;
        case EBotState::RunningThroughObstacle:
            if (settings && handler)
                RunThroughObstacle(self, *handler, *settings, inRandomStop, ignoreTimers, dt);
            break;
        // Lasts a single frame and does not touch the controls, so the runner keeps its last
        // input. Progress through platforms and areas is reset here because it counts within one
        // obstacle.
        case EBotState::InEndSafeZone:
            ReachedPlatform = false;
            IntermediateAreaIndex = MovingPlatformIndex = 0;
            ++currentObstacleIndex;
            UpdateSafePositionError();
            BotState = EBotState::RunningToObstacle;
            break;
        case EBotState::RunningToFinish:
            ProcessBotRun(self);
            break;
    }
}

// The check timer stands still during a stop, so the next interval is measured from the end of the
// stop and not from its start.
void BotController::StepRandomStop(float dt, bool& inRandomStop) {
    if (RandomStopTimer > RandomStopCheckTime) {
        RandomStopTimer = 0.0f;
        if (Uniform01() > RandomStopProbability)
            NextRandomStopDuration = random.Range(RandomStopTimeMin, RandomStopTimeMax);
    }
    if (NextRandomStopDuration > 0.0f) {
        NextRandomStopDuration -= dt;
        inRandomStop = true;
    } else {
        RandomStopTimer += dt;
    }
}

// DistanceToPlayer is positive when the bot leads: a bot at 40 and a player at 55 give -15. With
// DistanceToStartChase at -10 that bot is chasing, which makes it perfect for the frame. Without a
// known player the distances keep their last values.
void BotController::RelateToPlayer(PersScript& self, bool& chasing, bool& ignoreTimers, bool& frameEnds) {
    const PersScript* player = HumanControlledPers.Get();
    if (!player) return;
    DistanceToPlayer = self.overallDistance - player->overallDistance;
    PlayerToFinishDistance = player->finishDistance - player->overallDistance;
    const BotLevelSettings* row = ActiveBotSettings();
    if (!row) return;
    // A bot in the middle of an obstacle or on its final run is left alone by both chase rules.
    const bool free = BotState != EBotState::RunningThroughObstacle && BotState != EBotState::RunningToFinish;
    if (row->ChaseByDistanceThreshold && free && DistanceToPlayer <= row->DistanceToStartChase) {
        chasing = true;
        ignoreTimers = row->ChaseIgnoringTimers;
    }
    // Once the player has passed this obstacle, the bot either gives it up altogether or only
    // drops its extra wait, depending on ChaseIgnoringTimers.
    if (row->ChasePlayerIfHeFinishedObstacle && free && player->overallDistance >= NextObstacleEnd) {
        if (row->ChaseIgnoringTimers)
            BotState = EBotState::InEndSafeZone;
        else
            NextExtraWaitTimer = 0.0f;
    }
    // One switch per obstacle: two rows that name each other for the same distance would otherwise
    // restart the approach on every frame and the bot would never move.
    if (UseVariableDifficulty && switchedOnObstacle != currentObstacleIndex) {
        // The first entry whose range matches decides. If its level is Undefined, the search ends
        // without a switch.
        for (const BotAlternativeDifficulty& a : row->AlternativeDifficulty) {
            if (!(a.MinDistanceToPlayer <= DistanceToPlayer && DistanceToPlayer <= a.MaxDistanceToPlayer))
                continue;
            if (a.DifficultyLevel == EBotDifficultyLevel::Undefined) break;
            switchedOnObstacle = currentObstacleIndex;
            ApplyBotSettings(self, a.DifficultyLevel);
            BotState = EBotState::RunningToObstacle;
            // The new row may call for other obstacle settings, and those are looked up only at
            // the start of the next frame.
            frameEnds = true;
            return;
        }
    }
}

void BotController::RunToObstacle(PersScript& self, const ObstacleSettings& s, bool inRandomStop,
                                  bool perfect) {
    if (inRandomStop) {
        ProcessBotStop(self);
        return;
    }
    // The error shifts the whole zone. With a zone from 10 to 14 and an error of 1, thresholds
    // fall between 11 and 15, so a bot at 12 stops with a chance of about one in four on that
    // frame.
    const float e = CurrentSafePositionError;
    const float end = s.SafeZoneEndDistance + e;
    // A fresh threshold every frame: the waiting point falls early in the zone more often than late.
    const float threshold = random.Range(s.SafeZoneStartDistance + e, end);
    const float d = self.overallDistance;
    // Being past the end counts as arrival too, so a long frame that carries the bot over the zone
    // does not lose the wait.
    if (d > end || (threshold <= d && d <= end)) {
        const size_t i = static_cast<size_t>(currentObstacleIndex);
        if (i < TryCount.size()) ++TryCount[i];
        BotState = EBotState::InStartSafeZone;
        failWaitTimer = 0.0f;
        // A probability of 0 rules out the random timing error. CalculateObstacleFail follows here
        // because each attempt decides anew whether it is a planned failure.
        UpdateTimingError(perfect ? 0.0f : RunTimeErrorProbability);
        CalculateObstacleFail();
        return;
    }
    ProcessBotRun(self);
}

void BotController::WaitInSafeZone(PersScript& self, const ObstacleStateHandler& h, const ObstacleSettings& s,
                                   bool perfect, bool ignoreTimers, float dt) {
    // The extra wait is used up before the obstacle is looked at, so the time spent here does not
    // count towards failWaitTimer, which SafeToGo advances.
    if (NextExtraWaitTimer > 0.0f) {
        NextExtraWaitTimer -= dt;
        ProcessBotStop(self);
        return;
    }
    bool safe = SafeToGo(h, s, perfect, dt);
    // The sign of the bend does not matter: with a limit of 0.5, both -0.6 and 0.6 let the bot go.
    if (s.ImmuneWithBend && std::fabs(self.bendRatio) > s.ImmuneBendValue) safe = true;
    // Obstacles with platforms or stoppers are entered at once, since RunThroughObstacle does the
    // waiting inside them.
    bool go = safe || h.FollowPlatforms || h.StopNearObject;
    const BotLevelSettings* row = ActiveBotSettings();
    if (row && row->CanRunIfObstacleClosed && h.RunIfClosed && h.IsClosed) go = true;
    if (row && row->UseObstacleCutStatus && h.RunIfCantCut && !h.CanCut) go = true;
    // An open obstacle further on can also release the bot, but only where the handler allows it.
    if (!go && !ignoreTimers) {
        if (!(h.RunIfNextObstacleIsOpened && NextObstacleOpen())) {
            ProcessBotStop(self);
            return;
        }
    }
    DynamicObstacleTimer = 0.0f;
    BotState = EBotState::RunningThroughObstacle;
    EnteredObstacleInjured = self.injuredB;
}

bool BotController::SafeToGo(const ObstacleStateHandler& h, const ObstacleSettings& s, bool perfect,
                             float dt) {
    const BotLevelSettings* row = ActiveBotSettings();
    // Risky windows exist only for bots on hard settings; for the others they do not count as
    // windows at all.
    const bool risky = row && row->UseHardObstacleSettings;
    // A planned failure has to know the true windows in order to miss them, so it uses no timing
    // error, just like a perfect attempt.
    const float e = FailNextObstacle || perfect ? 0.0f : CurrentIntervalError;
    bool usable = false, inWindow = false;
    for (const ObstacleTiming& w : s.SafeTimings) {
        if (w.RiskyTiming && !risky) continue;
        usable = true;
        inWindow = inWindow || h.IsSafeTime(w, e);
    }
    // An obstacle without a window this bot may use is always safe.
    if (!usable) return true;
    if (!FailNextObstacle) return inWindow;
    // A planned fail goes at an unsafe moment. Windows that cover the whole cycle have none: after
    // one cycle of waiting the bot goes anyway rather than stand there for the rest of the race.
    failWaitTimer += dt;
    return !inWindow || failWaitTimer > h.AnimationDuration;
}

void BotController::RunThroughObstacle(PersScript& self, const ObstacleStateHandler& h,
                                       const ObstacleSettings& s, bool inRandomStop, bool ignoreTimers,
                                       float dt) {
    // A random stop comes before the check for the end, so a stopped bot stays in this state until
    // the stop is over.
    if (inRandomStop && AllowStopInsideObstacle) {
        ProcessBotStop(self);
        return;
    }
    const bool nearStopper = h.StopNearObject && NearStopper(self, h);
    const bool done =
        self.overallDistance > s.ObstacleEndDistance || (h.FinishObstacleIfInjured && self.injuredB);
    if (ignoreTimers || done || (h.RunIfNextObstacleIsOpened && NextObstacleOpen())) {
        BotState = EBotState::InEndSafeZone;
        return;
    }
    // An injured bot runs on here without regard to stoppers, platforms or areas.
    if (h.RunIfInjured && self.injuredB) {
        ProcessBotRun(self);
        return;
    }
    // The first of the three kinds that applies decides alone; the result for stoppers counts only
    // when none of them does.
    bool run = !nearStopper;
    if (h.FollowPlatforms) {
        run = FollowPlatform(self, h);
    } else if (!h.IntermediateAreas.empty()) {
        run = MayRunInArea(self, h);
    } else if (h.DynamicFollowSpeed) {
        // With FollowTime 4, a safe zone ending at 20 and an obstacle ending at 40, the point is
        // at 25 after one second: a bot at 24 runs and one at 26 waits. A FollowTime of 0 gives a
        // ratio of 2, which means run freely.
        DynamicObstacleTimer += dt;
        const float k = h.FollowTime > 0.0f ? DynamicObstacleTimer / h.FollowTime : 2.0f;
        // Follows a point that moves from the safe zone's end to the obstacle's end.
        run = k > 1.0f || self.overallDistance <
                              s.SafeZoneEndDistance + (s.ObstacleEndDistance - s.SafeZoneEndDistance) * k;
    }
    run ? ProcessBotRun(self) : ProcessBotStop(self);
}

// Returns whether to run. For each platform the bot waits until the start point is close, runs
// until the stop point is close, then waits for the next platform. When no platforms are left, or
// a point is missing, it simply runs.
bool BotController::FollowPlatform(PersScript& self, const ObstacleStateHandler& h) {
    if (MovingPlatformIndex >= static_cast<int>(h.MovingPlatforms.size())) return true;
    const ObstacleMovingPlatformSettings& p = h.MovingPlatforms[static_cast<size_t>(MovingPlatformIndex)];
    const Transform* start = p.StartRunWnenCloseTransform.Get();
    const Transform* stop = p.StopAfterTransform.Get();
    if (!start || !stop) return true;
    const Transform& body = *self.transform();
    float sign = 1.0f;
    DistanceToPlatformStart =
        glm::length(body.position() - ObstacleStateHandler::GetOffsetWorldPos(body, *start, sign));
    DistanceToPlatformEnd =
        glm::length(body.position() - ObstacleStateHandler::GetOffsetWorldPos(body, *stop, sign));
    // Stays set while the bot runs, even if the start point moves out of range again; only
    // reaching the stop point clears it.
    if (DistanceToPlatformStart < p.StartRunRange) ReachedPlatform = true;
    // A waiting bot stands still unless it is trapped, in which case it keeps running.
    if (!ReachedPlatform) return self.trappedB;
    if (DistanceToPlatformEnd < p.StopRunRange) {
        ReachedPlatform = false;
        ++MovingPlatformIndex;
        return self.trappedB;
    }
    return true;
}

// Returns true between areas, in an area without timings, and when one of the area's windows is
// open. The search starts at IntermediateAreaIndex, so areas already cleared cannot stop the bot
// again.
bool BotController::MayRunInArea(const PersScript& self, const ObstacleStateHandler& h) {
    const float d = self.overallDistance;
    int found = -1;
    for (int k = std::max(IntermediateAreaIndex, 0); k < static_cast<int>(h.IntermediateAreas.size()); ++k) {
        const OstacleIntermediateArea& a = h.IntermediateAreas[static_cast<size_t>(k)];
        // The borders themselves lie outside the area, and where areas overlap the later one in
        // the list wins.
        if (a.AreaStartDistance < d && d < a.AreaEndDistance) found = k;
    }
    InsideArea = found >= 0;
    if (!InsideArea) return true;
    const OstacleIntermediateArea& area = h.IntermediateAreas[static_cast<size_t>(found)];
    if (area.RunTimings.empty() || found < IntermediateAreaIndex) return true;
    const ObstacleScript* relative = area.RelativeObstacle.Get();
    // The cycle length comes from the related obstacle if there is one, while the time compared
    // with the window is still the handler's own.
    const float cycle = relative ? relative->animationLength : h.AnimationDuration;
    for (const ObstacleTiming& w : area.RunTimings) {
        if (ObstacleStateHandler::IsSafeTime(w, h.CurrentAnimationTime, CurrentIntervalError, cycle)) {
            // Marks the area as cleared, so a window that closes while the bot is still crossing
            // does not halt it halfway.
            IntermediateAreaIndex = found + 1;
            return true;
        }
    }
    return false;
}

// Height and ground distance are tested separately, so a stopper well above or below the runner
// does not hold it even when it is directly in line.
bool BotController::NearStopper(const PersScript& self, const ObstacleStateHandler& h) const {
    const glm::vec3 body = self.transform()->position();
    for (const Handle<Transform>& stopper : h.StopperObjects) {
        const Transform* t = stopper.Get();
        if (!t) continue;
        const glm::vec3 d = t->position() - body;
        if (std::fabs(d.y) < h.VerticalStopRange && glm::length(glm::vec2(d.x, d.z)) < h.HorizontalStopRange)
            return true;
    }
    return false;
}

// An obstacle that is still opening counts as open. At the last obstacle there is no next one, and
// the answer is false.
bool BotController::NextObstacleOpen() const {
    const ObstacleStateHandler* next = nextObstacle.Get();
    const ObstacleScript* o = next ? next->Obstacle.Get() : nullptr;
    return o && (o->opened || o->isOpening);
}

// ---------------------------------------------------------------- the obstacle list

bool BotController::BuildObstacleList(PersScript& self, bool asBot) {
    // The runner's own manager takes precedence over the shared one. With neither, the list stays
    // empty but still counts as built.
    CameraSetterManager* manager = self.cameraSetterManager ? self.cameraSetterManager.Get()
                                                            : CameraSetterManager::cameraSetterManager.Get();
    std::vector<ObstacleStateHandler*> found;
    if (manager)
        for (const Handle<CameraSetter>& marker : manager->cameraSetters)
            if (marker) marker->gameObject()->GetComponentsInChildren(found);
    std::vector<ObstacleStateHandler*> configured;
    // Unconfigured handlers are dropped before the initialisation check, so they cannot hold up
    // the build. A handler found through two markers is entered once.
    for (ObstacleStateHandler* h : found) {
        if (h->NotConfigured) continue;
        if (!h->IsInitialized) return false;  // handlers initialise together; try again next frame
        if (std::find(configured.begin(), configured.end(), h) == configured.end()) configured.push_back(h);
    }
    // The walk moves forward through the list and relies on rising start distances; handlers with
    // equal starts keep the order in which they were found.
    std::stable_sort(configured.begin(), configured.end(),
                     [](const ObstacleStateHandler* a, const ObstacleStateHandler* b) {
                         return a->StartDistance < b->StartDistance;
                     });
    Obstacles.assign(configured.begin(), configured.end());
    currentObstacleIndex = 0;
    obstacleListBuiltB = true;
    // The player's list ends here, complete and without any skill settings.
    if (!asBot) return true;

    BotState = EBotState::RunningToObstacle;
    // Must come before the obstacles are skipped, because the row supplies the number to skip in
    // order.
    ApplyBotSettings(self, static_cast<EBotDifficultyLevel>(self.BotLevel));
    FindPlayer(self);
    UpdateSafePositionError();
    RemoveSkippedObstacles(self);
    // Sized after the skipping, so that each count lines up with the obstacle at the same index.
    TryCount.assign(Obstacles.size(), 0);
    if (Obstacles.empty()) BotState = EBotState::RunningToFinish;
    return true;
}

// The first runner in the game's list that is not a bot wins; the shared player handle is only the
// fallback.
void BotController::FindPlayer(const PersScript& self) {
    if (const GameManager* gm = self.gameManager.Get())
        for (const RunnerRef& r : gm->persScripts)
            if (const PersScript* p = r.Get(); p && !p->PlayAsBot) {
                HumanControlledPers = r;
                return;
            }
    if (PersScript* p = PersScript::playerPersScript.Get(); p && p != &self) HumanControlledPers = p;
}

void BotController::RemoveSkippedObstacles(const PersScript& self) {
    // Limits a count to what the list can give: negative becomes 0, too many becomes all of them
    // with a warning. The log key holds the level, the setting and the number available, so bots
    // in the same situation share one line.
    const auto clampSkip = [&](int wanted, const char* what) {
        const int available = static_cast<int>(Obstacles.size());
        if (wanted <= available) return std::max(wanted, 0);
        const std::string level = std::string(BotDifficultyLevelName(self.BotLevel));
        Log::Once(
            ELogLevel::Warning, "bots:skip:" + level + ":" + what + ":" + std::to_string(available), kTag,
            self.gameObject()->GetName() + ": " + what + " is " + std::to_string(wanted) + " (" + level +
                ") but the track has " + std::to_string(available) + " obstacles left; it skips them all");
        return available;
    };
    // The ordered skips come off the front first and the random ones from what remains. With 5
    // obstacles, 2 ordered and 4 random, 3 are left after the first step, the 4 is cut to 3 and
    // the list ends up empty.
    const int ordered = clampSkip(ObstacleSkipCountOrdered, "IgnoreOrderedObstacleCount");
    Obstacles.erase(Obstacles.begin(), Obstacles.begin() + ordered);
    const int randomSkips = clampSkip(ObstacleSkipCount, "ObstacleSkipCount");
    // The size is read again on each pass because the list shrinks; the drawn position has to stay
    // below it.
    for (int k = 0; k < randomSkips; ++k)
        Obstacles.erase(Obstacles.begin() + random.Range(0, static_cast<int>(Obstacles.size())));
}

// Starts again from the first obstacle without resetting TryCount, so earlier attempts still count
// towards a perfect one.
void BotController::RecalculateBotPosition() {
    currentObstacleIndex = 0;
    BotState = EBotState::RunningToObstacle;
    UpdateSafePositionError();
}

// ---------------------------------------------------------------- settings and errors

void BotController::ApplyBotSettings(PersScript& self, EBotDifficultyLevel level) {
    // The level is recorded even if no row exists for it; the values of the previous row then stay
    // in force.
    self.BotLevel = static_cast<int>(level);
    const BotLevelSettings* row = BotSettings ? BotSettings->Find(level) : nullptr;
    if (!row) return;
    activeRowIndex = static_cast<int>(row - BotSettings->Rows().data());
    SafePositionErrorMax = row->SafeZonePositioningErrorMax;
    RunTimeErrorProbability = row->ObstacleTimingErrorProbability;
    RunTimeErrorMax = row->ObstacleTimingError;
    SafePositionErrorProbability = row->SafeZonePositionErrorProbability;
    SafePositionErrorMin = row->SafeZonePositioningErrorMin;
    EnableRandomStop = row->EnableRandomStop;
    AllowStopInsideObstacle = row->AllowStopInsideObstacle;
    RandomStopCheckTime = row->RandomStopCheckInterval;
    RandomStopProbability = row->RandomStopProbability;
    RandomStopTimeMin = row->RandomStopDurationMin;
    RandomStopTimeMax = row->RandomStopDurationMax;
    // Applying a row starts the quota of planned failures afresh, including when the level
    // switches during a race.
    FailedObstaclesCount = row->FailRandomObstacle;
    UseVariableDifficulty = row->UseVariableDifficulty;
    ObstacleSkipCountOrdered = row->IgnoreOrderedObstacleCount;
}

// Distance ranges take precedence; the general error is drawn only when none of them matches. The
// result shifts the safe zone in RunToObstacle.
void BotController::UpdateSafePositionError() {
    CurrentSafePositionError = 0.0f;
    bool matched = false;
    if (const BotLevelSettings* row = ActiveBotSettings(); row && row->UseDistanceDependentPositionErrors)
        for (const BotDistanceRange& r : row->PositionErrors)
            if (Contains(r, DistanceToPlayer)) {
                CurrentSafePositionError = random.Range(r.MinOffset, r.MaxOffset);
                matched = true;
            }
    // Drawn whether or not a range matched. Moving it into the condition would change the numbers
    // that follow a match.
    const float r = Uniform01();
    if (!matched && SafePositionErrorProbability > r)
        CurrentSafePositionError = random.Range(SafePositionErrorMin, SafePositionErrorMax);
}

void BotController::UpdateTimingError(float runTimeErrorProbability) {
    // Drawn afresh at every obstacle: an error in seconds kept from the last obstacle would not fit
    // this obstacle's cycle.
    CurrentIntervalError = 0.0f;
    const BotLevelSettings* row = ActiveBotSettings();
    bool matched = false;
    if (row && row->UseDistanceDependentTimingErrors)
        for (const BotDistanceRange& r : row->TimingErrors)
            if (Contains(r, DistanceToPlayer)) {
                CurrentIntervalError = random.Range(r.MinOffset, r.MaxOffset);
                matched = true;
            }
    const float r = Uniform01();
    if (!matched && runTimeErrorProbability > r) {
        const ObstacleStateHandler* h = activeObstacle.Get();
        const float cycle = h ? h->AnimationDuration : 0.0f;
        // The general error is a share of the obstacle's cycle: a maximum of 0.1 on a 4-second
        // cycle gives up to 0.4 seconds either way. Offsets from the distance ranges are used as
        // they are, without scaling.
        CurrentIntervalError = random.Range(-RunTimeErrorMax, RunTimeErrorMax) * cycle;
    }
    if (!row) return;
    bool delayed = false;
    // Distance delays need a known player, since DistanceToPlayer means nothing without one;
    // otherwise the row's plain wait range applies.
    if (row->UseDistanceDependentDelays && HumanControlledPers)
        for (const BotDistanceRange& d : row->DistanceDelays)
            if (Contains(d, DistanceToPlayer)) {
                NextExtraWaitTimer = random.Range(d.MinOffset, d.MaxOffset);
                delayed = true;
            }
    if (!delayed) NextExtraWaitTimer = random.Range(row->MinExtraWaitInSafeZone, row->MaxExtraWaitInSafeZone);
}

// Puts the planned failures at the end of the race. With 10 obstacles and a quota of 2, index 7
// gives 2 < 2 and is played properly, index 8 gives 1 < 2 and index 9 gives 0 < 1, so the last two
// fail. A retry at index 8 finds the quota at 1 and is not failed again.
void BotController::CalculateObstacleFail() {
    FailNextObstacle = false;
    if (static_cast<int>(Obstacles.size()) - currentObstacleIndex - 1 < FailedObstaclesCount) {
        FailNextObstacle = true;
        --FailedObstaclesCount;
    }
}

void BotController::ProcessBotRun(PersScript& self) {
    GoingHolds(self) ? self.TouchDown() : self.TouchUp();
}

// Moves a stretching runner in full strokes: a held touch stays held until the ratio reaches 1, a
// released one stays released until it is back at 0. At 0.6 the answer therefore depends on the
// current touch, which prevents flicker in between.
bool BotController::GoingHolds(const PersScript& self) {
    if (!self.stretchB) return true;
    return self.mouseHolded ? self.stretchRatio < 1.0f : self.stretchRatio <= 0.0f;
}

void BotController::ProcessBotStop(PersScript& self) {
    // Letting go in a stretch pulls the runner in, forward: it stands still at full reach instead.
    self.stretchB ? self.TouchDown() : self.TouchUp();
}

// Takes one number from the shared race generator, so the order in which bots are seeded
// determines what each one gets. The mask clears the top bit and keeps the seed from being
// negative.
void BotController::SeedFromRace() {
    random.InitState(static_cast<int32_t>(GameSeeds::race.NextU32() & 0x7FFFFFFFu));
}

// A value of 0 never succeeds and a value of 1 always does, because Uniform01 stays below 1.
bool BotController::CheckProbability(float value) {
    return Uniform01() < value;
}

// Keeps the top 24 bits, which a float holds exactly, and divides by 2 to the power of 24. The
// largest result is 16777215/16777216, so 1 is not reached.
float BotController::Uniform01() {
    return static_cast<float>(random.NextU32() >> 8) * (1.0f / 16777216.0f);
}

// ---------------------------------------------------------------- the jump variant

void BotController::OnEnterJumpTrigger(Collider& trigger) {
    auto it = std::find_if(JumpObstacles.begin(), JumpObstacles.end(),
                           [&](const JumpObstacleInfo& j) { return j.Trigger.Get() == &trigger; });
    if (it == JumpObstacles.end()) {
        JumpObstacles.emplace_back();
        JumpObstacles.back().Trigger = &trigger;
        // Adding an entry may move the vector's storage, so the iterator is taken again
        // afterwards.
        it = JumpObstacles.end() - 1;
    }
    // Each contact restarts the timer that would otherwise remove the entry.
    it->NoTriggerTimer = 0.0f;
    it->JustTriggered = true;
    // Decided once for as long as the entry lives, so repeated contact does not roll again. With
    // an error probability of 0.3 the bot jumps about seven times in ten.
    if (!it->JumpCalculated) {
        const BotLevelSettings* row = ActiveBotSettings();
        it->CanJump = Uniform01() >= (row ? row->JumpErrorProbability : kDefaultJumpErrorProbability);
        it->JumpCalculated = true;
    }
}

void BotController::ProcessBotJumpLogic(PersScript& self) {
    const float dt = Time::deltaTime();
    // This variant does not build an obstacle list, so it applies the skill row itself on the
    // first call.
    if (!BotSettingsChecked) {
        BotSettingsChecked = true;
        JumpObstacles.reserve(8);  // a few triggers at a time; no growth while racing
        ApplyBotSettings(self, static_cast<EBotDifficultyLevel>(self.BotLevel));
        levelObstacleSettings = Engine::Get().FindObjectOfType<LevelObstacleSettings>();
        // Every bot of the level looks; one line says it.
        if (!levelObstacleSettings)
            Log::Once(ELogLevel::Error, "bots:no-level-obstacle-settings", kTag,
                      "Level Obstacle Settings not found!");
    }
    bool jump = false;
    // Runs backwards so that erasing an entry does not shift those still to be visited.
    for (size_t i = JumpObstacles.size(); i-- > 0;) {
        JumpObstacleInfo& j = JumpObstacles[i];
        j.NoTriggerTimer += dt;
        if (j.NoTriggerTimer > cNoTriggerTime) {
            JumpObstacles.erase(JumpObstacles.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!j.JustTriggered) continue;
        // A contact is used up on the frame that handles it, whether or not it leads to a jump.
        j.JustTriggered = false;
        if (j.CanJump) {
            jump = true;
            // Entries not yet visited keep their contact and their timer for the next frame.
            break;
        }
    }
    // Late in the level the bot must have failed its quota before it may jump again.
    const LevelObstacleSettings* level = levelObstacleSettings.Get();
    // With a finish at 200 and DistanceToCheckFail at 0.8, the quota matters from 160 on. A finish
    // distance of 0 skips the check and with it the division.
    if (jump && level && self.finishDistance > 0.0f &&
        self.overallDistance / self.finishDistance >= level->DistanceToCheckFail) {
        const BotLevelSettings* row = ActiveBotSettings();
        jump = JumpObstacleFailCount >= (row ? row->MinJumpFailsOnLevel : 0);
    }
    // The touch is kept down the whole time, so a jump is one more TouchDown on top of it.
    if (!self.mouseHolded) self.TouchDown();
    const GameManager* gm = self.gameManager.Get();
    // A jump that comes up before the game has started is dropped, not saved for later.
    if (jump && (!gm || gm->gameStarted)) {
        ++jumpPresses;
        self.TouchDown();
    }
}

// ---------------------------------------------------------------- the player's side

void BotController::UpdateObstacles(PersScript& self) {
    if (!TrackIsUpdated()) return;
    if (!obstacleListBuiltB && !BuildObstacleList(self, false)) return;
    if (currentObstacleIndex >= static_cast<int>(Obstacles.size())) {
        isInsideObstacle = false;
        return;
    }
    activeObstacle = Obstacles[static_cast<size_t>(currentObstacleIndex)];
    const ObstacleStateHandler* h = activeObstacle.Get();
    // Moves past at most one obstacle per call, and a handler that no longer exists is passed in
    // the same way.
    if (!h || self.overallDistance > h->EndDistance) {
        isInsideObstacle = false;
        ++currentObstacleIndex;
        return;
    }
    // Standing exactly on either border counts as outside.
    isInsideObstacle = h->StartDistance < self.overallDistance && self.overallDistance < h->EndDistance;
}

}  // namespace holdrun
