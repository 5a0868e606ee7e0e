#pragma once
// A bare engine with an assembled track stand-in, a log catcher and helpers to build obstacles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "camera/CameraSetter.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/Log.h"
#include "track/ObstacleScript.h"
#include "track/TrackParentScript.h"

namespace holdrun::testing {

class ObstacleFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::ResetOnce();
        Log::SetMinLevel(ELogLevel::Debug);
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        Log::SetMinLevel(ELogLevel::Error);
        TrackParentScript::trackParentScript.Reset();
    }

    void Run(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) engine.Tick(dt);
    }

    // The track the timing models wait for; `updated` as if it had finished assembling.
    TrackParentScript* Track(bool updated) {
        Engine::BuildScope build;
        GameObject* go = engine.CreateGameObject("Track");
        go->SetActive(false);  // its own assembly steps are not under test
        auto* t = go->AddComponent<TrackParentScript>();
        t->isUpdated = updated;
        TrackParentScript::trackParentScript = t;
        return t;
    }

    // A marker at track distance `distance`, its z axis along the world's.
    CameraSetter* Marker(float distance) {
        GameObject* go = engine.CreateGameObject("Marker");
        go->transform()->SetPosition({0.0f, 0.0f, distance});
        auto* s = go->AddComponent<CameraSetter>();
        s->trueDistance = distance;
        return s;
    }

    static std::shared_ptr<AnimationClip> LoopClip(float length) {
        auto clip = std::make_shared<AnimationClip>("Cycle");
        clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0.0f, 0.0f, length, 1.0f));
        clip->SetLooping(true);
        return clip;
    }

    size_t LinesWith(std::string_view text) const {
        size_t n = 0;
        for (const std::string& l : lines) n += l.find(text) != std::string::npos;
        return n;
    }

    Engine engine;
    std::vector<std::string> lines;
};

}  // namespace holdrun::testing
