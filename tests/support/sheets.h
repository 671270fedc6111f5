// Empty sheets of paper at 300 dpi, for tests of borders and outlines.

#pragma once

#include "image/core/dib.h"
#include "image/core/drawing.h"
#include "image/core/whole_image.h"

namespace quorio::testing {

inline TDIB WhiteSheet(int width, int height, TPixelFormat format) {
    TDIB sheet(width, height, format, 300, 300);
    BlankAll(sheet);
    return sheet;
}

/// A black image that is white in the rectangle `paper`.
inline TDIB SheetOnBlack(int width, int height, const TRect& paper, TPixelFormat format) {
    TDIB scan(width, height, format, 300, 300);
    if (format == pf4bit) scan.SetPaletteEntry(15, kWhite);
    FillRect(scan, paper, scan.GetWhiteValue());
    return scan;
}

}  // namespace quorio::testing
