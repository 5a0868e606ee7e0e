/*
 * Synthesises the game's sound effects as sample buffers, with no audio files. Each recipe starts
 * from Silence, mixes in layers with AddNote and AddWhoosh, which add to what is already there,
 * and ends in Finish, which scales the sum and makes the clip. The public methods each keep their
 * clip in a static, so it is built on the first call and the same one is returned from then on.
 */
#include "content/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace holdrun {
namespace {

// Taken from the clip type, so that lengths and pitches computed here hold when the clip is played
// at its own rate.
constexpr float kRate = static_cast<float>(AudioClip::cSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

using Buffer = std::vector<float>;

Buffer Silence(float seconds) {
    return Buffer(static_cast<size_t>(seconds * kRate), 0.0f);
}

// Attack, then an exponential fall; the last few milliseconds fade to zero so no effect ends in a click.
float Envelope(float t, float length, float attack, float decay) {
    // `attack` and `decay` are in seconds and must not be zero. After `decay` seconds the fall
    // alone has reached 1/e, about 0.37; the tail acts on the last 5 ms.
    const float rise = std::min(1.0f, t / attack);
    const float tail = std::clamp((length - t) / 0.005f, 0.0f, 1.0f);
    return rise * std::exp(-t / decay) * tail;
}

// A note with a few overtones, its pitch sliding from `from` to `to` (Hz) over its length.
void AddNote(Buffer& b, float start, float length, float from, float to, float amp, float decay,
             std::initializer_list<float> overtones) {
    const auto first = static_cast<size_t>(start * kRate);
    const auto count = static_cast<size_t>(length * kRate);
    float phase = 0.0f;
    // A note that runs past the end of the buffer is cut there, without its fade, so recipes make
    // the buffer long enough.
    for (size_t i = 0; i < count && first + i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The phase is summed sample by sample so that the slide follows the pitch. Taking the
        // sine of pitch times time instead would overshoot: a slide from 1250 to 2500 Hz would end
        // at 3750.
        phase += kTwoPi * (from + (to - from) * t / length) / kRate;
        float v = std::sin(phase);
        float k = 2.0f;
        // The first entry is the strength of twice the base pitch, the next of three times, and so
        // on; a zero skips that multiple.
        for (float o : overtones) {
            v += o * std::sin(phase * k);
            k += 1.0f;
        }
        b[first + i] += amp * v * Envelope(t, length, 0.004f, decay);
    }
}

// Noise through a low-pass whose cut-off slides: air moving past, faster then slower.
void AddWhoosh(Buffer& b, float length, float peakAt, float amp) {
    uint32_t state = 0x2545F491u;  // fixed: the effect is the same on every run
    float low = 0.0f;
    const auto count = std::min(b.size(), static_cast<size_t>(length * kRate));
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // Maps the generator's top 24 bits to -1 up to but not including 1.
        const float noise = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        const float t = static_cast<float>(i) / kRate;
        // Climbs to 1 at `peakAt` and falls back to 0 at `length`, so `peakAt` must lie strictly
        // between 0 and `length`.
        const float swell = t < peakAt ? t / peakAt : std::max(0.0f, (length - t) / (length - peakAt));
        const float cutoff = 300.0f + 3500.0f * swell * swell;
        // A one-pole low-pass with its coefficient worked out anew for each sample. Halfway up the
        // swell the cut-off is 300 + 3500 * 0.25 = 1175 Hz, at the peak 3800 Hz.
        low += (1.0f - std::exp(-kTwoPi * cutoff / kRate)) * (noise - low);
        b[i] += amp * low * swell * swell;
    }
}

// Peaks at `peak`, so effects sit at one loudness and several can sound at once.
std::shared_ptr<const AudioClip> Finish(const char* name, Buffer b, float peak) {
    float most = 0.0f;
    for (float s : b) most = std::max(most, std::abs(s));
    // A silent buffer is left alone, as there is no peak to divide by. Because of this scaling the
    // `amp` values in a recipe only set the balance between its layers; the loudness comes from
    // `peak`.
    if (most > 0.0f)
        for (float& s : b) s *= peak / most;
    return AudioClip::Create(name, std::move(b));
}

std::shared_ptr<const AudioClip> MakeWinJingle() {
    Buffer b = Silence(1.1f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};  // C E G C
    // Notes start 0.11 s apart but last 0.3 s, so they overlap. The last starts at 0.33 s and
    // rings for 0.75 s, ending at 1.08 s, just inside the buffer.
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        AddNote(b, 0.11f * static_cast<float>(i), last ? 0.75f : 0.3f, notes[i], notes[i], 0.3f,
                last ? 0.3f : 0.12f, {0.35f, 0.12f});
    }
    AddNote(b, 0.33f, 0.75f, 1318.5f, 1318.5f, 0.12f, 0.3f, {});  // the top of the chord rings over it
    return Finish("Win Jingle", std::move(b), 0.8f);
}

