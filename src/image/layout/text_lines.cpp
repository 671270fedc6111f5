/*
 * Cuts text into lines in two independent ways. `FindTextLines` walks overlapping vertical strips
 * from left to right, finds the bands of ink in each, and joins a band to a line still open from
 * earlier strips. `SplitParagraphInLines` instead sums character widths per row of one area and
 * cuts where that profile is thinnest. The first depends on the strips' order, since a line is
 * closed for good once a strip starts to its right.
 */
#include "image/layout/text_lines.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/layout/bound_box.h"
#include "image/measure/char_size.h"
#include "image/tone/profile_tools.h"
#include "image/tone/profiles.h"

namespace quorio {
namespace {

int StripWidth(const TDIB& page, int minGap) {
    constexpr int kStripsPerInch = 6;
    constexpr int kWidthWithoutResolution = 30;
    // A resolution below 6 would give strips of no width, so a fixed width takes over there. At
    // 300 dpi a strip is 50 pixels wide.
    if (minGap > 0) return minGap;
    return page.XResolution() >= kStripsPerInch ? page.XResolution() / kStripsPerInch : kWidthWithoutResolution;
}

/// The runs of rows with clearly more ink than the strip's emptiest.
std::vector<TRect> FindBands(const TDIB& page, int left, int right) {
    const std::vector<int> profile = CreateXHistBlack(page, {left, 0, right, page.Height() - 1}, /*thresholded=*/true);
    // Measuring from the minimum makes up for ink that every row shares, such as a vertical rule
    // through the strip. With a profile of 0, 5, 7, 1 the level is 1, and rows 1 and 2 form a
    // band.
    const int emptyLevel = FindHistMinValue(profile) + 1;
    std::vector<TRect> bands;
    for (int top = 0, y = 0; y < page.Height(); ++y) {
        if (profile[y] > emptyLevel) continue;
        // A band is stored only when an empty row follows it.
        if (top < y) bands.push_back({left, top, right, y - 1});
        top = y + 1;
    }
    return bands;
}

// Neither height may be twice the other: a band of 39 rows can continue a line of 20, one of 40
// cannot. The height is that of the whole line so far, including its drift.
bool Continues(const TRect& line, const TRect& band) {
    const int lineHeight = InclusiveHeight(line);
    const int bandHeight = InclusiveHeight(band);
    return std::abs(lineHeight - bandHeight) < std::min(lineHeight, bandHeight) &&
           !IsEmptyInclusive(Intersection(line, band));
}

/// For each row of the area, the summed widths of the characters that cover it.
std::vector<int> CoverageProfile(const TRect& area, const TBlobList& characters, int dotHeight, int maxHeight) {
    std::vector<int> profile(CheckedAdd(CheckedSub(area.Bottom, area.Top), 1));
    for (const TBlobItem& character : characters) {
        const TRect& box = character.Rect;
        // Enclosure also keeps the row index below inside the profile.
        if (!IsRectEnclosed(box, area)) continue;
        if (InclusiveHeight(box) <= dotHeight || InclusiveHeight(box) >= maxHeight) continue;
        for (int row = box.Top - area.Top; row <= box.Bottom - area.Top; ++row) {
            profile[row] = CheckedAdd(profile[row], InclusiveWidth(box));
        }
    }
    return profile;
}

/// The last row of a line that begins at `top`: the thinnest within its greatest height, or the area's last.
int EndOfLine(const std::vector<int>& profile, int top, int maxHeight) {
    const auto first = profile.begin() + top;
    // With no more than `maxHeight` rows left, the line ends at the first empty row; the search
    // stops before the last row, which is thus the answer when none is empty. Otherwise the first
    // of the equally thin rows wins.
    const auto end = profile.end() - first <= maxHeight ? std::find(first, profile.end() - 1, 0)
                                                        : std::min_element(first, first + maxHeight);
    return static_cast<int>(end - profile.begin());
}

}  // namespace

void FindTextLines(const TDIB& page, TBlobList& lines, int minGap, int minCharSize, int maxCharSize) {
    RequireMonoGrayOrColor(page);
    // 6 points at 300 dpi give 25 pixels.
    const auto pixelsOf = [&](int points) { return Trunc(CheckedMul(points, page.YResolution()) / kPointsPerInch); };
    const int minHeight = pixelsOf(minCharSize);
    const int maxHeight = pixelsOf(maxCharSize);
    const int width = StripWidth(page, minGap);

    std::vector<int> open(lines.Count());  // the lines that the strips have not left behind
    std::iota(open.begin(), open.end(), 0);
    // A page narrower than one strip gets no strips, and then only the lines already in the list
    // are tightened. The step of little more than half a width, 26 for strips of 50, makes
    // neighbouring strips share columns, which `Continues` relies on.
    for (int left = 0; width <= page.Width() && left < page.Width(); left += width / 2 + 1) {
        std::erase_if(open, [&](int line) { return lines.GetItem(line).Rect.Right < left; });
        for (const TRect& band : FindBands(page, left, std::min(left + width, page.Width()) - 1)) {
            const auto continued = std::find_if(open.begin(), open.end(),
                                                [&](int line) { return Continues(lines.GetItem(line).Rect, band); });
            // A band of unsuitable height is not discarded but becomes a line of its own, so it
            // cannot stretch the line that it touches.
            if (continued == open.end() || InclusiveHeight(band) < minHeight || InclusiveHeight(band) > maxHeight) {
                open.push_back(lines.AddRect(band));
            } else if (!IsEmptyHalfOpen(band)) {
                // The reference is used up at once, before another `AddRect` can change the list.
                // A band of a single row does not get here and leaves the line as it was.
                TRect& line = lines.GetItem(*continued).Rect;
                line = BoundingRect(line, band);
            }
        }
    }

    // The bands span whole strips, so the boxes must be drawn in to the ink; lines for which no
    // box remains are then removed.
    for (TBlobItem& line : lines) line.Rect = FindBoundBox(page, line.Rect, 0, 0);
    lines.RemoveIf([](const TBlobItem& line) { return IsNullRect(line.Rect); });
}

void SplitParagraphInLines(const TDIB& page, const TRect& area, const TBlobList* characters, TBlobList& lines,
                           int usualHeight, int maxCharSize) {
    constexpr int kMinCharacterPixels = 5;
    constexpr double kDotsPerHeight = 10;

    // Kept at function level because `characters` may point to it until the end.
    const TBlobList components = characters == nullptr ? FindCharacters(page, kMinCharacterPixels) : TBlobList{};
    if (characters == nullptr) characters = &components;
    const int maxHeight = Round(CheckedMul(maxCharSize, page.YResolution()) / kPointsPerInch);
    // `EndOfLine` needs a `maxHeight` of at least one row to choose from.
    if (IsEmptyInclusive(area) || maxHeight < 1) return;
    if (usualHeight < 1) usualHeight = CalcAverageCharSize(page, area, characters);
    usualHeight = std::min(usualHeight, maxHeight);

    // Marks up to a tenth of the usual height, such as dots, are left out: with 30 pixels, those
    // of 3 or less.
    const std::vector<int> profile = CoverageProfile(area, *characters, Round(usualHeight / kDotsPerHeight), maxHeight);
    for (int top = 0; top < std::ssize(profile); ++top) {
        if (profile[top] == 0) continue;
        const int bottom = EndOfLine(profile, top, maxHeight);
        const bool isThinnest = bottom == top && top + 1 < std::ssize(profile);
        // Here the search starts again one row lower. With a usual height of 30, a piece of 10
        // rows is refused and one of 11 taken.
        if (isThinnest || bottom - top + 1 <= usualHeight / 3) continue;
        lines.Add(area.Left, area.Top + top, area.Right, area.Top + bottom);
        // The thinnest row stays with the upper line, and the loop's increment starts the next one
        // right below.
        top = bottom;
    }
}

}  // namespace quorio
