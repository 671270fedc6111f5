/*
 * Builds a /FreeText annotation and the form that shows it, taking font, colours, pen and
 * alignment from the page's painter state. Both entry points make a FreeTextBuilder and call Add
 * on it at once, which matters because the builder holds references and a view of the text. Add
 * fills the dictionary, then draws the appearance, and lists the annotation last. The drawing goes
 * through local TPDFPainter objects, whose source becomes the content of the form instead of that
 * of the page.
 */
#include "pdf/document/pages/free_text.h"

#include <algorithm>
#include <optional>

#include "base/text.h"
#include "base/units.h"
#include "pdf/document/pages/page_painter.h"
#include "pdf/document/pages/resources.h"
#include "pdf/document/painter/graphics_state.h"
#include "pdf/document/painter/paragraphs.h"
#include "pdf/document/painter/shapes.h"
#include "pdf/document/painter/text.h"
#include "pdf/fonts/writing/font.h"
#include "pdf/objects/dates.h"
#include "pdf/objects/numbers.h"
#include "pdf/objects/syntax.h"

namespace quorio::pdf {
namespace {

/// Stands in for the width of a missing border where the text and the fill keep their distance from the edge.
constexpr double kNominalBorder = 2;
constexpr double kFirstLineGap = 2;

// Repeated spaces give empty words, which are skipped.
std::vector<double> NumbersIn(std::string_view text) {
    std::vector<double> numbers;
    for (const std::string_view word : Split(text, ' ')) {
        if (!word.empty()) numbers.push_back(ParsePDFReal(word));
    }
    return numbers;
}

/// The operands of a line that sets a grey, RGB or CMYK filling colour; none for any other.
std::vector<double> DeviceComponents(std::string_view line) {
    // "1 0 0 rg" splits into four words, of which the last is the operator, and so passes as RGB.
    // A line that names a colour space or pattern matches none of the three.
    const std::vector<std::string_view> words = Split(Trim(line), ' ');
    const auto is = [&](std::string_view name, size_t count) {
        return words.size() == count + 1 && words[count] == name;
    };
    if (!is("g", 1) && !is("rg", 3) && !is("k", 4)) return {};
    std::vector<double> components = NumbersIn(line);
    // NumbersIn has also turned the operator into a number, as the last one; the resize drops it,
    // so "1 0 0 rg" leaves three components.
    components.resize(words.size() - 1);
    return components;
}

// "[3 2] 0 d" gives 3 and 2, while "[] 0 d" gives nothing, which callers read as a solid line.
// Without a closing bracket the rest of the line is taken.
std::vector<double> DashLengths(std::string_view line) {
    const size_t open = line.find('[');
    if (open == line.npos) return {};
    line.remove_prefix(open + 1);
    return NumbersIn(line.substr(0, line.find(']')));
}

Paint PaintOf(FreeTextFrame frame) {
    switch (frame) {
        case FreeTextFrame::Outline: return Paint::Outline;
        case FreeTextFrame::Fill: return Paint::Fill;
        case FreeTextFrame::FillAndOutline: return Paint::FillAndOutline;
    }
    return Paint::Nothing;
}

class FreeTextBuilder {
public:
    FreeTextBuilder(TPDFPageTree& pages, const PageBox& box, std::u16string_view text, const FreeTextStyle& style)
        : FPages(pages),
          FState(Painter(pages).State()),
          FBox(box),
          FText(text),
          FAngle(style.Angle),
          FPaint(PaintOf(style.Frame)) {}

    /// Without an opacity the appearance is a single form.
    void Add(std::optional<double> opacity) const {
        // The font is needed throughout: its name goes into /DA and its reference into the form's
        // resources.
        if (FPages.ThisPage() == nullptr || FState.Font == nullptr) return;
        TPDFDictionary* annotation = NewDictionary();
        if (opacity) annotation->AddNumber("CA", *opacity);
        SetAppearance(*annotation, opacity ? NewTranslucentForm(*opacity) : NewTextForm());
        InsertAnnotation(FPages, *annotation);
    }

private:
    // The pen counts only where the frame is outlined; with a fill alone the width is 0, whatever
    // the pen is.
    double BorderWidth() const {
        return FPaint == Paint::Outline || FPaint == Paint::FillAndOutline ? FState.Pen.Width : 0;
    }
    // A pen of 3 gives 3; no outline, or a pen of width 0, gives the nominal 2.
    double Inset() const { return BorderWidth() != 0 ? BorderWidth() : kNominalBorder; }

    /// 0 for left, 1 for centred and 2 for right.
    int Quadding() const {
        if (FState.Text.Align == TPDFAlignment::paCenter) return 1;
        return FState.Text.Align == TPDFAlignment::paRight ? 2 : 0;
    }