std::shared_ptr<const AudioClip> MakeLoseSting() {
    Buffer b = Silence(0.95f);
    // Odd overtones give a hollow, reedy tone; each note sags as it fades.
    AddNote(b, 0.0f, 0.3f, 392.0f, 370.0f, 0.35f, 0.2f, {0.0f, 0.3f, 0.0f, 0.15f});
    // Starts 20 ms before the first note ends, so there is no gap between them.
    AddNote(b, 0.28f, 0.65f, 277.2f, 246.9f, 0.35f, 0.3f, {0.0f, 0.3f, 0.0f, 0.15f});
    return Finish("Lose Sting", std::move(b), 0.7f);
}

std::shared_ptr<const AudioClip> MakeGemBlip() {
    Buffer b = Silence(0.12f);
    // Slides up one octave; with a decay of 0.035 s little of the upper end is heard.
    AddNote(b, 0.0f, 0.12f, 1250.0f, 2500.0f, 0.5f, 0.035f, {0.2f});
    return Finish("Gem Blip", std::move(b), 0.6f);
}

std::shared_ptr<const AudioClip> MakeWhoosh() {
    Buffer b = Silence(0.35f);
    AddWhoosh(b, 0.35f, 0.12f, 1.0f);
    return Finish("Whoosh", std::move(b), 0.7f);
}

std::shared_ptr<const AudioClip> MakeThud() {
    Buffer b = Silence(0.3f);
    // The fall is much quicker than the slide: after 0.07 s the level is down to about 0.37 while
    // the pitch has only reached 110 Hz.
    AddNote(b, 0.0f, 0.3f, 130.0f, 45.0f, 0.8f, 0.07f, {0.25f});
    AddWhoosh(b, 0.03f, 0.004f, 0.3f);  // the knock of the contact
    return Finish("Thud", std::move(b), 0.85f);
}

std::shared_ptr<const AudioClip> MakeClick() {
    Buffer b = Silence(0.03f);
    AddNote(b, 0.0f, 0.03f, 2200.0f, 1800.0f, 0.6f, 0.006f, {0.4f});
    // The noise peaks after 1 ms, ahead of the note's 4 ms attack, and so gives the click its
    // sharp edge.
    AddWhoosh(b, 0.006f, 0.001f, 0.4f);
    return Finish("Click", std::move(b), 0.5f);
}

std::shared_ptr<const AudioClip> MakeFootstep() {
    Buffer b = Silence(0.08f);
    AddNote(b, 0.0f, 0.08f, 180.0f, 90.0f, 0.5f, 0.02f, {0.3f});
    AddWhoosh(b, 0.05f, 0.003f, 0.25f);  // the sole's scuff
    // The lowest peak of the set, which keeps steps beneath the other effects.
    return Finish("Footstep", std::move(b), 0.35f);
}

std::shared_ptr<const AudioClip> MakeSplash() {
    Buffer b = Silence(0.4f);
    // Peaks after 20 ms, against 120 ms in the whoosh, so it bursts at once and then dies away.
    AddWhoosh(b, 0.4f, 0.02f, 1.0f);
    AddNote(b, 0.0f, 0.25f, 600.0f, 250.0f, 0.25f, 0.06f, {});  // the bubble under the spray
    return Finish("Splash", std::move(b), 0.55f);
}

std::shared_ptr<const AudioClip> MakeBoing() {
    Buffer b = Silence(0.3f);
    AddNote(b, 0.0f, 0.3f, 220.0f, 520.0f, 0.5f, 0.1f, {0.2f});
    return Finish("Boing", std::move(b), 0.6f);
}

std::shared_ptr<const AudioClip> MakeSquish() {
    Buffer b = Silence(0.25f);
    AddNote(b, 0.0f, 0.25f, 340.0f, 160.0f, 0.4f, 0.08f, {0.5f, 0.25f});
    // Ends 50 ms before the note does, leaving the falling tone alone at the close.
    AddWhoosh(b, 0.2f, 0.05f, 0.4f);
    return Finish("Squish", std::move(b), 0.6f);
}

}  // namespace

std::shared_ptr<const AudioClip> SoundSynth::WinJingle() {
    // Initialised once, even if several threads make the first call together; that call bears the
    // cost of the synthesis. The methods below work the same way.
    static const auto clip = MakeWinJingle();
    return clip;
}
std::shared_ptr<const AudioClip> SoundSynth::LoseSting() {
    static const auto clip = MakeLoseSting();
    return clip;
}
std::shared_ptr<const AudioClip> SoundSynth::GemBlip() {
    static const auto clip = MakeGemBlip();
    return clip;
}
std::shared_ptr<const AudioClip> SoundSynth::Whoosh() {
    static const auto clip = MakeWhoosh();
    return clip;
}
std::shared_ptr<const AudioClip> SoundSynth::Thud() {
    static const auto clip = MakeThud();
    return clip;
}
std::shared_ptr<const AudioClip> SoundSynth::Click() {
    static const auto clip = MakeClick();
    return clip;
}
std::shared_ptr<const AudioClip> SoundSynth::Footstep() {
    static const auto clip = MakeFootstep();
    return clip;
}
std::shared_ptr<const AudioClip> SoundSynth::Splash() {
    static const auto clip = MakeSplash();
    return clip;
}
std::shared_ptr<const AudioClip> SoundSynth::Boing() {
    static const auto clip = MakeBoing();
    return clip;
}
std::shared_ptr<const AudioClip> SoundSynth::Squish() {
    static const auto clip = MakeSquish();
    return clip;
}

}  // namespace holdrun
