#pragma once
// A keyframed curve with Hermite keys: each key has a value and the slopes into and out of it.
// Before the first key the curve holds the first value, after the last key the last value. An
// infinite tangent holds a key's value until the next key (a stepped key). Every tunable curve of
// the game (bend, scale, speed and easing curves) and every channel of a clip is one of these.
#include <cstdint>
#include <vector>

namespace holdrun {

class DataNode;

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key, value per unit of time
    float outTangent = 0.0f;  // slope leaving it
};

// How tangents are made for keys that do not give their own.
enum class ECurveTangents : uint8_t {
    Smooth,    // the slope between the neighbouring keys; one-sided at the ends
    Linear,    // the slope of the segment on each side: straight lines between keys
    Flat,      // zero: the curve eases in and out of every key
    Constant,  // stepped: each key's value holds until the next key
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys are sorted by time; of keys at the same time the last one stays. Keys with a time or
    // value that is not finite are left out.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart = 0.0f, float valueStart = 0.0f, float timeEnd = 1.0f,
                                 float valueEnd = 1.0f);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve EaseInOut(float timeStart = 0.0f, float valueStart = 0.0f, float timeEnd = 1.0f,
                                    float valueEnd = 1.0f);

    float Evaluate(float time) const;         // 0 for a curve without keys
    float EvaluateStepped(float time) const;  // the value of the last key at or before `time`
    void AddKey(const Keyframe& key);         // a key at the time of another replaces it
    // Makes every key's tangents from the values, as `mode` says.
    void SetTangents(ECurveTangents mode);

    const std::vector<Keyframe>& keys() const { return keyframes; }
    bool empty() const { return keyframes.empty(); }
    float startTime() const { return keyframes.empty() ? 0.0f : keyframes.front().time; }
    float endTime() const { return keyframes.empty() ? 0.0f : keyframes.back().time; }

  private:
    std::vector<Keyframe> keyframes;  // strictly ascending time
};

// Reads a curve from an array of keys, each [time, value], [time, value, inTangent, outTangent] or
// {"time", "value", "inTangent", "outTangent"}; keys that give no tangents get them from `tangents`.
// A key with a number that is not finite, or not later than the key before it, is recorded and
// left out.
AnimationCurve ReadCurve(const DataNode& keys, ECurveTangents tangents);

}  // namespace holdrun
