/*
 * Wraps a text to a box, drops the lines that do not fit, and hands the rest to `DrawBlock` with
 * the first baseline placed by the vertical alignment. The fitting functions first search for a
 * font size by selecting trial sizes on the painter itself, since all measures are taken from its
 * state; they draw at the size found and then select the former one again. Rotated and matrix
 * variants run the same code on an upright box inside a changed frame. A comb is a row of such
 * fitted boxes with one character in each.
 */
#include "pdf/document/painter/text_boxes.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "pdf/document/painter/shapes.h"
#include "pdf/document/painter/text.h"
#include "pdf/document/painter/text_run.h"
#include "pdf/document/painter/text_state.h"

namespace quorio::pdf {
namespace {

constexpr std::u16string_view kLineEnd = u"\r\n";

/// A text of either kind with its break string, both as units.
struct BoxText {
    TextKind Kind;
    std::u16string Units;
    std::u16string BreakString;

    TextLines Wrap(const TPDFPainter& painter, double width) const {
        return BreakLines(painter, Kind, Units, BreakString, width);
    }
};

BoxText ByteText(const TPDFPainter& painter, std::string_view text, std::string_view breakString) {
    return {TextKind::Bytes, ToUnits(painter, text), MarkerUnits(breakString)};
}

BoxText WideText(std::u16string_view text, std::u16string_view breakString) {
    return {TextKind::Wide, std::u16string(text), std::u16string(breakString)};
}

/// In one-byte text every line end or zero byte ends a line, and empty lines are dropped.
TextLines SplitAtControlBytes(const TextLines& wrapped) {
    // The length is given because the zero would otherwise end the string.
    constexpr std::u16string_view kEnds(u"\r\n\0", 3);
    TextLines lines;
    for (size_t i = 0; i < wrapped.Texts.size(); ++i) {
        for (std::u16string_view rest = wrapped.Texts[i]; !rest.empty();) {
            const std::u16string_view piece = rest.substr(0, rest.find_first_of(kEnds));
            // Takes off the piece, or, when the rest begins with a line end, that one unit.
            // "AB\r\nC" gives AB, skips the two ends one by one, and gives C.
            rest.remove_prefix(std::max<size_t>(piece.size(), 1));
            if (piece.empty()) continue;
            lines.Texts.emplace_back(piece);
            // Every piece keeps the flags of the wrapped line it came from, so that texts and
            // flags stay in step.
            lines.Flags.push_back(wrapped.Flags[i]);
        }
    }
    return lines;
}

// The last line needs no spacing below it. With a text height of 10 and a spacing of 2, a box of
// 34 holds two full leadings of 12 and, in the remaining 10, a third line.
int LinesThatFit(const TPDFPainter& painter, double height) {
    const double leading = TextHeight(painter) + painter.State().Text.LineSpacing;
    if (!(leading > 0)) return 0;
    const double whole = std::trunc(height / leading);
    return TruncSaturated(height >= TextHeight(painter) + whole * leading ? whole + 1 : whole);
}

TextLines VisibleLines(const TPDFPainter& painter, const PageBox& box, const BoxText& text,
                       const TextBoxOptions& options) {
    TextLines lines = text.Wrap(painter, box.Width);
    // Judged on the lines as wrapped, before control bytes split them further; the limit below
    // then counts the split ones.
    const bool isTooHigh = BlockHeight(painter, lines.Count(), options.Measure) > box.Height;
    // A space that encodes to a single byte shows that the font has one-byte codes.
    if (text.Kind == TextKind::Bytes && FromUnits(painter, u" ").size() == 1) lines = SplitAtControlBytes(lines);

    int kept = lines.Count();
    if (options.SingleLine) {
        kept = std::min(kept, 1);
    } else if (isTooHigh) {
        // `LinesThatFit` goes by the bounding box, whatever the measure, so it may allow more
        // lines than the test above. At least one line goes in any case: of five lines, three stay
        // if three fit, but four if six would.
        kept = std::max(0, std::min(kept - 1, LinesThatFit(painter, box.Height)));
    }
    // Empty lines at the end go too, down to a single line, so that they do not shift text aligned
    // to the middle or the bottom.
    lines.Texts.resize(static_cast<size_t>(kept));
    while (lines.Count() > 1 && lines.Texts.back().empty()) lines.Texts.pop_back();
    return lines;
}

// With the top at 100, an ascent of 8, a box height of 50 and a block of 30, the baseline is 92 at
// the top, 72 at the bottom and 82 in the middle.
double FirstBaseline(const TPDFPainter& painter, const PageBox& box, int lineCount, const TextBoxOptions& options) {
    const bool byAscent = options.Measure == LineMeasure::Ascent || options.Measure == LineMeasure::AscentAndDescent;
    const double highest = box.Top - (byAscent ? TextAscent(painter) : TextBound(painter, FontEdge::Top));
    const double slack = box.Height - BlockHeight(painter, lineCount, options.Measure);
    if (options.Vertical == VerticalAlignment::Top) return highest;
    return highest - (options.Vertical == VerticalAlignment::Bottom ? slack : slack / 2);
}

int DrawBox(TPDFPainter& painter, const PageBox& box, const BoxText& text, const TextBoxOptions& options) {
    if (painter.State().Font == nullptr) return 0;
    const TextLines visible = VisibleLines(painter, box, text, options);
    std::u16string joined;
    for (size_t i = 0; i < visible.Texts.size(); ++i) joined.append(i > 0 ? kLineEnd : u"").append(visible.Texts[i]);
    if (!joined.empty()) {
        // Line ends within the text count too, even when the break string is another.
        const TextLines lines = SplitAtDelimiter(joined, kLineEnd, visible.Flags);
        const PagePoint anchor{box.Left + box.Width * AnchorShare(painter.State().Text.Align),
                               FirstBaseline(painter, box, lines.Count(), options)};
        DrawBlock(painter, text.Kind, lines, {anchor, box.Width});
    }
    // Counts the lines that were kept, not the further ones that line ends within them may have
    // made.
    return visible.Count();
}

/// Looks for the largest font size at which a text fits a box, by trying sizes on the painter.
class SizeSearch {
public:
    SizeSearch(TPDFPainter& painter, const PageBox& box, const BoxText& text, const FitOptions& options)
        : FPainter(painter),
          FBox(box),
          FText(text),
          FOptions(options),
          FFormerSize(painter.State().TextSize),
          FSize(FFormerSize) {}

