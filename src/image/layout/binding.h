// Finds the gutter of an open book, which runs roughly from top to bottom, so that a spread can be split in two pages.
//
// Each method searches what the image has of `area`, and goes by other evidence: the notches in the black border, a
// straight edge, or the gap between the two blocks of text. An image of more than 1 bit is thresholded first, which
// throws `EQuorvaleException` "This operation requires 8 bit per pixel bitmap !" for one of 15 bits.

#pragma once

#include <optional>
#include <vector>

#include "image/core/dib.h"

namespace quorio {

/// The columns at which the gutter meets the top and the bottom row of the area.
struct Binding {
    int TopX = 0;
    int BottomX = 0;

    bool operator==(const Binding&) const = default;
};

/// For each column of a 1-bit image, the first row past the black border that begins at the area's top, or bottom; 0
/// for the columns outside the area. A white gap is bridged when it is no longer than the black behind it, nor than
/// `maxNoise` pixels or, if that is negative, so many percent of the black on both its sides. Another depth throws
/// `EQuorvaleException` "This operation requires 1 bits per pixel images", a text of its own.
std::vector<int> GetBlackBorderPathTop(const TDIB& image, const TRect& area, int maxNoise);
std::vector<int> GetBlackBorderPathBottom(const TDIB& image, const TRect& area, int maxNoise);

/// These two give the area's middle column when they find nothing. For an area that lies wholly outside the image that
/// is the middle of the area as given, and one whose left and right edges add up beyond an `int` throws `EIntOverflow`.
Binding FindBindingByValleys(const TDIB& image, const TRect& area, int maxNoise);
Binding FindBindingByText(const TDIB& image, const TRect& area);

/// The strongest edge, or else the strongest dark line, within 10 degrees of upright and longer than half the image.
std::optional<Binding> FindBindingByLine(const TDIB& image, const TRect& area);

/// Likewise the strongest narrow line of edges and dark pixels together that is longer than half the area.
std::optional<Binding> FindBindingByLineOld(const TDIB& image, const TRect& area);

}  // namespace quorio
