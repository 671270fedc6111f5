// New images that follow from another one pixel by pixel. Every change of depth is one of these, handed to
// `TDIB::ReplaceContent` when it is to happen in place. The source is only read, so one that throws, as the image's
// constructor does for an impossible size or what `convert` or `map` throws, leaves it as it was.

#pragma once

#include <array>

#include "image/core/color.h"
#include "image/core/pixel_view.h"
#include "image/core/whole_image.h"

namespace quorio {

/// The colour of pixel x in a row of 24 bits.
inline RGBQUAD ColorAt(const uint8_t* row, size_t x) {
    return {row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
}

/// The colours of a row of any depth; `colors` has the image's width.
void ReadRowColors(const TDIB& image, int y, std::span<RGBQUAD> colors);

/// An image of the source's size and resolution, each row filled by `convert(sourceRow, targetRow, width)`.
template <class Convert>
TDIB MapRows(const TDIB& source, TPixelFormat format, Convert convert) {
    TDIB target(source.Width(), source.Height(), format);
    CopyResolution(target, source);
    for (int y = source.Height() - 1; y >= 0; --y) convert(source.Row(y), target.Row(y), source.Width());
    return target;
}

/// The same, each pixel value being `map(sourceValue)`.
template <int SourceBits, int TargetBits, class Map>
TDIB MapValues(const TDIB& source, Map map) {
    return MapRows(source, BitCountToPixelFormat(TargetBits), [map](const uint8_t* from, uint8_t* to, int width) {
        const PixelRow<SourceBits, const uint8_t> sourceRow{from};
        for (int x = 0; x < width; ++x) PixelRow<TargetBits>{to}.Set(x, map(sourceRow.Get(x)));
    });
}

/// The same for a source with a colour table, each pixel value being `map(colour)`.
template <int SourceBits, int TargetBits, class Map>
TDIB MapEntries(const TDIB& source, Map map) {
    std::array<int, 1 << SourceBits> values{};
    for (int index = 0; index < source.Colors(); ++index) values[index] = map(source.Palette()[index]);
    return MapValues<SourceBits, TargetBits>(source, [&values](int index) { return values[index]; });
}

/// Gives each pixel of a 24-bit image the colour `map(colour, x, y)`; the depth is not checked. When `map` throws, the
/// pixels before it have their new colours.
template <class Map>
void RecolorPixels(TDIB& image, Map map) {
    const auto pixels = PixelsOf<24>(image);
    for (int y = 0; y < pixels.Height(); ++y) {
        const auto row = pixels.Row(y);
        for (int x = 0; x < pixels.Width(); ++x) row.Set(x, ColorToValue24(map(ColorAt(row.Data, x), x, y)));
    }
}

}  // namespace quorio
