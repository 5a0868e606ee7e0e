#pragma once
// A few sources of one sound taken in turn, so quick repeats overlap instead of cutting each other
// off. When every source is busy the one that started longest ago is taken again.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace holdrun {

class GameObject;

class AudioSourcePool {
  public:
    std::vector<Handle<AudioSource>> sources;

    // Adds `count` sources of the clip to the holder and pools them.
    static AudioSourcePool Fill(GameObject& holder, const std::shared_ptr<const AudioClip>& clip, int count,
                                float volume = 1.0f);

    // The next free source in turn, else the oldest busy one; null when none is left.
    AudioSource* Next();
    void Stop();

    // For the owning component's field description.
    void DescribeFields(FieldVisitor& v, std::string_view name) { v.Reference(name, sources); }

  private:
    size_t cursor = 0;
};

}  // namespace holdrun
