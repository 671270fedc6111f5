/*
 * Builds the enlarged copy in one pass from the top row down, writing left margin, pixels and
 * right margin one after another. Rows above and below are not stored, since `At` clamps y
 * instead.
 */
#include "image/measure/edge_window.h"

#include "base/errors.h"
#include "base/numbers.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

// A negative margin would make the rows shorter than the pixels copied into them.
int CheckedMargin(int margin) {
    if (margin < 0) throw ERangeError("A margin cannot be negative");
    return margin;
}

}  // namespace

// `FStride` reads `FMargin` and `FPixelSize`, so these must stay declared before it. Ten bytes of
// 8-bit pixels with margin 2 give a stride of 14.
EdgeRepeatingCopy::EdgeRepeatingCopy(const TDIB& image, int margin)
    : FMargin(CheckedMargin(margin)),
      FLastRow(image.Height() - 1),
      FPixelSize(image.StorageBits() / 8),
      FStride(CheckedAdd(image.UsedBytesPerLine(), CheckedMul(FMargin, 2 * FPixelSize))),
      FBytes(CheckedMul(FStride, image.Height())) {
    RequirePixels(image);
    uint8_t* target = FBytes.data();
    for (int y = 0; y < image.Height(); ++y) {
        const ByteSpan row = image.RowBytes(y);
        for (int i = 0; i < margin; ++i) target = std::copy_n(row.begin(), FPixelSize, target);
        target = std::copy(row.begin(), row.end(), target);
        for (int i = 0; i < margin; ++i) target = std::copy_n(row.end() - FPixelSize, FPixelSize, target);
    }
}

}  // namespace quorio
