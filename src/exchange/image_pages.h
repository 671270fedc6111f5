// The steps that saving an image as PDF and making a searchable PDF have in common. Each throws when it fails, and
// may leave the document changed in part: a caller saves it only when all went well.

#pragma once

#include <string>

#include "base/numbers.h"
#include "base/stream.h"
#include "base/units.h"
#include "image/core/dib.h"
#include "pdf/document/facade.h"

namespace quorio {

/// Loads the file, to append to it. False when it is missing or empty. Throws as `CheckPDFResult` when it does not
/// load, code 401 adding "the file holds no PDF that can be read", and `EOSError` when it cannot be read.
bool LoadForAppending(pdf::TVavezUZO& pdf, const std::string& fileName);

/// Adds a last page and selects it. Throws as `RequireReadable`, and `EQuorvaleException` "Unable to add a page to
/// the PDF".
void AppendPage(pdf::TVavezUZO& pdf);

/// Adds the image to the document and selects it: Group 4 for 1 bit, the palette's indices compressed without loss for
/// 4, else JPEG. Throws `EQuorvaleException` "Invalid bit depth ! (a PDF page takes 1-, 4-, 8- and 24-bit images, not
/// N-bit ones)", what the image's writer throws, and as `AddImageFile`.
void AddPageImage(pdf::TVavezUZO& pdf, const TDIB& image, int jpegQuality);

/// Adds the image that `file` holds, coded already, and selects it; the file is read from its start. Throws
/// `EQuorvaleException` "Unable to add the image to the PDF".
void AddImageFile(pdf::TVavezUZO& pdf, Stream& file);

/// Throws `EQuorvaleException` "Unable to set the size of the PDF page".
void ResizePage(pdf::TVavezUZO& pdf, double width, double height);

/// Throws an `EMathError` for a resolution of 0.
inline double PixelsToPoints(double pixels, int dpi) {
    return CheckedRatio(pixels, dpi) * kPointsPerInch;
}

}  // namespace quorio
