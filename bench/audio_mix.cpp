// The mixer's cost on the audio thread (one device callback of 512 frames, about 11 ms of sound,
// with 1 to 32 voices) and the game thread's side of a sound (a pool's next source, its start and
// the per-frame bookkeeping, with the hand-off to the mixer). Both must allocate nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/SoundSynth.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSourcePool.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Engine.h"

#include "CountingAllocator.h"

using namespace holdrun;

namespace {

constexpr int kCallbackFrames = 512;

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before),
                                                       benchmark::Counter::kAvgIterations);
}

void BM_MixCallback(benchmark::State& state) {
    Engine engine;
    Audio::SetDevice(std::make_unique<RecordingAudioDevice>());
    AudioMixer& mixer = Audio::Mixer();
    std::vector<AudioSource*> sources;
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* s = engine.CreateGameObject("Speaker")->AddComponent<AudioSource>();
        s->clip = SoundSynth::Whoosh();
        s->loop = true;
        s->pitch = 0.8f + 0.05f * static_cast<float>(i % 8);  // resampled, as most voices are
        s->Play();
    }
    std::vector<float> out(kCallbackFrames * AudioMixer::cChannels);
    mixer.Mix(out.data(), kCallbackFrames);
    const long long before = g_allocations.load();
    for (auto _ : state) {
        mixer.Mix(out.data(), kCallbackFrames);
        benchmark::DoNotOptimize(out.data());
    }
    ReportAllocations(state, before);
    Audio::SetDevice(nullptr);
}
BENCHMARK(BM_MixCallback)->Arg(1)->Arg(8)->Arg(AudioMixer::cVoices);

void BM_PoolPlayAndFrame(benchmark::State& state) {
    Engine engine;
    Audio::SetDevice(std::make_unique<RecordingAudioDevice>());
    AudioMixer& mixer = Audio::Mixer();
    GameObject* holder = engine.CreateGameObject("Gem Sounds");
    AudioSourcePool pool = AudioSourcePool::Fill(*holder, SoundSynth::GemBlip(), 4);
    std::vector<float> out(64 * AudioMixer::cChannels);
    const long long before = g_allocations.load();
    for (auto _ : state) {
        AudioSource* s = pool.Next();
        s->Play();
        for (auto& h : pool.sources) h->Update();
        benchmark::DoNotOptimize(s->isPlaying());
        mixer.Mix(out.data(), 64);  // the audio thread's pick-up, so the hand-off never fills
    }
    ReportAllocations(state, before);
    Audio::SetDevice(nullptr);
}
BENCHMARK(BM_PoolPlayAndFrame);

}  // namespace

BENCHMARK_MAIN();
