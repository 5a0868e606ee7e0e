// Cost of placing a runner on a 300 m track path, the path work every runner does every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/anim/Spline.h"
#include "platform/data/Random.h"

namespace {

// Steps in z cycle through 12, 16 and 20, so control points are unevenly spaced. The loop stops at
// z = 300 without adding it, which leaves 19 points, the last at z = 288.
holdrun::Spline TrackPath() {
    std::vector<holdrun::SplinePoint> points;
    float z = 0.0f;
    for (int i = 0; z < 300.0f; ++i) {
        points.push_back({{9.0f * std::sin(z / 23.0f), 2.0f * std::sin(z / 41.0f), z}});
        z += 12.0f + 4.0f * float(i % 3);
    }
    holdrun::Spline spline;
    spline.SetPoints(points);
    return spline;
}

// Distances are drawn before the timed loop, from a fixed seed, so only the lookup is measured and
// runs are comparable. With 4096 entries, a power of two, the mask with 4095 wraps the index from
// 4095 to 0.
void EvaluateAtRandomDistances(benchmark::State& state) {
    const holdrun::Spline spline = TrackPath();
    holdrun::RandomStream random(7);
    std::vector<float> distances(4096);
    for (float& d : distances) d = random.Range(0.0f, spline.GetLength());
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline.EvaluateAtDistance(distances[i]));
        i = (i + 1) & 4095;
    }
}
BENCHMARK(EvaluateAtRandomDistances);

// A runner at 8 m/s and 60 frames per second.
void EvaluateRunningForward(benchmark::State& state) {
    const holdrun::Spline spline = TrackPath();
    float distance = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline.EvaluateAtDistance(distance));
        distance += 8.0f / 60.0f;
        if (distance > spline.GetLength()) distance = 0.0f;
    }
}
BENCHMARK(EvaluateRunningForward);

void ProjectNearbyPoint(benchmark::State& state) {
    const holdrun::Spline spline = TrackPath();
    const holdrun::SplineSample s = spline.EvaluateAtDistance(173.0f);
    // Projects a point 1.2 times the right vector off the curve, so the search cannot end on an
    // exact match.
    const glm::vec3 point = s.position + 1.2f * s.right;
    for (auto _ : state) benchmark::DoNotOptimize(spline.Project(point));
}
BENCHMARK(ProjectNearbyPoint);

void BuildTrackPath(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TrackPath());
}
BENCHMARK(BuildTrackPath);

}  // namespace

BENCHMARK_MAIN();