    // A single line is first shrunk until its width fits, and the main search goes on from there.
    // Byte text steps down and does not exceed its former size; wide text is bisected, and may
    // grow if the options allow it.
    void Draw() {
        if (FOptions.Box.SingleLine) StepDown([&] { return IsTooWide(); });
        if (FText.Kind == TextKind::Wide) {
            Bisect();
        } else {
            StepDown([&] { return Try() != Fit::Fits; });
        }
        // The single-line option is off here, so the text is wrapped and cut at the final size
        // like that of any other box.
        DrawBox(FPainter, FBox, FText, {FOptions.Box.Vertical, false, FOptions.Box.Measure});
        Select(FFormerSize);
    }

private:
    // `StepDown` treats both failures alike; `Bisect` needs to know a cut word, as it does not
    // stop on one.
    enum class Fit { Fits, TooLarge, CutsWord };

    static constexpr int kMaxRounds = 31;
    static constexpr double kFirstStep = 10;
    static constexpr double kFinestStep = 0.009;
    static constexpr double kFinestBisection = 0.001;
    static constexpr double kSmallestSize = 0.00001;

    void Select(double size) {
        FSize = size;
        SelectFont(FPainter, FPainter.State().Font, size);
    }

    bool IsTooWide() const { return TextMeasure(FPainter, FText.Kind).Width(FText.Units) > FBox.Width; }

    Fit Try() const {
        // A single line is not wrapped, so its full width counts, and its height is that of the
        // bounding box whatever the measure.
        if (FOptions.Box.SingleLine)
            return IsTooWide() || TextHeight(FPainter) > FBox.Height ? Fit::TooLarge : Fit::Fits;
        const TextLines lines = FText.Wrap(FPainter, FBox.Width);
        // The last line is left out, as no break follows it.
        for (size_t i = 0; FOptions.KeepWordsWhole && i + 1 < lines.Flags.size(); ++i) {
            if (lines.Flags[i].WordBreak) return Fit::CutsWord;
        }
        return BlockHeight(FPainter, lines.Count(), FOptions.Box.Measure) > FBox.Height ? Fit::TooLarge : Fit::Fits;
    }

