/*
 * Spreads a seed over four state words and draws from them: NextU32 steps the state, and Value and
 * both Range methods scale its result, so equal seeds and equal calls repeat the same sequence.
 */
#include "platform/data/Random.h"

namespace holdrun {
namespace {

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t SplitMix(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

}  // namespace

RandomStream::RandomStream() : state{{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x71374491u}} {}

void RandomStream::InitState(int32_t seed) {
    uint32_t x = static_cast<uint32_t>(seed);
    for (uint32_t& s : state.s) s = SplitMix(x);
    // An all-zero state would only ever produce zeros, so one word is forced to 1.
    if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0) state.s[0] = 1;
}

uint32_t RandomStream::NextU32() {
    uint32_t* s = state.s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int32_t RandomStream::Range(int32_t minInclusive, int32_t maxExclusive) {
    // An empty range returns without a draw, leaving the stream where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Range(-3, 5) has span 8, so r is 0 to 7 and the result -3 to 4.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw unbiased enough for gameplay and free of a modulo loop.
    const uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(r));
}

float RandomStream::Value() {
    // The top 24 bits fit a float exactly, and the largest, 16777215, maps to 1.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace holdrun
