// What the fuzz targets share. A target is one file of targets/ that defines `Fuzz`; scripts/fuzz runs them.

#pragma once

#include <string_view>

namespace quorio::fuzz {

/// Feeds one input to the library. It may refuse the input with an `Exception` or run out of memory; any other
/// exception that reaches the harness is a finding, like a crash, a leak or a hang.
void Fuzz(std::string_view input);

/// Loads the first page of a file of any format through the C interface, and frees it.
void LoadFirstPage(std::string_view file, int resolution);

}  // namespace quorio::fuzz
