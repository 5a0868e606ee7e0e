/*
 * Combines volume and mute into the mixer's master gain; the volume is kept while muted, so
 * unmuting restores it.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"

namespace holdrun {

void AudioListener::SetVolume(float v) {
    listenerVolume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    Apply();
}

void AudioListener::SetMuted(bool on) {
    mutedB = on;
    Apply();
}

void AudioListener::Apply() {
    Audio::Mixer().SetMasterGain(mutedB ? 0.0f : listenerVolume);
}

}  // namespace holdrun
