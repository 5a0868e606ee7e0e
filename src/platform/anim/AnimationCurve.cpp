/*
 * Keeps keyframes in strictly rising time and evaluates the curve between them. The constructor
 * and AddKey uphold that order; Evaluate and EvaluateStepped depend on it for their binary search,
 * and the slope formulas depend on it to avoid dividing by zero. ReadCurve turns content into
 * keys, fills in tangents through AutoTangents where a key gave none, and passes the list to the
 * constructor.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/data/DataReader.h"

namespace holdrun {
namespace {

// A marker and not a slope to calculate with: Evaluate() tests for it before it uses any tangent.
constexpr float kStepped = std::numeric_limits<float>::infinity();

// NaN counts as stepped too, so it cannot spread into the result of Evaluate().
bool IsStepped(float tangent) {
    return !std::isfinite(tangent);
}

// The two keys must have different times.
float Slope(const Keyframe& a, const Keyframe& b) {
    return (b.value - a.value) / (b.time - a.time);
}

// The in and out tangents `mode` gives key i of `keys`.
std::pair<float, float> AutoTangents(const std::vector<Keyframe>& keys, size_t i, ECurveTangents mode) {
    const size_t n = keys.size();
    // A single key has no segment to take a slope from.
    if (mode == ECurveTangents::Flat || n < 2) return {0.0f, 0.0f};
    if (mode == ECurveTangents::Constant) return {kStepped, kStepped};
    // At the first and last key the missing side borrows the only segment there is, so both
    // tangents are defined.
    const float before = i > 0 ? Slope(keys[i - 1], keys[i]) : Slope(keys[0], keys[1]);
    const float after = i + 1 < n ? Slope(keys[i], keys[i + 1]) : Slope(keys[n - 2], keys[n - 1]);
    if (mode == ECurveTangents::Linear) return {before, after};
    if (i == 0 || i + 1 == n) return {before, after};
    // The slope from the key before to the key after. For keys (0, 0), (1, 2) and (3, 3) the
    // middle key gets 3 / 3 = 1 on both sides, where Linear would give 2 and 0.5.
    const float smooth = (keys[i + 1].value - keys[i - 1].value) / (keys[i + 1].time - keys[i - 1].time);
    return {smooth, smooth};
}

// A key's number, or false (recorded) when it is not a finite float.
bool ReadKeyNumber(const DataNode& node, float& out) {
    const nlohmann::json* j = node.Json();
    if (j && j->is_number()) {
        const double v = j->get<double>();
        // Tested as a double, before narrowing: 1e39 is a finite double but lies outside the range
        // of float.
        if (!std::isfinite(v) || std::abs(v) > FLT_MAX) {
            node.Error("a key must be a finite number");
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }
    node.AsFloat();  // records what was found instead
    return false;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // Goes first, because a NaN time would break the ordering that the sort requires.
    std::erase_if(keys, [](const Keyframe& k) { return !std::isfinite(k.time) || !std::isfinite(k.value); });
    // The sort must be stable: keys at equal times keep their given order, so the loop below ends
    // with the last one given.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (const Keyframe& k : keys) {
        if (!keyframes.empty() && keyframes.back().time == k.time)
            keyframes.back() = k;
        else
            keyframes.push_back(k);
    }
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // An empty or reversed span has no slope. It becomes one key that holds the end value; the
    // negated test sends NaN times here as well.
    if (!(timeEnd > timeStart)) return AnimationCurve({{timeStart, valueEnd}});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value}, {timeEnd, value}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (!(timeEnd > timeStart)) return AnimationCurve({{timeStart, valueEnd}});
    // The keys keep their default tangents of 0, which gives the usual ease: from 0 to 1, a
    // quarter of the way through the value is 0.15625.
    return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keyframes.empty()) return 0.0f;
    // Written as a negation so that a NaN time also gets the first value and does not reach the
    // search.
    if (!(time > keyframes.front().time)) return keyframes.front().value;
    if (time >= keyframes.back().time) return keyframes.back().value;
    // The time now lies strictly between the first and last key, so `next` has a key before it and
    // is never the end. A time exactly on a key makes that key k0, with s = 0.
    const auto next = std::upper_bound(keyframes.begin(), keyframes.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    // A marker on either side steps the whole segment. This must come before the arithmetic, where
    // an infinite tangent would give infinity or NaN.
    if (IsStepped(k0.outTangent) || IsStepped(k1.inTangent)) return k0.value;
    const float span = k1.time - k0.time;
    const float s = (time - k0.time) / span;
    // The Hermite form written as the chord plus the tangents' departure from it, so a straight
    // segment evaluates exactly as a linear interpolation does.
    const float chord = (k1.value - k0.value) / span;
    const float h10 = s * (s - 1.0f) * (s - 1.0f);
    const float h11 = s * s * (s - 1.0f);
    return k0.value + (k1.value - k0.value) * s +
           span * (h10 * (k0.outTangent - chord) + h11 * (k1.inTangent - chord));
}

// Ignores tangents. With keys at 1 and 2, time 1.99 gives the first value and time 2 the second; a
// time before the first key gives the first value.
float AnimationCurve::EvaluateStepped(float time) const {
    if (keyframes.empty()) return 0.0f;
    const auto next = std::upper_bound(keyframes.begin(), keyframes.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    return next == keyframes.begin() ? keyframes.front().value : (next - 1)->value;
}

// The tangents of neighbouring keys are left alone; call SetTangents to fit them to the new key.
void AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) return;
    // Finds the first key that is not earlier, which is either the key to replace or the place
    // that keeps the order.
    const auto at = std::lower_bound(keyframes.begin(), keyframes.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keyframes.end() && at->time == key.time)
        *at = key;
    else
        keyframes.insert(at, key);
}

void AnimationCurve::SetTangents(ECurveTangents mode) {
    std::vector<std::pair<float, float>> tangents(keyframes.size());
    for (size_t i = 0; i < keyframes.size(); ++i) tangents[i] = AutoTangents(keyframes, i, mode);
    for (size_t i = 0; i < keyframes.size(); ++i)
        std::tie(keyframes[i].inTangent, keyframes[i].outTangent) = tangents[i];
}

AnimationCurve ReadCurve(const DataNode& keys, ECurveTangents tangents) {
    std::vector<Keyframe> read;
    std::vector<bool> given;  // the key brought its own tangents
    for (const DataNode key : keys) {
        Keyframe k;
        bool ok = true;
        bool hasTangents = false;
        // An array of three matches neither form and falls through to the message at the end.
        if (key.IsArray() && (key.Size() == 2 || key.Size() == 4)) {
            ok = ReadKeyNumber(key.Element(0), k.time) && ReadKeyNumber(key.Element(1), k.value);
            if (ok && key.Size() == 4) {
                ok =
                    ReadKeyNumber(key.Element(2), k.inTangent) && ReadKeyNumber(key.Element(3), k.outTangent);
                hasTangents = true;
            }
        } else if (key.IsObject()) {
            key.RejectUnknownFields({"time", "value", "inTangent", "outTangent"});
            for (const char* name : {"time", "value"}) {
                if (key.Has(name)) continue;
                key.RequireFloat(name);  // records it missing
                ok = false;
            }
            ok = ok && ReadKeyNumber(key.Field("time"), k.time) && ReadKeyNumber(key.Field("value"), k.value);
            // One tangent is enough to count as the key's own; the one left out stays 0 and is not
            // derived.
            hasTangents = key.Has("inTangent") || key.Has("outTangent");
            if (ok && key.Has("inTangent")) ok = ReadKeyNumber(key.Field("inTangent"), k.inTangent);
            if (ok && key.Has("outTangent")) ok = ReadKeyNumber(key.Field("outTangent"), k.outTangent);
        } else {
            key.Error("expected a key: [time, value], [time, value, inTangent, outTangent] or an object");
            continue;
        }
        if (!ok) continue;
        // Compared with the last key kept, not the last one written: times 0, 2, 1, 3 keep 0, 2
        // and 3.
        if (!read.empty() && !(k.time > read.back().time)) {
            char text[96];
            std::snprintf(text, sizeof text, "key time %g is not after the previous key's %g", k.time,
                          read.back().time);
            key.Error(text);
            continue;
        }
        read.push_back(k);
        given.push_back(hasTangents);
    }
    // A second pass, because a tangent may need the key that follows. Keys left out above no
    // longer count as neighbours.
    for (size_t i = 0; i < read.size(); ++i) {
        if (given[i]) continue;
        std::tie(read[i].inTangent, read[i].outTangent) = AutoTangents(read, i, tangents);
    }
    return AnimationCurve(std::move(read));
}

}  // namespace holdrun
