// The first page of a PDF, rendered coarsely: that takes the same paths in less time.

#include "harness.h"

namespace quorio::fuzz {

void Fuzz(std::string_view input) {
    constexpr int kResolution = 18;
    LoadFirstPage(input, kResolution);
}

}  // namespace quorio::fuzz
