// The CPU side of drawing a level: skinning the three runner bodies (what the draw pass and the
// cut's snapshot do every frame) and laying out and spelling the interface. Each case also
// reports heap allocations per iteration, which must be zero once warm.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "content/RunnerBody.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/scene/SkinnedMeshRenderer.h"
#include "platform/ui/Text.h"

#include "CountingAllocator.h"

using namespace holdrun;

namespace {

struct Runners {
    Engine engine;
    std::vector<SkinnedMeshRenderer*> renderers;
    Runners() {
        Engine::BuildScope scope;
        for (int lane = 0; lane < 3; ++lane) {
            GameObject* body = engine.CreateGameObject("Runner");
            body->transform()->SetPosition({(lane - 1) * 1.2f, 0.0f, 0.0f});
            RunnerBody::Build(*body, RunnerBody::LaneColor(lane), RunnerBody::LaneCutColor(lane));
            auto* a = body->GetComponent<Animator>();
            a->SetBool("RunB", true);
            a->SetFloat("RunSpeed", 2.5f);
            body->GetComponentsInChildren(renderers);
        }
    }
};

void Report(benchmark::State& state, long before) {
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                                                       static_cast<double>(state.iterations()));
}

// One frame of the three bodies: the run clip poses the rigs, then every renderer is skinned.
void BM_SkinThreeRunners(benchmark::State& state) {
    Runners r;
    int vertices = 0;
    for (auto* smr : r.renderers) vertices += static_cast<int>(smr->sharedMesh->vertices.size());
    for (int i = 0; i < 3; ++i) {  // warm the pose buffers and the animator's parameters
        r.engine.Tick(1.0f / 60.0f);
        for (auto* smr : r.renderers) smr->CurrentPose();
    }
    const long before = g_allocations.load();
    for (auto _ : state) {
        g_counting = true;
        r.engine.Tick(1.0f / 60.0f);
        for (auto* smr : r.renderers) benchmark::DoNotOptimize(&smr->CurrentPose());
        g_counting = false;
    }
    Report(state, before);
    state.counters["vertices"] = vertices;
    state.SetItemsProcessed(state.iterations() * vertices);
}
BENCHMARK(BM_SkinThreeRunners)->Unit(benchmark::kMicrosecond);

// The cut's snapshot of one posed body into a reused mesh.
void BM_BakeBody(benchmark::State& state) {
    Runners r;
    r.engine.Tick(1.0f / 60.0f);
    SkinnedMeshRenderer* body = r.renderers.front();
    Mesh baked;
    body->BakeMesh(baked);
    const long before = g_allocations.load();
    for (auto _ : state) {
        g_counting = true;
        body->BakeMesh(baked);
        g_counting = false;
        benchmark::DoNotOptimize(baked.vertices.data());
    }
    Report(state, before);
}
BENCHMARK(BM_BakeBody)->Unit(benchmark::kMicrosecond);

// The in-race display's layout, hit test and glyphs, with the gem count changing every frame.
void BM_InterfaceLayout(benchmark::State& state) {
    Engine engine;
    GameObject* root = engine.CreateGameObject("Canvas");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    std::vector<Text*> texts;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = engine.CreateGameObject("Label", root->transform());
        go->AddComponent<RectTransform>()->Place({0.5f, 1.0f}, {0.0f, -40.0f - 100.0f * i}, {400.0f, 90.0f});
        auto* t = go->AddComponent<Text>();
        t->text = "Level 12";
        texts.push_back(t);
    }
    int frame = 0;
    auto once = [&] {
        // As the event system does each frame: every canvas in order, laid out, hit-tested.
        benchmark::DoNotOptimize(EventSystem::RaycastAt({540.0f, 900.0f}, 1080, 1920));
        texts[0]->text.assign(frame++ % 2 ? "123" : "124");
        for (const auto& item : canvas->drawList())
            if (auto* t = dynamic_cast<Text*>(item.graphic))
                benchmark::DoNotOptimize(t->Glyphs(item.rect->screenRect, 1.0f).data());
    };
    once();
    once();
    const long before = g_allocations.load();
    for (auto _ : state) {
        g_counting = true;
        once();
        g_counting = false;
    }
    Report(state, before);
}
BENCHMARK(BM_InterfaceLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
