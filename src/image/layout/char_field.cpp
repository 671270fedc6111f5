/*
 * Finds the ruled lines and separators of a field from its row and column profiles, then paints
 * them white. The row profile gives the two ruled rows, and only the ink between them is summed
 * into columns, so the rules cannot pass for separators. The first column with more than half of
 * the fullest one's ink starts the comb. The pitch then comes from the given number of cells or
 * from a search that scores candidate pitches. All measuring is done before the first pixel
 * changes, because the erasing works from the profiles taken earlier.
 */
#include "image/layout/char_field.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/bit_plane.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/measure/resolution.h"
#include "image/tone/profile_tools.h"
#include "image/tone/profiles.h"

namespace quorio {
namespace {

using Profile = std::vector<int>;

/// The first of the highest entries from `first` to `last`.
int Highest(const Profile& profile, int first, int last) {
    return static_cast<int>(std::max_element(profile.begin() + first, profile.begin() + last + 1) - profile.begin());
}

/// Of the runs along the axis that are shorter than the image.
int CommonestRunLength(const TDIB& image, Axis axis) {
    // The count of full-width runs has its own last entry, which the search below leaves out.
    // Index 0 stays at zero, so an image without shorter runs yields 0, which is raised to 1. Of
    // equally common lengths the shortest wins.
    const BitPlane ink = BitPlane::Ink(image, axis);
    Profile counts(ink.Width() + 1);
    for (int y = 0; y < ink.Height(); ++y) ink.ForEachRun(y, [&](int left, int right) { ++counts[right - left + 1]; });
    return std::max(Highest(counts, 0, ink.Width() - 1), 1);
}

/// The fullest of these rows, or `otherwise` when that is too faint for a ruled line.
int FindRuledRow(const Profile& rows, int first, int last, int otherwise) {
    // With a fullest row of 1000, a row of 299 is refused and one of 300 is taken. The empty range
    // occurs for an image one row high, which has no lower half.
    constexpr double kMinShareOfFullest = 0.3;
    if (first > last) return otherwise;
    const int row = Highest(rows, first, last);
    return kMinShareOfFullest * FindHistMaxValue(rows) > rows[row] ? otherwise : row;
}

/// A fuller column within reach of x, or else x.
int Snap(const Profile& columns, int x, int reach) {
    // Requires x to lie inside the profile. On equal ink x stays where it is; taking the result of
    // Highest directly would pull it to the left end of a flat stretch.
    const int fullest = Highest(columns, std::max(x - reach, 0), std::min<int>(x + reach, std::ssize(columns) - 1));
    return columns[fullest] > columns[x] ? fullest : x;
}

/// The ink of the columns at which a pitch expects separators. The right pitch meets only full columns.
struct PitchFit {
    double Mean = 0;
    // Starts so high that the first candidate with an ordinary spread replaces it.
    double Variance = std::numeric_limits<int>::max();

