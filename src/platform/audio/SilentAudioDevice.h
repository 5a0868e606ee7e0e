#pragma once
// No sound at all: headless runs, the simulator, and wherever no sound card opens.
#include "platform/audio/IAudioDevice.h"

namespace holdrun {

class SilentAudioDevice final : public IAudioDevice {
  public:
    std::string_view name() const override { return "silent"; }
    bool Start(AudioMixer&, std::string&) override { return false; }
    void Stop() override {}
};

}  // namespace holdrun
