// JPEG 2000: JP2 files and raw codestreams are read, JP2 files are written.
//
// The image changes only when a load succeeds. A load leaves the stream after the codestream, and throws the codec's
// `EJpeg2000Error` (an `ECodecError`) or `ELimitError` for data that it cannot read and what the image's constructor
// throws for the picture's size; a stream passes on its own failures, `EOSError` for a file. A save throws
// `EQuorvaleException` "The image is empty" for an image without pixels, and the codec's `ECodecError` for a picture
// that it cannot write. A save to a file replaces it as base/files.h says, and throws `EOSError` when it cannot; the
// old file then stays.

#pragma once

#include <cstdint>
#include <string>

#include "base/stream.h"
#include "image/core/dib.h"

namespace quorio {

/// Reads from the stream's position. Three components give 24 bits, four give 32 (the last being the opacity), and
/// of any other number the first gives 8-bit grey.
void LoadJPEG2000FromStream(TDIB& image, Stream& stream);

/// 8-bit grey and 32-bit images keep their depth; all others are written as 24 bits. `quality` runs from 1 to 100.
void SaveJPEG2000ToStream(const TDIB& image, Stream& stream, bool lossless, uint8_t quality);
void SaveJPEG2000ToFile(const TDIB& image, const std::string& fileName, bool lossless, uint8_t quality);

}  // namespace quorio
