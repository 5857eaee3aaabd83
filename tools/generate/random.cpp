// The generator's random numbers, and the numbers its records are written with.

#include "tools/generate/parts.h"

namespace km3::Generator {

// SplitMix64: the state moves only by a fixed step; the mixing shapes the result and is not stored
// back.
uint64_t NextRandom(Rng& rng) {
    uint64_t z = (rng.State += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Below(Rng& rng, int n) {
    // An n of 1 or less gives 0 without a draw, leaving the state unmoved.
    return n <= 1 ? 0 : static_cast<int>(NextRandom(rng) % static_cast<uint64_t>(n));
}

int Between(Rng& rng, int low, int high) {
    return low + Below(rng, high - low + 1);
}

Rng Stream(uint32_t seed, RandomStream purpose) {
    uint64_t purposeNo = static_cast<uint32_t>(purpose);
    // The + 1 keeps purpose 0 from cancelling the constant.
    Rng rng{(static_cast<uint64_t>(seed) << 32) ^ (0xD1B54A32D192ED03ULL * (purposeNo + 1))};
    NextRandom(rng);
    return rng;
}

std::string Number(int value, int digits) {
    std::string text = std::to_string(value);
    // Number(7, 3) gives 007; 1234 stays whole.
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return text;
}

}   // namespace km3::Generator