    /// Shrinks until the text fits, goes one step back, and repeats with a tenth of the step.
    template <class Predicate>
    void StepDown(Predicate isTooLarge) {
        // From size 12, with about 7.35 as the largest that fits: 2 fits, so it goes back to 12
        // and down by 1 to 7, back to 8 and down by 0.1 to 7.3, then back to 7.4 and down by 0.01
        // to 7.35.
        double step = kFirstStep;
        double good = 0;
        for (int round = 0; round < kMaxRounds; ++round) {
            if (isTooLarge()) {
                // A step larger than the size would lead below zero, so a quarter of the size is
                // taken: 6 goes to 4.5.
                if (FSize < step) step = FSize / 4;
                Select(FSize - step);
            } else if (step / 10 >= kFinestStep) {
                good = FSize;
                // Byte text is held to its former size here. Wide text may pass it, because
                // `Bisect` applies that limit at its end.
                Select(FText.Kind == TextKind::Wide ? FSize + step : std::min(FSize + step, FFormerSize));
                step /= 10;
            } else {
                return;
            }
        }
        // The rounds may run out on a size that is too large; the last one that fitted is then
        // better. If none did, the size stays as it is.
        if (good > 0 && isTooLarge()) Select(good);
    }

    /// Grows until a size is too large, and then halves the gap between that and the last one that fitted.
    void Bisect() {
        // Starting above zero lets the halving begin even if the first size fails: 12 is then
        // followed by about 6. If 12 fits, 22 is tried, and if that fails, 17.
        double good = kSmallestSize;
        double bad = 0;
        double step = kFirstStep;
        for (int round = 0; round < kMaxRounds; ++round) {
            const Fit fit = Try();
            (fit == Fit::Fits ? good : bad) = FSize;
            if (good != 0 && bad != 0) step = std::abs(bad - good) / 2;
            Select(fit == Fit::Fits ? FSize + step : FSize - step);
            // A cut word keeps the search going below the finest step, until a size fits or the
            // rounds run out.
            if (step < kFinestBisection && fit != Fit::CutsWord) break;
        }
        // The last size tried may have failed, so the last good one is selected. If nothing
        // fitted, that is `kSmallestSize`.
        Select(FOptions.MayGrow ? good : std::min(good, FFormerSize));
    }

