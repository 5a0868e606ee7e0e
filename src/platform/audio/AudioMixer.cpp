/*
 * Carries sound requests from the game thread to the device's thread and mixes the playing voices
 * into one output. Play, the stop calls and SetOwnerGain each pack a Command, which Submit pushes
 * into a ring. Mix empties that ring before filling a block, then adds up the active voices and
 * applies the master gain. Finished clips travel back through a second ring, which the game thread
 * empties on its next request.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/data/Log.h"

namespace holdrun {
namespace {

float Unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

// The lower bound keeps a voice moving forward; at pitch 0 it would never reach its end and would
// hold its slot.
float AudioMixer::SafePitch(float pitch) {
    return std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 3.0f) : 1.0f;
}

// ---- game thread ----

uint64_t AudioMixer::Play(uint32_t owner, const std::shared_ptr<const AudioClip>& clip, float ownerGain,
                          float scale, float pitch, bool loop) {
    // A ticket is used up even when nothing will play, so the caller always gets a unique number,
    // and stopping it later simply matches no voice.
    const uint64_t ticket = nextTicket++;
    if (!clip || clip->sampleCount() == 0) return ticket;
    Command c;
    c.type = ECommand::Play;
    c.owner = owner;
    c.ticket = ticket;
    c.clip = clip;
    c.gain = Unit(ownerGain);
    c.scale = Unit(scale);
    c.pitch = SafePitch(pitch);
    c.loop = loop;
    Submit(std::move(c));
    return ticket;
}

void AudioMixer::StopVoice(uint64_t ticket) {
    Command c;
    c.type = ECommand::StopVoice;
    c.ticket = ticket;
    Submit(std::move(c));
}

void AudioMixer::StopOwner(uint32_t owner) {
    Command c;
    c.type = ECommand::StopOwner;
    c.owner = owner;
    Submit(std::move(c));
}

void AudioMixer::SetOwnerGain(uint32_t owner, float gain) {
    Command c;
    c.type = ECommand::SetOwnerGain;
    c.owner = owner;
    c.gain = Unit(gain);
    Submit(std::move(c));
}

void AudioMixer::Submit(Command&& command) {
    ReleaseRetired();
    // With no device pulling, requests would only pile up and then sound late, so they are
    // discarded.
    if (!pulledB) return;
    if (commands.Push(std::move(command))) return;
    // The device has stopped pulling for a while (a stalled driver): better a lost sound than a wait.
    ++dropped;
    Log::Once(ELogLevel::Warning, "audio-queue-full", "Audio",
              "the audio device is not taking requests; sounds are dropped until it does");
}

void AudioMixer::ReleaseRetired() {
    std::shared_ptr<const AudioClip> clip;
    while (retired.Pop(clip)) clip.reset();
}

void AudioMixer::SetPulled(bool pulled) {
    pulledB = pulled;
    if (pulled) return;
    // No one else touches the mixer now: take the audio thread's side to empty it.
    Command c;
    while (commands.Pop(c)) c = Command{};
    for (Voice& v : voices) v = Voice{};
    ReleaseRetired();
}

// ---- the device's thread ----

void AudioMixer::Mix(float* interleaved, int frames) {
    Command c;
    while (commands.Pop(c)) Apply(c);
    // A negative frame count is treated as zero.
    const size_t n = static_cast<size_t>(std::max(frames, 0)) * cChannels;
    std::fill(interleaved, interleaved + n, 0.0f);
    for (Voice& v : voices) {
        if (v.active) {
            MixVoice(v, interleaved, frames);
        } else if (v.clip) {
            Retire(v);  // the hand-back ring was full last time
        }
    }
    // Relaxed order is enough because the gain stands alone and no other data depends on it. The
    // clamp comes after the sum, so voices may exceed 1 together before it.
    const float g = master.load(std::memory_order_relaxed);
    for (size_t i = 0; i < n; ++i) interleaved[i] = std::clamp(interleaved[i] * g, -1.0f, 1.0f);
}

void AudioMixer::Apply(Command& c) {
    switch (c.type) {
        case ECommand::Play:
            Start(c);
            break;
        case ECommand::StopVoice:
            for (Voice& v : voices)
                if (v.active && v.ticket == c.ticket) Retire(v);
            break;
        case ECommand::StopOwner:
            for (Voice& v : voices)
                if (v.active && v.owner == c.owner) Retire(v);
            break;
        case ECommand::SetOwnerGain:
            // Only the owner's share changes; the scale given to Play stays with each voice.
            for (Voice& v : voices)
                if (v.active && v.owner == c.owner) v.gain = c.gain;
            break;
        case ECommand::None:
            break;
    }
    c = Command{};
}

void AudioMixer::Start(Command& c) {
    Voice* slot = nullptr;
    for (Voice& v : voices) {
        // An inactive voice that still holds a clip is waiting to hand it back, so it does not
        // count as free.
        if (!v.active && !v.clip) {
            slot = &v;
            break;
        }
    }
    if (!slot) {
        // Every voice busy: the oldest gives way.
        slot = &voices[0];
        // Tickets are handed out in rising order, so the lowest is the oldest: among 7, 4 and 9,
        // voice 4 goes.
        for (Voice& v : voices)
            if (v.ticket < slot->ticket) slot = &v;
        Retire(*slot);
    }
    Voice& v = *slot;
    v.clip = std::move(c.clip);
    v.samples = v.clip->samples().data();
    v.count = v.clip->samples().size();
    v.position = 0.0;
    v.ticket = c.ticket;
    v.owner = c.owner;
    v.gain = c.gain;
    v.scale = c.scale;
    v.pitch = c.pitch;
    v.loop = c.loop;
    v.active = true;
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
    const float gain = v.gain * v.scale;
    const double end = static_cast<double>(v.count);
    for (int f = 0; f < frames; ++f) {
        const auto i = static_cast<size_t>(v.position);
        const auto frac = static_cast<float>(v.position - static_cast<double>(i));
        const float a = v.samples[i];
        // Blends linearly between neighbouring samples: position 2.25 with a 0.4 and b 0.8 gives
        // 0.5. Past the last sample a loop blends toward its first and a one-shot toward silence.
        const float b = i + 1 < v.count ? v.samples[i + 1] : (v.loop ? v.samples[0] : 0.0f);
        const float x = (a + (b - a) * frac) * gain;
        out[f * cChannels] += x;
        out[f * cChannels + 1] += x;
        v.position += static_cast<double>(v.pitch);
        if (v.position < end) continue;
        if (!v.loop) {
            Retire(v);
            return;
        }
        // The overshoot is kept so the loop stays in time: 101.5 in a clip of 100 samples goes on
        // at 1.5. The remainder also copes with a step longer than the clip, and Play refuses
        // empty clips, so end is not 0.
        v.position = std::fmod(v.position, end);
    }
}

void AudioMixer::Retire(Voice& v) {
    v.active = false;
    if (v.clip) retired.Push(std::move(v.clip));  // left in place when full, handed back later
}

}  // namespace holdrun
