// Writes the content stream of a page or a form: PDF operators, one to a line, at the end of a growing buffer.
//
// Coordinates are points, with the origin at the lower left. Setting a colour, a font or a line style writes nothing:
// it prepares a state line and marks it *pending*, and a drawing operation first writes the pending lines that it
// depends on. Drawing on and on in one style thus costs no state lines at all.
//
// The class is a small core: the buffer, the state and the path under construction. Everything else is a family of
// free functions that take the painter first, one header of this folder for each.
//
//     TPDFPainter& painter = Painter(document.PageTree());    // pages/page_painter.h
//     SetFillColor(painter, RGBColor{1, 0, 0});               // graphics_state.h
//     Rectangle(painter, {72, 720, 100, 50}, Paint::Fill);    // shapes.h
//     SelectFont(painter, font, 12);                          // text_state.h
//     DrawWideText(painter, 72, 650, u"Hello");               // text.h
//
// The painter only names fonts, images and other resources; the caller lists them on the page (pages/resources.h).
// Fonts, like images and forms, are the document's: the painter borrows them, and they must outlive its use of them.
//
// A drawing operation writes to the buffer and then calls `Changed`, which passes on whatever `OnChange` throws; what
// was written stays written. An operation that is said not to notify leaves that to its caller. Beyond that, and what
// the caller's own drawings throw (frames.h), nothing in this folder throws.

#pragma once

#include <bitset>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/document/painter/painter_state.h"

namespace quorio::pdf {

struct PagePoint {
    double X = 0;
    double Y = 0;
};

/// A box given by its upper left corner.
struct PageBox {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;

    double Bottom() const { return Top - Height; }
};

/// What is done with a path.
enum class Paint { Nothing, Fill, Outline, FillAndOutline };

struct TStringPair {
    std::string S1;
    std::string S2;
};

/// For html_text.h. A missing font gives way to the normal one, and that to the selected one.
struct THTMLSettings {
    TPDFFont* NormalFont = nullptr;
    TPDFFont* BoldFont = nullptr;
    TPDFFont* ItalicFont = nullptr;
    TPDFFont* BoldItalicFont = nullptr;
    /// A new tag, and the known one that it stands for.
    std::vector<TStringPair> EquivalentTags;
};

class TPDFPainter {
public:
    /// In this background mode an even-odd path is filled with the background colour before it is painted.
    static constexpr int kOpaqueBackground = 2;

    TPDFPainter() { ChangeAll(); }
    TPDFPainter(const TPDFPainter&) = delete;
    TPDFPainter& operator=(const TPDFPainter&) = delete;

    // The buffer.

    /// Starts afresh, with an empty buffer, no font and the settings of Reset, and notifies: it ends an update that
    /// BeginUpdate began.
    void Clear();
    /// The buffer, ending in a line feed.
    std::string Source() const;
    /// Replaces the buffer, without notification.
    void SetSource(std::string source);

    /// Writes the text and then `end`, unless that is 0. An empty text writes nothing at all. This and the other
    /// writers below do not notify.
    void Add(std::string_view text, char end = '\n');
    /// Writes a line such as "10 20 m".
    void AddOperator(std::initializer_list<double> operands, std::string_view name);
    void AddNumber(double value) { Add(FormatNumber(value), '\0'); }
    /// Writes a literal string and the operator that shows it, if any.
    void AddString(std::string_view bytes, std::string_view name);
    /// Opens a text object, or reopens the last one when nothing has been written since.
    void BeginText();

    /// Where the text object that ends here placed its lines without turning them.
    struct PlainText {
        PagePoint LineStart;       ///< as written
        PagePoint Position;        ///< where its last string ended
        bool RightToLeft = false;  ///< its glyphs go to the left, mirrored, and no line moves on from it
    };
    /// Ends a text object whose last line started at a plain "1 0 0 1 x y Tm", or at a move from one.
    void EndPlainText(const PlainText& text);
    /// That object, while nothing has been written after its end: text that follows may go on in it, moving from
    /// there, in place of a text object and a matrix of its own.
    std::optional<PlainText> PlainTextBefore() const;

