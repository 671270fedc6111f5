// A repeatable sequence of numbers: the 32-bit linear congruential generator with the multiplier 134775813.
// Scrambled images can be restored only by this very sequence, so it must never change. It is no source of secrets.

#pragma once

#include <cstdint>

namespace quorio {

class TPseudoRandomGenerator {
public:
    explicit TPseudoRandomGenerator(int64_t seed = 0) : FRandomSeed(static_cast<uint32_t>(seed)) {}

    int64_t RandomSeed() const { return FRandomSeed; }
    void SetRandomSeed(int64_t seed) { FRandomSeed = static_cast<uint32_t>(seed); }

    uint32_t GetRandom() { return FRandomSeed = kMultiplier * FRandomSeed + 1; }

    /// From 0 to `count` - 1.
    int GetRandom(int count) { return static_cast<int>(int64_t{GetRandom()} * count >> 32); }

private:
    static constexpr uint32_t kMultiplier = 134775813;

    uint32_t FRandomSeed;
};

}  // namespace quorio
