/*
 * Grows a buffer and has the mixer fill the new part on the caller's thread; without a mixer those
 * frames stay zero.
 */
#include "platform/audio/RecordingAudioDevice.h"

#include "platform/audio/AudioMixer.h"

namespace holdrun {

bool RecordingAudioDevice::Start(AudioMixer& m, std::string&) {
    mixer = &m;
    return true;
}

const float* RecordingAudioDevice::Pull(int frames) {
    const size_t at = recorded.size();
    recorded.resize(at + static_cast<size_t>(frames) * AudioMixer::cChannels, 0.0f);
    if (mixer) mixer->Mix(recorded.data() + at, frames);
    // Valid only until a later Pull makes the buffer reallocate.
    return recorded.data() + at;
}

}  // namespace holdrun
