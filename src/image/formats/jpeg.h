// JPEG files, to and from 8-bit grey and 24-bit colour images.
//
// Loads and saves change the image and the stream, and throw, as image/formats/codec_rows.h says.

#pragma once

#include <cstdint>
#include <string>

#include "base/stream.h"
#include "image/core/dib.h"

namespace quorio {

/// Reads from the stream's position. CMYK and truncated files are refused: a file of other than one or three
/// components throws `EQuorvaleException` "Invalid samples count: N (...)".
void LoadJPEGFromStream(TDIB& image, Stream& stream);

/// For 8 and 24 bits; other depths throw `EQuorvaleException` "Invalid bit depth ! (JPEG takes 8- and 24-bit images,
/// not N-bit ones)". An 8-bit image is written as its colour table shows it, never as its bare pixel values, which
/// for a palette are indices and no picture: a table of greys gives each pixel its entry's level (so an inverted
/// ramp turns 10 into 245), and any other table a colour JPEG.
void SaveJPEGToStream(const TDIB& image, Stream& stream, bool progressive, uint8_t quality);
void SaveJPEGToFile(const TDIB& image, const std::string& fileName, bool progressive, uint8_t quality);

}  // namespace quorio
