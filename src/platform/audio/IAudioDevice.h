#pragma once
// Where mixed sound goes: a sound card, nowhere, or a test's buffer. A device pulls interleaved
// stereo frames at AudioClip::cSampleRate from the mixer, on whatever thread it runs.
#include <string>
#include <string_view>

namespace holdrun {

class AudioMixer;

class IAudioDevice {
  public:
    virtual ~IAudioDevice() = default;
    virtual std::string_view name() const = 0;
    // Begins pulling. False when it will not: with the reason in `error`, or with no error for a
    // device that is silent by design.
    virtual bool Start(AudioMixer& mixer, std::string& error) = 0;
    // Once this returns, the device no longer touches the mixer.
    virtual void Stop() = 0;
};

}  // namespace holdrun
