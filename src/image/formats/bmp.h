// BMP files. A BMP file is the image's packed bitmap behind a 14-byte file header, so nothing is converted.
//
// The image changes only when a load succeeds, and the stream is left after the rows that were read. A stream passes
// on its own failures, `EOSError` for a file. The saves throw `EQuorvaleException` "The image is empty" for an object
// without a bitmap. A save to a file replaces it as base/files.h says, and throws `EOSError` when it cannot; the old
// file then stays.

#pragma once

#include <string>

#include "base/stream.h"
#include "image/core/dib.h"

namespace quorio {

/// Reads an uncompressed BMP from the stream's position. Rows that a short stream lacks stay zero. Throws
/// `EQuorvaleException` "Invalid bitmap file !" without the signature, "BMP error: the pixels lie outside the file !",
/// what `CheckedHeader` throws of the info header, and what the image's constructor throws for its size; a height of
/// -2^31, which an `int` cannot hold as a count of rows, throws `EIntOverflow`.
void LoadBMPFromStream(TDIB& image, Stream& stream);

void SaveBMPToStream(const TDIB& image, Stream& stream);
void SaveBMPToFile(const TDIB& image, const std::string& fileName);

/// Gives the size of the file, and writes it into the buffer unless that is empty. Throws `ERangeError` "The buffer is
/// too small for the bitmap", and then writes nothing.
int64_t SaveBMPToBuffer(const TDIB& image, MutableByteSpan buffer);

}  // namespace quorio
