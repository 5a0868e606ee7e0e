/*
 * Checks how the frame limiter computes its sleep, how a preset puts a quality level in force, and
 * how a measured level travels to a platform's setter. A measurement is a routine advanced by
 * engine ticks; its callback hands the level to QualityManager::SelectQuality, which passes it to
 * the setter. Paths that change nothing are recognised by their log lines, which the fixture
 * collects. The log sink, quality level and time scale are shared static state, so the fixture
 * sets a known level first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/data/Log.h"
#include "platform/scene/QualitySettings.h"
#include "platform/core/Time.h"
#include "services/AndroidQualitySetter.h"
#include "services/FrameRateLimiter.h"
#include "services/QualityManager.h"
#include "services/QualityPresetManager.h"

using namespace holdrun;

namespace {

class QualityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
        QualitySettings::SetQualityLevel(1);
    }
    // The sink captures this fixture, and lines is destroyed before engine, being declared after
    // it. Removing the sink here keeps anything logged during engine's destruction away from a
    // dead vector.
    void TearDown() override { Log::SetSink(nullptr); }
    bool Logged(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool LoggedStartingWith(const std::string& start) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }

    Engine engine;
    std::vector<std::string> lines;
};

// A measurement that takes two frames and picks High.
struct TwoFrameSelector : IQualityLevelSelector {
    // Calls qualitySetter without testing it. An empty std::function would throw there, so a
    // caller with no callback of its own has to pass a working one.
    Routine GetQualityLevel(std::function<void(EVisualQalityLevel)> qualitySetter) override {
        co_await NextFrame();
        co_await NextFrame();
        qualitySetter(EVisualQalityLevel::High);
    }
};

struct RecordingSetter : ComponentOf<RecordingSetter, QualityLevelSetterBase> {
    std::vector<std::string> calls;
    ERuntimePlatform Platform() const override { return ERuntimePlatform::Android; }
    void SetHigh() override { calls.push_back("High"); }
    void SetLow() override { calls.push_back("Low"); }
    void SetMaximum() override { calls.push_back("Maximum"); }
    void SetMedium() override { calls.push_back("Medium"); }
    void SetMinimum() override { calls.push_back("Minimum"); }
};

}  // namespace

TEST(FrameRateLimiter, SleepsWhatIsLeftOfTheFrame) {
    struct Case {
        float maxFrames, frameMs;
        int sleepMs;
        float limitAfter;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With 30 frames a frame may last 33.3 ms; 10 ms are used, so 23 remain after truncation.
    // Limits of 2 and -1 are raised to 4, giving 250 ms less the time used. At 60 and above no
    // sleep is asked even for an unused frame, while 59 still gives 16. A NaN frame time has to
    // yield 0, since converting NaN to int is undefined.
    for (const Case c :
         {Case{30.0f, 10.0f, 23, 30.0f}, Case{2.0f, 10.0f, 240, 4.0f}, Case{-1.0f, 0.0f, 250, 4.0f},
          Case{30.0f, 40.0f, 0, 30.0f}, Case{59.0f, 0.0f, 16, 59.0f}, Case{60.0f, 0.0f, 0, 60.0f},
          Case{9999.0f, 0.0f, 0, 9999.0f}, Case{30.0f, nan, 0, 30.0f}}) {
        float limit = c.maxFrames;
        EXPECT_EQ(FrameRateLimiter::SleepMilliseconds(limit, c.frameMs), c.sleepMs)
            << c.maxFrames << " " << c.frameMs;
        EXPECT_EQ(limit, c.limitAfter);
    }
}

TEST_F(QualityTest, TheLimiterSleepsTheMainThreadEachFrame) {
    auto* limiter = engine.CreateGameObject("Limiter")->AddComponent<FrameRateLimiter>();
    std::vector<int> slept;
    limiter->sleep = [&](int ms) { slept.push_back(ms); };
    engine.Tick(0.01f);
    EXPECT_TRUE(slept.empty()) << "9999 does nothing";
    limiter->MaxFrames = 30.0f;
    // Scaled time stands still, yet the expected 23 ms still come from a 10 ms frame: the limiter
    // has to measure unscaled time, or a paused game would get a different sleep.
    Time::SetTimeScale(0.0f);
    engine.Tick(0.01f);
    EXPECT_EQ(slept, std::vector<int>{23});
}

TEST_F(QualityTest, ThePresetSetsTheQualityInForce) {
    struct Case {
        bool onBeta;
        IPhone iphone;
        int level;
    };
    for (const Case c : {Case{false, IPhone::IphoneHigh, 1}, Case{true, IPhone::IPhoneLow, 0},
                         Case{true, IPhone::IPhoneMedium, 1}, Case{true, IPhone::IphoneHigh, 2},
                         Case{true, IPhone::ULTRA_LOW, 0}}) {
        // Level 2 differs from the expected result in every case but the beta IphoneHigh one, so a
        // preset that did nothing would be caught.
        QualitySettings::SetQualityLevel(2);
        GameObject* go = nullptr;
        QualityPresetManager* preset = nullptr;
        {
            // Both fields are set while the build scope is open, and the level is checked right
            // after it closes without a tick, so the preset has to act on its final fields as the
            // scope ends.
            Engine::BuildScope build;
            go = engine.CreateGameObject("Quality");
            preset = go->AddComponent<QualityPresetManager>();
            preset->onBeta = c.onBeta;
            preset->iphone = c.iphone;
        }
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        EXPECT_EQ(QualityPresetManager::qualitySettings.Get(), preset);
        if (!c.onBeta) {
            // Outside the beta the chosen IphoneHigh is overwritten with IPhoneMedium, which is
            // why that case expects level 1.
            EXPECT_EQ(preset->iphone, IPhone::IPhoneMedium);
        }
        engine.DestroyImmediate(go);
    }
}

TEST_F(QualityTest, WithoutAWorkingSelectorNothingChanges) {
    engine.CreateGameObject("No setters")->AddComponent<QualityManager>()->ApplyOnAwake = true;
    EXPECT_TRUE(Logged("[Quality Manager]: No quality setters found!"));

    {
        Engine::BuildScope build;
        GameObject* go = engine.CreateGameObject("Quality");
        auto* manager = go->AddComponent<QualityManager>();
        manager->ApplyOnAwake = true;
        manager->QualitySetters.push_back(go->AddComponent<AndroidQualitySetter>());
    }
    EXPECT_TRUE(Logged("[Quality Manager]: Quality selector for platform \"LinuxPlayer\" not found!"));

    auto* manager = engine.FindObjectOfType<QualityManager>();
    lines.clear();
    manager->SelectQuality(ERuntimePlatform::Android);  // the Android measurement is not written yet
    for (int i = 0; i < 3; ++i) engine.Tick(0.02f);
    EXPECT_FALSE(LoggedStartingWith("[Quality Manager]: Selected quality level"));
    EXPECT_FALSE(LoggedStartingWith("[Quality Manager]: Applying"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(engine.routineCount(), 0u) << "the failed evaluation is over";

    manager->EvaluateQuality(nullptr, nullptr);
    EXPECT_TRUE(Logged("[Quality Manager]: Quality selector is null! Quality settings will not be changed."));
}

TEST_F(QualityTest, AMeasuredLevelGoesToTheSetterOfItsPlatform) {
    QualityManager* manager = nullptr;
    RecordingSetter* setter = nullptr;
    {
        Engine::BuildScope build;
        GameObject* go = engine.CreateGameObject("Quality");
        manager = go->AddComponent<QualityManager>();
        setter = go->AddComponent<RecordingSetter>();
        // The null entry comes first so that the search for a setter has to step over it to reach
        // the Android one.
        manager->QualitySetters = {nullptr, setter};
    }
    manager->EvaluateQuality(std::make_shared<TwoFrameSelector>(), [&](EVisualQalityLevel level) {
        manager->SelectQuality(ERuntimePlatform::Android, level);
    });
    engine.Tick(0.02f);
    EXPECT_TRUE(setter->calls.empty()) << "the measurement takes two frames";
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_TRUE(Logged("[Quality Manager]: Selected quality level: High"));
    EXPECT_TRUE(Logged("[Quality Manager]: Applying quality settings -> Android (High)"));
    EXPECT_EQ(setter->calls, std::vector<std::string>{"High"});
    EXPECT_EQ(manager->SelectedQuality, EVisualQalityLevel::High);

    manager->SelectQuality(ERuntimePlatform::IPhonePlayer, EVisualQalityLevel::Low);
    EXPECT_TRUE(Logged("[Quality Manager]: Quality setter for platform \"IPhonePlayer\" not found!"));
    EXPECT_EQ(setter->calls.size(), 1u);

    manager->EvaluateQuality(std::make_shared<TwoFrameSelector>(), nullptr);
    for (int i = 0; i < 3; ++i) engine.Tick(0.02f);
    EXPECT_TRUE(Logged("[Quality Manager]: Quality evaluator callback is null!"));
}
