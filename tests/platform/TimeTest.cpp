/*
 * Checks that game time is kept in whole ticks, so that long sessions neither drift nor lose fixed
 * steps. FrameClock is driven directly first: BeginFrame adds a frame's real and scaled time, then
 * TakeSteps says how many fixed steps are due. The last test runs a whole Engine and compares its
 * static Time values with what a component counted.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

using namespace holdrun;

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct StepCounter : ComponentOf<StepCounter> {
    int fixed = 0;
    int waitsDone = 0;
    void FixedUpdate() override { ++fixed; }
    // Never finishes by itself; each completed wait adds one, so the count shows whether waits
    // lose time over a long run.
    Routine Waits(float seconds) {
        while (true) {
            co_await WaitForSeconds(seconds);
            ++waitsDone;
        }
    }
};

}  // namespace

TEST(FrameClockTest, TwoHundredHoursOfFixedFramesKeepExactTime) {
    // 200 hours at 60 frames a second: float seconds summed frame by frame stop advancing long before.
    FrameClock clock;
    const TimeTicks frame = Time::ToTicks(kStep);
    const int64_t frames = 200LL * 3600 * 60;
    // 43,200,000 frames, so the expected values are worked out in integers and compared exactly.
    int64_t steps = 0;
    for (int64_t i = 0; i < frames; ++i) {
        clock.BeginFrame(frame, 1.0f);
        steps += clock.TakeSteps(Time::ToTicks(0.02));
    }
    EXPECT_EQ(clock.frames, frames);
    EXPECT_EQ(clock.realTotal, frame * frames);
    EXPECT_EQ(clock.scaledTotal, frame * frames);
    EXPECT_NEAR(Time::ToSeconds(clock.scaledTotal), 200.0 * 3600.0, 0.1);
    // One step per 0.02 s of game time; what is left in the accumulator is less than one step.
    EXPECT_EQ(steps, clock.scaledTotal / Time::ToTicks(0.02));
}

TEST(FrameClockTest, VariableFrameTimesSumExactly) {
    FrameClock clock;
    // Uneven frames, among them a single tick and an empty frame, which rounding could drop or
    // count twice.
    const TimeTicks pattern[] = {Time::ToTicks(0.0071), Time::ToTicks(0.0169), Time::ToTicks(0.0333), 1, 0};
    TimeTicks expected = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        const TimeTicks t = pattern[i % 5];
        clock.BeginFrame(t, 0.5f);
        expected += t;
    }
    EXPECT_EQ(clock.realTotal, expected);
    // Half of each frame, rounded per frame: within half a tick per frame of the exact half.
    EXPECT_NEAR(static_cast<double>(clock.scaledTotal), static_cast<double>(expected) / 2.0, 1'000'000 / 2.0);
}

// Expected counts are scaled time divided by step: 600 frames of 1/60 s are 10 s, or 500 steps of
// 0.02 s. At scale 0.3 both shrink to 3 s and 0.006 s, again 500. In the capped case about 333
// steps are due per frame but 16 are taken, 160 over 10 frames.
TEST(FrameClockTest, StepsPerFrame) {
    struct Case {
        const char* name;
        float frameSeconds;
        float scale;
        float stepSeconds;
        int frames;
        int64_t expectedSteps;
    };
    const Case cases[] = {
        {"time scale 0 takes no step", kStep, 0.0f, 0.02f, 600, 0},
        {"one step per 0.02 s", kStep, 1.0f, 0.02f, 600, 500},
        {"a frame the length of a step takes one", 0.02f, 1.0f, 0.02f, 600, 600},
        {"slow motion scales the step with the time", kStep, 0.3f, 0.3f * 0.02f, 600, 500},
        {"a long frame is capped at 16 steps", 1.0f / 3.0f, 1.0f, 0.001f, 10, 160},
    };
    for (const Case& c : cases) {
        FrameClock clock;
        int64_t steps = 0;
        for (int i = 0; i < c.frames; ++i) {
            clock.BeginFrame(Time::ToTicks(c.frameSeconds), c.scale);
            steps += clock.TakeSteps(Time::ToTicks(c.stepSeconds));
        }
        EXPECT_EQ(steps, c.expectedSteps) << c.name;
    }
}

TEST(FrameClockTest, SecondsConvertSafely) {
    // A tick is a nanosecond. Negative, NaN and infinite seconds become 0, while a finite value
    // that is too large stays positive.
    EXPECT_EQ(Time::ToTicks(1.5), 1'500'000'000);
    EXPECT_EQ(Time::ToTicks(-1.0), 0);
    EXPECT_EQ(Time::ToTicks(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Time::ToTicks(std::numeric_limits<double>::infinity()), 0);
    EXPECT_GT(Time::ToTicks(1e30), 0) << "huge values saturate instead of overflowing";
}

TEST(EngineTimeTest, EngineCountsFramesStepsAndWaitsExactly) {
    Engine engine;
    auto* counter = engine.CreateGameObject("c")->AddComponent<StepCounter>();
    // This tick comes before the routine starts, which is why the totals below are frames + 1.
    engine.Tick(kStep);
    counter->StartRoutine(counter->Waits(0.5f));
    const int frames = 60 * 60 * 20;  // twenty minutes
    for (int i = 0; i < frames; ++i) engine.Tick(kStep);
    EXPECT_EQ(Time::frameCount(), frames + 1);
    EXPECT_EQ(Time::timeTicks(), (frames + 1) * Time::ToTicks(kStep));
    EXPECT_FLOAT_EQ(Time::time(), static_cast<float>(Time::ToSeconds(Time::timeTicks())));
    EXPECT_EQ(Time::physicsStepCount(), counter->fixed);
    // Twenty minutes hold 60,000 steps of 0.02 s and 2,400 waits of half a second; one either way
    // is allowed for the boundary.
    EXPECT_NEAR(counter->fixed, 50 * 60 * 20, 1);
    EXPECT_NEAR(counter->waitsDone, 2 * 60 * 20, 1);

    Time::SetTimeScale(0.0f);
    const int before = counter->fixed;
    const TimeTicks scaledBefore = Time::timeTicks();
    for (int i = 0; i < 100; ++i) engine.Tick(kStep);
    EXPECT_EQ(counter->fixed, before) << "no physics step at time scale 0";
    EXPECT_EQ(Time::timeTicks(), scaledBefore);
    // Unscaled time runs on while scaled time stands still: 1 + frames + 100 ticks of the engine.
    EXPECT_EQ(Time::unscaledTimeTicks(), (frames + 101) * Time::ToTicks(kStep));
}
