#include "base/content_digest.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quorio {
namespace {

constexpr uint64_t kOdd1 = 0x9E3779B185EBCA87;
constexpr uint64_t kOdd2 = 0xC2B2AE3D27D4EB4F;

uint64_t Word(const uint8_t* bytes) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

/// Every bit of the result depends on every bit of the value.
uint64_t Spread(uint64_t value) {
    value ^= value >> 33;
    value *= kOdd2;
    value ^= value >> 29;
    value *= kOdd1;
    return value ^ (value >> 32);
}

}  // namespace

// Four independent lanes keep the multipliers busy; each word is multiplied before it is added, so that no two
// changes to one lane cancel out by simple arithmetic.
void ContentDigest::Mix(const uint8_t* stripe) {
    for (size_t lane = 0; lane < FLanes.size(); ++lane) {
        FLanes[lane] = std::rotl(FLanes[lane] + Word(stripe + 8 * lane) * kOdd2, 31) * kOdd1;
    }
}

void ContentDigest::Add(ByteSpan bytes) {
    FLength += bytes.size();
    if (FCarried > 0) {
        const size_t taken = std::min(bytes.size(), kStripe - FCarried);
        std::memcpy(FCarry.data() + FCarried, bytes.data(), taken);
        FCarried += taken;
        bytes = bytes.subspan(taken);
        if (FCarried < kStripe) return;
        Mix(FCarry.data());
        FCarried = 0;
    }
    for (; bytes.size() >= kStripe; bytes = bytes.subspan(kStripe)) Mix(bytes.data());
    std::memcpy(FCarry.data(), bytes.data(), bytes.size());
    FCarried = bytes.size();
}

uint64_t ContentDigest::Value() const {
    std::array<uint8_t, kStripe> last{};
    std::memcpy(last.data(), FCarry.data(), FCarried);
    ContentDigest tail = *this;
    tail.Mix(last.data());
    uint64_t value = FLength * kOdd1;
    for (const uint64_t lane : tail.FLanes) value = std::rotl(value ^ Spread(lane), 27) * kOdd2;
    return Spread(value);
}

}  // namespace quorio
