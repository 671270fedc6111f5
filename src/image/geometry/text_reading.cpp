#include "image/geometry/text_reading.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/numbers.h"
#include "image/geometry/side.h"
#include "image/measure/char_size.h"

namespace quorio {
namespace {

constexpr double kSmallestLettersPerInch = 24;  ///< 3 points
constexpr int kAlignmentWeight = 3;
constexpr int kLeastUpsideDownScore = 2;

/// The page as one reading sees it. The turned reading is the stricter one in a few details, so that a doubtful page
/// is left as it lies.
struct View {
    int Width;
    int Height;
    int XDpi;
    int YDpi;
    bool IsTurned;
};

struct TextLines {
    TBlobList Boxes;
    int MaxLetterHeight = 0;
    int Letters = 0;
    int Joins = 0;
    int64_t GapSum = 0;
    TPoint Centroid;

    double MeanGap() const {
        return Joins == 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(GapSum) / Joins;
    }
};

/// Without a twentieth of the size, but at most a quarter of an inch, on each side.
TRect InsideMargins(const View& view) {
    const int x = std::min(view.Width / 20, view.XDpi / 4);
    const int y = std::min(view.Height / 20, view.YDpi / 4);
    return {x, y, view.Width - x, view.Height - y};
}

int LetterHeight(const View& view, const TRect& letter) {
    return view.IsTurned ? HalfOpenHeight(letter) : InclusiveHeight(letter);
}

bool Continues(const View& view, const TRect& line, const TRect& letter) {
    const int gap = letter.Left - line.Right;
    const int widestGap = std::max(LetterHeight(view, letter), view.IsTurned ? 0 : HalfOpenHeight(line));
    return gap >= 0 && gap <= widestGap && letter.Bottom > line.Top && letter.Top < line.Bottom;
}

TextLines GatherLines(const TDIB& page, const View& view, TBlobList& components) {
    const TRect area = InsideMargins(view);
    const int minHeight = Round(view.YDpi / kSmallestLettersPerInch);
    TextLines lines;
    lines.MaxLetterHeight = Round(2.0 * CalcAverageCharSize(page, area, &components));
    components.SortByReadingOrder();

    int64_t weight = 0;
    int64_t xMoment = 0;
    int64_t yMoment = 0;
    TRect line;
    for (const TBlobItem& letter : components) {
        const int height = LetterHeight(view, letter.Rect);
        if (!Encloses(area, letter.Rect) || height < minHeight || height > lines.MaxLetterHeight) continue;
        ++lines.Letters;
        weight += letter.Wheight;
        xMoment += int64_t{letter.XCentroid} * letter.Wheight;
        yMoment += int64_t{letter.YCentroid} * letter.Wheight;
        if (Continues(view, line, letter.Rect)) {
            ++lines.Joins;
            lines.GapSum += letter.Rect.Left - line.Right;
            line = BoundingRect(line, letter.Rect);
        } else {
            if (line.Bottom > 0) lines.Boxes.AddRect(line);
            line = letter.Rect;
        }
    }
    if (line.Bottom > 0) lines.Boxes.AddRect(line);
    lines.Centroid = weight == 0 ? TPoint{view.Width / 2, view.Height / 2}
                                 : TPoint{Narrow<int>(RoundedQuotient(xMoment, weight)),
                                          Narrow<int>(RoundedQuotient(yMoment, weight))};
    return lines;
}

/// Joins words into lines, and drops what is too narrow for one.
void Tidy(const View& view, TextLines& lines) {
    const auto dropNarrowerThan = [&](int width) {
        lines.Boxes.RemoveIf([width](const TBlobItem& box) { return HalfOpenWidth(box.Rect) < width; });
    };
    if (!view.IsTurned) dropNarrowerThan(lines.MaxLetterHeight / 2);
    lines.Boxes.MergeSameHorizontalMaxH(-1, lines.MaxLetterHeight);
    lines.Boxes.MergeEnclosed();
    if (view.IsTurned) dropNarrowerThan(lines.MaxLetterHeight);
}

/// How many times one count is the other, negative when the first is the smaller; 0 when they are equal.
int64_t Preponderance(int64_t count, int64_t other) {
    if (count == other) return 0;
    return count > other ? RoundedQuotient(count, other) : -RoundedQuotient(other, count);
}

/// One more than the ordered pairs of lines whose edges on that side are no further apart than letters are.
int64_t CountAligned(const TextLines& lines, Side side) {
    std::vector<int> edges;
    for (const TBlobItem& box : lines.Boxes) edges.push_back(EdgeOf(box.Rect, side));
    std::sort(edges.begin(), edges.end());
    int64_t count = 1;
    for (auto edge = edges.begin(); edge != edges.end(); ++edge)
        count += 2 * (edge - std::lower_bound(edges.begin(), edge, *edge - lines.MeanGap()));
    return count;
}

/// By the fifth of the text area in which the ink's centre lies: from -3 at the start to 2 at the end.
int CentroidScore(int centroid, int start, int end) {
    constexpr int kParts = 5;
    constexpr int kNeutralPart = 3;
    if (end - start < kParts) return 0;
    return Round(static_cast<double>(centroid - start) / RoundedQuotient(end - start, kParts)) - kNeutralPart;
}

/// Dots, accents and commas in the lower third of their line against those in the upper third. Too few of them are
/// chance and too many are speckle; neither counts.
int64_t MarksScore(const TextLines& lines, const TBlobList& components) {
    constexpr double kLeastPercent = 2;
    constexpr double kMostPercent = 20;
    std::vector<TRect> byTop;
    for (const TBlobItem& component : components) byTop.push_back(component.Rect);
    const auto isHigher = [](const TRect& a, const TRect& b) { return a.Top < b.Top; };
    std::sort(byTop.begin(), byTop.end(), isHigher);

    int64_t high = 1;
    int64_t low = 1;
    for (const TBlobItem& box : lines.Boxes) {
        const TRect& line = box.Rect;
        const int height = HalfOpenHeight(line);
        const TRect zone{line.Left, line.Top - height / 5, line.Right, line.Bottom + height / 5};
        auto mark = std::lower_bound(byTop.begin(), byTop.end(), zone, isHigher);
        for (; mark != byTop.end() && mark->Top <= zone.Bottom; ++mark) {
            if (!Encloses(zone, *mark) || std::max(HalfOpenWidth(*mark), HalfOpenHeight(*mark)) >= height / 4) continue;
            high += mark->Bottom < line.Top + height / 3;
            low += mark->Top > line.Bottom - height / 3;
        }
    }
    const double percent = static_cast<double>(high + low) * 100 / lines.Joins;
    return percent >= kLeastPercent && percent <= kMostPercent ? Preponderance(low, high) : 0;
}

bool IsUpsideDown(const View& view, const TextLines& lines, const TBlobList& components) {
    TRect text = lines.Boxes.Count() > 0 ? lines.Boxes.GetItem(0).Rect : TRect{0, 0, view.Width - 1, view.Height - 1};
    for (const TBlobItem& box : lines.Boxes) text = BoundingRect(text, box.Rect);

    const int64_t alignment = Preponderance(CountAligned(lines, Side::Right), CountAligned(lines, Side::Left));
    const int64_t score = kAlignmentWeight * alignment + CentroidScore(lines.Centroid.X, text.Left, text.Right) +
                          CentroidScore(lines.Centroid.Y, text.Top, text.Bottom) + MarksScore(lines, components);
    return score >= kLeastUpsideDownScore;
}

TextReading Read(const TDIB& page, const View& view, TBlobList& components) {
    TextLines lines = GatherLines(page, view, components);
    // A reading without joins never wins, so it need not be told which way is up.
    if (lines.Joins == 0) return {lines.Letters == 0 && !view.IsTurned ? 100.0 : 0.0, lines.MeanGap(), false};
    Tidy(view, lines);
    return {lines.Joins * 100.0 / lines.Letters, lines.MeanGap(), IsUpsideDown(view, lines, components)};
}

void TurnClockwise(TBlobList& components, int pageHeight) {
    for (TBlobItem& item : components) {
        item.Rect = {pageHeight - item.Rect.Bottom, item.Rect.Left, pageHeight - item.Rect.Top, item.Rect.Right};
        item.YCentroid = std::exchange(item.XCentroid, pageHeight - item.YCentroid);
    }
    components.SortByReadingOrder();
}

}  // namespace

std::pair<TextReading, TextReading> ReadBothWays(const TDIB& page, TBlobList components) {
    const TextReading asItLies =
        Read(page, {page.Width(), page.Height(), page.XResolution(), page.YResolution(), false}, components);
    TurnClockwise(components, page.Height());
    return {asItLies,
            Read(page, {page.Height(), page.Width(), page.YResolution(), page.XResolution(), true}, components)};
}

}  // namespace quorio
