#include "platform/handle_table.h"

#include <atomic>
#include <limits>

namespace quorio::platform {

Handle NextHandle() {
    // Small numbers are never handles, so a page index or a width passed in the wrong place is noticed.
    constexpr Handle kFirst = 0x10000;
    constexpr uint64_t kCount = std::numeric_limits<Handle>::max() - kFirst;
    static std::atomic<uint64_t> issued = 0;
    return kFirst + static_cast<Handle>(issued++ % kCount);
}

}  // namespace quorio::platform
