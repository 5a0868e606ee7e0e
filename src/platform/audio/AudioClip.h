#pragma once
// A sound made in code: mono float samples at the mixer's one rate. Clips are immutable once made
// and shared through std::shared_ptr, so the audio thread can read them while the game goes on.
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace holdrun {

class AudioClip {
  public:
    static constexpr int cSampleRate = 48000;

    // Samples that are not finite become silence; the rest are clamped to -1..1.
    static std::shared_ptr<const AudioClip> Create(std::string clipName, std::vector<float> samples);

    const std::string& name() const { return clipName; }
    std::span<const float> samples() const { return data; }
    int sampleCount() const { return static_cast<int>(data.size()); }
    float length() const { return static_cast<float>(data.size()) / static_cast<float>(cSampleRate); }

  private:
    AudioClip(std::string n, std::vector<float> s) : clipName(std::move(n)), data(std::move(s)) {}
    std::string clipName;
    std::vector<float> data;
};

}  // namespace holdrun
