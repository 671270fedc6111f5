/*
 * Finds small ink components, decides which of them are noise, and paints those white in the
 * caller's image. `Despeckle` and `AutoDespeckle` judge a speck by its size or pixel count,
 * `DespeckleUsingZones` by how crowded its surroundings are, and `DespeckleSmart` by the text line
 * it lies in, through a `LineCleaner` that lives for one call. Each finishes its search before it
 * erases anything, so erasing does not change what was found. `CalcNoise` only counts, and
 * `AddSpeckle` adds specks instead.
 */
#include "image/filters/despeckle.h"

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/units.h"
#include "image/core/drawing.h"
#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/measure/components.h"
#include "image/tone/threshold.h"

namespace quorio {
namespace {

/// A length of so many parts of a centimetre, and the pixels that stand in for it on a page without resolution.
struct DefaultSize {
    int PartsOfCentimetre;
    int Pixels;

    // A size of 0 or less asks for the default. At 300 dpi, half a millimetre is 300 / 2.54 / 20 =
    // 5.9, so 6 pixels. `Pixels` steps in when the result rounds to 0, which covers a missing
    // resolution as well as a very low one.
    int Unless(int given, int dpi) const {
        if (given > 0) return given;
        const int pixels = Round(dpi / kCentimetresPerInch / PartsOfCentimetre);
        return pixels != 0 ? pixels : Pixels;
    }
};

constexpr DefaultSize kHalfMillimetre{20, 2};
constexpr DefaultSize kMillimetre{10, 4};

// The third limit is the largest int, so in practice only width and height choose. Sizes are taken
// as given here; 0 gets its default in `FindSpecksOrDefault`.
TBlobList FindSpecks(const TDIB& image, int maxWidth, int maxHeight, const TRect& area = {}) {
    TBlobList specks;
    SegmentBlob2(image, {}, {maxWidth, maxHeight, std::numeric_limits<int>::max()}, specks, area);
    return specks;
}

TBlobList FindSpecksOrDefault(const TDIB& image, int maxWidth, int maxHeight, const TRect& area = {}) {
    return FindSpecks(image, kHalfMillimetre.Unless(maxWidth, image.XResolution()),
                      kHalfMillimetre.Unless(maxHeight, image.YResolution()), area);
}

/// Neighbouring zones share their border line. The first zone that holds an extent wholly; -1 when none does.
int ZoneOf(int first, int last, int zoneSize) {
    const int zone = std::max(CeilDiv(last, zoneSize) - 1, 0);
    return first >= zone * zoneSize ? zone : -1;
}

/// Works on the text lines of a page.
class LineCleaner {
public:
    LineCleaner(TDIB& image, int maxNoiseWidth, int maxNoiseHeight)
        : FImage(image),
          FMaxReach{kMillimetre.Unless(maxNoiseWidth, image.XResolution()),
                    kMillimetre.Unless(maxNoiseHeight, image.YResolution())},
          FGap(GapOf(image)) {}

    // The components are found once and serve all lines. A line has at least the component that
    // started it, so `marks` is not empty when `all_of` looks at it. `Classify` has to run before
    // `ShortenRuns`, which relies on the kinds it sets and on its merged boxes.
    int Clean(bool removeInLinePoints) {
        TBlobList components;
        SegmentBlob(FImage, ctFull, 0, 0, 0, components);
        components.SortByXY();
        for (const TRect& line : GroupIntoLines(components)) {
            Marks marks;
            for (const TBlobItem& component : components) {
                if (RectsIntersect(component.Rect, line)) marks.push_back({component.Rect});
            }
            if (std::all_of(marks.begin(), marks.end(), [&](const Mark& mark) { return IsSmall(mark.Box); })) {
                Erase(marks);
            } else if (removeInLinePoints) {
                Classify(marks, (line.Top + line.Bottom) / 2);
                ShortenRuns(marks);
            }
        }
        return FErased;
    }

private:
    enum class Kind { Character, UpperDot, LowerDot };

    struct Mark {
        TRect Box;
        Kind Is = Kind::Character;
    };
    using Marks = std::vector<Mark>;

    /// Half a centimetre.
    static int GapOf(const TDIB& image) {
        constexpr int kWithoutResolution = 20;
        const int gap = Round(image.XResolution() / kCentimetresPerInch) / 2;
        return gap != 0 ? gap : kWithoutResolution;
    }

