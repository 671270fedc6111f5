// BMP files. A BMP file is the image's packed bitmap behind a 14-byte file header, so nothing is converted.

#pragma once

#include <string>

#include "base/stream.h"
#include "image/core/dib.h"

namespace quorio {

/// Reads an uncompressed BMP from the stream's position. Rows that a short stream lacks stay zero.
void LoadBMPFromStream(TDIB& image, Stream& stream);

void SaveBMPToStream(const TDIB& image, Stream& stream);
void SaveBMPToFile(const TDIB& image, const std::string& fileName);

/// Gives the size of the file, and writes it into the buffer unless that is empty. Throws when it is too small.
int64_t SaveBMPToBuffer(const TDIB& image, MutableByteSpan buffer);

}  // namespace quorio
