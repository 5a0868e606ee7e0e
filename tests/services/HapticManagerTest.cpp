/*
 * Checks the haptic and sound switches, the gap between haptics, and the tuning values with the
 * panel rows made from them. A recording device stands behind Haptics, so tests read what reached
 * it instead of feeling it. The services keep their state in statics and in Preferences, which is
 * why the fixture resets both: Launch clears the statics, and Restart also reopens the store from
 * disk. Tests about persistence call Restart first, since SetUp leaves no file open and values set
 * then would be lost at the next Restart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Preferences.h"
#include "platform/device/Haptics.h"
#include "platform/device/RecordingHaptics.h"
#include "services/HapticManager.h"
#include "services/SettingsManager.h"
#include "services/TuningRows.h"

using namespace holdrun;

namespace {

class HapticManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Preferences::Close();
        Preferences::DeleteAll();
        Launch();
        auto rec = std::make_unique<RecordingHaptics>();
        // Haptics takes ownership in the next line, so this raw pointer is good until TearDown
        // sets the device to null.
        haptics = rec.get();
        Haptics::Set(std::move(rec));
        // The directory carries the test's name, so tests run side by side do not share a store,
        // and clearing it first drops anything an aborted run left behind.
        store = std::filesystem::temp_directory_path() /
                ("holdrun-haptics-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(store);
        std::filesystem::create_directories(store);
    }
    void TearDown() override {
        Haptics::Set(nullptr);
        // The store is closed before its directory is removed, so the database file is no longer
        // open when it is deleted.
        Preferences::Close();
        Preferences::DeleteAll();
        std::filesystem::remove_all(store);
    }
    // A fresh process: the statics start over, the store is whatever is on disk.
    static void Launch() {
        // With this flag down the next use of the manager initialises again from Preferences, and
        // a zero gap lets the first haptic through.
        HapticManager::isInitialized = false;
        HapticManager::_interVibrationTime = 0.0f;
    }
    void Restart() {
        Preferences::Close();
        // Coming after Close, this empties the values in memory and leaves the file alone, so
        // whatever a test reads after Open came from disk.
        Preferences::DeleteAll();
        Preferences::Open(store / "prefs.db");
        Launch();
    }

    RecordingHaptics* haptics = nullptr;
    std::filesystem::path store;
};

}  // namespace

TEST_F(HapticManagerTest, FirstInitialisationStoresVibrationOffAndSoundOn) {
    EXPECT_FALSE(HapticManager::VibroEnabled());
    // The fallback of 1 differs from the expected 0, so a key that was not written fails here.
    EXPECT_EQ(Preferences::GetInt("Vibro", 1), 0);
    EXPECT_TRUE(Preferences::HasKey("Sound"));
    EXPECT_TRUE(HapticManager::SoundEnabled());
    HapticManager::LightHapticImpact();
    EXPECT_EQ(haptics->played(), 0u);

    HapticManager::SetVibroEnabled(true);
    // Only the statics start over here; the stored switch stays, and the new initialisation must
    // read it rather than write the default again.
    Launch();
    EXPECT_TRUE(HapticManager::VibroEnabled()) << "a stored choice is not overwritten";
    ASSERT_FALSE(haptics->calls.empty());
    EXPECT_EQ(haptics->calls.back().kind, HapticCall::EKind::EngineOn);
}

TEST_F(HapticManagerTest, HapticsWithinTheGapPlayOnce) {
    HapticManager::SetVibroEnabled(true);
    // Drops the calls made by switching vibration on, leaving the haptics below.
    haptics->calls.clear();
    HapticManager::LightHapticImpact();
    // Light, selection and tuned haptics share one timer, so the three calls after the first are
    // refused whatever their kind.
    HapticManager::LightHapticImpact();
    HapticManager::SelectionHapticImpact();
    HapticManager::HapticImpact(0.5f, 0.5f);
    EXPECT_EQ(haptics->played(), 1u);
    HapticManager::Tick(0.02f);
    HapticManager::LightHapticImpact();
    EXPECT_EQ(haptics->played(), 1u) << "0.02 s is inside the 0.025 s gap";
    // Brings the time since the first haptic to 0.03 s, past the 0.025 s gap. It also shows that a
    // refused call does not restart the gap: counted from the attempt at 0.02 s, just 0.01 s would
    // have gone by.
    HapticManager::Tick(0.01f);
    HapticManager::ContinuousHaptic(0.1f, 0.1f, 0.1f);
    ASSERT_EQ(haptics->played(), 2u);
    EXPECT_EQ(haptics->calls.back().kind, HapticCall::EKind::Continuous);
}

TEST_F(HapticManagerTest, AHeavyHapticBlocksForItsGapEvenWithVibrationOff) {
    ASSERT_FALSE(HapticManager::VibroEnabled());
    // The result tells whether the gap was open, not whether the device played: it is true here
    // with vibration off, and the call still starts the 0.1 s gap that refuses the next one.
    EXPECT_TRUE(HapticManager::HeavyHapticImpact());
    EXPECT_EQ(haptics->played(), 0u);
    EXPECT_FALSE(HapticManager::HeavyHapticImpact());
    HapticManager::SetVibroEnabled(true);
    // Switching vibration on does not clear a running gap. After 0.09 s the medium haptic is
    // refused, and the further 0.02 s makes 0.11 s, so the heavy one passes.
    HapticManager::Tick(0.09f);
    HapticManager::MediumHapticImpact();
    EXPECT_EQ(haptics->played(), 0u) << "still inside the 0.1 s heavy gap";
    HapticManager::Tick(0.02f);
    EXPECT_TRUE(HapticManager::HeavyHapticImpact());
    ASSERT_EQ(haptics->played(), 1u);
    EXPECT_EQ(haptics->calls.back().type, EHapticType::HeavyImpact);
}

TEST_F(HapticManagerTest, TunedHapticsReachTheDeviceInRange) {
    HapticManager::SetVibroEnabled(true);
    struct Case {
        float intensity, sharpness, wantIntensity, wantSharpness;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Covers a value in range, one above and one below it (1.5 becomes 1, -0.2 becomes 0), and
    // NaN, which must become 0. NaN needs its own case because comparisons with it are false, so a
    // plain min and max clamp can let it through.
    for (const Case c : {Case{70 / 100.0f, 10 / 100.0f, 0.7f, 0.1f}, Case{150 / 100.0f, -0.2f, 1.0f, 0.0f},
                         Case{nan, 0.3f, 0.0f, 0.3f}}) {
        haptics->calls.clear();
        // No time passes between the cases, so without this the gap from one case would swallow
        // the haptic of the next.
        HapticManager::_interVibrationTime = 0.0f;
        HapticManager::HapticImpact(c.intensity, c.sharpness);
        ASSERT_EQ(haptics->calls.size(), 1u);
        EXPECT_FLOAT_EQ(haptics->calls[0].intensity, c.wantIntensity);
        EXPECT_FLOAT_EQ(haptics->calls[0].sharpness, c.wantSharpness);
    }
}

TEST_F(HapticManagerTest, TheGapRunsDownInRealTimeWhileASceneHoldsTheComponent) {
    Engine engine;
    HapticManager::SetVibroEnabled(true);
    engine.CreateGameObject("Haptics")->AddComponent<HapticManager>();
    engine.CreateGameObject("Second")->AddComponent<HapticManager>();
    engine.Tick(0.01f);
    Time::SetTimeScale(0.0f);  // the run-or-wait overlay freezes the game
    HapticManager::LightHapticImpact();
    // With the time scale at zero the gap must still run on real time. The attempt after this
    // frame comes at 0.01 s of the 0.025 s and is refused; two more frames make 0.03 s and the
    // last one plays.
    engine.Tick(0.01f);
    HapticManager::LightHapticImpact();
    EXPECT_EQ(haptics->played(), 1u) << "a second component must not run the timer twice as fast";
    engine.Tick(0.01f);
    engine.Tick(0.01f);
    HapticManager::LightHapticImpact();
    EXPECT_EQ(haptics->played(), 2u);
}

TEST_F(HapticManagerTest, SwitchesSurviveARestart) {
    Restart();
    // Both switches are set against their first-launch values, sound on and vibration off, so
    // falling back to the defaults would fail. The second round sets them back, which shows that a
    // stored value can be replaced.
    HapticManager::SetSoundEnabled(false);
    HapticManager::SetVibroEnabled(true);
    Restart();
    EXPECT_FALSE(HapticManager::SoundEnabled());
    EXPECT_TRUE(HapticManager::VibroEnabled());
    HapticManager::SetSoundEnabled(true);
    HapticManager::SetVibroEnabled(false);
    Restart();
    EXPECT_TRUE(HapticManager::SoundEnabled());
    EXPECT_FALSE(HapticManager::VibroEnabled());
}

TEST_F(HapticManagerTest, TheSoundSwitchGatesEverySourceFromTheStoreOn) {
    Restart();
    HapticManager::SetSoundEnabled(false);
    EXPECT_TRUE(AudioListener::muted());
    HapticManager::SetSoundEnabled(true);
    EXPECT_FALSE(AudioListener::muted());

    // A launch with sound switched off is silent from the loading scene's first frame.
    HapticManager::SetSoundEnabled(false);
    Restart();
    // The mute flag is static and Restart does not touch it, so it is cleared by hand; the mute
    // seen below can then come only from the new component reading the store. Added outside a
    // build scope, the component acts at once, with no frame run.
    AudioListener::SetMuted(false);
    Engine engine;
    engine.CreateGameObject("Device Services")->AddComponent<HapticManager>();
    EXPECT_TRUE(AudioListener::muted());
    // Leaves the listener audible for tests that run later in the same process.
    AudioListener::SetMuted(false);
}

TEST_F(HapticManagerTest, FirstLaunchWritesTheTuningDefaultsOnce) {
    Restart();
    EXPECT_TRUE(SettingsManager::WriteFirstLaunchDefaults());
    // This stored 0 marks the defaults as written. It survives the Restart below, where the second
    // call returns false and leaves the tuned values alone.
    EXPECT_EQ(Preferences::GetInt("SetDefaultSettings", 1), 0);
    // The keys are matched as stored text, so their spelling, spaces and capitals have to stay as
    // they are here.
    const std::pair<const char*, int> expected[] = {
        {"ScreenShots", 0},
        {"Button Tutorial Shown", 0},
        {"Start On Timer", 0},
        {"Start Timer", 100},
        {"Pers In Use", 0},
        {"Level", 1},
        {"Time Scale", 100},
        {"Acceleration", 50},
        {"Deceleration", 100},
        {"Max Speed", 120},
        {"Crowl Speed", 205},
        {"Start Setting", 0},
        {"Haptic By Step", 1},
        {"Haptic Line Distance", 10},
        {"Haptic Line Intensity", 30},
        {"Haptic Line Sharpness", 20},
        {"Hit Haptic Intensity", 70},
        {"Hit Haptic Sharpness", 10},
        {"Slice Haptic Intensity", 60},
        {"Slice Haptic Sharpness", 0},
        {"Saw Haptic Intensity", 10},
        {"Saw Haptic Sharpness", 10},
        {"Saw Haptic Duration", 10},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_TRUE(Preferences::HasKey(key)) << key;
        EXPECT_EQ(Preferences::GetInt(key, -1), value) << key;
    }
    Preferences::SetInt("Max Speed", 150);  // the developer panel tuned it
    Preferences::SetInt("Level", 7);        // and the player got on
    Restart();
    EXPECT_FALSE(SettingsManager::WriteFirstLaunchDefaults());
    EXPECT_EQ(Preferences::GetInt("Max Speed", 0), 150);
    EXPECT_EQ(Preferences::GetInt("Level", 0), 7);
}

TEST_F(HapticManagerTest, TheTuningPanelKeepsItsValuesInBounds) {
    EXPECT_EQ(SettingsManager::SliderRange(120), std::make_pair(60, 180));
    // The offset is half the value cut to a whole number: 5 gives 2, so the range is 3 to 7. A
    // negative value still puts the lower bound first, -7 before -3.
    EXPECT_EQ(SettingsManager::SliderRange(5), std::make_pair(3, 7));
    EXPECT_EQ(SettingsManager::SliderRange(-5), std::make_pair(-7, -3));

    Engine engine;
    auto* panel = engine.CreateGameObject("Settings")->AddComponent<SettingsManager>();
    panel->maxLevel = 3;
    // At the top level of 3, adding wraps to 1 and copies it to Level, and subtracting from 1
    // wraps back to 3. The plain user level does not wrap: it stops at 0.
    Preferences::SetInt("Cycled Level", 3);
    panel->AddCycledLevel();
    EXPECT_EQ(Preferences::GetInt("Cycled Level", 0), 1);
    EXPECT_EQ(Preferences::GetInt("Level", 0), 1);
    panel->SubtractCycledLevel();
    EXPECT_EQ(Preferences::GetInt("Cycled Level", 0), 3);
    Preferences::SetInt("Level", 0);
    panel->SubtractUserLevel();
    EXPECT_EQ(Preferences::GetInt("Level", -1), 0);
    // Thirty calls run past the cap, so the score must stop at 25.
    for (int i = 0; i < 30; ++i) panel->AddJoyScore();
    EXPECT_EQ(Preferences::GetInt("Joy Score", 0), 25);
    panel->DragPanel(1.25f);  // 2.5 stored as 2, halves to even
    EXPECT_EQ(Preferences::GetInt("ScreenY", -1), 2);
    // The fraction is cut, not rounded: 133.9 is stored as 133.
    panel->SetSliderValue("Max Speed", 133.9f);
    EXPECT_EQ(Preferences::GetInt("Max Speed", 0), 133);

    // A value unlike the default of 120, so the two taps that must change nothing can be told from
    // the third.
    Preferences::SetInt("Max Speed", 10);
    panel->SetDefaultSetting();
    panel->SetDefaultSetting();
    EXPECT_EQ(Preferences::GetInt("Max Speed", 0), 10);
    panel->SetDefaultSetting();
    EXPECT_EQ(Preferences::GetInt("Max Speed", 0), 120) << "the third tap writes the defaults";
}

TEST_F(HapticManagerTest, TheDeveloperPanelHasARowForEveryTunedValueAndNoneIsStuck) {
    Restart();
    ASSERT_TRUE(SettingsManager::WriteFirstLaunchDefaults());
    TuningRows tuning;
    tuning.Refresh();
    const auto& rows = tuning.rows();
    ASSERT_EQ(rows.size(), SettingsManager::Defaults().size() - 1) << "every default but the stepped level";
    // Searches through a reference to the list inside tuning, so after a Refresh it sees the new
    // rows. Row pointers found before a Refresh should not be kept across it.
    auto find = [&](std::string_view name) -> const TuningRow* {
        for (const TuningRow& r : rows)
            if (r.name == name) return &r;
        return nullptr;
    };
    EXPECT_EQ(find("Level"), nullptr);
    for (const TuningRow& r : rows) {
        SCOPED_TRACE(std::string(r.name));
        if (r.kind == ETuningRowKind::Slider) {
            EXPECT_LT(r.minValue, r.maxValue) << "a slider that cannot move";
        }
    }
    // Max Speed and Time Scale get their stored value plus and minus half, so 120 gives 60 to 180.
    // The percentages get 0 to 100 whatever is stored: a Saw Haptic Duration of 10 is not narrowed
    // to 5 to 15.
    const struct {
        const char* name;
        ETuningRowKind kind;
        int minValue, maxValue;
    } expected[] = {
        {"ScreenShots", ETuningRowKind::Toggle, 0, 1},
        {"Haptic By Step", ETuningRowKind::Toggle, 0, 1},
        {"Max Speed", ETuningRowKind::Slider, 60, 180},
        {"Time Scale", ETuningRowKind::Slider, 50, 150},
        {"Hit Haptic Intensity", ETuningRowKind::Slider, 0, 100},
        {"Slice Haptic Sharpness", ETuningRowKind::Slider, 0, 100},  // stored 0, still a percentage
        {"Saw Haptic Duration", ETuningRowKind::Slider, 0, 100},
        {"Start Setting", ETuningRowKind::Free, 0, 0},  // stored 0: v +- v/2 would pin it
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const TuningRow* r = find(e.name);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->kind, e.kind);
        EXPECT_EQ(r->minValue, e.minValue);
        EXPECT_EQ(r->maxValue, e.maxValue);
    }

    // A value set from the panel is saved as the game saves it, and the rows made on the next
    // opening centre on it.
    Engine engine;
    auto* panel = engine.CreateGameObject("Developer Panel")->AddComponent<SettingsManager>();
    panel->SetSliderValue("Max Speed", 150.0f);
    // Empties memory and reopens the file, so the 150 read next was saved to disk. Refresh then
    // builds the range from it: 150 less 75 and 150 plus 75.
    Restart();
    EXPECT_EQ(Preferences::GetInt("Max Speed", 0), 150);
    tuning.Refresh();
    EXPECT_EQ(find("Max Speed")->minValue, 75);
    EXPECT_EQ(find("Max Speed")->maxValue, 225);
}
