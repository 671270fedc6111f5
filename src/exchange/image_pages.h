// The steps that saving an image as PDF and making a searchable PDF have in common. Each throws when it fails.

#pragma once

#include <string>

#include "base/numbers.h"
#include "base/stream.h"
#include "base/units.h"
#include "image/core/dib.h"
#include "pdf/document/facade.h"

namespace quorio {

/// Loads the file, to append to it. False when it is missing or empty.
bool LoadForAppending(pdf::TVavezUZO& pdf, const std::string& fileName);

/// Adds a last page and selects it.
void AppendPage(pdf::TVavezUZO& pdf);

/// Adds the image to the document and selects it: Group 4 for 1 bit, the palette's indices compressed without loss for
/// 4, else JPEG.
void AddPageImage(pdf::TVavezUZO& pdf, const TDIB& image, int jpegQuality);

/// Adds the image that `file` holds, coded already, and selects it.
void AddImageFile(pdf::TVavezUZO& pdf, Stream& file);

void ResizePage(pdf::TVavezUZO& pdf, double width, double height);

inline double PixelsToPoints(double pixels, int dpi) {
    return CheckedRatio(pixels, dpi) * kPointsPerInch;
}

}  // namespace quorio
