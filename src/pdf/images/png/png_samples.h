// From the inflated data of a PNG file to plain rows of samples.
//
// Each row of the data names a filter that has to be undone. An interlaced file holds seven ever finer selections of
// the pixels, called passes, one after the other, each with rows of its own.

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorio::pdf {

struct PngLayout {
    size_t Width = 0;
    size_t Height = 0;
    size_t BitDepth = 8;
    size_t Samples = 1;  ///< of a pixel, alpha included
    bool Interlaced = false;

    size_t RowBytes() const { return (Width * Samples * BitDepth + 7) / 8; }
};

/// The rows from the top, each padded to whole bytes. What the data lacks comes out as set bits. The caller holds the
/// layout to what a stream may hold, since the rows are made in full.
std::string UnfilterPngRows(std::string_view data, const PngLayout& layout);

/// Of each `period` bytes, `count` from `first` on: some of the channels, or the high bytes of 16-bit samples.
std::string PickBytes(std::string_view data, size_t period, size_t first, size_t count);

}  // namespace quorio::pdf
