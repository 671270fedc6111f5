// The PDF engine reports a failure as a number; the image side expects an exception with a text.

#pragma once

#include <string_view>

namespace quorio {

/// Throws the `EQuorvaleException` for one of the engine's error codes, with what the renderer had to say.
[[noreturn]] void RaisePDFError(int errorCode, std::string_view renderError = {});

}  // namespace quorio