    TPDFPainter& FPainter;
    // These may refer to temporaries of the caller, as in `DrawComb`, so a search must not outlive
    // the call that made it.
    const PageBox& FBox;
    const BoxText& FText;
    const FitOptions& FOptions;
    double FFormerSize;
    double FSize;
};

void FitBox(TPDFPainter& painter, const PageBox& box, const BoxText& text, const FitOptions& options) {
    if (painter.State().Font != nullptr) SizeSearch(painter, box, text, options).Draw();
}

void DrawInRotatedBox(TPDFPainter& painter, const PageBox& box, double angle,
                      const std::function<void(const PageBox&)>& draw) {
    // The upper left corner becomes the origin about which the frame turns, so the upright box has
    // its top at 0 and reaches down to minus its height.
    DrawInRotatedFrame(painter, {box.Left, box.Top}, angle, [&] { draw({0, 0, box.Width, box.Height}); });
}

void DrawComb(TPDFPainter& painter, TextKind kind, const PageBox& box, std::u16string_view text, int blocks) {
    std::vector<std::u16string_view> characters;
    // A character may take more than one unit, so the text is cut by characters. Those beyond the
    // number of blocks are dropped, and with no blocks there are none, which keeps the division
    // below from dividing by zero.
    for (; !text.empty() && std::ssize(characters) < blocks; text.remove_prefix(characters.back().size())) {
        characters.push_back(text.substr(0, FirstCharLength(kind, text)));
    }
    // The alignment has to be read before the scope below replaces it. Five characters in eight
    // blocks then start at cell 3, so that the last one stands in the last cell.
    const bool fillsFromRight = kind == TextKind::Wide && painter.State().Text.Align == TPDFAlignment::paRight;
    int cell = fillsFromRight ? blocks - static_cast<int>(characters.size()) : 0;

    const AlignmentScope centred(painter, TPDFAlignment::paCenter);
    for (const std::u16string_view character : characters) {
        const double width = box.Width / blocks;
        FitBox(painter, {box.Left + width * cell++, box.Top, width, box.Height}, {kind, std::u16string(character), {}},
               {});
    }
}

}  // namespace

int DrawTextBox(TPDFPainter& painter, const PageBox& box, std::string_view text, const TextBoxOptions& options,
                std::string_view breakString) {
    return DrawBox(painter, box, ByteText(painter, text, breakString), options);
}

int DrawWideTextBox(TPDFPainter& painter, const PageBox& box, std::u16string_view text, const TextBoxOptions& options,
                    std::u16string_view breakString) {
    return DrawBox(painter, box, WideText(text, breakString), options);
}

int DrawWideTextBoxMatrix(TPDFPainter& painter, double width, double height, std::u16string_view text,
                          const TextBoxOptions& options, std::u16string_view breakString, const PageMatrix& matrix) {
    int lineCount = 0;
    DrawBoxThroughMatrix(painter, width, height, matrix, [&] {
        // The box stands on the origin of the matrix, so its top is at its height. The count comes
        // out through the captured variable, as the callback returns nothing.
        lineCount = DrawWideTextBox(painter, {0, height, width, height}, text, options, breakString);
    });
    return lineCount;
}

int DrawRotatedTextBox(TPDFPainter& painter, const PageBox& box, double angle, std::string_view text,
                       const TextBoxOptions& options, std::string_view breakString) {
    int lineCount = 0;
    DrawInRotatedBox(painter, box, angle, [&](const PageBox& upright) {
        lineCount = DrawTextBox(painter, upright, text, options, breakString);
    });
    return lineCount;
}

int DrawRotatedWideTextBox(TPDFPainter& painter, const PageBox& box, double angle, std::u16string_view text,
                           const TextBoxOptions& options, std::u16string_view breakString) {
    return DrawRotatedWideTextBoxEx(painter, box, angle, text, options, breakString, {});
}

int DrawRotatedWideTextBoxEx(TPDFPainter& painter, const PageBox& box, double angle, std::u16string_view text,
                             const TextBoxOptions& options, std::u16string_view breakString,
                             const TextBoxBorder& border) {
    int lineCount = 0;
    DrawInRotatedBox(painter, box, angle, [&](const PageBox& upright) {
        // The border comes before the text, so that a filled one does not cover it, and inside the
        // frame, so that it turns with the text.
        if (border.Shape == BorderShape::Square) Rectangle(painter, upright, border.Painting);
        if (border.Shape == BorderShape::Rounded) RoundedRectangle(painter, upright, border.Radius, border.Painting);
        lineCount = DrawWideTextBox(painter, upright, text, options, breakString);
    });
    return lineCount;
}

void FitTextBox(TPDFPainter& painter, const PageBox& box, std::string_view text, const FitOptions& options,
                std::string_view breakString) {
    FitBox(painter, box, ByteText(painter, text, breakString), options);
}

void FitWideTextBox(TPDFPainter& painter, const PageBox& box, std::u16string_view text, const FitOptions& options,
                    std::u16string_view breakString) {
    FitBox(painter, box, WideText(text, breakString), options);
}

void FitRotatedTextBox(TPDFPainter& painter, const PageBox& box, double angle, std::string_view text,
                       const FitOptions& options, std::string_view breakString) {
    DrawInRotatedBox(painter, box, angle,
                     [&](const PageBox& upright) { FitTextBox(painter, upright, text, options, breakString); });
}

void FitRotatedWideTextBox(TPDFPainter& painter, const PageBox& box, double angle, std::u16string_view text,
                           const FitOptions& options, std::u16string_view breakString) {
    // The search runs inside the turned frame, where the box is upright, so it needs to know
    // nothing of the angle.
    DrawInRotatedBox(painter, box, angle,
                     [&](const PageBox& upright) { FitWideTextBox(painter, upright, text, options, breakString); });
}

void Comb(TPDFPainter& painter, const PageBox& box, std::string_view text, int blocks) {
    // The bytes become units first, so that both kinds share the cutting into characters.
    DrawComb(painter, TextKind::Bytes, box, ToUnits(painter, text), blocks);
}

void WideComb(TPDFPainter& painter, const PageBox& box, std::u16string_view text, int blocks) {
    DrawComb(painter, TextKind::Wide, box, text, blocks);
}

}  // namespace quorio::pdf
