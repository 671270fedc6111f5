// JPEG 2000: JP2 files and raw codestreams are read, JP2 files are written.
//
// Loads and saves change the image and throw as image/formats/codec_rows.h says, except that a load leaves the stream
// after the codestream, and throws `EJpeg2000Error` (an `ECodecError`) or `ELimitError` for data that it cannot read.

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
