// One steady-state frame of a level with three runners: time per frame and heap allocations per
// frame (counted by replacing the global allocator of this program).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "content/ContentLibrary.h"
#include "content/SimRunner.h"
#include "platform/core/Engine.h"
#include "platform/data/Localization.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "platform/anim/SplineComputer.h"
#include "play/GameManager.h"
#include "runner/PersScript.h"
#include "track/TrackParentScript.h"

#include "CountingAllocator.h"

namespace {

using namespace holdrun;

// Puts every runner back near the start, so the race goes on for as long as the benchmark runs.
void Rewind(GameManager& gm) {
    TrackParentScript* track = gm.thisTrackParentScript.Get();
    if (!track || track->splineComputers.empty()) return;
    for (auto& h : gm.persScripts) {
        PersScript* r = h.Get();
        if (!r) continue;
        r->thisTrackIndex = 0;
        r->trackLength = track->lengths[0];
        if (r->splineFollower) r->splineFollower->spline = track->splineComputers[0];
        r->thisDistance = r->overallDistance;
        r->SetNewOverallDistanceImmediately(5.0f + static_cast<float>(r->siblingIndex));
        r->thisDistance = r->overallDistance;
        r->RecalculateNextObstacle();
    }
}

void BM_FrameTick(benchmark::State& state) {
    Log::SetMinLevel(ELogLevel::Error);
    Preferences::DeleteAll();
    Localization::Load(ContentLibrary::DefaultDir() / "i18n", "English");
    ContentLibrary::Load(ContentLibrary::DefaultDir());
    SimRunner sim(SimPolicy::Hold, 3);
    GameManager* gm = nullptr;
    for (int i = 0; i < 60 * 20 && !(gm && gm->gameStarted); ++i) {
        sim.Frame();
        gm = GameManager::gameManager.Get();
    }
    if (!gm || !gm->gameStarted) {
        state.SkipWithError("the race did not start");
        return;
    }
    // Warm up: every routine frame, parameter slot and list reaches its size.
    for (int i = 0; i < 120; ++i) sim.Frame();

    long long frames = 0;
    const long long before = g_allocations.load();
    long long rewindAllocations = 0;
    for (auto _ : state) {
        sim.Frame();
        ++frames;
        if (PersScript* p = PersScript::playerPersScript.Get();
            p && p->overallDistance > gm->finishDistance - 30.0f) {
            state.PauseTiming();
            const long long a = g_allocations.load();
            Rewind(*gm);
            rewindAllocations += g_allocations.load() - a;
            state.ResumeTiming();
        }
    }
    const long long allocations = g_allocations.load() - before - rewindAllocations;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["runners"] = static_cast<double>(gm->persScripts.size());
}
BENCHMARK(BM_FrameTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
