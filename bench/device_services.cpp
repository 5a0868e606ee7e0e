// Per-frame cost of the device services: the SDK's frame with nothing pending, a haptic moment
// (most are dropped by the spacing gap) and the limiter's arithmetic. Each reports the heap
// allocations it made per iteration, which must be zero.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/core/Engine.h"
#include "platform/device/Haptics.h"
#include "platform/device/LogHaptics.h"
#include "platform/data/Preferences.h"
#include "platform/sdk/ScriptedSdk.h"
#include "services/FrameRateLimiter.h"
#include "services/HapticManager.h"

#include "CountingAllocator.h"

using namespace holdrun;

namespace {

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                       benchmark::Counter::kAvgIterations);
}

void BM_SdkFrameIdle(benchmark::State& state) {
    Engine engine;
    Sdk::Set(std::make_unique<ScriptedSdk>());
    Sdk::Get().Update(0.016f);  // initialised
    const long before = g_allocations.load();
    for (auto _ : state) Sdk::Get().Update(0.016f);
    ReportAllocations(state, before);
    Sdk::Set(nullptr);
}
BENCHMARK(BM_SdkFrameIdle);

// A device that feels and says nothing, so only the manager's own cost is measured.
struct SilentHaptics : IHaptics {
    void InitializeEngine() override {}
    void ReleaseEngine() override {}
    void Play(EHapticType) override {}
    void PlayTransient(float, float) override {}
    void PlayContinuous(float, float, float) override {}
};

template <class Device>
void BM_HapticMoment(benchmark::State& state) {
    Haptics::Set(std::make_unique<Device>());
    HapticManager::SetVibroEnabled(true);
    const long before = g_allocations.load();
    for (auto _ : state) {
        HapticManager::LightHapticImpact();
        HapticManager::Tick(0.004f);
    }
    ReportAllocations(state, before);
    Haptics::Set(nullptr);
}
BENCHMARK(BM_HapticMoment<SilentHaptics>);
BENCHMARK(BM_HapticMoment<LogHaptics>);  // the desktop fallback, with its debug line dropped by level

void BM_FrameRateLimit(benchmark::State& state) {
    float limit = 30.0f;
    float frame = 10.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FrameRateLimiter::SleepMilliseconds(limit, frame));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameRateLimit);

}  // namespace

BENCHMARK_MAIN();
