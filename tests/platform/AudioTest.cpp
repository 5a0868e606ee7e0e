/*
 * Checks playback, mixing and source pools against a recording device that mixes sound when a test
 * pulls it, so the results do not hang on a sound card or its timing. A test makes a source,
 * starts it, then either pulls frames straight from the device or calls Frame(), which ticks the
 * engine first. Engine ticks drive the bookkeeping of what is playing, while pulls drive the
 * samples, and several tests use one without the other. The device, the listener settings and the
 * log sink are static state that outlives a test, so the fixture sets them up and puts them back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourcePool.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/data/Log.h"

using namespace holdrun;

namespace {

// A binary fraction of a second, so frame times add up exactly: 750 mixed frames per engine frame.
constexpr float kStep = 1.0f / 64.0f;
// Integer division, exact because the sample rate is a multiple of 64: 48000 / 64 = 750.
constexpr int kFramesPerStep = AudioClip::cSampleRate / 64;

// Every sample different and none zero, so a sample out of place shows.
std::shared_ptr<const AudioClip> Ramp(int count) {
    std::vector<float> s(static_cast<size_t>(count));
    // Values run from 0.001 to 0.7 and start over after 700 samples, so they stay inside the -1 to
    // 1 range that Create clamps to.
    for (int i = 0; i < count; ++i) s[static_cast<size_t>(i)] = 0.001f * static_cast<float>(i % 700 + 1);
    return AudioClip::Create("ramp", std::move(s));
}

// A flat level lets a test work out the sum of several voices by hand, whatever position each
// voice has reached.
std::shared_ptr<const AudioClip> Constant(int count, float value) {
    return AudioClip::Create("constant", std::vector<float>(static_cast<size_t>(count), value));
}

// Counts in frames, not samples: the buffer is interleaved, so 200 frames are 400 values. The
// comparison is exact, and a NaN counts as sound.
bool Silent(const float* samples, int frames) {
    for (int i = 0; i < frames * AudioMixer::cChannels; ++i)
        if (samples[i] != 0.0f) return false;
    return true;
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto d = std::make_unique<RecordingAudioDevice>();
        // The raw pointer is taken before the move, because ownership goes to Audio on the next
        // line.
        device = d.get();
        ASSERT_TRUE(Audio::SetDevice(std::move(d)));
        AudioListener::SetMuted(false);
        AudioListener::SetVolume(1.0f);
        engine.Tick(kStep);
    }
    void TearDown() override {
        // Replacing the device gives up the recording one, so the device pointer must not be used
        // after this.
        Audio::SetDevice(nullptr);
        AudioListener::SetMuted(false);
        Log::SetSink(nullptr);
    }

    // Makes a new object per call and does not start it, so a caller can still set the pitch or
    // mute before Play().
    AudioSource* Source(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f,
                        bool loop = false) {
        auto* s = engine.CreateGameObject("Speaker")->AddComponent<AudioSource>();
        s->clip = clip;
        s->volume = volume;
        s->loop = loop;
        return s;
    }
    // One engine frame and the sound mixed over it.
    const float* Frame() {
        // The tick comes before the pull, so a delayed start or a changed volume is heard in the
        // same call. The returned samples are those of this pull.
        engine.Tick(kStep);
        return device->Pull(kFramesPerStep);
    }

    Engine engine;
    // Borrowed from Audio, and valid until another device is set.
    RecordingAudioDevice* device = nullptr;
};

}  // namespace

// ---- mixing ----

TEST_F(AudioTest, PlayedClipIsMixedOnBothChannelsScaledByVolumeAndEnds) {
    const auto clip = Ramp(1000);
    Source(clip, 0.5f)->Play();
    device->Pull(1200);
    for (size_t i = 0; i < 1000; ++i) {
        ASSERT_FLOAT_EQ(device->Left(i), 0.5f * clip->samples()[i]) << "frame " << i;
        ASSERT_FLOAT_EQ(device->Right(i), device->Left(i)) << "frame " << i;
    }
    // Two channels are interleaved, so the clip's 1000 frames fill samples 0 to 1999 and the 200
    // frames after its end start at index 2000.
    EXPECT_TRUE(Silent(device->samples().data() + 2000, 200));
}

TEST_F(AudioTest, LoopWrapsAndStopSilencesAtOnce) {
    const auto clip = Ramp(100);
    AudioSource* s = Source(clip, 1.0f, true);
    s->Play();
    // Two and a half passes of a 100-sample clip: frame 249 must read sample 49.
    device->Pull(250);
    for (size_t i = 0; i < 250; ++i)
        ASSERT_FLOAT_EQ(device->Left(i), clip->samples()[i % 100]) << "frame " << i;
    EXPECT_FALSE(Silent(Frame(), kFramesPerStep));
    EXPECT_TRUE(s->isPlaying());

    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // There is no tick between Stop() and this pull, so the stop has to reach the mixer without
    // waiting for the engine.
    EXPECT_TRUE(Silent(device->Pull(300), 300));
}

TEST_F(AudioTest, PitchResamplesTheClip) {
    const auto clip = Ramp(1000);
    AudioSource* s = Source(clip);
    s->pitch = 2.0f;
    s->Play();
    device->Pull(600);
    // At pitch 2 the read position moves two samples a frame, so 1000 samples last 500 frames. The
    // positions fall on whole samples, so exact clip values can be compared.
    for (size_t i = 0; i < 500; ++i)
        ASSERT_FLOAT_EQ(device->Left(i), clip->samples()[2 * i]) << "frame " << i;
    EXPECT_TRUE(Silent(device->samples().data() + 1000, 100));
}

TEST_F(AudioTest, PlayingIsCountedInEngineFramesFromClipLengthAndPitch) {
    struct Case {
        float pitch;
        bool loop;
        int framesPlaying;  // of 1/64 s, for a clip of 0.25 s
    };
    // Frames are the clip length over pitch over the step: 0.25 s at pitch 2 is 0.125 s, or 8
    // steps of 1/64 s. Nothing is pulled in this test, so the end must come from engine time and
    // not from the mixer.
    const Case cases[] = {
        {1.0f, false, 16},
        {2.0f, false, 8},
        {0.5f, false, 32},
        {std::numeric_limits<float>::quiet_NaN(), false, 16},  // plays at 1, as the mixer does
        {1.0f, true, 200},                                     // until stopped
    };
    const auto clip = Ramp(AudioClip::cSampleRate / 4);
    for (const Case& c : cases) {
        AudioSource* s = Source(clip, 1.0f, c.loop);
        s->pitch = c.pitch;
        s->Play();
        int frames = 0;
        // The cap ends the looping case, which would otherwise never leave this loop, and is the
        // count expected for it.
        while (s->isPlaying() && frames < 200) {
            engine.Tick(kStep);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesPlaying) << "pitch " << c.pitch << (c.loop ? " looping" : "");
        s->Stop();
    }
}

TEST_F(AudioTest, BadNumbersNeverReachTheOutput) {
    const float inf = std::numeric_limits<float>::infinity();
    // Create cleans the samples: those that are not finite become 0, and the rest are clamped to
    // -1 and 1.
    const auto clip = AudioClip::Create("bad", {std::nanf(""), inf, -inf, 2.0f, -3.0f, 0.25f});
    EXPECT_EQ(std::vector<float>(clip->samples().begin(), clip->samples().end()),
              (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f, -1.0f, 0.25f}));

    AudioSource* s = Source(clip);
    // A volume that is not a number must give silence, not pass NaN into the mix.
    s->volume = std::nanf("");
    s->Play();
    EXPECT_TRUE(Silent(device->Pull(10), 10));

    // Loud sources together are clipped, never wrapped.
    for (int i = 0; i < 4; ++i) Source(Constant(100, 0.9f))->Play();
    // Four voices at 0.9 add up to 3.6, which has to come out as exactly 1.
    const float* out = device->Pull(50);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(out[i], 1.0f);
}

TEST_F(AudioTest, AVoiceBeyondTheLastTakesTheOldest) {
    constexpr float kOld = 0.01f, kNew = 0.25f;
    // Takes up all voices with loops, so none frees itself. Their sum has to stay under 1, where
    // the mixer clips, for the levels to be told apart.
    for (int i = 0; i < AudioMixer::cVoices; ++i) Source(Constant(1000, kOld), 1.0f, true)->Play();
    EXPECT_NEAR(device->Pull(1)[0], AudioMixer::cVoices * kOld, 1e-5f);
    Source(Constant(1000, kNew))->Play();
    // One quiet voice gives way to the loud one. Had the new sound been refused, the sum would
    // still be cVoices * 0.01.
    EXPECT_NEAR(device->Pull(1)[0], (AudioMixer::cVoices - 1) * kOld + kNew, 1e-5f);
}

// ---- the gate ----

TEST_F(AudioTest, NothingIsMixedOrStartedWhileMuted) {
    const auto clip = Ramp(AudioClip::cSampleRate);
    AudioSource* playing = Source(clip, 1.0f, true);
    playing->Play();
    EXPECT_FALSE(Silent(Frame(), kFramesPerStep));

    AudioListener::SetMuted(true);
    AudioSource* later = Source(clip);
    // Three ways to start a sound, each refused outright while muted and not kept for later.
    later->Play();
    later->PlayOneShot(clip);
    later->PlayDelayed(0.0f);
    EXPECT_FALSE(later->isPlaying());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Silent(Frame(), kFramesPerStep)) << "frame " << i;

    // The switch back on lets the loop be heard again; what was refused stays unplayed.
    AudioListener::SetMuted(false);
    EXPECT_FALSE(later->isPlaying());
    EXPECT_FALSE(Silent(Frame(), kFramesPerStep));
    // With the loop stopped, a refused request that had been queued after all would still be heard
    // here.
    playing->Stop();
    EXPECT_TRUE(Silent(Frame(), kFramesPerStep));
}

TEST_F(AudioTest, ListenerVolumeAndSourceMuteFollowWhilePlaying) {
    AudioSource* s = Source(Constant(AudioClip::cSampleRate, 0.5f), 1.0f, true);
    s->Play();
    // The first sample of the frame is checked, so a new setting must hold from the start of the
    // next frame, with no fade.
    EXPECT_FLOAT_EQ(Frame()[0], 0.5f);
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(Frame()[0], 0.25f);
    s->mute = true;
    EXPECT_TRUE(Silent(Frame(), kFramesPerStep));
    // Mute silences the output but does not stop the source, so clearing it brings the loop back
    // without another Play().
    EXPECT_TRUE(s->isPlaying());
    s->mute = false;
    s->volume = 0.5f;
    // Sample, source volume and listener volume multiply: 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(Frame()[0], 0.125f);
}

// ---- delayed play and one-shots ----

TEST_F(AudioTest, DelayedPlayStartsOnTheEngineFrameItsDelayEnds) {
    AudioSource* s = Source(Ramp(AudioClip::cSampleRate));
    // 0.25 s is 16 steps of 1/64 s. Frame() ticks before it pulls, so the 16th call is the first
    // with sound.
    s->PlayDelayed(0.25f);
    int firstHeard = -1;
    for (int frame = 1; frame <= 20 && firstHeard < 0; ++frame) {
        EXPECT_TRUE(s->isPlaying()) << "a source waiting to start counts as busy";
        if (!Silent(Frame(), kFramesPerStep)) firstHeard = frame;
    }
    EXPECT_EQ(firstHeard, 16);

    // Stopped while it waits, it never starts.
    s->Stop();
    s->PlayDelayed(0.25f);
    Frame();
    s->Stop();
    // Twenty frames run past the 16 after which the cancelled start would have come.
    for (int frame = 0; frame < 20; ++frame)
        ASSERT_TRUE(Silent(Frame(), kFramesPerStep)) << "frame " << frame;
}

TEST_F(AudioTest, OneShotsOverlapTheClipAndStopWithIt) {
    const auto clip = Constant(AudioClip::cSampleRate, 0.25f);
    AudioSource* s = Source(clip, 0.5f, true);
    s->Play();
    s->PlayOneShot(Constant(AudioClip::cSampleRate / 2, 0.5f), 0.5f);
    // A one-shot's own volume multiplies the source's: the loop gives 0.5 * 0.25 = 0.125 and the
    // shot 0.5 * 0.5 * 0.5 = 0.125, together 0.25.
    EXPECT_FLOAT_EQ(device->Pull(1)[0], 0.5f * 0.25f + 0.5f * 0.5f * 0.5f);
    s->Stop();
    // The one-shot lasts half a second, so without the stop it would still sound in these 100
    // frames.
    EXPECT_TRUE(Silent(device->Pull(100), 100));
}

// ---- pools ----

TEST_F(AudioTest, PoolTakesSourcesInTurnAndTheOldestWhenAllAreBusy) {
    GameObject* holder = engine.CreateGameObject("Gem Sounds");
    AudioSourcePool pool = AudioSourcePool::Fill(*holder, Constant(AudioClip::cSampleRate, 0.125f), 3);
    std::vector<AudioSource*> taken;
    // Four takes from three sources, one tick apart so their start times differ. The clip lasts 64
    // ticks, so none has ended when the fourth take comes.
    for (int i = 0; i < 4; ++i) {
        AudioSource* s = pool.Next();
        ASSERT_NE(s, nullptr);
        s->Play();
        taken.push_back(s);
        engine.Tick(kStep);
    }
    EXPECT_EQ(taken[1], pool.sources[1].Get());
    EXPECT_EQ(taken[2], pool.sources[2].Get());
    EXPECT_EQ(taken[3], taken[0]) << "all three busy: the oldest goes again";
    // Rapid repeats overlap: three voices, not one.
    EXPECT_FLOAT_EQ(device->Pull(1)[0], 3 * 0.125f);

    // A free source is taken before a busy one, wherever the turn is.
    pool.sources[2]->Stop();
    // Source 1 is both next in turn and the oldest now, yet the stopped source 2 must be chosen.
    EXPECT_EQ(pool.Next(), pool.sources[2].Get());

    // Destroyed sources drop out of the turn.
    engine.Destroy(holder);
    // The tick carries out the destruction. The pool's handles then read as null, and Next()
    // returns null instead of a dead source.
    engine.Tick(kStep);
    EXPECT_EQ(pool.Next(), nullptr);
}

// ---- lifetime ----

TEST_F(AudioTest, ACopyStartsSilentWithVoicesOfItsOwn) {
    AudioSource* original = Source(Constant(AudioClip::cSampleRate, 0.25f), 0.5f, true);
    original->pitch = 1.5f;
    original->Play();
    GameObject* copyObject = engine.Instantiate(*original->gameObject());
    auto* copy = copyObject->GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    // The settings are copied but not the playing state, even though the original is sounding at
    // this moment.
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->clip, original->clip);
    EXPECT_EQ(copy->volume, 0.5f);
    EXPECT_EQ(copy->pitch, 1.5f);
    EXPECT_TRUE(copy->loop);

    copy->Stop();
    EXPECT_FLOAT_EQ(Frame()[0], 0.125f) << "stopping the copy leaves the original playing";
    copy->Play();
    original->Stop();
    EXPECT_FLOAT_EQ(Frame()[0], 0.125f) << "the copy's voice is its own";

    // Destroying an object silences its sources.
    engine.Destroy(copyObject);
    // The original is already stopped, so the copy holds the last voice. Frame() ticks first,
    // which carries out the destruction before the pull.
    EXPECT_TRUE(Silent(Frame(), kFramesPerStep));
}

TEST_F(AudioTest, AudioSourceDescribesItsSettings) {
    struct Names : FieldVisitor {
        std::vector<std::string> settings;
        void Visit(std::string_view name, EFieldRole role, bool&) override { Add(name, role); }
        void Visit(std::string_view name, EFieldRole role, float&) override { Add(name, role); }
        void Add(std::string_view name, EFieldRole role) {
            // Keeps settings and skips fields of other roles. Names are stored in the order
            // visited, so the comparison below also fixes the order of DescribeFields.
            if (role == EFieldRole::Setting) settings.emplace_back(name);
        }
    } names;
    Source(nullptr)->DescribeFields(names);
    EXPECT_EQ(names.settings, (std::vector<std::string>{"volume", "pitch", "loop", "playOnAwake", "mute"}));
}

// ---- devices ----

TEST_F(AudioTest, ADeviceThatCannotOpenLeavesSilenceAndOneLogLine) {
    // Start() fails and fills in the error text, which has to turn up in the log line.
    struct NoSoundCard final : IAudioDevice {
        std::string_view name() const override { return "sound card"; }
        bool Start(AudioMixer&, std::string& error) override {
            error = "no such device";
            return false;
        }
        void Stop() override {}
    };
    std::vector<std::string> lines;
    Log::SetSink([&](ELogLevel, std::string_view line) { lines.emplace_back(line); });
    EXPECT_FALSE(Audio::SetDevice(std::make_unique<NoSoundCard>()));
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 is a prefix test, so more text may follow on the line.
    EXPECT_EQ(lines[0].rfind("[Audio] sound card cannot play (no such device)", 0), 0u) << lines[0];
    EXPECT_EQ(Audio::Device().name(), "silent");
    EXPECT_FALSE(Audio::Mixer().pulled());

    // The game goes on: sources keep their bookkeeping, and no request piles up anywhere.
    AudioSource* s = Source(Ramp(AudioClip::cSampleRate / 4));
    // Nothing pulls the mixer now, so if these requests were queued they would never be drained;
    // the dropped count below must stay at 0.
    for (int i = 0; i < 1000; ++i) s->Play();
    EXPECT_TRUE(s->isPlaying());
    for (int i = 0; i < 16; ++i) engine.Tick(kStep);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::Mixer().droppedRequests(), 0);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(AudioTest, ADeviceOnItsOwnThreadOutlivesEveryClipTheGameDrops) {
    // Pulls as a sound card does, while the game starts voices of clips it lets go of at once:
    // the voices keep their clips alive, and hand them back to be freed on the game's thread.
    struct ThreadedDevice final : IAudioDevice {
        std::string_view name() const override { return "threaded"; }
        bool Start(AudioMixer& mixer, std::string&) override {
            // The thread holds the mixer by reference, so it has to be joined before the mixer
            // goes away.
            worker = std::thread([this, &mixer] {
                std::vector<float> out(256 * AudioMixer::cChannels);
                while (!stop.load()) {
                    mixer.Mix(out.data(), 256);
                    pulls.fetch_add(1);
                }
            });
            return true;
        }
        void Stop() override {
            // The flag is set before the join, or the join would wait forever. The joinable() test
            // lets Stop() run twice or without a Start().
            stop = true;
            if (worker.joinable()) worker.join();
        }
        std::thread worker;
        std::atomic<bool> stop{false};
        std::atomic<int> pulls{0};
    };
    auto d = std::make_unique<ThreadedDevice>();
    ThreadedDevice* threaded = d.get();
    ASSERT_TRUE(Audio::SetDevice(std::move(d)));
    GameObject* holder = engine.CreateGameObject("Speakers");
    AudioSourcePool pool = AudioSourcePool::Fill(*holder, nullptr, 8);
    for (int frame = 0; frame < 300; ++frame) {
        AudioSource* s = pool.Next();
        s->clip = Ramp(200 + frame);
        s->PlayOneShot(Ramp(100 + frame), 0.5f);
        s->Play();
        // Drops the source's reference, leaving the voices to keep both clips alive while the
        // worker may be mixing them.
        s->clip.reset();
        // Mixes stops in among the starts, on every seventh frame.
        if (frame % 7 == 0) pool.Next()->Stop();
        engine.Tick(kStep);
    }
    while (threaded->pulls.load() < 10) std::this_thread::yield();
    // The worker must be joined on the way out, since destroying a joinable std::thread ends the
    // process. The threaded pointer is dead after this line.
    Audio::SetDevice(nullptr);
    EXPECT_FALSE(Audio::Mixer().pulled());
}
