// GIF files.
//
// Loads and saves change the image and the stream, and throw, as image/formats/codec_rows.h says.

#pragma once

#include <string>

#include "base/stream.h"
#include "image/core/dib.h"

namespace quorio {

/// Reads the first frame from the stream's position, as 8 bits at 72 dpi. Transparency is ignored.
void LoadGIFFromStream(TDIB& image, Stream& stream);

/// An image without a colour table is reduced to 256 colours.
void SaveGIFToStream(const TDIB& image, Stream& stream);
void SaveGIFToFile(const TDIB& image, const std::string& fileName);

}  // namespace quorio
