// Image files of every format, told apart by their content.

#include "harness.h"

namespace quorio::fuzz {

void Fuzz(std::string_view input) {
    LoadFirstPage(input, 0);
}

}  // namespace quorio::fuzz
