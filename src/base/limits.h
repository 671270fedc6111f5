// How much a file may ask of us. A few bytes can announce gigabytes, so sizes are held against these before memory is
// taken, and a load that passes one fails with `ELimitError`, unless the header of what reads it names a gentler end:
// several PDF readers skip an image too large to decode, and stop a walk at the nesting limit, taking what lies deeper
// as missing.

#pragma once

#include <cstdint>

namespace quorio {

/// An image, with its header and colour table, stays below 2 GiB.
inline constexpr int64_t kMaxImageBytes = (int64_t{1} << 31) - 1;

/// A rendered page stays below 2^28 pixels.
inline constexpr int64_t kMaxPagePixels = (int64_t{1} << 28) - 1;

/// A decoded stream stays below 1 GiB.
inline constexpr int64_t kMaxStreamBytes = (int64_t{1} << 30) - 1;

/// How deeply a recursive walk may follow a file's nesting; far more than sound files need, and safe on a small stack.
/// `DepthGuard` (base/walk_guard.h) throws beyond it; a walk that goes by the number itself stops there instead.
inline constexpr int kMaxNestingDepth = 200;

}  // namespace quorio
