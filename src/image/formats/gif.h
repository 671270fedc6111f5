// GIF files.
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

/// Reads the first frame from the stream's position, as 8 bits at 72 dpi. Transparency is ignored.
void LoadGIFFromStream(TDIB& image, Stream& stream);

/// An image without a colour table is reduced to 256 colours.
void SaveGIFToStream(const TDIB& image, Stream& stream);
void SaveGIFToFile(const TDIB& image, const std::string& fileName);

}  // namespace quorio
