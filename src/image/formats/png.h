// PNG files.
//
// The image changes only when a load succeeds. A load reads the rest of the stream, and throws the codec's
// `ECodecError` for data that it cannot read and what the image's constructor throws for the picture's size; a stream
// passes on its own failures, `EOSError` for a file. A save throws `EQuorvaleException` "The image is empty" for an
// image without pixels, and the codec's `ECodecError` for a picture that it cannot write. A save to a file replaces it
// as base/files.h says, and throws `EOSError` when it cannot; the old file then stays.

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
