/*
 * Crops a page to the rectangle inside its black border, or to a sheet of paper around its print.
 * For the sheet, the ink is found first and widened by a margin; each allowed format is then tried
 * upright and turned, and the one closest in area is centred on the print. Rectangles have
 * inclusive edges throughout, so widths and heights are one more than the difference of the edges.
 */
#include "image/geometry/auto_crop.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "base/numbers.h"
#include "base/text.h"
#include "image/core/paper_formats.h"
#include "image/core/requirements.h"
#include "image/geometry/borders.h"
#include "image/geometry/shift.h"

namespace quorio {
namespace {

struct Sheet {
    int Width;
    int Height;
};

// Each side uses the resolution of its own direction. At 300 dpi, half an inch is 150 pixels: a
// left edge at 200 moves to 50, a right edge at 1000 to 1150, and the result is cut at the image's
// edges.
TRect WithMargin(const TDIB& page, const TRect& print, double inches) {
    const auto movedOutward = [&](Side side) {
        return Round(EdgeOf(print, side) - Inward(side) * std::rint(DepthResolution(page, side) * inches));
    };
    return ClipToImage(page, RectOfSides(movedOutward));
}

/// The format in pixels: upright if that fits, or else turned.
std::optional<Sheet> FittedSheet(const TDIB& page, const TRect& print, const TPaperFormat& format, double percent) {
    // For a print 2000 pixels wide and 2 percent, the tolerance is 40: the paper must be at least
    // 1960 wide and at most 40 wider than the scan.
    const auto fits = [percent](int paper, int printed, int scanned) {
        const int64_t tolerance = Round(printed * percent / 100);
        return paper >= printed - tolerance && paper <= scanned + tolerance;
    };
    const Sheet upright{format.PixelWidth(page.XResolution()), format.PixelHeight(page.YResolution())};
    // Not just the upright sheet with its sides swapped: the paper's height now lies across the
    // page and is converted with the horizontal resolution, which may differ from the vertical
    // one.
    const Sheet turned{format.PixelHeight(page.XResolution()), format.PixelWidth(page.YResolution())};
    for (const Sheet sheet : {upright, turned}) {
        if (fits(sheet.Width, InclusiveWidth(print), page.Width()) &&
            fits(sheet.Height, InclusiveHeight(print), page.Height()))
            return sheet;
    }
    return std::nullopt;
}

/// Of equally good formats the last in the table wins.
std::optional<Sheet> BestSheet(const TDIB& page, const TRect& print, std::string_view allowed, double percent) {
    const std::string names = UpperCase(allowed);
    std::optional<Sheet> best;
    int64_t leastDifference = std::numeric_limits<int>::max();
    for (const TPaperFormat& format : kPaperFormats) {
        // A plain search for the name in the text, so the list needs no particular separator, and
        // a name that is part of a longer one in the list matches too.
        if (names.find(UpperCase(format.Name)) == std::string::npos) continue;
        const std::optional<Sheet> sheet = FittedSheet(page, print, format, percent);
        if (!sheet) continue;
        const int64_t printedArea = CheckedMul(InclusiveWidth(print), InclusiveHeight(print));
        const int64_t difference = std::abs(CheckedMul(sheet->Width, sheet->Height) - printedArea);
        if (difference > leastDifference) continue;
        leastDifference = difference;
        best = sheet;
    }
    return best;
}

TRect CentredOn(const TDIB& page, const TRect& print, Sheet sheet) {
    const auto start = [](int paper, int printStart, int printed, int scanned) {
        // A sheet of 1000 around a print of 800 that starts at 300 begins at 300 - 100 = 200. A
        // print starting at 50 would give -50, so the sheet begins at 0. A sheet smaller than the
        // print begins inside it.
        return paper >= scanned ? 0 : std::max(0, printStart - (paper - printed) / 2);
    };
    const int left = start(sheet.Width, print.Left, InclusiveWidth(print), page.Width());
    const int top = start(sheet.Height, print.Top, InclusiveHeight(print), page.Height());
    return ClipToImage(page, {left, top, left + sheet.Width - 1, top + sheet.Height - 1});
}

}  // namespace

TRect AutoCrop(TDIB& page, float maxWhitePercent, int maxHoles) {
    const TRect inside = FindBlackBorder(page, maxWhitePercent, maxHoles);
    if (inside.Left < inside.Right && inside.Top < inside.Bottom) Crop(page, inside);
    return inside;
}

void AutoSize(TDIB& page, float blackPercent, float minBorderSize, std::string_view allowedFormats,
              float tolerancePercent) {
    const TRect ink = FindWhiteBorder(page, blackPercent, 0);
    if (IsEmptyInclusive(ink)) return;
    const TRect print = WithMargin(page, ink, minBorderSize);
    if (IsEmptyInclusive(print) || print == page.ImageRect()) return;
    if (allowedFormats.empty()) return Crop(page, print);

    const std::optional<Sheet> sheet = BestSheet(page, print, allowedFormats, tolerancePercent);
    // With a tolerance of 100 percent or more, even a sheet of 0 pixels passes the size test; this
    // keeps it away from Crop.
    if (sheet && sheet->Width > 0 && sheet->Height > 0) Crop(page, CentredOn(page, print, *sheet));
}

}  // namespace quorio
