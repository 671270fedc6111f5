/*
 * Turns each run from text space into a piece on the page, and then either extends the last piece
 * with it or appends it to the list. That list is the only store: the outputs read it and leave it
 * in the order of the content. Reading order is made on a sorted copy, and both plain text outputs
 * share one routine that sets the blanks and line ends.
 */
#include "pdf/render/text_funnel.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "base/unicode.h"
#include "pdf/objects/numbers.h"

namespace quorio::pdf {
namespace {

// As shares of the font size.
constexpr double kWidestKerning = 0.15;  ///< a wider gap parts two words
constexpr double kLineTolerance = 0.5;   ///< how far up or down a piece may lie and still be in the line

// These index `Corners`, so they must keep the order in which `PlaceOnPage` fills it.
enum Corner { kLowerLeft, kLowerRight, kUpperRight, kUpperLeft };

double Distance(PointF from, PointF to) {
    return std::hypot(to.X - from.X, to.Y - from.Y);
}

TPDFTextItem PlaceOnPage(const TPDFTextRun& run) {
    const auto corner = [&](double right, double up) {
        return PointF{run.Origin.X + right, run.Origin.Y + up} * run.Matrix;
    };
    // The font size grows with the height of the matrix: size 1 under a matrix that scales by 12
    // gives 12, turned or not. A negative size counts by its amount.
    TPDFTextItem item{run.Text,
                      run.FontName,
                      std::abs(run.FontSize) * std::hypot(run.Matrix.eM21, run.Matrix.eM22),
                      run.Color,
                      {corner(0, 0), corner(run.Width, 0), corner(run.Width, run.Height), corner(0, run.Height)},
                      run.Offsets};
    // Offsets run along the baseline, so they take the horizontal scale, which may differ from
    // that of the size.
    const double scale = std::hypot(run.Matrix.eM11, run.Matrix.eM12);
    for (double& offset : item.Offsets) offset *= scale;
    return item;
}

// At size 10 the gap may be 1.5 at most. It is a plain distance, so it works for turned text, and
// a piece that starts too far back is parted as well.
bool Touch(const TPDFTextItem& first, const TPDFTextItem& second) {
    return Distance(first.Corners[kLowerRight], second.Corners[kLowerLeft]) <= kWidestKerning * first.FontSize;
}

bool LookAlike(const TPDFTextItem& first, const TPDFTextItem& second) {
    return first.FontName == second.FontName && first.Color == second.Color &&
           SameDouble(first.FontSize, second.FontSize);
}

// At size 10 the lower left corners may differ by 5 in height. The size of the first piece
// decides.
bool ShareALine(const TPDFTextItem& first, const TPDFTextItem& second) {
    return std::abs(first.Corners[kLowerLeft].Y - second.Corners[kLowerLeft].Y) <= kLineTolerance * first.FontSize;
}

void Extend(TPDFTextItem& item, const TPDFTextItem& next) {
    // The new offsets count from their own left edge. If the pieces start 30 apart, an offset of 5
    // becomes 35. The left corners, size and colour of the first piece stay.
    const double start = Distance(item.Corners[kLowerLeft], next.Corners[kLowerLeft]);
    for (const double offset : next.Offsets) item.Offsets.push_back(start + offset);
    item.Text += next.Text;
    item.Corners[kLowerRight] = next.Corners[kLowerRight];
    item.Corners[kUpperRight] = next.Corners[kUpperRight];
}

/// Every line ends in CR LF, and a blank stands between pieces that lie apart.
std::u16string JoinPieces(const std::vector<TPDFTextItem>& items) {
    std::u16string text;
    for (size_t i = 0; i < items.size(); ++i) {
        text += items[i].Text;
        // The last piece ends a line too, so any text closes with CR LF, while an empty list gives
        // an empty string.
        if (i + 1 == items.size() || !ShareALine(items[i], items[i + 1])) {
            text += u"\r\n";
        } else if (!Touch(items[i], items[i + 1]) && !text.ends_with(u' ') && !items[i + 1].Text.starts_with(u' ')) {
            text += u' ';
        }
    }
    return text;
}

// A quote within the text is doubled, so a"b is written as "a""b".
std::string Quoted(std::string_view text) {
    return '"' + ReplaceAll(text, "\"", "\"\"") + '"';
}

}  // namespace

void TPDFTextFunnel::AddText(const TPDFTextRun& run) {
    TPDFTextItem item = PlaceOnPage(run);
    const PointF corner = item.Corners[kLowerLeft];
    // The sum is not finite if either coordinate is not. A NaN that got into the list would break
    // the ordering that the sorts in `TextLines` rely on.
    if (item.Text.empty() || !std::isfinite(corner.X + corner.Y)) return;
    auto& items = FList.Items;
    // Only the last piece can be continued, even if an earlier one would fit.
    if (FMayContinue && !items.empty() && Touch(items.back(), item) && LookAlike(items.back(), item)) {
        Extend(items.back(), item);
    } else {
        items.push_back(std::move(item));
    }
}

std::u16string TPDFTextFunnel::CommaSeparated() const {
    constexpr int kDecimals = 4;
    std::string table;
    for (const TPDFTextItem& item : FList.Items) {
        table += Quoted(item.FontName) + ',' + item.Color.Text + ',' + FormatPDFReal(item.FontSize, kDecimals) + ',';
        for (const PointF corner : item.Corners) {
            table += FormatPDFReal(corner.X, kDecimals) + ',' + FormatPDFReal(corner.Y, kDecimals) + ',';
        }
        table += Quoted(Utf16ToUtf8(item.Text)) + "\r\n";
    }
    return Utf8ToUtf16(table);
}

std::u16string TPDFTextFunnel::TextLines() const {
    std::vector<TPDFTextItem> items = FList.Items;
    std::stable_sort(items.begin(), items.end(), [](const auto& first, const auto& second) {
        // Y grows up the page, so the greater one comes first.
        return first.Corners[kLowerLeft].Y > second.Corners[kLowerLeft].Y;
    });
    for (auto line = items.begin(); line != items.end();) {
        // Each piece is measured against the first of its line, not its neighbour. At size 10,
        // with heights 700, 697 and 694, the third starts a new group, being 6 below the first.
        const auto end =
            std::find_if(line + 1, items.end(), [&](const auto& item) { return !ShareALine(*line, item); });
        std::stable_sort(line, end, [](const auto& first, const auto& second) {
            return first.Corners[kLowerLeft].X < second.Corners[kLowerLeft].X;
        });
        line = end;
    }
    return JoinPieces(items);
}

std::u16string TPDFTextFunnel::RawText() const {
    return JoinPieces(FList.Items);
}

}  // namespace quorio::pdf
