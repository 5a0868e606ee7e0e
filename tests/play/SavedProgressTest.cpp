/*
 * Checks what the first-launch step leaves in the stored preferences and how the loading scene and
 * the game scene hand over to each other. Two tests run frames through the fixture's simulator,
 * and the last builds an engine of its own to enter the game scene directly. Results are read back
 * from Preferences and the active scene index, so any value a test plants must be stored before
 * the first frame.
 */
#include <string>

#include "RaceFixture.h"
#include "platform/core/Time.h"
#include "play/InitialSceneScript.h"
#include "play/SavedKeys.h"
#include "track/TrackParentScript.h"

namespace holdrun::testing {
namespace {

using SavedProgressTest = RaceFixture;

TEST_F(SavedProgressTest, FirstLaunchWritesDefaultsOnceAndMigrates) {
    // Old progress is planted before the first frame: level 3 has to come back under
    // "SpeeedUpgradeLevel" and the old skin as "Purple Skin".
    Preferences::SetInt("ReviveTimeLevel", 3);
    Preferences::SetString("Applied Skin", "Sphered Skin");
    Start(SimPolicy::Hold);
    sim->Frame();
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
        {"SetDefaultSettings", 0},
        {"FirstLaunchOf1.3", 1},
        {"SpeeedUpgradeLevel", 3},
    };
    // No expected value is -1, so a key that was never written fails here instead of passing as 0.
    for (const auto& [key, value] : expected) EXPECT_EQ(Preferences::GetInt(key, -1), value) << key;
    EXPECT_EQ(Preferences::GetString("Applied Skin", ""), "Purple Skin");

    // A second launch leaves tuned values and migrated levels alone.
    Preferences::SetInt("Max Speed", 90);
    // 1 differs from the migrated 3, so a migration that ran twice would show.
    Preferences::SetInt("SpeeedUpgradeLevel", 1);
    InitialSceneScript::ApplyFirstLaunchDefaults();
    EXPECT_EQ(Preferences::GetInt("Max Speed", 0), 90);
    EXPECT_EQ(Preferences::GetInt("SpeeedUpgradeLevel", 0), 1);
}

TEST_F(SavedProgressTest, LoadingSceneHoldsTheGameSceneForItsLoadBar) {
    Start(SimPolicy::Hold);
    int frames = 0;
    // The cap turns a scene that never changes into a failed check instead of an endless loop.
    while (sim->engine().activeSceneIndex() == 0 && frames < 1000) {
        sim->Frame();
        ++frames;
    }
    EXPECT_EQ(sim->engine().activeSceneIndex(), 1);
    EXPECT_NEAR(frames, 120, 2) << "two seconds of load bar at 60 frames per second";
}

TEST_F(SavedProgressTest, GameSceneWithoutLoadingSceneReturnsToIt) {
    Engine engine;
    Scenes::RegisterAll();
    engine.LoadSceneNow(1);
    engine.Tick(SimRunner::kFrameStep);
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    // The fallback 1 differs from the 0 that the launch step writes, so a missing key fails.
    EXPECT_EQ(Preferences::GetInt("SetDefaultSettings", 1), 0)
        << "the loading scene ran its first-launch step";
}

}  // namespace
}  // namespace holdrun::testing
