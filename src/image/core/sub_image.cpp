/*
 * Cuts parts out of an image, changes its canvas without scaling, and shifts single rows.
 * Rectangles include both edges and may reach beyond the image, where the cut-out is left blank.
 * Pixels move as runs of bits, so that depths below 8 bits need no case of their own; only the
 * cut-out of a blob goes pixel by pixel. `Resize` builds a new image and swaps it in, while
 * `ShiftLine` works in place.
 */
#include "image/core/sub_image.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/errors.h"
#include "base/numbers.h"
#include "image/core/bit_runs.h"
#include "image/core/blob_list.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"

namespace quorio {
namespace {

/// The number of pixels between two edges, whichever comes first.
int Extent(int edge, int otherEdge) {
    // Edges 3 and 7 give 5 in either order. The difference is taken in 64 bits because that of two
    // `int` values may not fit an `int`.
    return Narrow<int>(std::abs(int64_t{otherEdge} - edge) + 1);
}

TDIB NewForRect(const TDIB& image, const TRect& rect) {
    return NewLike(image, Extent(rect.Left, rect.Right), Extent(rect.Top, rect.Bottom));
}

/// Copies what `image` has of `window` into `target`, which stands for the window.
void CopyWindow(const TDIB& image, const TRect& window, TDIB& target) {
    const TRect part = ClipToImage(image, window);
    if (IsEmptyInclusive(part)) return;
    const size_t bits = image.StorageBits();
    for (int y = part.Top; y <= part.Bottom; ++y) {
        // The target's column 0 is the window's left edge. If that is -3, the image's column 0
        // lands in column 3.
        CopyBits(target.Row(y - window.Top), bits * (part.Left - window.Left), image.Row(y), bits * part.Left,
                 bits * InclusiveWidth(part));
    }
}

}  // namespace

TDIB GetSubImage(const TDIB& image, const TRect& rect, bool blankIfOutside) {
    // For columns 90 to 109 of an image 100 wide, the result has 20 columns with the last 10
    // blank, or just the 10 that exist.
    const TRect window = blankIfOutside ? rect : ClipToImage(image, rect);
    if (IsEmptyInclusive(window)) throw EQuorvaleException("Invalid rect !");
    TDIB part = NewForRect(image, window);
    // Must come before the copy, and is needed only when the copy will not cover the whole window.
    if (ClipToImage(image, window) != window) BlankAll(part);
    CopyWindow(image, window, part);
    return part;
}

template <std::same_as<TBlobItem> Blob>
TDIB GetSubImage(const TDIB& image, const Blob& blob) {
    const TRect& rect = blob.Rect;
    TDIB part = NewForRect(image, rect);
    // Pixels within the blob's rectangle that are not among its points stay blank, even where the
    // image has ink.
    BlankAll(part);
    for (const auto [x, y, examined] : blob.Points) {
        if (!image.Contains(x, y)) continue;
        part.SetPixelValueSafe(CheckedSub(x, rect.Left), CheckedSub(y, rect.Top), image.GetPixelValue(x, y));
    }
    return part;
}
// The template is defined in this source file, so it is instantiated here for callers elsewhere to
// link to.
template TDIB GetSubImage(const TDIB& image, const TBlobItem& blob);

void Resize(TDIB& image, int newWidth, int newHeight, uint8_t fillByte) {
    if (newWidth == image.Width() && newHeight == image.Height()) return;
    TDIB resized = NewLikeForWriting(image, newWidth, newHeight);
    // Rows move whole, as they are stored: what a row held after its last pixel stays in the new columns that it
    // covers, and only the bytes beyond the old stored row take the fill.
    const auto kept = static_cast<size_t>(std::min(image.BytesPerLine(), resized.BytesPerLine()));
    const auto stored = static_cast<size_t>(resized.BytesPerLine());
    for (int y = 0; y < newHeight; ++y) {
        uint8_t* row = resized.Row(y);
        // Rows below the old image copy nothing and are filled from their first byte.
        const size_t copied = y < image.Height() ? kept : 0;
        if (copied > 0) std::copy_n(image.Row(y), copied, row);
        std::fill(row + copied, row + stored, fillByte);
    }
    image.ReplaceContent(std::move(resized));
}

// A positive `delta` moves the row to the right, a negative one to the left. A row outside the
// image is ignored.
void ShiftLine(TDIB& image, int y, int delta, int background) {
    if (image.PixelFormat() == pf15bit) throw EQuorvaleException("Bit depht not supported for ShiftLine !");
    if (delta == 0 || !image.Contains(0, y)) return;
    const size_t bits = image.StorageBits();
    const size_t rowBits = bits * image.Width();
    // A shift by more than the width vacates the whole row, and `kept` becomes 0. The 64-bit value
    // gives even the smallest `int` an absolute value.
    const size_t vacated = std::min(rowBits, bits * std::abs(int64_t{delta}));
    const size_t kept = rowBits - vacated;

    const MutableByteSpan row = image.RowBytes(y);
    // The old and new places of the pixels overlap, so they are read from a copy.
    const std::vector<uint8_t> old(row.begin(), row.end());
    // At 8 bits, a width of 100 and a `delta` of 3, 24 bits are vacated and 776 kept: columns 0 to
    // 96 move to 3 to 99, and 0 to 2 take the background.
    CopyBits(row.data(), delta > 0 ? vacated : 0, old.data(), delta > 0 ? 0 : vacated, kept);
    FillBits(row.data(), delta > 0 ? 0 : kept, vacated, BytePattern(background, image.StorageBits()));
}

}  // namespace quorio
