/*
 * Makes clips, cleaning the samples before they become read-only: 1.5 turns into 1, NaN into 0.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace holdrun {

std::shared_ptr<const AudioClip> AudioClip::Create(std::string clipName, std::vector<float> samples) {
    for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(clipName), std::move(samples)));
}

}  // namespace holdrun
