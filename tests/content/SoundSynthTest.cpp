/*
 * Runs every listed SoundSynth effect through the same checks on length, loudness and quiet edges,
 * using the clip's raw samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/SoundSynth.h"

using namespace holdrun;

TEST(SoundSynthTest, EveryEffectIsAudibleShortAndEndsInSilence) {
    struct Case {
        const char* name;
        // A plain function pointer, so an effect fits the table only if its maker can be called
        // without an object or arguments.
        std::shared_ptr<const AudioClip> (*make)();
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"win jingle", SoundSynth::WinJingle, 0.6f, 1.5f},
        {"lose sting", SoundSynth::LoseSting, 0.5f, 1.5f},
        {"gem blip", SoundSynth::GemBlip, 0.05f, 0.2f},
        {"whoosh", SoundSynth::Whoosh, 0.2f, 0.6f},
        {"thud", SoundSynth::Thud, 0.1f, 0.5f},
        {"click", SoundSynth::Click, 0.01f, 0.06f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = c.make();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(c.make(), clip) << "made once, shared";
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        float peak = 0.0f;
        for (float s : clip->samples()) {
            // Needed before the peak is taken: std::max(peak, NaN) keeps the old peak, so a broken
            // sample would go unnoticed.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.4f);
        EXPECT_LE(peak, 0.9f) << "room for a few sounds at once";
        // No click where a sound starts or stops.
        EXPECT_LT(std::abs(clip->samples().front()), 0.05f);
        EXPECT_LT(std::abs(clip->samples().back()), 0.01f);
    }
}
