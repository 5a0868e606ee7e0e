// A whole cut of a runner's body as it happens in play: the request on the main thread (the plane
// into the body's space and the snapshot of the drawn pose), the plane cut inline or on a cutting
// thread, and the application in the next frame (the body and skeleton copied, the kept piece
// re-skinned, the flying piece with its convex collider). The time is main-thread time: in the
// threaded variant the wait for the worker is left out. Phases are reported as counters, and heap
// allocations per cut (on every thread).
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "content/RunnerBody.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/data/Log.h"
#include "platform/physics/Collider.h"
#include "runner/PersScript.h"
#include "slicing/Cutter.h"
#include "slicing/CutterTarget.h"
#include "slicing/CutterTrigger.h"

#include "CountingAllocator.h"

namespace {

using namespace holdrun;
using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

PersScript* MakeRunner(Engine& e, Transform* carrier) {
    PersScript* pers = nullptr;
    {
        Engine::BuildScope build;
        GameObject* body = e.CreateGameObject("Pers", carrier);
        pers = body->AddComponent<PersScript>();
        RunnerBody::Build(*body, RunnerBody::LaneColor(1), RunnerBody::LaneCutColor(1));
    }
    pers->ForcedAwake();
    pers->finishDistance = 1e6f;
    return pers;
}

void BM_CutPipeline(benchmark::State& state, bool threaded) {
    Log::SetMinLevel(ELogLevel::Error);
    CutWorker::UseThreads = threaded;
    Engine e;
    GameObject* carrier = e.CreateGameObject("Carrier");
    GameObject* bladeGo = nullptr;
    {
        Engine::BuildScope build;
        bladeGo = e.CreateGameObject("Blade");
        bladeGo->transform()->SetPosition({0.0f, 1.0f, 0.0f});
        bladeGo->AddComponent<BoxCollider>()->isTrigger = true;
        bladeGo->AddComponent<CutterTrigger>()->mayCut = false;
        bladeGo->AddComponent<Cutter>()->cuttedPartLifeTime = 0.05f;
    }
    auto* trigger = bladeGo->GetComponent<CutterTrigger>();
    auto* cutter = bladeGo->GetComponent<Cutter>();
    constexpr float kStep = 1.0f / 60.0f;
    for (int i = 0; i < 5; ++i) e.Tick(kStep);

    double request = 0.0;
    double apply = 0.0;
    double snapshot = 0.0;
    double cut = 0.0;
    double idleFrame = 0.0;
    long long allocations = 0;
    long long cuts = 0;
    slicing::MeshCut meshCut;
    std::array<slicing::CutterMesh, 2> pieces;
    for (auto _ : state) {
        state.PauseTiming();
        g_counting = false;
        for (Transform* child : std::vector<Transform*>(carrier->transform()->GetChildren()))
            e.DestroyImmediate(child->gameObject());
        PersScript* runner = MakeRunner(e, carrier->transform());
        for (int i = 0; i < 4; ++i) e.Tick(kStep);  // the last cut's debris cleared, the body drawn
        const auto i0 = Clock::now();
        e.Tick(kStep);
        idleFrame += Micros(Clock::now() - i0);
        // The phases on their own, outside the timed run.
        slicing::CutterObject snap;
        const auto s0 = Clock::now();
        Cutter::TakeSnapshot(*runner->cutterTarget, snap);
        const slicing::CutterPlane plane =
            Cutter::LocalPlane(*runner->cutterTarget, {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
        const auto s1 = Clock::now();
        meshCut.Cut(snap, plane, pieces);
        const auto s2 = Clock::now();
        snapshot += Micros(s1 - s0);
        cut += Micros(s2 - s1);
        const long long before = g_allocations.load();
        g_counting = true;
        state.ResumeTiming();

        const auto r0 = Clock::now();
        cutter->Cut(*runner->cutterTarget, trigger, {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, runner, nullptr,
                    "Blade");
        const auto r1 = Clock::now();
        if (threaded) {
            state.PauseTiming();
            while (!cutter->resultsWaiting()) std::this_thread::yield();
            state.ResumeTiming();
        }
        const auto a0 = Clock::now();
        e.Tick(kStep);
        const auto a1 = Clock::now();
        request += Micros(r1 - r0);
        apply += Micros(a1 - a0);
        allocations += g_allocations.load() - before;
        ++cuts;
        if (cutter->pendingCount() != 0) state.SkipWithError("the cut was not applied in the next frame");
    }
    const double n = static_cast<double>(cuts);
    state.counters["request_us"] = request / n;
    state.counters["apply_frame_us"] = apply / n;
    state.counters["idle_frame_us"] = idleFrame / n;
    state.counters["snapshot_us"] = snapshot / n;
    state.counters["plane_cut_us"] = cut / n;
    state.counters["allocs_per_cut"] = static_cast<double>(allocations) / n;
    state.counters["triangles"] =
        static_cast<double>(RunnerBody::FillMesh() ? RunnerBody::FillMesh()->triangleCount() : 0);
    CutWorker::UseThreads = false;
}

}  // namespace

BENCHMARK_CAPTURE(BM_CutPipeline, inline, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CutPipeline, threaded, true)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
