// The plane cut of a closed skinned capsule, against CGAL's clip of the same mesh by the same plane
// (positions only, one piece, so the least CGAL does). Reports time per triangle and heap allocations
// per cut (counted by replacing this program's global allocator), then the CGAL / ours ratio per case.
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Surface_mesh.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "MeshFixtures.h"
#include "slicing/MeshCut.h"

#include "CountingAllocator.h"

namespace {

using namespace holdrun::slicing;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

constexpr int kSizes[] = {1000, 5000, 20000, 100000};

struct BenchPlane {
    glm::vec3 point;
    glm::vec3 normal;
};
const BenchPlane kPlanes[] = {
    {{0.0f, 0.03f, 0.0f}, {0.0f, 1.0f, 0.0f}},  // horizontal
    {{0.01f, 0.1f, 0.0f}, {0.3f, 1.0f, 0.2f}},  // oblique
};

const CutterMesh& Capsule(int triangles) {
    static std::map<int, CutterMesh> meshes;
    auto it = meshes.find(triangles);
    if (it == meshes.end())
        it = meshes.emplace(triangles, MeshFixtures::CapsuleWithTriangles(triangles)).first;
    return it->second;
}

size_t TriangleCount(const CutterMesh& mesh) {
    size_t count = 0;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) count += mesh.GetIndices(s).size() / 3;
    return count;
}

// The capsule welded by position (its seam and pole duplicates joined), as CGAL needs a closed mesh.
const SurfaceMesh& CgalCapsule(int triangles) {
    static std::map<int, SurfaceMesh> meshes;
    auto it = meshes.find(triangles);
    if (it != meshes.end()) return it->second;
    const CutterMesh& source = Capsule(triangles);
    SurfaceMesh mesh;
    std::map<std::array<float, 3>, SurfaceMesh::Vertex_index> welded;
    std::vector<SurfaceMesh::Vertex_index> vertexOf;
    for (glm::vec3 v : source.Vertices) {
        v += glm::vec3(0.0f);
        const std::array<float, 3> key = {v.x, v.y, v.z};
        auto found = welded.find(key);
        if (found == welded.end())
            found = welded.emplace(key, mesh.add_vertex(Kernel::Point_3(v.x, v.y, v.z))).first;
        vertexOf.push_back(found->second);
    }
    for (int s = 0; s < source.SubMeshCount(); ++s) {
        const std::vector<int>& list = source.GetIndices(s);
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            const auto a = vertexOf[static_cast<size_t>(list[i])];
            const auto b = vertexOf[static_cast<size_t>(list[i + 1])];
            const auto c = vertexOf[static_cast<size_t>(list[i + 2])];
            if (a != b && b != c && a != c) mesh.add_face(a, b, c);
        }
    }
    if (!CGAL::is_closed(mesh)) {
        std::fprintf(stderr, "[mesh_cut] the welded capsule of %d triangles is not closed\n", triangles);
        std::abort();
    }
    return meshes.emplace(triangles, std::move(mesh)).first->second;
}

void BM_MeshCut(benchmark::State& state) {
    const CutterMesh& mesh = Capsule(static_cast<int>(state.range(0)));
    const BenchPlane& p = kPlanes[state.range(1)];
    const CutterPlane plane(p.point, p.normal, p.point, p.normal);
    MeshCut cut;
    std::array<CutterMesh, 2> pieces;
    if (!cut.Cut(mesh, plane, pieces)) state.SkipWithError("the plane missed the capsule");
    const long long before = g_allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cut.Cut(mesh, plane, pieces));
        benchmark::ClobberMemory();
    }
    const double allocations = static_cast<double>(g_allocations.load(std::memory_order_relaxed) - before);
    const double triangles = static_cast<double>(TriangleCount(mesh));
    state.counters["triangles"] = triangles;
    state.counters["per_triangle"] = benchmark::Counter(
        triangles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_cut"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.counters["cap_triangles"] =
        static_cast<double>(pieces[0].GetIndices(pieces[0].SubMeshCount() - 1).size() / 3);
}

void BM_CgalClip(benchmark::State& state) {
    const SurfaceMesh& source = CgalCapsule(static_cast<int>(state.range(0)));
    const BenchPlane& p = kPlanes[state.range(1)];
    const glm::vec3 n = glm::normalize(p.normal);
    const Kernel::Plane_3 plane(n.x, n.y, n.z, -glm::dot(n, p.point));
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SurfaceMesh mesh = source;
        const long long before = g_allocations.load(std::memory_order_relaxed);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            CGAL::Polygon_mesh_processing::clip(mesh, plane, CGAL::parameters::clip_volume(true)));
        state.PauseTiming();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        state.ResumeTiming();
    }
    const double triangles = static_cast<double>(num_faces(source));
    state.counters["triangles"] = triangles;
    state.counters["per_triangle"] = benchmark::Counter(
        triangles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_cut"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void Cases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"", "oblique"})->Unit(benchmark::kMicrosecond);
    for (int size : kSizes) {
        for (int plane = 0; plane < 2; ++plane) b->Args({size, plane});
    }
}

