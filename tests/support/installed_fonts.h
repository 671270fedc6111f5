// The font files installed on this machine, for tests and benchmarks that embed or judge real font programs.

#pragma once

#include <string>
#include <string_view>

namespace quorio::testing {

/// The bytes of the installed font file of this name, wherever it is.
std::string InstalledFontFile(std::string_view fileName);

}  // namespace quorio::testing
