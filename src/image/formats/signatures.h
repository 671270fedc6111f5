// Telling file formats apart by their first bytes; a file's name is never asked.
// Each test looks at the bytes from the stream's position on, and leaves the position as it was. A too short stream
// only fails the test; a stream passes on its own failures, `EOSError` for a file.

#pragma once

#include "base/stream.h"
#include "codecs/jpeg2000.h"

namespace quorio {

bool IsBMPStream(Stream& stream);
bool IsTIFFStream(Stream& stream);
bool IsPNGStream(Stream& stream);
bool IsGIFStream(Stream& stream);
bool IsJPEGStream(Stream& stream);
bool IsJPEG2000Stream(Stream& stream);
codecs::Jpeg2000Kind GetJPEG2000StreamType(Stream& stream);

/// The PDF header may lie anywhere in the first 1024 bytes, so a stream can pass this test and another one.
bool IsPDFStream(Stream& stream);

/// No test looks further than this many bytes, so a caller that tries several may give them a copy of those: a file
/// is then read once rather than once for each test.
inline constexpr size_t kSignatureReach = 1024;

}  // namespace quorio
