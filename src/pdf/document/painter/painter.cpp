/*
 * Builds a PDF content stream as text in one growing buffer and reports its growth through
 * `OnChange`. State lines wait as pending marks until a painting method needs them. Path operators
 * collect in a buffer of their own, because PDF allows no colour or width operator between
 * building a path and painting it: DrawPath writes the pending lines first, and FinishPath then
 * moves the path over.
 */
#include "pdf/document/painter/painter.h"

#include <algorithm>
#include <utility>

#include "pdf/objects/numbers.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

enum class FillRule { NonZero, EvenOdd };

// The even-odd rule picks the starred form, so FillAndOutline gives "B*" instead of "B". Nothing
// still yields "n", since a path has to be ended by some painting operator.
std::string_view PaintOperator(Paint paint, FillRule rule) {
    switch (paint) {
        case Paint::Fill: return rule == FillRule::EvenOdd ? "f*" : "f";
        case Paint::FillAndOutline: return rule == FillRule::EvenOdd ? "B*" : "B";
        case Paint::Outline: return "S";
        case Paint::Nothing: break;
    }
    return "n";
}

}  // namespace

void TPDFPainter::Clear() {
    Reset();
    FState.Font = nullptr;
    FState.TextSize = 0;
    SetSource({});
    ChangeAll();
    EndUpdate();
}

std::string TPDFPainter::Source() const {
    return FSource.ends_with('\n') ? FSource : FSource + '\n';
}

// The blank keeps the last token apart from the next operator: after "Q", a following "BT" would
// otherwise read "QBT". Both marks are positions in the old buffer, so they are dropped with it.
void TPDFPainter::SetSource(std::string source) {
    FSource = std::move(source);
    FUnchanged = 0;
    FPlainTextEnd = std::string::npos;
    if (!FSource.empty() && FSource.back() != ' ') FSource += ' ';
}

void TPDFPainter::Add(std::string_view text, char end) {
    if (text.empty()) return;
    FSource += text;
    if (end != '\0') FSource += end;
}

void TPDFPainter::AddOperator(std::initializer_list<double> operands, std::string_view name) {
    Add(FormatOperator(operands, name));
}

void TPDFPainter::AddString(std::string_view bytes, std::string_view name) {
    Add(FormatLiteralString(bytes).append(name));
}

void TPDFPainter::BeginText() {
    constexpr std::string_view kEndText = "ET\n";
    if (FSource.ends_with(kEndText)) {
        FSource.resize(FSource.size() - kEndText.size());
        // The cut may reach into bytes already reported: with 100 reported and 3 cut off, only 97
        // still count as unchanged.
        FUnchanged = std::min(FUnchanged, FSource.size());
    } else {
        Add("BT");
    }
}

void TPDFPainter::EndPlainText(const PlainText& text) {
    Add("ET");
    FPlainTextEnd = FSource.size();
    FPlainText = text;
}

// The mark is a buffer size, so text added later invalidates it without any writer having to clear
// it.
std::optional<TPDFPainter::PlainText> TPDFPainter::PlainTextBefore() const {
    return FPlainTextEnd == FSource.size() ? std::optional(FPlainText) : std::nullopt;
}

std::string TPDFPainter::FormatNumber(double value) const {
    return FormatPDFReal(value, PDFPrecNum) + ' ';
}

std::string TPDFPainter::FormatOperator(std::initializer_list<double> operands, std::string_view name) const {
    std::string line;
    for (const double operand : operands) line += FormatNumber(operand);
    line += name;
    return line;
}

// While notification is held back `FUnchanged` stays put, so 40 bytes reported and 60 added during
// an update are passed on as 100 with 40 unchanged. It moves on only after OnChange returns; if
// that throws, the next call reports the same bytes again.
void TPDFPainter::Changed() {
    if (FUpdating || !OnChange) return;
    OnChange(FSource, FUnchanged);
    FUnchanged = FSource.size();
}

// Updates do not nest: one call ends any number of BeginUpdate calls.
void TPDFPainter::EndUpdate() {
    FUpdating = false;
    Changed();
}

void TPDFPainter::SetState(PainterState state) {
    FState = std::move(state);
    ChangeAll();
}

void TPDFPainter::Reset() {
    const PainterState old = std::exchange(FState, {});
    FState.Font = old.Font;
    FState.TextSize = old.TextSize;
    FState.Line(StateLine::Font) = old.Line(StateLine::Font);
    FState.Pen = old.Pen;
    FState.UseKerning = old.UseKerning;
    FState.HexColorLine = old.HexColorLine;
    FState.Text.Underline.Width = old.Text.Underline.Width;
    FState.Text.Underline.Distance = old.Text.Underline.Distance;
    FState.Text.Underline.CustomDash = old.Text.Underline.CustomDash;
    FBkColor = "0 0 0 rg";
    FBkMode = 1;
}

