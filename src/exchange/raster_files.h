// Reading the raster formats, which hold a picture and nothing else: TIFF, BMP, JPEG, PNG, GIF and JPEG 2000.
//
// Everything that reads a picture stands on this reader, and it reads no document: a PDF's embedded image is read here
// as the format that its filter names, so that no picture, however a file names or nests it, leads back into the PDF
// reader. Were a picture told by its content, a document could pose as its own JPEG image a thousand times over, and
// each level would open the next.
//
// Each call passes on what the format's own reader throws (image/formats/). A load that fails leaves the image as it
// was; one that succeeds gives it a new block, and with it a new handle.

#pragma once

#include "base/stream.h"
#include "image/core/dib.h"
#include "image/formats/tiff.h"

namespace quorio {

enum class FileFormat { TIFF = 1, BMP, JPEG, PNG, PDF, GIF, JPEG2000 };

struct LoadResult {
    FileFormat Format;
    TiffStorage Storage;  ///< of a TIFF page; JPEG and JPEG 2000 set only the compression

    /// The format in the low word and the compression in the high one.
    int FormatCode() const { return static_cast<int>(Storage.Compression) << 16 | static_cast<int>(Format); }
};

/// Replaces the image with the one at the stream's position, read as `format` whatever the content is; `page` counts
/// the pages of a TIFF file from 0. Throws `EQuorvaleException` "Invalid file format !" for `FileFormat::PDF`, which is
/// no raster format.
LoadResult LoadRasterFromStream(TDIB& image, Stream& stream, FileFormat format, int page = 0);

}  // namespace quorio