    // A fit wins by being no worse in both figures, or by being clearly better in one while losing
    // little in the other. Against a mean of 100 and a variance of 50, a fit of 80 and 40 wins by
    // its evenness, and one of 125 and 62 by its ink. Equal figures win too, so of two equally
    // good pitches the one tried later is kept.
    bool Beats(const PitchFit& best) const {
        constexpr double kClearly = 0.8;
        return (Mean >= best.Mean && Variance <= best.Variance) ||
               (Mean >= kClearly * best.Mean && Variance <= kClearly * best.Variance) ||
               (best.Mean <= kClearly * Mean && kClearly * Variance <= best.Variance);
    }
};

// Walks from separator to separator, each step starting at the snapped column, so small errors of
// the pitch do not add up. Requires `first` to be inside the profile, or there would be no samples
// to divide by.
PitchFit FitPitch(const Profile& columns, int first, int pitch, int reach) {
    std::vector<double> samples;
    for (int x = first; x < std::ssize(columns);) {
        const int separator = Snap(columns, x, reach);
        samples.push_back(columns[separator]);
        // Snapping may go back as far as the pitch goes forward, for example with both at 1. The
        // second term then still moves x on, and without it the loop would not end.
        x = std::max(separator + pitch, x + 1);
    }
    const auto count = static_cast<double>(samples.size());
    // The mean is rounded before the deviations are taken. Samples of 90, 100 and 95 give a mean
    // of 95 and a variance of 50 / 3, rounded to 17.
    const double mean = std::rint(std::accumulate(samples.begin(), samples.end(), 0.0) / count);
    double squares = 0;
    for (const double sample : samples) squares += (mean - sample) * (mean - sample);
    return {mean, std::rint(squares / count)};
}

int SearchPitch(const TDIB& image, const Profile& columns, int first) {
    constexpr double kMinPitchMillimetres = 2.5;
    constexpr double kMaxPitchInHeights = 0.8;

    // At 200 dots per inch a millimetre has about 7.9 pixels, so separators are sought within 2
    // pixels and pitches start at 20. An image 60 rows high ends the search at 48.
    const double millimetre = UsableResolution(image, Axis::Horizontal) / kMillimetresPerInch;
    const int reach = std::max(Round(millimetre / 4), 1);
    const int maxPitch = std::max(Round(kMaxPitchInHeights * image.Height()), 1);
    // Stands as the answer when the smallest pitch already exceeds the largest. It is at least 1,
    // so the caller can divide by it.
    int bestPitch = maxPitch;
    PitchFit best;
    for (int pitch = std::max(Round(millimetre * kMinPitchMillimetres), 1); pitch <= maxPitch; ++pitch) {
        const PitchFit fit = FitPitch(columns, first, pitch, reach);
        if (fit.Beats(best)) {
            best = fit;
            bestPitch = pitch;
        }
    }
    return bestPitch;
}

/// The core of the line always goes; the ink beside it only where it ends within `thickness` of the centre.
void EraseRule(TDIB& image, Axis axis, int centre, int thickness) {
    const int white = image.GetWhiteValue();
    // Adds in 64 bits before clamping, so a very large thickness neither overflows nor leaves the
    // image.
    const auto within = [last = LineCount(image, axis) - 1, centre](int64_t offset) {
        return static_cast<int>(std::clamp<int64_t>(centre + offset, 0, last));
    };
    const int half = Round(thickness / 2.0);

    VisitPixels(image, [&](auto pixels) {
        for (int position = 0; position < LineLength(image, axis); ++position) {
            const auto section = pixels.Along(Across(axis), position);
            for (int i = within(-half); i <= within(half); ++i) section.Set(i, white);
            for (const int outward : {-1, 1}) {
                const int start = within(outward * (half + 1));
                // For a thickness of 10 the core reaches 5 pixels to each side and leaves room for
                // 4 more. Ink that ends after 1 to 3 of them is a rough edge and goes; ink that
                // fills all 4 is taken for a crossing stroke and stays. Near the image's edge the
                // room shrinks, and at 0 nothing more is erased.
                const int room = (within(outward * thickness) - start) * outward;
                int ink = 0;
                while (ink < room && section.Get(start + outward * ink) != white) ++ink;
                for (int i = 0; ink < room && i < ink; ++i) section.Set(start + outward * i, white);
            }
        }
    });
}

}  // namespace

void RemoveCharBoxesNew(TDIB& image, CharField field, TBlobList* foundCells) {
    constexpr double kSlackPerPitch = 10;

    if (image.IsEmpty()) return;
    RequireMonoGrayOrColor(image);
    // The horizontal runs cross the vertical separators and so give their width; the vertical runs
    // do the same for the ruled lines.
    if (field.SeparatorWidth < 1) field.SeparatorWidth = CommonestRunLength(image, Axis::Horizontal);
    if (field.LineHeight < 1) field.LineHeight = CommonestRunLength(image, Axis::Vertical);

    const int width = image.Width();
    const int lastRow = image.Height() - 1;
    const Profile rows = CreateXHistBlack(image, image.ImageRect(), /*thresholded=*/true);
    // Each half of the image is searched for its own line. Without one, the image's first or last
    // row takes its place.
    const int top = FindRuledRow(rows, 0, image.Height() / 2, 0);
    const int bottom = FindRuledRow(rows, image.Height() / 2 + 1, lastRow, lastRow);

    const TRect band{0, CheckedAdd(top, field.SeparatorWidth), width - 1, bottom - field.SeparatorWidth};
    // An empty band gives a profile of zeros, in which no column exceeds half the maximum. `first`
    // then equals the width, and neither the search nor the loop over the cells runs.
    const Profile columns =
        IsEmptyInclusive(band) ? Profile(width) : CreateYHistBlack(image, band, /*thresholded=*/true);
    const auto isSeparator = [half = FindHistMaxValue(columns) / 2](int ink) { return ink > half; };
    const auto first = static_cast<int>(std::find_if(columns.begin(), columns.end(), isSeparator) - columns.begin());
    int last = width - 1;
    while (last > 0 && !isSeparator(columns[last])) --last;

    int pitch = 0;
    if (field.Cells >= 1) {
        // Separators first seen at 10 and last at 410 give 8 cells a pitch of 50.
        pitch = Round(static_cast<double>(last - first) / field.Cells);
    } else if (first < width) {
        pitch = SearchPitch(image, columns, first);
        // Counts up to the image's right edge, not to the last separator: from 10 in a width of
        // 420, a pitch of 50 gives 8 cells.
        field.Cells = (width - first) / pitch;
    }
    if (field.Cells < 1) throw EQuorvaleException("No boxes found !");

    int x = first;
    // Runs once more than there are cells, since 8 cells have 9 separators. Each x is snapped
    // within a tenth of the pitch and the next step starts from there, which absorbs the rounding
    // of the pitch.
    for (int64_t cell = 0; cell <= field.Cells && x < width; ++cell, x += pitch) {
        x = Snap(columns, x, Round(pitch / kSlackPerPitch));
        if (foundCells != nullptr && cell < field.Cells) foundCells->Add(x, top + 1, x + pitch - 1, bottom - 1);
        EraseRule(image, Axis::Vertical, x, field.SeparatorWidth);
    }
    EraseRule(image, Axis::Horizontal, top, field.LineHeight);
    EraseRule(image, Axis::Horizontal, bottom, field.LineHeight);
}

}  // namespace quorio
