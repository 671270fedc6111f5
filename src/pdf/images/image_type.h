// What can be told about an image file without decoding it.

#pragma once

#include <string_view>

#include "base/stream.h"

namespace quorio::pdf {

enum class TPDFImageType { itUnknown, itJPEG, itBMP, itTIFF, itPNG, itWMF, itEMF, itGIF };

/// By the first bytes. The second form reads them from position 0, and leaves the stream there.
TPDFImageType DetectImageType(std::string_view file);
TPDFImageType DetectImageType(Stream& stream);

/// The pages of the image file that fills the stream; 0 when it is none that a document can take. Damage counts as
/// no page, and throws nothing; what reading the stream throws passes on. The stream is left at its start or its end.
int CountImagePages(Stream& stream);

struct TJPEGInfo {
    int Width = 0;
    int Height = 0;
    int Components = 3;
    int XDensity = 0;
    int YDensity = 0;
    int Units = -1;  ///< as in JFIF: 0 for an aspect ratio, 1 per inch, 2 per centimetre; -1 when nothing is said

    bool HasFrame() const { return Width != 0 && Height != 0; }
};

/// What the segments up to the frame header say. Where they are damaged, the rest keeps its defaults.
TJPEGInfo ReadJPEGInfo(std::string_view file);

}  // namespace quorio::pdf
