// The PDF engine reports a failure as a number; the image side expects an exception with a text.

#pragma once

#include <string_view>

namespace quorio {

namespace pdf {
class TVavezUZO;
}

/// Throws the `EQuorvaleException` for one of the engine's error codes, with what else it had to say: "PDF parsing
/// error code: N (what N means) detail".
[[noreturn]] void RaisePDFError(int errorCode, std::string_view detail = {});

/// Raises the facade's error unless its operation succeeded.
void CheckPDFResult(bool succeeded, pdf::TVavezUZO& pdf);

/// Raises the facade's error unless its save succeeded. A save that failed in writing sets no code, and its reason,
/// such as a full disk, is then the whole text: the code's "Unexpected error" would only hide it.
void CheckPDFSave(bool succeeded, pdf::TVavezUZO& pdf);

/// Throws `EQuorvaleException` "PDF is encrypted by an unsupported security handler" for a document that we cannot
/// decipher: its pages would show noise, and ours would spoil it.
void RequireReadable(const pdf::TVavezUZO& pdf);

}  // namespace quorio