    // Used twice: as /DA, and at the head of the text in NewTextForm. The font name must therefore
    // be the one listed there as a resource.
    std::string DefaultAppearance() const {
        return FState.Line(StateLine::LineColor) + ' ' + FState.Line(StateLine::FontColor) + " 0 Tc 0 Tw 0 TL " +
               FormatName(FState.Font->Name()) + ' ' + FormatPDFReal(FState.TextSize, 2) + " Tf";
    }

    std::string DefaultStyle() const {
        // In the order of the numbers that Quadding gives, which index it.
        constexpr const char* kAlignments[] = {"left", "center", "right"};
        return "font: " + FState.Font->FontName() + ",sans-serif " + FormatPDFReal(FState.TextSize, 1) +
               "pt; text-align:" + kAlignments[Quadding()] + "; color:" + FState.HexColorLine;
    }

    TPDFDictionary* NewDictionary() const {
        TPDFDictionary* annotation = NewAnnotation(FPages.Structure(), "FreeText", FBox);
        annotation->AddName("Subj", "Text Box");
        annotation->AddNumber("F", kAnnotPrint);
        annotation->AddNumber("Rotate", FAngle);
        annotation->AddString("CreationDate", NowAsPDFDate());
        // Only grey, RGB and CMYK can be written as /C; for a tint or a pattern the key is left
        // out.
        const std::vector<double> fill = DeviceComponents(FState.Line(StateLine::FillColor));
        if (!fill.empty()) annotation->AddNumbers("C", fill);

        TPDFDictionary* border = annotation->AddDictionary("BS");
        const std::vector<double> dash = DashLengths(FState.Line(StateLine::LineDash));
        if (!dash.empty()) border->AddNumbers("D", dash);
        // The style follows the dash: "D" goes with the lengths written above, "S" for solid with
        // none.
        border->AddName("S", dash.empty() ? "S" : "D");
        border->AddNumber("W", BorderWidth());

        annotation->AddText("Contents", FText);
        annotation->AddNumber("Q", Quadding());
        annotation->AddString("DA", DefaultAppearance());
        annotation->AddString("DS", DefaultStyle());
        return annotation;
    }

    // Gives a local painter the decimals of the store and the state of the page. It must run
    // before anything is drawn, as a new painter knows neither.
    void Prepare(TPDFPainter& painter) const {
        painter.PDFPrecNum = FPages.Structure().PDFPrecNum;
        painter.SetState(FState);
    }

    std::string FrameDrawing() const {
        TPDFPainter painter;
        Prepare(painter);
        // Colours and width have to stand before the rectangle, since PDF does not allow them
        // between a path and its painting.
        painter.WritePending({StateLine::FillColor, StateLine::LineColor, StateLine::LineWidth});
        const double inset = Inset();
        // Half the inset on each side keeps the whole stroke inside the form. A box of 100 by 50
        // with a pen of 4 gives a frame of 96 by 46 that starts at 2, so its line covers 0 to 4.
        const PageBox frame{inset / 2, FBox.Height - inset / 2, FBox.Width - inset, FBox.Height - inset};
        if (FPaint != Paint::Nothing) Rectangle(painter, frame, FPaint);
        return painter.Source();
    }

    std::string TextDrawing() const {
        TPDFPainter painter;
        Prepare(painter);
        const std::string& textColor = FState.Line(StateLine::FontColor);
        // Strokes made while drawing the text take the text's colour, but only if it is a device
        // colour; otherwise the line colour of the state remains.
        if (!DeviceComponents(textColor).empty()) painter.SetLine(StateLine::LineColor, StrokingForm(textColor));

        SaveState(painter);
        // Each turn is made about the corner that brings the text back over the box. For one right
        // angle that is the lower right corner: the lines then run upwards and follow each other
        // from left to right.
        if (FAngle == kRightAngle) Rotate(painter, FBox.Width, 0, FAngle);
        if (FAngle == 2 * kRightAngle) Rotate(painter, FBox.Width, FBox.Height, FAngle);
        if (FAngle == 3 * kRightAngle) Rotate(painter, 0, FBox.Height, FAngle);
        // After one or three right angles the lines run along the height of the box, so width and
        // height change places: a box of 200 by 50 is then wrapped to the 50.
        const bool isSideways = FAngle / kRightAngle % 2 != 0;
        const double width = isSideways ? FBox.Height : FBox.Width;
        const double height = isSideways ? FBox.Width : FBox.Height;
        // One inset for the border and one for the distance to it. With an inset of 2 the margin
        // is 4, and a box 100 wide leaves 92 for the lines.
        const double margin = 2 * Inset();
        const double firstLine = TextAscent(painter) + TextDescent(painter) + kFirstLineGap;
        // No height is handed over, so the box does not limit the number of lines here; the form's
        // /BBox clips what runs out below.
        DrawWrappedWideText(painter, {margin, height - margin - firstLine}, width - 2 * margin, FText, u"\r\n");
        LoadState(painter);
        return painter.Source();
    }

