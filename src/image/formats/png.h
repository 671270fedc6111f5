// PNG files.
//
// Loads and saves change the image and the stream, and throw, as image/formats/codec_rows.h says.

#pragma once

#include <string>

#include "base/stream.h"
#include "image/core/dib.h"

namespace quorio {

/// Reads from the stream's position. Samples of 2 and 16 bits become 8 bits. An RGB picture with an alpha channel is
/// laid over white paper; any other transparency is ignored.
void LoadPNGFromStream(TDIB& image, Stream& stream);

/// 1-bit images are written as black and white, 4- and 8-bit ones with their colour table, all others as RGB.
void SavePNGToStream(const TDIB& image, Stream& stream);
void SavePNGToFile(const TDIB& image, const std::string& fileName);

}  // namespace quorio
