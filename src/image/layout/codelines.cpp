/*
 * Slides windows over ink profiles and keeps the one with the highest score. The public functions
 * differ mainly in the score that they hand to the shared search, and a score of 0 carries
 * "nothing found" through to the step that would cut the zone down. Running sums make the ink of a
 * window two look-ups, whatever its size.
 */
#include "image/layout/codelines.h"

#include <algorithm>
#include <vector>

#include "base/numbers.h"
#include "image/core/requirements.h"
#include "image/tone/profiles.h"

namespace quorio {
namespace {

/// A profile that sums any stretch of its lines at once.
class InkSums {
public:
    InkSums(const TDIB& image, Axis axis, const TRect& area, bool thresholded) {
        RequireMonoGrayOrColor(image);
        // Entry i holds the ink of the lines before i. Lines of 3, 5 and 2 give 0, 3, 8, 10, and
        // the last two lines together 10 - 3 = 7. The leading 0 must be there before the first
        // line is added.
        for (const int ink : CreateHistBlack(image, axis, area, thresholded)) FBefore.push_back(FBefore.back() + ink);
    }

    int Lines() const { return static_cast<int>(FBefore.size()) - 1; }

    /// Lines outside the profile have no ink.
    int64_t Of(int first, int count) const { return Before(int64_t{first} + count) - Before(first); }

private:
    int64_t Before(int64_t line) const { return FBefore[std::clamp<int64_t>(line, 0, Lines())]; }

    std::vector<int64_t> FBefore{0};
};

struct Window {
    int Offset = 0;
    int64_t Score = 0;  ///< 0 when none was found
};

template <class Score>
Window BestWindow(const InkSums& ink, int size, Score scoreAt) {
    Window best;
    // For 100 lines and a size of 10 the offsets run from 0 to 89. A size that leaves no offset
    // returns the empty window.
    for (int offset = 0; size >= 0 && offset < ink.Lines() - size; ++offset) {
        const int64_t score = scoreAt(offset);
        if (score > best.Score) best = {offset, score};
    }
    return best;
}

/// The part of the zone that a window over its lines along the axis covers.
TRect Narrowed(const TRect& zone, Axis axis, Window window, int size) {
    if (window.Score == 0) return zone;
    // SeenAlong is applied on the way in and again on the way out, so that one formula on rows
    // also serves columns.
    const TRect seen = SeenAlong(axis, zone);
    return SeenAlong(axis, {seen.Left, seen.Top + window.Offset, seen.Right, seen.Top + window.Offset + size});
}

TRect FindBand(const TDIB& image, const TRect& zone, int height, int margin, bool thresholded) {
    const InkSums ink(image, Axis::Horizontal, zone, thresholded);
    // Is the same for all offsets, so it does not affect which band wins; it keeps the score from
    // sinking below 0 just because the margins hold ink. With a margin of 5 and a width of 1000 it
    // is 10000, and a band with 3000 ink and 200 in its margins scores 12800. Without a margin the
    // score is the band's ink alone.
    const int64_t whiteMargins = int64_t{2} * margin * image.Width();
    const Window band = BestWindow(ink, height, [&](int top) {
        return ink.Of(top, height) + whiteMargins - ink.Of(top - margin, margin) - ink.Of(top + height, margin);
    });
    return Narrowed(zone, Axis::Horizontal, band, height);
}

}  // namespace

TRect FindCodeline(const TDIB& image, const TRect& zone, int charHeight, bool thresholded) {
    return FindBand(image, zone, charHeight, 0, thresholded);
}

TRect FindCodeline2(const TDIB& image, const TRect& zone, int charHeight, bool thresholded) {
    constexpr double kMarginsPerHeight = 8;
    return FindBand(image, zone, charHeight, std::max(Round(charHeight / kMarginsPerHeight), 1), thresholded);
}

TRect FindCodelineEx(const TDIB& image, const TRect& zone, int height, int width, bool thresholded) {
    const TRect band = FindCodeline(image, zone, height, thresholded);
    const InkSums ink(image, Axis::Vertical, band, thresholded);
    const int quietZone = std::max(height / 2, 0);
    const Window window = BestWindow(ink, width, [&](int left) {
        // One unit of ink is let through as a speck. Windows too near the left edge for a full
        // quiet zone pass untested, and the others score 0, which cannot win.
        const bool isQuiet = left < quietZone || ink.Of(left - quietZone, quietZone) <= 1;
        return isQuiet ? ink.Of(left, width) : 0;
    });
    return Narrowed(band, Axis::Vertical, window, width);
}

void FindCodelines(const TDIB& image, const TRect& zone, int charHeight, int minInterline, int rows, bool thresholded,
                   TBlobList& lines) {
    if (rows == 1) throw EQuorvaleException("FindCodelines cannot find just one line!");
    const InkSums ink(image, Axis::Horizontal, zone, thresholded);

    Window best;
    int bestPitch = 0;
    if (rows > 1 && charHeight > 0) {
        // Five rows of 20 in 300 lines give a limit of 50, which is itself left out: it would need
        // all 300 lines, and BestWindow would have no offset to try.
        const int interlineLimit = Round((ink.Lines() - CheckedMul(charHeight, rows)) / (rows - 1.0));
        // Starting no lower than the negative height keeps the pitch from going below 0.
        for (int interline = std::max(minInterline, -charHeight); interline < interlineLimit; ++interline) {
            const int pitch = charHeight + interline;
            const Window window = BestWindow(ink, pitch * (rows - 1) + charHeight, [&](int top) {
                int64_t score = 0;
                for (int row = 0; row < rows; ++row) score += ink.Of(top + row * pitch, charHeight);
                return score;
            });
            // Of equal scores the smaller interline stays, as it was tried first.
            if (window.Score <= best.Score) continue;
            best = window;
            bestPitch = pitch;
        }
    }

    // Without a find, that gives the zone once.
    for (int row = 0; row < (best.Score > 0 ? rows : 1); ++row) {
        lines.AddRect(Narrowed(zone, Axis::Horizontal, {best.Offset + row * bestPitch, best.Score}, charHeight));
    }
}

}  // namespace quorio