    // Creates /Resources with a /ProcSet in every form. ShareColorResources and NewTranslucentForm
    // look these up without a check and rely on it.
    TPDFStream& NewForm(std::string content) const {
        TPDFStream* form = NewAppearanceForm(FPages.Structure(), std::move(content), FBox.Width, FBox.Height);
        form->Dictionary()->AddNumber("FormType", 1);
        form->Dictionary()->AddNumbers("Matrix", {1, 0, 0, 1, 0, 0});
        form->Dictionary()->AddDictionary("Resources")->AddArray("ProcSet")->AddName("PDF");
        return *form;
    }

    // The frame is drawn first so that the text lies over its fill.
    TPDFStream& NewTextForm() const {
        TPDFStream& form =
            NewForm("/Tx BMC q " + FrameDrawing() + DefaultAppearance() + ' ' + TextDrawing() + " Q EMC");
        AddFormResource(form, "Font", FState.Font->Name(), FState.Font->IndRef());
        ShareColorResources(form);
        return form;
    }

    /// Tints and patterns are named among the page's resources, which a form does not see.
    void ShareColorResources(TPDFStream& form) const {
        for (const StateLine line : {StateLine::FillColor, StateLine::LineColor, StateLine::FontColor}) {
            // A slash means that the line refers to a resource by name; lines with plain numbers
            // need nothing from the page.
            if (!Contains(FState.Line(line), "/")) continue;
            for (const std::string_view category : {"ColorSpace", "Pattern"}) {
                // The whole category is shared as it stands in the page's resources, a reference
                // included, not just the one name that is used.
                TPDFObject* entries = Resources(FPages)->GetRaw(category);
                if (entries != nullptr) Find<TPDFDictionary>(&form, "Resources")->Add(category, entries);
            }
        }
    }

    /// The text lies in a transparency group, so that the frame does not show through its letters.
    TPDFStream& NewTranslucentForm(double opacity) const {
        // Three forms are nested: the outer one sets the opacity and draws the group, the group
        // draws the inner one, and that holds frame and text. The opacity thus applies once, to
        // the finished picture.
        TPDFStructure& store = FPages.Structure();
        TPDFDictionary* state = store.NewDictionary("ExtGState");
        state->AddBoolean("AIS", false);
        // "CA" governs strokes and "ca" fills; the outline and the letters need both.
        state->AddNumber("CA", opacity);
        state->AddNumber("ca", opacity);
        TPDFDictionary* states = store.NewDictionary();
        states->Add("R0", store.MakeIndirect(state));

        // The names in this content and in that of the group must match the entries made below:
        // R0, MWFOForm and Form.
        TPDFStream& outer = NewForm("/R0 gs /MWFOForm Do ");
        Find<TPDFDictionary>(&outer, "Resources")->Add("ExtGState", store.MakeIndirect(states));
        TPDFStream& group = NewForm("/Form Do ");
        group.Dictionary()->AddDictionary("Group")->AddName("S", "Transparency");
        AddFormResource(outer, "XObject", "MWFOForm", store.MakeIndirect(&group));
        TPDFStream& inner = NewTextForm();
        Find<TPDFArray>(Find(&inner, "Resources"), "ProcSet")->AddName("Text");
        AddFormResource(group, "XObject", "Form", store.MakeIndirect(&inner));
        return outer;
    }

    TPDFPageTree& FPages;
    const PainterState& FState;
    PageBox FBox;
    std::u16string_view FText;
    int FAngle;
    Paint FPaint;
};

}  // namespace

void AddFreeTextAnnotation(TPDFPageTree& pages, const PageBox& box, std::u16string_view text,
                           const FreeTextStyle& style) {
    FreeTextBuilder(pages, box, text, style).Add(std::nullopt);
}

void AddFreeTextAnnotationEx(TPDFPageTree& pages, const PageBox& box, std::u16string_view text,
                             const FreeTextStyle& style, int transparency) {
    // A transparency of 30 gives an opacity of 0.7, and 130 counts as 100 and gives 0. Even 0, an
    // opacity of 1, takes the way through the nested forms. The divisor is a double, because an
    // integer division would leave only 0 or 1.
    FreeTextBuilder(pages, box, text, style).Add((100 - std::clamp(transparency, 0, 100)) / 100.0);
}

}  // namespace quorio::pdf
