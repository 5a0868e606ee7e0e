/*
 * Turns a source's settings into mixer requests while keeping its own end times, and isPlaying
 * answers from those alone. Play, PlayDelayed and Update all lead to StartClip, which replaces the
 * clip's previous voice, while one-shots only add voices. Delayed starts and changes of volume or
 * mute reach the mixer through Update, so they wait for the next tick.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"

namespace holdrun {

// Members left out fall to their initialisers. The owner id among them is counted up afresh, so
// StopOwner on one source leaves the other's voices alone.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute) {}

// ---- operations ----

void AudioSource::Play() {
    delayedB = false;
    StartClip();
}

void AudioSource::PlayDelayed(float seconds) {
    if (!clip || AudioListener::muted()) return;
    if (clipEnd > 0.0f) Audio::Mixer().StopVoice(clipTicket);
    clipEnd = 0.0f;
    delayedStart = Now() + (std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f);
    delayedB = true;
    playOrder = ++playCount;
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShotClip, float volumeScale) {
    if (!oneShotClip || AudioListener::muted()) return;
    sentGain = Gain();
    Audio::Mixer().Play(owner, oneShotClip, sentGain, volumeScale, pitch, false);
    // One-shots overlap, so a later, shorter one must not pull the end forward: with an end at
    // 5.0, a 0.5 s shot at 4.0 leaves it at 5.0.
    oneShotsEnd = std::max(oneShotsEnd, Now() + Duration(*oneShotClip, pitch));
    playOrder = ++playCount;
}

void AudioSource::Stop() {
    if (!isPlaying()) return;
    Audio::Mixer().StopOwner(owner);
    delayedB = false;
    clipEnd = oneShotsEnd = 0.0f;
}

bool AudioSource::isPlaying() const {
    const double now = Now();
    return delayedB || now < clipEnd || now < oneShotsEnd;
}

// ---- ticks ----

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (delayedB && Now() >= delayedStart) {
        delayedB = false;
        StartClip();
    }
    if (!isPlaying()) return;
    const float gain = Gain();
    if (gain == sentGain) return;
    sentGain = gain;
    Audio::Mixer().SetOwnerGain(owner, gain);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::DescribeFields(FieldVisitor& v) {
    // The clip is a shared asset: a copy plays the same one.
    v.Setting("volume", volume);
    v.Setting("pitch", pitch);
    v.Setting("loop", loop);
    v.Setting("playOnAwake", playOnAwake);
    v.Setting("mute", mute);
}

// ---- helpers ----

void AudioSource::StartClip() {
    AudioMixer& mixer = Audio::Mixer();
    if (clipEnd > 0.0f) mixer.StopVoice(clipTicket);
    // Cleared before the early return, so a start refused for a missing or empty clip leaves no
    // old end time behind.
    clipEnd = 0.0f;
    if (!clip || clip->sampleCount() == 0 || AudioListener::muted()) return;
    sentGain = Gain();
    clipTicket = mixer.Play(owner, clip, sentGain, 1.0f, pitch, loop);
    // Infinity keeps a loop playing until it is stopped or restarted; a 3 s clip at pitch 1.5 ends
    // after 2 s.
    clipEnd = loop ? std::numeric_limits<double>::infinity() : Now() + Duration(*clip, pitch);
    playOrder = ++playCount;
}

float AudioSource::Gain() const {
    // A NaN would pass through clamp unchanged and never equal sentGain, so it is turned into
    // silence first.
    return mute || !std::isfinite(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

double AudioSource::Now() {
    return Time::ToSeconds(Time::unscaledTimeTicks());
}

float AudioSource::Duration(const AudioClip& c, float p) {
    return c.length() / AudioMixer::SafePitch(p);
}

}  // namespace holdrun
