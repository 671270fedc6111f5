// Turns what the PNG reader prepared into the streams of a document.

#pragma once

#include "pdf/images/pdf_image.h"
#include "pdf/images/png/png_reader.h"

namespace quorio::pdf {

/// How the file has to be read for that kind of import.
PngReadOptions ReadOptionsFor(PngImport import);

/// The image, not yet an indirect object; its soft mask and its profile are. The store owns all of them. Null, with
/// nothing built, when the file lacks what is asked for.
TPDFStream* NewStreamFromPNG(TPDFStructure& structure, const TPNGReader& png, PngImport import);

}  // namespace quorio::pdf
