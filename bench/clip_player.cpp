// Forty obstacles' clip players in one steady-state frame: each turns a blade, moves an arm, drives
// a phase flag and a ratio and fires two events per pass. Time per frame and heap allocations per
// frame (counted by replacing the global allocator of this program).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/data/Log.h"

#include "CountingAllocator.h"

namespace {

using namespace holdrun;

constexpr int kObstacles = 40;
constexpr float kStep = 1.0f / 60.0f;

// The clip reaches these members by the strings registered below, so a renamed string must change
// in MakeClip's curves and events too.
struct PhaseScript : ComponentOf<PhaseScript> {
    bool isClosing = false;
    float ratio = 0.0f;
    // Goes up at 0.6 s and down at 0.9 s of a pass, so it does not drift however long the
    // benchmark runs.
    int actions = 0;

    void DescribeFields(FieldVisitor& v) override {
        v.State("isClosing", isClosing);
        v.State("ratio", ratio);
    }
    void DescribeMethods(MethodVisitor& m) override {
        m.Method<&PhaseScript::ActivateAction>("ActivateAction");
        m.Method<&PhaseScript::DeactivateAction>("DeactivateAction");
    }
    void ActivateAction() { ++actions; }
    void DeactivateAction() { --actions; }
};

std::shared_ptr<const AnimationClip> MakeClip() {
    auto clip = std::make_shared<AnimationClip>("Work");
    clip->SetLooping(true);
    clip->SetLength(1.5f);
    // Two whole turns in 1.5 s, 480 degrees a second: the blade ends at the angle it started from
    // and the loop shows no jump.
    clip->SetCurve("Blade/Pivot", "localEuler.z", AnimationCurve::Linear(0.0f, 0.0f, 1.5f, 720.0f));
    clip->SetCurve("Arm", "localPosition.y",
                   AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.2f}, {1.5f, 0.0f}}));
    // With constant tangents each key holds until the next: 0 up to 0.6 s, 1 up to 0.9 s, then 0,
    // so the flag switches at the same times as the two events.
    AnimationCurve closing({{0.0f, 0.0f}, {0.6f, 1.0f}, {0.9f, 0.0f}});
    closing.SetTangents(ECurveTangents::Constant);
    clip->SetFieldCurve("", "PhaseScript", "isClosing", closing);
    clip->SetFieldCurve("", "PhaseScript", "ratio", AnimationCurve::EaseInOut(0.0f, 0.0f, 1.5f, 1.0f));
    clip->AddEvent(0.6f, "ActivateAction");
    clip->AddEvent(0.9f, "DeactivateAction");
    return clip;
}

void BM_ClipPlayers(benchmark::State& state) {
    Log::SetMinLevel(ELogLevel::Error);
    Engine engine;
    const auto clip = MakeClip();
    {
        Engine::BuildScope build;
        for (int i = 0; i < kObstacles; ++i) {
            GameObject* go = engine.CreateGameObject("Obstacle " + std::to_string(i));
            GameObject* blade = engine.CreateGameObject("Blade", go->transform());
            engine.CreateGameObject("Pivot", blade->transform());
            engine.CreateGameObject("Arm", go->transform());
            go->AddComponent<PhaseScript>();
            auto* player = go->AddComponent<ClipPlayer>();
            player->AddClip(clip);
            // Obstacle 1 starts at -0.05 s and obstacle 39 at -1.95 s, which spreads the events
            // over different frames; those 30 apart share a phase, as 30 * 0.05 is one clip
            // length.
            player->GetState("Work")->SetTime(-0.05f * static_cast<float>(i));  // phase offsets
        }
    }
    // 240 steps are 4 s, enough for the latest player, 1.95 s behind, to complete a 1.5 s pass
    // before counting starts.
    for (int i = 0; i < 240; ++i) engine.Tick(kStep);  // every clip bound and playing

    long long frames = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        engine.Tick(kStep);
        ++frames;
    }
    // Taken before the counters are filled in, because adding entries to that map allocates too.
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["players"] = kObstacles;
}
BENCHMARK(BM_ClipPlayers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
