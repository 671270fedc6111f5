// The image that is embedded in the first page of a PDF.

#include "harness.h"

namespace quorio::fuzz {

void Fuzz(std::string_view input) {
    if (input.starts_with("%PDF")) LoadFirstPage(input, 0);
}

}  // namespace quorio::fuzz
