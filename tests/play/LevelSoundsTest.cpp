/*
 * Races a level to its end with a recording device in place of the speakers, and checks that the
 * end sound plays and is heard just when sound is enabled. Each step runs one game frame and then
 * pulls the samples that belong to it, so game and audio advance together.
 */
#include <memory>

#include "RaceFixture.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "services/HapticManager.h"

namespace holdrun::testing {
namespace {

// Samples per channel in one sixtieth of a second; a rate of 48000 would give 800.
constexpr int kFramesPerStep = AudioClip::cSampleRate / 60;

class LevelSoundsTest : public RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        auto d = std::make_unique<RecordingAudioDevice>();
        // Audio takes ownership on the next line; this plain pointer is good until TearDown
        // replaces the device.
        device = d.get();
        Audio::SetDevice(std::move(d));
    }
    void TearDown() override {
        RaceFixture::TearDown();
        Audio::SetDevice(nullptr);
        // Muting is static state and would carry over into the next test.
        AudioListener::SetMuted(false);
    }
    // One frame of the game, and whether anything was heard over it.
    bool Frame() {
        sim->Frame();
        // Clearing first leaves just this frame's samples to look at.
        device->Clear();
        const float* s = device->Pull(kFramesPerStep);
        for (int i = 0; i < kFramesPerStep * AudioMixer::cChannels; ++i)
            if (s[i] != 0.0f) return true;
        return false;
    }

    RecordingAudioDevice* device = nullptr;
};

}  // namespace

TEST_F(LevelSoundsTest, TheLevelsEndIsHeardOnlyWithSoundOn) {
    struct Case {
        const char* name;
        bool soundOn;
        float botSpeed;  // slow bots let the player win, fast ones beat it
        bool win;
    };
    const Case cases[] = {
        {"win, sound on", true, 0.5f, true},
        {"win, sound off", false, 0.5f, true},
        {"loss, sound on", true, 2.5f, false},
        {"loss, sound off", false, 2.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Start(SimPolicy::Hold);
        while (sim->engine().activeSceneIndex() != 1) sim->Frame();
        HapticManager::SetSoundEnabled(c.soundOn);
        Handle<GameManager> gm(&EnterGameScene());

        // Gathered over the whole race, so with sound off a single audible sample at any point
        // fails the case.
        bool heard = false, slowed = false;
        for (int i = 0; i < 60 * 120 && gm && !gm->win && !gm->lose; ++i) {
            heard |= Frame();
            if (gm && gm->gameStarted && !slowed) {
                SlowBots(*gm, c.botSpeed);
                slowed = true;
            }
        }
        ASSERT_TRUE(gm);
        ASSERT_EQ(gm->win, c.win);
        ASSERT_EQ(gm->lose, !c.win);
        AudioSource* end = c.win ? gm->winAS.Get() : gm->loseAS.Get();
        ASSERT_NE(end, nullptr);
        // Other sounds of the race can set heard too; this check ties the result to the end sound
        // itself.
        EXPECT_EQ(end->isPlaying(), c.soundOn);
        // Ten more frames give a sound started in the last frame time to reach the output.
        for (int i = 0; i < 10; ++i) heard |= Frame();
        EXPECT_EQ(heard, c.soundOn);
    }
}

}  // namespace holdrun::testing