    /// The number at the painter's precision, and a blank.
    std::string FormatNumber(double value) const;
    std::string FormatOperator(std::initializer_list<double> operands, std::string_view name) const;

    /// Ends every drawing operation: calls OnChange, except between BeginUpdate and EndUpdate.
    void Changed();
    void BeginUpdate() { FUpdating = true; }
    void EndUpdate();

    // The state.

    PainterState& State() { return FState; }
    const PainterState& State() const { return FState; }
    /// A copy that SetState takes back, here or in another painter of the same document.
    PainterState GetState() const { return FState; }
    /// Takes the state and marks every state line pending, since the stream may carry other lines than the state's.
    void SetState(PainterState state);
    /// Restores the default colours, state lines and text format. The font, the pen and the pending marks stay.
    void Reset();

    /// Prepares a state line and marks it pending.
    void SetLine(StateLine line, std::string text);
    bool IsPending(StateLine line) const { return FPending[static_cast<size_t>(line)]; }
    void SetPending(StateLine line, bool pending = true) { FPending[static_cast<size_t>(line)] = pending; }
    /// Marks everything pending: nothing is known about what the stream carries.
    void ChangeAll();
    /// Writes a state line, and leaves its mark as it is. The fill colour and the text colour share one colour of the
    /// stream, so each that is written makes the other pending; `WritePending` does the same.
    void WriteLine(StateLine line);
    /// Writes those that are pending, in this order, which they then no longer are.
    void WritePending(std::initializer_list<StateLine> lines);
    /// WritePending of the colours, the width and the dash of shapes.
    void WriteShapeState();

    void SetBkColorLine(std::string line) { FBkColor = std::move(line); }
    const std::string& FillBkColor() const { return FBkColor; }
    void SetBkMode(int mode);

    // The path. Nothing of it reaches the buffer before it is painted or made the clip.

    void StartPath(PagePoint start);
    /// Begins a further subpath.
    void MovePath(PagePoint start);
    void AddLineToPath(PagePoint end);
    void AddCurveToPath(PagePoint controlA, PagePoint controlB, PagePoint end);
    void AddBoxToPath(double left, double bottom, double width, double height);
    PagePoint CurrentPoint() const { return FCurrentPoint; }

    /// These six need a path that StartPath or MovePath has opened.
    void ClosePath();
    void AbortPath();
    void DrawPath(Paint paint);
    void DrawPathEvenOdd(Paint paint);
    void SetClippingPath() { ClipToPath("W n"); }
    void SetClippingPathEvenOdd() { ClipToPath("W* n"); }

    /// Ends a shape whose path has been written straight into the buffer.
    void PaintShape(Paint paint);

    /// The number of decimals that numbers are written with.
    int PDFPrecNum = 0;
    /// Where the last run of text ended.
    PagePoint TextEnd;
    /// The fonts of html_text.h.
    THTMLSettings HTMLSettings;
    /// Receives the buffer, valid during the call, and how much of its beginning is as it was at the previous call.
    /// What it throws passes through every drawing operation.
    std::function<void(std::string_view source, size_t unchanged)> OnChange;

private:
    void AddToPath(std::string_view line);
    void ClipToPath(std::string_view operators);
    void FinishPath(std::string_view operators);

    std::string FSource;
    size_t FUnchanged = 0;
    size_t FPlainTextEnd = std::string::npos;  ///< the size of the source right after that object
    PlainText FPlainText;
    bool FUpdating = false;

    PainterState FState;
    std::bitset<kStateLineCount> FPending;
    std::string FBkColor = "0 0 0 rg";
    int FBkMode = 1;
    bool FBkModeChanged = false;

    std::string FPath;
    bool FPathIsOpen = false;
    PagePoint FCurrentPoint;
};

}  // namespace quorio::pdf
