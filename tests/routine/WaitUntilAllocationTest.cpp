// Counts heap allocations in this test program, to show a routine's waits on a condition make none
// once the routine pool has warmed up.
#include <gtest/gtest.h>

#include "../CountingNew.h"

#include <array>

#include "platform/core/Engine.h"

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
    const long before = testing::heapAllocations.load();
    for (int i = 0; i < 120; ++i) engine.Tick(kStep);
    EXPECT_EQ(testing::heapAllocations.load() - before, 0);
    EXPECT_GE(waiter->waits - waitsBefore, 40) << "the condition is tested and the routine resumes";
}

}  // namespace
}  // namespace holdrun
