// Pixel loops that are written once and compiled for each depth.
//
// `VisitPixels` looks at the image's depth once and hands its visitor a view whose accessors are then plain loads and
// stores:
//
//     VisitPixels(page, [&](auto pixels) {
//         for (int y = 0; y < pixels.Height(); ++y) {
//             const auto row = pixels.Row(y);
//             for (int x = 0; x < pixels.Width(); ++x) count += row.Get(x) == black;
//         }
//     });
//
// Views check nothing. A view borrows the image's rows, not the image: it ends when the image gets other pixel
// memory (any change of its size or depth), and must not outlive it. For 1-bit images, image/core/bit_plane.h
// works on 64 pixels at a time.

#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "image/core/axis.h"
#include "image/core/dib.h"
#include "image/core/pixel_row.h"

namespace quorio {

/// A row or a column.
template <int Bits, class Byte>
class PixelLine {
public:
    PixelLine(Byte* row, ptrdiff_t rowStep, int column, int columnStep, int size)
        : FRow(row), FRowStep(rowStep), FColumn(column), FColumnStep(columnStep), FSize(size) {}

    int Size() const { return FSize; }
    int Get(int position) const { return RowAt(position).Get(ColumnAt(position)); }
    void Set(int position, int value) const { RowAt(position).Set(ColumnAt(position), value); }

private:
    PixelRow<Bits, Byte> RowAt(int position) const { return {FRow + position * FRowStep}; }
    int ColumnAt(int position) const { return FColumn + position * FColumnStep; }

    Byte* FRow;
    ptrdiff_t FRowStep;
    int FColumn;
    int FColumnStep;
    int FSize;
};

template <int Bits, class Byte = uint8_t>
class PixelView {
public:
    static constexpr int kBits = Bits;

    explicit PixelView(std::conditional_t<std::is_const_v<Byte>, const TDIB, TDIB>& image)
        : FTopRow(image.Row(0)), FRowStep(image.RowStep()), FWidth(image.Width()), FHeight(image.Height()) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    PixelRow<Bits, Byte> Row(int y) const { return {FTopRow + y * FRowStep}; }
    int Get(int x, int y) const { return Row(y).Get(x); }
    void Set(int x, int y, int value) const { Row(y).Set(x, value); }

    PixelLine<Bits, Byte> Along(Axis axis, int line) const {
        if (axis == Axis::Horizontal) return {Row(line).Data, 0, 0, 1, FWidth};
        return {FTopRow, FRowStep, line, 0, FHeight};
    }

private:
    Byte* FTopRow;
    ptrdiff_t FRowStep;
    int FWidth;
    int FHeight;
};

/// The view of an image whose depth the caller has checked. It is read-only for a const image.
template <int Bits, class Image>
auto PixelsOf(Image& image) {
    return PixelView<Bits, std::conditional_t<std::is_const_v<Image>, const uint8_t, uint8_t>>(image);
}

template <class Image, class Visitor>
decltype(auto) VisitPixels(Image& image, Visitor&& visit) {
    return VisitDepth(image.StorageBits(), [&](auto bits) { return visit(PixelsOf<bits()>(image)); });
}

/// The number of pixels on a line along the axis, and the number of such lines.
inline int LineLength(const TDIB& image, Axis axis) {
    return axis == Axis::Horizontal ? image.Width() : image.Height();
}
inline int LineCount(const TDIB& image, Axis axis) {
    return LineLength(image, Across(axis));
}

}  // namespace quorio
