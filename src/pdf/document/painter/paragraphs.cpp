/*
 * Measures, returns and draws text of several lines. Byte text is first turned into the 16-bit
 * units that wide text already has, so both kinds share one line breaker, one joiner and one block
 * drawer. Counting, measuring, fetching and drawing a wrapped paragraph all start from WrapText or
 * WrapWideText, and so agree on the lines as long as the painter's state, the width and the break
 * string are the same. The drawing functions only choose a placement or a frame and leave the
 * output to DrawBlock.
 */
#include "pdf/document/painter/paragraphs.h"

#include "pdf/document/painter/text.h"

namespace quorio::pdf {
namespace {

// How far a wrapped paragraph of wide text lies below its place, in text heights.
constexpr double kFlushLeftDrop = 1 - 1000.0 / 1280;
// About 0.2163, against 0.21875 for flush left text: at a text height of 14 the drops are 3.03 and
// 3.06 points.
constexpr double kAlignedDrop = 1000.0 / 4624;
constexpr double kFlushLeftUnderlineDrop = 0.25;

// The text is converted with the painter at hand, the break string without it. FromUnits later
// takes the joined lines back to bytes.
TextLines WrapText(const TPDFPainter& painter, double width, std::string_view text, std::string_view breakString) {
    return BreakLines(painter, TextKind::Bytes, ToUnits(painter, text), MarkerUnits(breakString), width);
}

TextLines WrapWideText(const TPDFPainter& painter, double width, std::u16string_view text,
                       std::u16string_view breakString) {
    return BreakLines(painter, TextKind::Wide, text, breakString, width);
}

// Hands the lines through, so that it can stand in the middle of an expression. The flags are
// copied, not moved out, because Join still reads them from the lines.
TextLines ReportFlags(TextLines lines, TPDFTextBlockFlags* flags) {
    if (flags != nullptr) *flags = lines.Flags;
    return lines;
}

// The delimiter follows the last line too, and a break string comes before it. Lines "ab", ended
// by a forced break, and "c", with delimiter "|" and break string "#", give "ab#|c|". No lines
// give an empty text. There must be a flag entry for each line.
std::u16string Join(const TextLines& lines, std::u16string_view delimiter, std::u16string_view breakString = {}) {
    std::u16string text;
    for (size_t i = 0; i < lines.Texts.size(); ++i) {
        text += lines.Texts[i];
        if (lines.Flags[i].ForcedBreak) text += breakString;
        text += delimiter;
    }
    return text;
}

// Moves the anchor to the point of the width that the alignment refers to: a start at 72 with a
// width of 200 and a share of 0.5 gives 172, while a share of 0 leaves it at 72.
BlockPlacement PlaceInWidth(const TPDFPainter& painter, PagePoint start, double width) {
    return {{start.X + width * AnchorShare(painter.State().Text.Align), start.Y}, width};
}

}  // namespace

int GetWrappedTextLineCount(const TPDFPainter& painter, double width, std::string_view text,
                            std::string_view breakString) {
    return WrapText(painter, width, text, breakString).Count();
}

int GetWrappedWideTextLineCount(const TPDFPainter& painter, double width, std::u16string_view text,
                                std::u16string_view breakString) {
    return WrapWideText(painter, width, text, breakString).Count();
}

// Byte text is measured by the bounding box in every case; the wide version lets the caller
// choose.
double GetWrappedTextHeight(const TPDFPainter& painter, double width, std::string_view text,
                            std::string_view breakString, TPDFTextBlockFlags* flags) {
    return BlockHeight(painter, ReportFlags(WrapText(painter, width, text, breakString), flags).Count(),
                       LineMeasure::BoundingBox);
}

double GetWrappedWideTextHeight(const TPDFPainter& painter, double width, std::u16string_view text,
                                std::u16string_view breakString, LineMeasure measure, TPDFTextBlockFlags* flags) {
    return BlockHeight(painter, ReportFlags(WrapWideText(painter, width, text, breakString), flags).Count(), measure);
}

// The flags describe the lines as wrapped, before the delimiter is added.
std::string GetWrappedText(const TPDFPainter& painter, double width, std::string_view text, std::string_view delimiter,
                           std::string_view breakString, TPDFTextBlockFlags* flags) {
    return FromUnits(painter,
                     Join(ReportFlags(WrapText(painter, width, text, breakString), flags), MarkerUnits(delimiter)));
}

std::u16string GetWrappedWideText(const TPDFPainter& painter, double width, std::u16string_view text,
                                  std::u16string_view delimiter, std::u16string_view breakString,
                                  TPDFTextBlockFlags* flags) {
    return Join(ReportFlags(WrapWideText(painter, width, text, breakString), flags), delimiter);
}

std::string GetWrappedTextBreakString(const TPDFPainter& painter, double width, std::string_view text,
                                      std::string_view delimiter, std::string_view breakString) {
    return FromUnits(
        painter, Join(WrapText(painter, width, text, breakString), MarkerUnits(delimiter), MarkerUnits(breakString)));
}

std::u16string GetWrappedWideTextBreakString(const TPDFPainter& painter, double width, std::u16string_view text,
                                             std::u16string_view delimiter, std::u16string_view breakString) {
    return Join(WrapWideText(painter, width, text, breakString), delimiter, breakString);
}

void DrawWrappedText(TPDFPainter& painter, PagePoint start, double width, std::string_view text,
                     std::string_view breakString) {
    DrawBlock(painter, TextKind::Bytes, WrapText(painter, width, text, breakString),
              PlaceInWidth(painter, start, width));
}

void DrawWrappedWideText(TPDFPainter& painter, PagePoint start, double width, std::u16string_view text,
                         std::u16string_view breakString) {
    // The test is on the share, not on paLeft, so any other alignment with a share of 0 gets the
    // flush left drops as well.
    const bool isFlushLeft = AnchorShare(painter.State().Text.Align) == 0;
    BlockPlacement placement = PlaceInWidth(painter, start, width);
    placement.TextDrop = TextHeight(painter) * (isFlushLeft ? kFlushLeftDrop : kAlignedDrop);
    // At a text height of 14 this is 3.5 for flush left text, and 0 otherwise.
    placement.UnderlineDrop = isFlushLeft ? TextHeight(painter) * kFlushLeftUnderlineDrop : 0;
    DrawBlock(painter, TextKind::Wide, WrapWideText(painter, width, text, breakString), placement);
}

// The anchor is used as it stands, unlike in DrawWrappedText, where it is first moved within the
// width. The text is cut only at the delimiter, never to fit the width.
void DrawMultiLineText(TPDFPainter& painter, PagePoint anchor, std::string_view delimiter, std::string_view text,
                       double width, const TPDFTextBlockFlags& flags) {
    DrawBlock(painter, TextKind::Bytes, SplitAtDelimiter(ToUnits(painter, text), MarkerUnits(delimiter), flags),
              {anchor, width});
}

void DrawMultiLineWideText(TPDFPainter& painter, PagePoint anchor, std::u16string_view delimiter,
                           std::u16string_view text, double width, const TPDFTextBlockFlags& flags) {
    DrawBlock(painter, TextKind::Wide, SplitAtDelimiter(text, delimiter, flags), {anchor, width});
}

void DrawMultiLineWideTextMatrix(TPDFPainter& painter, double width, double height, std::u16string_view delimiter,
                                 std::u16string_view text, const PageMatrix& matrix) {
    DrawBoxThroughMatrix(painter, width, height, matrix, [&] {
        // The first baseline lies one text height below the top of the box: at 86 for a height of
        // 100 and a text height of 14. The box's width does not wrap the lines.
        DrawMultiLineWideText(painter, {0, height - TextHeight(painter)}, delimiter, text);
    });
}

// The frame carries the anchor and the angle, so the block is drawn at the origin and its downward
// steps turn with it.
void DrawRotatedMultiLineWideText(TPDFPainter& painter, PagePoint anchor, double angle, std::u16string_view delimiter,
                                  std::u16string_view text) {
    DrawInRotatedFrame(painter, anchor, angle, [&] { DrawMultiLineWideText(painter, {}, delimiter, text); });
}

}  // namespace quorio::pdf
