// Pages of rectangles, on which the layout tests know where everything is.

#pragma once

#include <gmock/gmock.h>

#include <vector>

#include "image/core/drawing.h"
#include "image/core/whole_image.h"
#include "support/images.h"

namespace quorio::testing {

using Rects = std::vector<TRect>;

inline void Ink(TDIB& sheet, const Rects& rects) {
    for (const TRect& rect : rects) FillRect(sheet, rect, sheet.GetBlackValue());
}

/// White but for the rectangles; 300 dpi.
inline TDIB Sheet(int width, int height, const Rects& rects = {}, TPixelFormat format = pf1bit) {
    TDIB sheet(width, height, format, 300, 300);
    BlankAll(sheet);
    Ink(sheet, rects);
    return sheet;
}

/// The four sides, drawn inward.
inline Rects Frame(const TRect& box, int thickness) {
    const int more = thickness - 1;
    return {{box.Left, box.Top, box.Right, box.Top + more},
            {box.Left, box.Bottom - more, box.Right, box.Bottom},
            {box.Left, box.Top, box.Left + more, box.Bottom},
            {box.Right - more, box.Top, box.Right, box.Bottom}};
}

/// Lines 50 apart of Zs, 30 high and 5 apart, in words mostly 14 apart; gives the box around them.
inline TRect Write(TDIB& sheet, TPoint corner, int width, int lines) {
    TRect box{corner.X, corner.Y, corner.X, corner.Y + 50 * lines - 21};
    for (int line = 0; line < lines; ++line) {
        const int top = corner.Y + 50 * line;
        for (int x = corner.X, letter = line; x + 16 <= corner.X + width; ++letter) {
            const int right = x + 11 + letter * 7 % 5;
            Ink(sheet, {{x, top, right, top + 2}, {x, top + 27, right, top + 29}});
            for (int i = 0; i < 3; ++i) DrawLine(sheet, right - i, top, x + 2 - i, top + 29, sheet.GetBlackValue());
            box.Right = std::max(box.Right, right);
            x = right + 1 + (letter == 23 ? 20 : letter % 4 == 3 ? 14 : 5);
        }
    }
    return box;
}

inline Rects RectsOf(const TBlobList& blobs) {
    Rects rects;
    for (const TBlobItem& blob : blobs) rects.push_back(blob.Rect);
    return rects;
}

}  // namespace quorio::testing
