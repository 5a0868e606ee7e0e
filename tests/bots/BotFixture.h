#pragma once
// A straight test track with obstacles and their timing models, a player and bots, run frame by
// frame. Each bot's passes through its obstacles are recorded with the cycle time it went at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bots/BotController.h"
#include "bots/LevelObstacleSettings.h"
#include "camera/CameraSetter.h"
#include "camera/CameraSetterManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Log.h"
#include "play/GameSeeds.h"
#include "runner/PersScript.h"
#include "track/ObstacleScript.h"
#include "track/ObstacleStateHandler.h"
#include "track/TrackParentScript.h"

namespace holdrun::testing {

// What a test says about one obstacle.
struct TestObstacle {
    float distance = 0.0f;  // track distance of its marker; it spans 2 m from there
    float cycle = 1.0f;     // seconds
    std::vector<ObstacleTiming> windows = {{false, 0.2f, 0.4f}};
};

// A bot leaving its waiting point: which obstacle of the track, at which cycle time, and what it
// planned.
struct Pass {
    int obstacle = -1;  // index in the order the test gave
    float time = 0.0f;
    bool planned = false;  // a planned fail
    float intervalError = 0.0f;
};

class BotFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Log::ResetOnce();
        Log::SetMinLevel(ELogLevel::Warning);
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
        GameSeeds::race.InitState(11);
        handlers.clear();
        runners.clear();
        passes.clear();
        table.reset();
        engineHolder.reset();
        engineHolder = std::make_unique<Engine>();
        Engine::BuildScope build;
        GameObject* trackGo = engine().CreateGameObject("Track");
        trackGo->SetActive(false);  // its assembly steps are not under test
        track = trackGo->AddComponent<TrackParentScript>();
        track->isUpdated = true;
        TrackParentScript::trackParentScript = track;
        manager = engine().CreateGameObject("Camera Setter Manager")->AddComponent<CameraSetterManager>();
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        Log::SetMinLevel(ELogLevel::Error);
        TrackParentScript::trackParentScript.Reset();
        CameraSetterManager::cameraSetterManager.Reset();
        PersScript::playerPersScript.Reset();
    }

    // Obstacles first: their timing models then tick before the runners that read them.
    std::vector<ObstacleStateHandler*> Obstacles(const std::vector<TestObstacle>& list) {
        Engine::BuildScope build;
        std::vector<ObstacleStateHandler*> out;
        for (const TestObstacle& o : list) {
            GameObject* markerGo = engine().CreateGameObject("Marker");
            markerGo->transform()->SetPosition({0.0f, 0.0f, o.distance});
            auto* marker = markerGo->AddComponent<CameraSetter>();
            marker->trueDistance = o.distance;
            GameObject* go =
                engine().CreateGameObject("Obstacle " + std::to_string(out.size()), markerGo->transform());
            auto* script = go->AddComponent<ObstacleScript>();
            script->animationOffset = 0.37f * static_cast<float>(out.size());  // phases differ
            go->AddComponent<ClipPlayer>()->AddClip(LoopClip(o.cycle));
            auto* h = go->AddComponent<ObstacleStateHandler>();
            h->Obstacle = script;
            h->Setters = {marker};
            h->NotConfigured = false;
            h->DistanceEndOffset = 2.0f;
            ObstacleSettings s;
            s.SafeZoneStartOffset = -3.0f;
            s.SafeZoneEndOffset = -1.0f;
            s.ObstacleEndOffset = 0.5f;
            s.SafeTimings = o.windows;
            h->Settings.push_back(s);
            manager->AddObstacle(*marker);
            handlers.push_back(h);
            out.push_back(h);
        }
        return out;
    }

    PersScript* Runner(const std::string& name, bool bot,
                       EBotDifficultyLevel level = EBotDifficultyLevel::Undefined) {
        Engine::BuildScope build;
        GameObject* carrier = engine().CreateGameObject(name + " Carrier");
        GameObject* body = engine().CreateGameObject(name, carrier->transform());
        auto* r = body->AddComponent<PersScript>();
        r->isPlayer = r->isLeadingCamera = !bot;
        r->PlayAsBot = bot;
        r->BotLevel = static_cast<int>(level);
        r->bot.BotSettings = table;
        r->SetEnabled(false);  // no frame tick until the race starts
        runners.push_back(r);
        passes.emplace_back();
        return r;
    }

    // A case of a table on a fresh track.
    void Reset() {
        TearDown();
        SetUp();
    }

    // Starts every runner as the level controller does; the player is held.
    void StartRace(float finishDistance) {
        finish = finishDistance;
        for (PersScript* r : runners) {
            r->StartGame(true, finishDistance);
            if (!r->PlayAsBot) r->TouchDown();
        }
    }

    void Frame() {
        std::vector<EBotState> before;
        for (PersScript* r : runners) before.push_back(r->bot.BotState);
        engine().Tick(kDt);
        for (size_t i = 0; i < runners.size(); ++i) {
            const BotController& b = runners[i]->bot;
            if (before[i] == EBotState::InStartSafeZone && b.BotState == EBotState::RunningThroughObstacle)
                passes[i].push_back({IndexOf(b.activeObstacle.Get()), b.activeObstacle->CurrentAnimationTime,
                                     b.FailNextObstacle, b.CurrentIntervalError});
        }
    }

    // Frames until `r` crosses the finish; false when it never does within `seconds`.
    bool RunToFinish(const PersScript& r, float seconds = 120.0f) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (r.levelFinishedB) return true;
            Frame();
        }
        return r.levelFinishedB;
    }

    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i) Frame();
    }

    const std::vector<Pass>& PassesOf(const PersScript* r) const {
        for (size_t i = 0; i < runners.size(); ++i)
            if (runners[i] == r) return passes[i];
        static const std::vector<Pass> none;
        return none;
    }

    int IndexOf(const ObstacleStateHandler* h) const {
        for (size_t i = 0; i < handlers.size(); ++i)
            if (handlers[i] == h) return static_cast<int>(i);
        return -1;
    }

    static bool InWindow(const ObstacleStateHandler& h, float time, float error = 0.0f) {
        for (const ObstacleTiming& w : h.Settings[0].SafeTimings)
            if (ObstacleStateHandler::IsSafeTime(w, time, error, h.AnimationDuration)) return true;
        return false;
    }

    void Rows(std::vector<BotLevelSettings> rows) {
        table = BotLevelTable::Make(std::move(rows), "test rows");
    }

    size_t LinesWith(std::string_view text) const {
        size_t n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }

    static std::shared_ptr<AnimationClip> LoopClip(float length) {
        auto clip = std::make_shared<AnimationClip>("Cycle");
        clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0.0f, 0.0f, length, 0.0f));
        clip->SetLooping(true);
        return clip;
    }

    std::unique_ptr<Engine> engineHolder;
    Engine& engine() { return *engineHolder; }
    TrackParentScript* track = nullptr;
    CameraSetterManager* manager = nullptr;
    std::shared_ptr<const BotLevelTable> table;
    std::vector<ObstacleStateHandler*> handlers;
    std::vector<PersScript*> runners;
    std::vector<std::vector<Pass>> passes;
    std::vector<std::string> lines;
    float finish = 0.0f;
};

// A row with nothing but its level: no waits, no errors.
inline BotLevelSettings Row(EBotDifficultyLevel level) {
    BotLevelSettings s;
    s.Level = level;
    return s;
}

}  // namespace holdrun::testing
