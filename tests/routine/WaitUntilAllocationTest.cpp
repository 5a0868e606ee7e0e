// Counts heap allocations in this test program, to show a routine's waits on a condition make none
// once the routine pool has warmed up.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/Engine.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace holdrun {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// Waits on conditions that capture more than a small-buffer function could hold.
struct Waiter : ComponentOf<Waiter> {
    int ticks = 0;
    int waits = 0;
    std::array<int, 8> spare{};
    Routine Loop() {
        for (;;) {
            const int due = ticks + 2;
            co_await WaitUntil([this, due, spare = spare] { return ticks >= due + spare[0]; });
            ++waits;
        }
    }
    void Update() override { ++ticks; }
};

TEST(WaitUntilAllocation, WaitingOnAConditionAllocatesNothing) {
    Engine engine;
    auto* waiter = engine.CreateGameObject("waiter")->AddComponent<Waiter>();
    engine.Tick(kStep);
    waiter->StartRoutine(waiter->Loop());
    for (int i = 0; i < 20; ++i) engine.Tick(kStep);  // warm-up
    const int waitsBefore = waiter->waits;
    const long before = gAllocations.load();
    for (int i = 0; i < 120; ++i) engine.Tick(kStep);
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_GE(waiter->waits - waitsBefore, 40) << "the condition is tested and the routine resumes";
}

}  // namespace
}  // namespace holdrun