void TPDFPainter::SetLine(StateLine line, std::string text) {
    FState.Line(line) = std::move(text);
    SetPending(line);
}

void TPDFPainter::ChangeAll() {
    FPending.set();
    FBkModeChanged = true;
}

void TPDFPainter::WriteLine(StateLine line) {
    Add(FState.Line(line));
    // PDF has one filling colour for shapes and text, so each of ours displaces the other.
    if (line == StateLine::FillColor) SetPending(StateLine::FontColor);
    if (line == StateLine::FontColor) SetPending(StateLine::FillColor);
}

// With both colours pending, FillColor followed by FontColor writes both and leaves FillColor
// pending, since the stream then holds the text colour.
void TPDFPainter::WritePending(std::initializer_list<StateLine> lines) {
    for (const StateLine line : lines) {
        if (IsPending(line)) WriteLine(line);
        SetPending(line, false);
    }
}

void TPDFPainter::WriteShapeState() {
    WritePending({StateLine::LineColor, StateLine::FillColor, StateLine::LineWidth, StateLine::LineDash});
}

void TPDFPainter::SetBkMode(int mode) {
    FBkMode = mode;
    FBkModeChanged = true;
}

void TPDFPainter::StartPath(PagePoint start) {
    FPath.clear();
    MovePath(start);
}

void TPDFPainter::MovePath(PagePoint start) {
    FPathIsOpen = true;
    AddToPath(FormatOperator({start.X, start.Y}, "m"));
    FCurrentPoint = start;
}

void TPDFPainter::AddLineToPath(PagePoint end) {
    AddToPath(FormatOperator({end.X, end.Y}, "l"));
    FCurrentPoint = end;
}

void TPDFPainter::AddCurveToPath(PagePoint controlA, PagePoint controlB, PagePoint end) {
    AddToPath(FormatOperator({controlA.X, controlA.Y, controlB.X, controlB.Y, end.X, end.Y}, "c"));
    FCurrentPoint = end;
}

void TPDFPainter::AddBoxToPath(double left, double bottom, double width, double height) {
    AddToPath(FormatOperator({left, bottom, width, height}, "re"));
    FCurrentPoint = {left, bottom};
}

void TPDFPainter::ClosePath() {
    if (FPathIsOpen) AddToPath("h");
}

void TPDFPainter::AbortPath() {
    if (FPathIsOpen) AddToPath("n");
}

void TPDFPainter::DrawPath(Paint paint) {
    SetPending(StateLine::FontColor);
    if (!FPathIsOpen) return;
    WriteShapeState();
    FinishPath(PaintOperator(paint, FillRule::NonZero));
}

void TPDFPainter::DrawPathEvenOdd(Paint paint) {
    SetPending(StateLine::FontColor);
    if (!FPathIsOpen) return;
    // The exchange uses up the flag in any mode, so one SetBkMode or ChangeAll leads to one
    // background fill at most. The path then enters the buffer twice, and as the background colour
    // has displaced the fill colour, FillColor must be pending again before the shape state is
    // written.
    if (std::exchange(FBkModeChanged, false) && FBkMode == kOpaqueBackground) {
        Add(FBkColor);
        Add(FPath + "f*");
        SetPending(StateLine::FillColor);
    }
    WriteShapeState();
    FinishPath(PaintOperator(paint, FillRule::EvenOdd));
}

// The path is already in the buffer, so the state lines must have been written before it was
// begun.
void TPDFPainter::PaintShape(Paint paint) {
    if (paint == Paint::Fill || paint == Paint::FillAndOutline) SetPending(StateLine::FontColor);
    Add(PaintOperator(paint, FillRule::NonZero));
    Changed();
}

void TPDFPainter::AddToPath(std::string_view line) {
    FPath += line;
    FPath += '\n';
}

void TPDFPainter::ClipToPath(std::string_view operators) {
    if (FPathIsOpen) FinishPath(operators);
}

void TPDFPainter::FinishPath(std::string_view operators) {
    Add(FPath, '\0');
    Add(operators);
    // Emptied before the notification, so that an OnChange that throws does not leave the path
    // open to be painted again.
    FPath.clear();
    FPathIsOpen = false;
    Changed();
}

}  // namespace quorio::pdf