BENCHMARK(BM_MeshCut)->Apply(Cases);
BENCHMARK(BM_CgalClip)->Apply(Cases);

// The library marks its CSV reporter as going away, but still offers the format.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
std::unique_ptr<benchmark::BenchmarkReporter> MakeCsvReporter() {
    return std::make_unique<benchmark::CSVReporter>();
}
#pragma GCC diagnostic pop

// Passes every run to the reporter of the chosen --benchmark_format, then prints CGAL's time over
// ours for every case and the 5,000-triangle cut time: under the console table, or on standard
// error when standard output is JSON or CSV for a program to read.
class RatioReporter : public benchmark::BenchmarkReporter {
  public:
    explicit RatioReporter(std::string_view format) : console(format.empty() || format == "console") {
        if (format == "json")
            inner = std::make_unique<benchmark::JSONReporter>();
        else if (format == "csv")
            inner = MakeCsvReporter();
        else  // colours only on a terminal, as the library's own choice would be
            inner = std::make_unique<benchmark::ConsoleReporter>(
                isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                      : benchmark::ConsoleReporter::OO_Tabular);
    }

    bool ReportContext(const Context& context) override {
        inner->SetOutputStream(&GetOutputStream());
        inner->SetErrorStream(&GetErrorStream());
        return inner->ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions, the median stands for the case; otherwise its one run does.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
            if (!median && run.repetitions > 1) continue;
            // Arguments "5000/oblique:1": the size first, the plane in the last digit. The name's
            // own tail carries an aggregate's suffix ("_median"), so it is not read.
            const std::string& args = run.run_name.args;
            if (args.empty()) continue;
            const Case key{std::atoi(args.c_str()), args.back() == '1'};
            const double seconds = run.GetAdjustedRealTime() / 1e6;  // the unit is microseconds
            if (run.run_name.function_name == "BM_MeshCut") ours_[key] = seconds;
            if (run.run_name.function_name == "BM_CgalClip") cgal_[key] = seconds;
        }
        inner->ReportRuns(runs);
    }

    void Finalize() override {
        inner->Finalize();
        std::FILE* out = console ? stdout : stderr;
        std::fflush(stdout);
        std::fprintf(out, "\ntriangles  plane        ours (ms)   CGAL clip (ms)   CGAL / ours   goal 20x\n");
        bool met = true;
        for (const auto& [key, ours] : ours_) {
            const auto cgal = cgal_.find(key);
            if (cgal == cgal_.end()) continue;
            const double ratio = cgal->second / ours;
            met = met && ratio >= 20.0;
            std::fprintf(out, "%9d  %-10s %11.4f %16.3f %13.1f   %s\n", key.first,
                         key.second ? "oblique" : "horizontal", ours * 1e3, cgal->second * 1e3, ratio,
                         ratio >= 20.0 ? "met" : "MISSED");
        }
        for (bool oblique : {false, true}) {
            const auto it = ours_.find({5000, oblique});
            if (it == ours_.end()) continue;
            std::fprintf(out, "5,000-triangle cut, %s plane: %.4f ms, goal under 0.2 ms: %s\n",
                         oblique ? "oblique" : "horizontal", it->second * 1e3,
                         it->second < 0.2e-3 ? "met" : "MISSED");
        }
        if (!cgal_.empty()) std::fprintf(out, "every CGAL ratio at least 20: %s\n", met ? "yes" : "no");
    }

  private:
    using Case = std::pair<int, bool>;  // triangles, oblique
    std::unique_ptr<benchmark::BenchmarkReporter> inner;
    bool console;
    std::map<Case, double> ours_;
    std::map<Case, double> cgal_;
};

// The library picks its reporter from --benchmark_format only when it is given none of ours.
std::string_view FormatFlag(int argc, char** argv) {
    constexpr std::string_view kFlag = "--benchmark_format=";
    std::string_view format;
    for (int i = 1; i < argc; ++i)
        if (std::string_view a = argv[i]; a.substr(0, kFlag.size()) == kFlag) format = a.substr(kFlag.size());
    return format;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string format(FormatFlag(argc, argv));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(format);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
