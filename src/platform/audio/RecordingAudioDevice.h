#pragma once
// A device for tests: it pulls frames only when asked, on the caller's thread, and keeps them.
#include <vector>

#include "platform/audio/IAudioDevice.h"

namespace holdrun {

class RecordingAudioDevice final : public IAudioDevice {
  public:
    std::string_view name() const override { return "recording"; }
    bool Start(AudioMixer& m, std::string& error) override;
    void Stop() override { mixer = nullptr; }

    // Mixes `frames` more frames onto the recording and returns the first of them.
    const float* Pull(int frames);
    void Clear() { recorded.clear(); }
    // Interleaved stereo, as the mixer writes it.
    const std::vector<float>& samples() const { return recorded; }
    float Left(size_t frame) const { return recorded[frame * 2]; }
    float Right(size_t frame) const { return recorded[frame * 2 + 1]; }
    size_t frameCount() const { return recorded.size() / 2; }

  private:
    AudioMixer* mixer = nullptr;
    std::vector<float> recorded;
};

}  // namespace holdrun
