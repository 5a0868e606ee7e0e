/*
 * Fills a gradient's fixed key arrays and samples them. Colour and alpha are separate ramps with
 * their own counts and times, looked up independently and joined in Evaluate; a ramp without keys
 * yields white or full opacity.
 */
#include "platform/scene/Gradient.h"

namespace holdrun {
namespace {

// The value of a key list at t: held outside the keys, linear between them.
template <class Key, class Value, class Get>
Value Sample(const std::array<Key, Gradient::kMaxKeys>& keys, int count, float t, Value fallback, Get get) {
    if (count == 0) return fallback;
    if (t <= keys[0].time) return get(keys[0]);
    for (int i = 1; i < count; ++i) {
        const Key& a = keys[static_cast<size_t>(i - 1)];
        const Key& b = keys[static_cast<size_t>(i)];
        if (t <= b.time) {
            // The earlier tests have already ruled out t at or before a.time. Keys at 0.2 and 0.6
            // with t = 0.3 give k = 0.25. Two keys sharing a time make a hard step.
            const float k = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
            return get(a) + (get(b) - get(a)) * k;
        }
    }
    return get(keys[static_cast<size_t>(count - 1)]);
}

}  // namespace

void Gradient::SetKeys(std::initializer_list<ColorKey> colors, std::initializer_list<AlphaKey> alphas) {
    colorCount = 0;
    for (const ColorKey& k : colors)
        if (colorCount < kMaxKeys) colorKeys[static_cast<size_t>(colorCount++)] = k;
    alphaCount = 0;
    for (const AlphaKey& k : alphas)
        if (alphaCount < kMaxKeys) alphaKeys[static_cast<size_t>(alphaCount++)] = k;
}

glm::vec4 Gradient::Evaluate(float t) const {
    const glm::vec3 c =
        Sample(colorKeys, colorCount, t, glm::vec3(1.0f), [](const ColorKey& k) { return k.color; });
    const float a = Sample(alphaKeys, alphaCount, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {c, a};
}

}  // namespace holdrun
