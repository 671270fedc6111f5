/*
 * Combines a source image with a target over the rectangle where both have pixels. One shared loop
 * walks that rectangle and asks a rule for each new value: replace, replace unless transparent, or
 * blend. Only a plain paste between two distinct images of equal storage depth bypasses the loop
 * and copies runs of bits. A watermark is first brought to the target's depth, so that its rule
 * can combine the two values directly.
 */
#include "image/filters/merge.h"

#include <algorithm>

#include "base/numbers.h"
#include "image/core/bit_runs.h"
#include "image/core/conversion.h"
#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/filters/arithmetic.h"
#include "image/tone/dither.h"

namespace quorio {
namespace {

constexpr double kOpaque = 100;

/// The part of the image that the source covers.
TRect Covered(const TDIB& image, const TDIB& source, int x, int y) {
    return ClipToImage(image, OffsetRect({0, 0, source.Width() - 1, source.Height() - 1}, x, y));
}

/// Gives each covered pixel the value `combine(own, source's, point in the source)`.
template <class Combine>
void Paste(TDIB& image, const TDIB& source, int x, int y, Combine combine) {
    const TRect area = Covered(image, source, x, y);
    for (int row = area.Top; row <= area.Bottom; ++row) {
        for (int column = area.Left; column <= area.Right; ++column) {
            const TPoint from{column - x, row - y};
            image.SetPixelValue(column, row,
                                combine(image.GetPixelValue(column, row), source.GetPixelValue(from.X, from.Y), from));
        }
    }
}

/// The mark in the image's depth. The conversions from 1 bit take a set bit for white.
TDIB PreparedMark(const TDIB& mark, TPixelFormat format, double opacity) {
    TDIB prepared = Duplicate(mark);
    if (prepared.PixelFormat() == pf1bit && prepared.GetBlackValue() != 0) InvertPaletteAnPixels(prepared);
    if (prepared.PixelFormat() == format) return prepared;
    // Apart from a 32-bit mark going to 24 bits, each conversion passes through 8 bits, the depth
    // at which the mark can be scaled and dithered.
    SetPixelFormat(prepared, mark.PixelFormat() == pf32bit && format == pf24bit ? pf24bit : pf8bit);
    if (format == pf1bit) {
        // Opacity has to act before dithering, since one bit cannot hold a blend: at 30 percent a
        // grey of 200 becomes 60.
        MulConst(prepared, opacity / kOpaque);
        if (prepared.Height() > 1) DitherErrorDiffusion(prepared);
    }
    SetPixelFormat(prepared, format);
    return prepared;
}

// Blends each of the three bytes by itself. At opacity 25, an own value of 200 and a mark of 40
// give (75 * 200 + 25 * 40) / 100 = 160. With opacity within 0 to 100 the mean stays within a
// byte, so nothing carries into the next one.
int Blended(int own, int mark, double opacity) {
    int blended = 0;
    for (const int shift : {0, 8, 16}) {
        blended |= Round(((kOpaque - opacity) * (own >> shift & 255) + opacity * (mark >> shift & 255)) / kOpaque)
                   << shift;
    }
    return blended;
}

}  // namespace

void Merge(TDIB& image, const TDIB& source, int x, int y) {
    // An image pasted into itself must take the pixel loop, whose fixed order settles what
    // overlapping pixels become.
    if (image.StorageBits() != source.StorageBits() || &image == &source) {
        return Paste(image, source, x, y, [](int /*own*/, int value, TPoint /*from*/) { return value; });
    }
    const TRect area = Covered(image, source, x, y);
    const size_t bits = image.StorageBits();
    // The test on the columns keeps an empty width from `CopyBits`, where a negative count would
    // turn into a huge unsigned one.
    for (int row = area.Top; row <= area.Bottom && area.Left <= area.Right; ++row) {
        // With `x` = -3 at 1 bit, `area.Left` is 0 and the copy starts at bit 3 of the source row.
        CopyBits(image.Row(row), bits * area.Left, source.Row(row - y), bits * (area.Left - x),
                 bits * InclusiveWidth(area));
    }
}

void MergeTransparent(TDIB& image, const TDIB& source, int x, int y, int transparent) {
    Paste(image, source, x, y, [&](int own, int value, TPoint /*from*/) { return value == transparent ? own : value; });
}

void Watermark(TDIB& image, const TDIB& mark, const TDIB* mask, int x, int y, double opacity) {
    // Written as a negation so that a NaN opacity is turned away too.
    if (!(opacity > 0) || (image.Colors() == 0 && image.PixelFormat() != pf24bit)) return;
    opacity = std::min(opacity, kOpaque);
    const int unselected = mask ? mask->GetWhiteValue() : 0;
    const int white = image.GetWhiteValue();
    Paste(image, PreparedMark(mark, image.PixelFormat(), opacity), x, y, [&](int own, int value, TPoint from) {
        // Points beyond a mask smaller than the mark count as not selected.
        if (mask && (!mask->Contains(from.X, from.Y) || mask->GetPixelValue(from.X, from.Y) == unselected)) return own;
        if (image.PixelFormat() != pf1bit) return Blended(own, value, opacity);
        if (opacity < kOpaque / 2 && own != white) return own;
        // The prepared mark has a set bit for white, while the image may have either polarity, so
        // the bit is translated and not copied.
        return value != 0 ? white : 1 - white;
    });
}

}  // namespace quorio