    bool IsSmall(const TRect& box) const {
        return box.Right - box.Left <= FMaxReach.X && box.Bottom - box.Top <= FMaxReach.Y;
    }

    // The box is widened only sideways, so a component joins a line only if their rows meet. It
    // goes to the first line it meets, and that line grows to take it in, which lets the next
    // component connect further along. Two lines are not joined to each other afterwards.
    std::vector<TRect> GroupIntoLines(const TBlobList& components) const {
        std::vector<TRect> lines;
        for (const TBlobItem& component : components) {
            const TRect& box = component.Rect;
            const TRect widened{box.Left - FGap / 2, box.Top, box.Right + FGap / 2, box.Bottom};
            const auto met = std::find_if(lines.begin(), lines.end(),
                                          [&](const TRect& line) { return RectsIntersect(widened, line); });
            if (met == lines.end())
                lines.push_back(box);
            else
                *met = MergeRects(*met, box);
        }
        return lines;
    }

    /// A dot directly above or below another mark becomes part of it.
    void Classify(Marks& marks, int middle) const {
        for (auto mark = marks.begin(); mark != marks.end();) {
            const TRect box = mark->Box;
            mark->Is = !IsSmall(box) ? Kind::Character : box.Top < middle ? Kind::UpperDot : Kind::LowerDot;
            const TRect grown{box.Left, box.Top - FGap / 4, box.Right, box.Bottom + FGap / 4};
            const auto takesIt = [&](const Mark& other) {
                return &other != &*mark && RectsIntersect(grown, other.Box);
            };
            const auto owner =
                mark->Is == Kind::Character ? marks.end() : std::find_if(marks.begin(), marks.end(), takesIt);
            if (owner == marks.end()) {
                ++mark;
                continue;
            }
            // The owner must grow before the erase, which shifts the marks behind it and makes
            // iterators to them invalid.
            owner->Box = MergeRects(owner->Box, box);
            mark = marks.erase(mark);
        }
    }

    /// A run that ends the line stays.
    void ShortenRuns(Marks& marks) {
        std::stable_sort(marks.begin(), marks.end(),
                         [](const Mark& a, const Mark& b) { return a.Box.Left < b.Box.Left; });
        // A run is dealt with when a mark of another kind follows it. For a character, six lower
        // dots and a character, `start` is 1 and `end` is 7, so the three marks from index 4 are
        // erased and three dots remain. Upper dots keep two.
        for (size_t start = 0, end = 1; end < marks.size(); ++end) {
            const Kind kind = marks[start].Is;
            if (marks[end].Is == kind) continue;
            const size_t kept = kind == Kind::LowerDot ? 3 : 2;
            if (kind != Kind::Character && end - start > kept)
                Erase(std::span(marks).subspan(start + kept, end - start - kept));
            start = end;
        }
    }

    // Clears whole boxes, with whatever else lies in them. The count is of marks, so dots merged
    // by `Classify` count as one.
    void Erase(std::span<const Mark> marks) {
        for (const Mark& mark : marks) FillRect(FImage, mark.Box, FImage.GetWhiteValue());
        FErased += static_cast<int>(marks.size());
    }

