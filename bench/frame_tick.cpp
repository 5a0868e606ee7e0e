// One steady-state frame of a level with three runners: time per frame and heap allocations per
// frame (counted by replacing the global allocator of this program, and Bullet's own), on the
// level the saved progress opens and on every track.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "camera/CameraSetterManager.h"
#include "content/ContentLibrary.h"
#include "content/SimRunner.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/Engine.h"
#include "platform/data/Localization.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "platform/physics/Physics.h"
#include "play/GameManager.h"
#include "play/LevelOverride.h"
#include "runner/PersScript.h"
#include "runner/RunnerRef.h"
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
        r->actionIndex = 0;  // the track's traversals come round again
        r->actionHolder.Reset();
    }
}

// The track with the most obstacles: every one of them built, animated and in the physics world.
int FullestTrack() {
    int best = -1;
    size_t most = 0;
    const auto& tracks = ContentLibrary::Tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (!tracks[i]) continue;
        size_t n = 0;
        for (const TrackPartData& part : tracks[i]->parts)
            for (const TrackMarkerData& m : part.markers) n += m.obstacle && m.obstacle->kindType ? 1 : 0;
        if (n > most) {
            most = n;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// A runner held by an obstacle's traversal: carried, hanging, swimming, squeezed...
bool InTraversal(const PersScript& p) {
    return p.slideB || p.landB || p.swimB || p.ropedB || p.glideB || p.platformsB || p.monkeyBarsB ||
           p.fallForwardB || p.trapFallB || p.jumpOverB || p.squeezedB || p.vacuumB || p.unvacuumB ||
           p.spinnerGrinderB || p.tarnGrinderB || p.rakedB || (p.stretchB && p.stretchRatio > 0.0f);
}

long long AllAllocations() {
    return g_allocations.load() + Physics::NativeAllocationCount();
}

// True when some runner is near the line, not only the player: a bot's finish would end the level
// and the end screens' set-up is not a race frame.
bool NearTheFinish(const GameManager& gm) {
    float leader = 0.0f;
    for (const auto& h : gm.persScripts)
        if (const PersScript* p = h.Get()) leader = std::max(leader, p->overallDistance);
    return leader > gm.finishDistance - 30.0f;
}

// Laps run before measuring: a knock-over, a cut or a near miss that first happens to a runner
// grows a pool or a list once, and that is not a steady frame.
constexpr int kWarmUpLaps = 2;

// Steady frames of a level: the level the saved progress opens (`track` -1) or the given track.
// The warm-up runs whole laps first, so every obstacle, traversal and knock-over has been met
// and each pool has its size. `boosted` keeps the player in near-miss boosts, its flames
// burning, one after another.
void RunFrames(benchmark::State& state, int track, bool boosted = false) {
    Log::SetMinLevel(ELogLevel::Error);
    Preferences::DeleteAll();
    Localization::Load(ContentLibrary::DefaultDir() / "i18n", "English");
    ContentLibrary::Load(ContentLibrary::DefaultDir());
    LevelOverride::trackIndex = track;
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
    // Through the carrier: a blade's cut replaces the player's body.
    const RunnerRef player(PersScript::playerPersScript.Get());
    if (boosted && player) player->levelInt = 2;
    auto frame = [&] {
        if (boosted && player && !player->nearMissBustB) player->NearMiss();
        sim.Frame();
    };
    for (int lap = 0; lap < kWarmUpLaps; ++lap) {
        for (int i = 0; i < 60 * 300 && !NearTheFinish(*gm); ++i) frame();
        Rewind(*gm);
    }
    for (int i = 0; i < 120; ++i) frame();

    long long frames = 0;
    long long traversing = 0;  // runner-frames in a traversal
    const long long before = AllAllocations();
    long long rewindAllocations = 0;
    // Cuts allocate (the kept body's copy, the pieces): frames that apply one are counted apart.
    long long cuts = 0, cutFrames = 0, cutAllocations = 0;
    const auto generations = [gm] {
        int n = 0;
        for (const auto& h : gm->persScripts)
            if (const PersScript* p = h.Get()) n += p->bodyGeneration;
        return n;
    };
    for (auto _ : state) {
        const int generationsBefore = generations();
        const long long frameStart = AllAllocations();
        frame();
        ++frames;
        if (const int made = generations() - generationsBefore; made > 0) {
            cuts += made;
            ++cutFrames;
            cutAllocations += AllAllocations() - frameStart;
        }
        for (const auto& h : gm->persScripts)
            if (const PersScript* p = h.Get()) traversing += InTraversal(*p) ? 1 : 0;
        if (NearTheFinish(*gm)) {
            state.PauseTiming();
            const long long a = AllAllocations();
            Rewind(*gm);
            rewindAllocations += AllAllocations() - a;
            state.ResumeTiming();
        }
    }
    const long long allocations = AllAllocations() - before - rewindAllocations;
    const double runners = static_cast<double>(gm->persScripts.size());
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["allocs_per_frame_without_cuts"] =
        benchmark::Counter(static_cast<double>(allocations - cutAllocations) /
                           static_cast<double>(std::max(1LL, frames - cutFrames)));
    state.counters["cuts"] = static_cast<double>(cuts);
    state.counters["runners"] = runners;
    // The share of runner-frames spent in a traversal.
    state.counters["traversing"] = static_cast<double>(traversing) / (runners * static_cast<double>(frames));
    state.counters["obstacles"] =
        static_cast<double>(gm->cameraSetterManager ? gm->cameraSetterManager->obstaclesScripts.size() : 0);
    if (TrackParentScript* t = gm->thisTrackParentScript.Get()) state.SetLabel(t->trackName);
    LevelOverride::trackIndex = -1;
}

void BM_FrameTick(benchmark::State& state) {
    RunFrames(state, -1);
}
BENCHMARK(BM_FrameTick)->Unit(benchmark::kMicrosecond);

void BM_FrameTickFullestTrack(benchmark::State& state) {
    RunFrames(state, FullestTrack());
}
BENCHMARK(BM_FrameTickFullestTrack)->Unit(benchmark::kMicrosecond);

void BM_FrameTickNearMissBoost(benchmark::State& state) {
    RunFrames(state, -1, true);
}
BENCHMARK(BM_FrameTickNearMissBoost)->Unit(benchmark::kMicrosecond);

// Every track, by its file's name: between them they hold every traversal.
void RegisterTracks() {
    ContentLibrary::Load(ContentLibrary::DefaultDir());
    const auto& tracks = ContentLibrary::Tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (!tracks[i]) continue;
        const std::string name =
            "BM_FrameTickTrack/" + std::filesystem::path(tracks[i]->file).stem().string();
        benchmark::RegisterBenchmark(name.c_str(), [i](benchmark::State& state) {
            RunFrames(state, static_cast<int>(i));
        })->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Log::SetMinLevel(ELogLevel::Error);
    RegisterTracks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
