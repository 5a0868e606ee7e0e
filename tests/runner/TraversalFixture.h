/*
 * Builds a small engine world for runner tests, steps it and collects what it logs. Reset makes
 * the whole world anew, and SetUp goes through it, so a table test can call it again with another
 * frame step for its next case. Tests place markers, call StartRace and move time with Frame,
 * Seconds or RunUntil. The log sink and the static handles outlive an engine, so TearDown clears
 * them before the engine goes, and Reset starts with that same clearing.
 */
#pragma once
// One runner with the real body, rig and state machine on a straight 300 m path in a bare
// engine, run frame by frame at any frame rate; markers and obstacles are made by the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "camera/CameraSetter.h"
#include "content/RunnerBody.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "platform/physics/Rigidbody.h"
#include "runner/PersScript.h"
#include "track/ObstacleScript.h"
#include "track/TrackParentScript.h"

namespace holdrun::testing {

class TraversalFixture : public ::testing::Test {
  protected:
    static constexpr float kPathLength = 300.0f;

    void SetUp() override { Reset(); }
    void TearDown() override {
        // The sink captures this, and lines is destroyed before engineHolder, so a sink left in
        // place could write to a dead vector while the engine shuts down.
        Log::SetSink(nullptr);
        Log::SetMinLevel(ELogLevel::Error);
        TrackParentScript::trackParentScript.Reset();
        PersScript::playerPersScript.Reset();
    }

    // A fresh engine with the path and the runner, for one case of a table.
    void Reset(float dt = 1.0f / 60.0f) {
        TearDown();
        frameStep = dt;
        lines.clear();
        Preferences::Close();
        Preferences::DeleteAll();
        Log::ResetOnce();
        Log::SetMinLevel(ELogLevel::Warning);
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
        // The old engine is destroyed first; the assignment alone would build the new one while
        // the old one was still alive.
        engineHolder.reset();
        engineHolder = std::make_unique<Engine>();
        Engine::BuildScope build;
        GameObject* trackGo = engine().CreateGameObject("Track");
        track = trackGo->AddComponent<TrackParentScript>();
        track->isUpdated = true;
        trackGo->SetActive(false);  // its assembly steps are not under test
        TrackParentScript::trackParentScript = track;
        GameObject* part = engine().CreateGameObject("Part");
        auto* path = part->AddComponent<SplineComputer>();
        GameObject* nodes = engine().CreateGameObject("Nodes", part->transform());
        path->nodesParent = nodes->transform();
        engine().CreateGameObject("Node", nodes->transform());
        engine()
            .CreateGameObject("Node", nodes->transform())
            ->transform()
            ->SetLocalPosition({0, 0, kPathLength});
        path->Rebuild();
        // splineComputers and lengths run in parallel, and the length is taken after Rebuild, once
        // both nodes are in place.
        track->splineComputers = {path};
        track->lengths = {path->CalculateLength()};

        GameObject* roster = engine().CreateGameObject("Roster");
        GameObject* carrier = engine().CreateGameObject("Carrier", roster->transform());
        carrier->AddComponent<SplineFollower>();
        auto* rb = carrier->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        GameObject* body = engine().CreateGameObject("Runner", carrier->transform());
        body->AddComponent<Animator>();
        runner = body->AddComponent<PersScript>();
        runner->isPlayer = runner->isLeadingCamera = true;
        runner->splineFollower = carrier->GetComponent<SplineFollower>();
        runner->parentRigidbody = rb;
        RunnerBody::Build(*body, RunnerBody::LaneColor(1), RunnerBody::LaneCutColor(1));
        RunnerBody::AddHandHolds(*runner);
    }

    void StartRace() {
        // Passes 280 for the 300 m path. The touch stays down afterwards, as nothing here lifts
        // it.
        runner->StartGame(true, kPathLength - 20.0f);
        runner->TouchDown();
    }

    // A marker with the obstacle object under it, at `distance`.
    CameraSetter& Marker(const std::string& action, float distance, float endOffset = 0.0f) {
        Engine::BuildScope build;
        GameObject* go = engine().CreateGameObject("Marker " + action);
        go->transform()->SetPosition({0.0f, 0.0f, distance});
        auto* m = go->AddComponent<CameraSetter>();
        m->action = action;
        m->trueDistance = m->startDistance = distance;
        m->endDistanceOffset = endOffset;
        m->endDistance = distance + endOffset;
        engine().CreateGameObject("Obstacle", go->transform())->AddComponent<ObstacleScript>();
        // The two lists are filled in step and in call order, without sorting, so the order of the
        // distances is up to the test.
        track->actionsHolders.emplace_back(m);
        track->actionsDistances.push_back(distance);
        return *m;
    }
    static ObstacleScript& ObstacleOf(CameraSetter& m) {
        return *m.gameObject()->GetComponentInChildren<ObstacleScript>(true);
    }

    void Frame() { engine().Tick(frameStep); }
    void Seconds(float s) {
        // Rounds to the nearest frame count. In float, 0.5 s at 1/60 s divides to just under 30,
        // which a plain cast would cut to 29; adding 0.5 first gives 30. Less than half a frame
        // runs nothing.
        for (int i = 0; i < static_cast<int>(s / frameStep + 0.5f); ++i) Frame();
    }
    // Frames until `done`; false when it has not happened within `seconds`.
    template <class F>
    bool RunUntil(F done, float seconds = 20.0f) {
        // The condition is tested before a frame is run, so one that already holds costs no
        // frames, and the return after the loop catches one met by the last frame.
        for (int i = 0; i < static_cast<int>(seconds / frameStep); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    size_t LinesWith(std::string_view text) const {
        size_t n = 0;
        // Counts lines, not matches: a line holding the text twice adds one.
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }

    Engine& engine() { return *engineHolder; }

    std::unique_ptr<Engine> engineHolder;
    Handle<TrackParentScript> track;
    Handle<PersScript> runner;
    std::vector<std::string> lines;
    float frameStep = 1.0f / 60.0f;
};

}  // namespace holdrun::testing