    TDIB& FImage;
    TPoint FMaxReach;
    int FGap;
    int FErased = 0;
};

}  // namespace

int Despeckle(TDIB& image, int maxWidth, int maxHeight) {
    TDIB bilevel;
    // The thresholded copy only serves the search; the boxes found in it are cleared in the
    // original, which keeps its depth.
    if (image.PixelFormat() != pf1bit) {
        bilevel = Duplicate(image);
        AutoThreshold(bilevel, tmOtsu);
    }
    const TBlobList specks = FindSpecksOrDefault(image.PixelFormat() == pf1bit ? image : bilevel, maxWidth, maxHeight);
    FillRectList(image, specks, image.GetWhiteValue());
    return specks.Count();
}

int AutoDespeckle(TDIB& image) {
    constexpr double kMillimetresPerPage = 250;
    constexpr int kSmallestLimit = 3;
    const int width = Round(image.XResolution() > 0 ? image.XResolution() / kRoughMillimetresPerInch
                                                    : image.Width() / kMillimetresPerPage);
    // Without a vertical resolution the pixels are taken to be square.
    const int height = image.YResolution() > 0 ? Round(image.YResolution() / kRoughMillimetresPerInch) : width;
    const TBlobList specks = FindSpecks(image, std::max(width, kSmallestLimit), std::max(height, kSmallestLimit));

    std::map<int, int> counts;
    for (const TBlobItem& speck : specks) ++counts[speck.Wheight];
    // Weight 1 is always noise, and weight 2 joins it if it occurs at all. From there on a weight
    // must occur, and no more often than the one before. With counts of 40, 25, 25, 9 and 12 for
    // weights 1 to 5, this stops at 4, because 12 is more than 9.
    int heaviest = 1;
    while (counts[heaviest + 1] > 0 && (heaviest == 1 || counts[heaviest + 1] <= counts[heaviest])) ++heaviest;

    int erased = 0;
    for (const TBlobItem& speck : specks) {
        if (speck.Wheight > heaviest) continue;
        // Only the speck's own pixels are cleared, not its box, so ink of a neighbour inside that
        // box survives.
        DrawBlob(image, speck, image.GetWhiteValue());
        ++erased;
    }
    return erased;
}

int DespeckleUsingZones(TDIB& image, int maxWidth, int maxHeight, int minPoints, int zoneSize) {
    // The search comes before the zone size is checked, so an image of the wrong depth is reported
    // first.
    const TBlobList specks = FindSpecks(image, maxWidth, maxHeight);
    if (zoneSize == 0) throw EDivByZero();
    if (zoneSize < 0) return 0;

    std::map<std::pair<int, int>, TBlobList> zones;
    for (const TBlobItem& speck : specks) {
        const int column = ZoneOf(speck.Rect.Left, speck.Rect.Right, zoneSize);
        const int row = ZoneOf(speck.Rect.Top, speck.Rect.Bottom, zoneSize);
        // A speck that crosses a zone border counts for no zone and is kept. The others belong to
        // exactly one, so none is counted twice.
        if (column >= 0 && row >= 0) zones[{row, column}].AddRect(speck.Rect);
    }
    int erased = 0;
    for (const auto& [place, crowd] : zones) {
        if (crowd.Count() < minPoints) continue;
        FillRectList(image, crowd, image.GetWhiteValue());
        erased += crowd.Count();
    }
    return erased;
}

int DespeckleSmart(TDIB& image, int maxNoiseWidth, int maxNoiseHeight, bool removeInLinePoints) {
    return LineCleaner(image, maxNoiseWidth, maxNoiseHeight).Clean(removeInLinePoints);
}

int CalcNoise(const TDIB& image, int maxWidth, int maxHeight) {
    const TPoint margin{Round(image.XResolution() / 4.0), Round(image.YResolution() / 4.0)};
    const TRect inner{margin.X, margin.Y, image.Width() - margin.X, image.Height() - margin.Y};
    // A double, because the product below soon leaves the range of int: at 300 by 300 dpi, some
    // 24,000 specks are enough. For 187 specks on 2550 by 3300 pixels the result is 187 / 93.5 =
    // 2. Without a resolution it is 0.
    const double count = FindSpecksOrDefault(image, maxWidth, maxHeight, inner).Count();
    return Round(CheckedRatio(count * image.XResolution() * image.YResolution(),
                              static_cast<double>(image.Width()) * image.Height()));
}

void AddSpeckle(TDIB& image, int points, int connections, bool noStrong) {
    // The order matters: the first five entries are the centre and the corners, which is all that
    // `noStrong` draws from. A step of {0, 0} repaints the seed, so a speck may get fewer
    // neighbours than `connections`.
    constexpr TPoint kSteps[] = {{0, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    if (points > 0 && (image.Width() < 2 || image.Height() < 2)) throw EIntOverflow();
    // It starts from the default seed, so each new thread runs through the same series.
    thread_local std::minstd_rand generator;
    const auto below = [](int count) { return static_cast<int>(generator() % std::max(count, 1)); };
    const int black = image.GetBlackValue();
    for (int i = 0; i < points; ++i) {
        // Seeds keep one pixel away from the border, so that their neighbours lie in the image. At
        // a width of 2 there is no such column: `below` turns the count of 0 into 1, which also
        // avoids a modulo by zero, and the seed lands in column 1.
        const TPoint seed{1 + below(image.Width() - 2), 1 + below(image.Height() - 2)};
        image.SetPixelValueSafe(seed.X, seed.Y, black);
        for (int connection = 0; connection < connections; ++connection) {
            const TPoint step = kSteps[below(noStrong ? 5 : 9)];
            image.SetPixelValueSafe(seed.X + step.X, seed.Y + step.Y, black);
        }
    }
}

}  // namespace quorio
