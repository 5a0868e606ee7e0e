// One physics step of a level-sized scene: three runner carriers (kinematic capsules moved along
// the track, each with a body collider and an obstacle detector under it), forty obstacles whose
// blades and trigger volumes turn every step, and twenty loose debris bodies on the ground. Reports
// time and heap allocations per step (ours through operator new, Bullet's through its allocator).
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsDebug.h"
#include "platform/physics/Rigidbody.h"

#include "CountingAllocator.h"

namespace {

using namespace holdrun;

constexpr float kStep = 0.02f;
constexpr int kObstacles = 40;
constexpr int kDebris = 20;

// Turns its object about y a little every physics step, as an obstacle's clip would.
struct Spinner : ComponentOf<Spinner> {
    float degreesPerStep = 3.0f;
    void FixedUpdate() override {
        transform()->SetLocalRotation(transform()->localRotation() * Euler(0, degreesPerStep, 0));
    }
};

// Carries a runner along +z and back, so it keeps passing through the obstacles.
struct Carrier : ComponentOf<Carrier> {
    float speed = 0.15f;
    void FixedUpdate() override {
        glm::vec3 p = transform()->position();
        p.z += speed;
        if (p.z > 4.0f * kObstacles || p.z < 0.0f) speed = -speed;
        transform()->SetPosition(p);
    }
};

void BuildLevel(Engine& engine) {
    Engine::BuildScope build;
    GameObject* ground = engine.CreateGameObject("ground");
    ground->SetLayer(Layers::kGround);
    ground->transform()->SetPosition({0, -0.5f, 80});
    ground->AddComponent<BoxCollider>()->size = {12, 1, 200};
    for (int lane = 0; lane < 3; ++lane) {
        GameObject* carrier = engine.CreateGameObject("carrier");
        carrier->transform()->SetPosition(
            {2.0f * static_cast<float>(lane - 1), 1.0f, 2.0f * static_cast<float>(lane)});
        carrier->AddComponent<Rigidbody>()->isKinematic = true;
        carrier->AddComponent<SphereCollider>()->radius = 0.4f;
        carrier->AddComponent<Carrier>()->speed = 0.12f + 0.02f * static_cast<float>(lane);
        GameObject* body = engine.CreateGameObject("body", carrier->transform());
        body->SetLayer(Layers::RunnerBody(lane));
        body->SetTag("Cucumber");
        auto* capsule = body->AddComponent<CapsuleCollider>();
        capsule->radius = 0.35f;
        capsule->height = 1.6f;
        GameObject* detector = engine.CreateGameObject("detector", carrier->transform());
        auto* box = detector->AddComponent<BoxCollider>();
        box->size = {1, 1.5f, 1};
        box->isTrigger = true;
    }
    for (int i = 0; i < kObstacles; ++i) {
        GameObject* obstacle = engine.CreateGameObject("obstacle");
        obstacle->transform()->SetPosition({0, 1, 4.0f * static_cast<float>(i) + 3.0f});
        obstacle->AddComponent<Spinner>()->degreesPerStep = 2.0f + static_cast<float>(i % 5);
        GameObject* blade = engine.CreateGameObject("blade", obstacle->transform());
        blade->SetLayer(Layers::kBlade);
        blade->AddComponent<BoxCollider>()->size = {5, 0.2f, 0.3f};
        GameObject* volume = engine.CreateGameObject("volume", obstacle->transform());
        volume->SetLayer(Layers::kBlade);
        auto* trigger = volume->AddComponent<BoxCollider>();
        trigger->size = {5, 1, 0.6f};
        trigger->isTrigger = true;
    }
    for (int i = 0; i < kDebris; ++i) {
        GameObject* piece = engine.CreateGameObject("debris");
        piece->SetLayer(Layers::kDebris);
        piece->transform()->SetPosition({-3.0f + 0.3f * static_cast<float>(i % 10),
                                         0.5f + 0.4f * static_cast<float>(i / 10),
                                         1.0f + 8.0f * static_cast<float>(i)});
        if (i % 2)
            piece->AddComponent<BoxCollider>()->size = {0.3f, 0.2f, 0.4f};
        else
            piece->AddComponent<SphereCollider>()->radius = 0.15f;
        piece->AddComponent<Rigidbody>()->mass = 0.3f;
    }
}

void BM_PhysicsStep(benchmark::State& state) {
    Log::SetMinLevel(ELogLevel::Error);
    Engine engine;
    engine.RegisterScene(1, "level", [&engine] { BuildLevel(engine); });
    engine.LoadSceneNow(1);
    Time::SetFixedDeltaTime(kStep);
    // Warm up: pair caches, manifold pools and contact lists reach their size.
    for (int i = 0; i < 600; ++i) engine.Tick(kStep);

    long long steps = 0;
    const long long before = g_allocations.load();
    const long long nativeBefore = Physics::NativeAllocationCount();
    size_t contacts = 0;
    for (auto _ : state) {
        engine.Tick(kStep);  // one frame of exactly one step; the behaviours do almost nothing else
        contacts += Physics::ContactCount();
        ++steps;
    }
    const double n = static_cast<double>(steps);
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / n);
    state.counters["bullet_allocs_per_step"] =
        benchmark::Counter(static_cast<double>(Physics::NativeAllocationCount() - nativeBefore) / n);
    state.counters["contact_pairs"] = benchmark::Counter(static_cast<double>(contacts) / n);
    state.counters["objects"] = static_cast<double>(engine.objectCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
