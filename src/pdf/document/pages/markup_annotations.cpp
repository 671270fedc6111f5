/*
 * Adds sticky notes, rubber stamps and text markup to the selected page, and does nothing when
 * there is none. Notes and stamps start in NewRemark, which fills in what they have in common, and
 * then get an appearance form that draws them; text markup gets no form and leaves the drawing to
 * the viewer. A note must be inserted before its popup and its appearance are made, because both
 * refer to it as an indirect object. An image stamp goes from file data to an image object and on
 * to the function that takes such an object.
 */
#include "pdf/document/pages/markup_annotations.h"

#include <array>

#include "base/stream.h"
#include "pdf/document/pages/annotation_icons.h"
#include "pdf/document/pages/page_references.h"
#include "pdf/document/pages/resources.h"
#include "pdf/images/pdf_image.h"
#include "pdf/objects/dates.h"
#include "pdf/objects/numbers.h"
#include "pdf/render/stamps.h"

namespace quorio::pdf {
namespace {

struct NoteSize {
    double Width;
    double Height;
};
/// On the page, in the order of NoteIcon.
constexpr std::array<NoteSize, 7> kNoteSizes{{{20, 24}, {22, 24}, {22, 24}, {14, 14}, {26, 16}, {22, 24}, {22, 24}}};

// The place in this table is the stamp number that callers pass, so the order must stay. The same
// name selects the appearance in GetStampAppearance.
constexpr std::array<std::string_view, 14> kStampNames{
    "Approved", "Experimental", "NotApproved", "AsIs",      "Expired", "NotForPublicRelease", "Confidential", "Final",
    "Sold",     "Departmental", "ForComment",  "TopSecret", "Draft",   "ForPublicRelease"};

// NoteContent writes this name into the drawing and SetNoteAppearance registers it in the
// resources, so both must use the same one.
constexpr std::string_view kBackdropState = "GS0";
// The content in AddStampAnnotationFromImageID spells this name out as /Im1; change the two
// together.
constexpr std::string_view kStampImageName = "Im1";

/// A number that is out of range means the first entry.
template <class Table>
size_t IndexOrFirst(const Table& table, int number) {
    return number >= 0 && number < std::ssize(table) ? static_cast<size_t>(number) : 0;
}

// Gives an annotation that is not on the page yet; the caller inserts it. The flags let it print,
// and a caller may replace them afterwards, as AddNoteAnnotation does.
TPDFDictionary* NewRemark(TPDFStructure& store, std::string_view subtype, std::string_view name, const PageBox& box,
                          FirstCorner corner, const Remark& remark) {
    TPDFDictionary* annotation = NewAnnotation(store, subtype, box, corner);
    annotation->AddName("Name", name);
    annotation->AddNumbers("C", {remark.Color.Red, remark.Color.Green, remark.Color.Blue});
    annotation->AddText("T", remark.Title);
    annotation->AddText("Contents", remark.Contents);
    annotation->AddNumber("F", kAnnotPrint);
    return annotation;
}

void AddPopup(TPDFPageTree& pages, TPDFDictionary& note, const NotePopup& popup) {
    TPDFDictionary* window = NewAnnotation(pages.Structure(), "Popup", popup.Box);
    // Note and window point at each other: /Parent here, /Popup in the note below. The note must
    // be indirect by now, or there would be nothing to refer to.
    window->Add("Parent", ReferenceTo(&note));
    window->AddNumber("F", kAnnotInvisible | kAnnotNoZoom | kAnnotNoRotate);
    window->AddBoolean("Open", popup.Open);
    note.Add("Popup", InsertAnnotation(pages, *window));
}

std::string NoteContent(const IconDrawing& icon, const RGBColor& color) {
    constexpr int kColorDecimals = 3;
    std::string content;
    // The backdrop is filled in white between q and Q, so that neither its colour nor its graphics
    // state carries over to the icon. "f" follows it directly, so a backdrop has to end in white
    // space.
    if (!icon.Backdrop.empty()) content = "q /" + std::string(kBackdropState) + " gs 1 g " + icon.Backdrop + "f Q\n";
    for (const double component : {color.Red, color.Green, color.Blue}) {
        content += FormatPDFReal(component, kColorDecimals) + ' ';
    }
    // The remark's colour fills the icon, while its lines are black, 0.6 wide and joined round.
    return content + "rg 0 G 0.6 w 1 j\n" + icon.Content;
}

void SetNoteAppearance(TPDFPageTree& pages, TPDFDictionary& note, const IconDrawing& icon, const RGBColor& color) {
    // The form shares the page's resources instead of having its own, which is why the state is
    // registered there, and only once for all notes on the page.
    TPDFDictionary* resources = Resources(pages);
    // The note has no entry that a graphics state knows, so it can serve as one that changes nothing.
    if (Find(resources->Get("ExtGState"), kBackdropState) == nullptr) UseGS(pages, kBackdropState, ReferenceTo(&note));
    TPDFStream* form = NewAppearanceForm(pages.Structure(), NoteContent(icon, color), icon.Width, icon.Height,
                                         FormStorage::Compressed);
    // Gives the two branches below a common type, since a reference and a dictionary do not
    // convert to each other.
    TPDFObject* shared = resources;
    form->Dictionary()->Add("Resources", resources->IsIndirect() ? ReferenceTo(resources) : shared);
    SetAppearance(note, *form);
}

}  // namespace

void AddNoteAnnotation(TPDFPageTree& pages, PagePoint topLeft, int annotType, const NotePopup& popup,
                       const Remark& remark) {
    if (pages.ThisPage() == nullptr) return;
    const bool isDated = annotType < kNoteWithoutDate;
    // Type 3 is the fourth icon, 14 by 14, with a date, and 103 is the same icon without one.
    // Types from 7 to 99 fall back to the first icon with a date, and those from 107 to the first
    // without.
    const size_t index = IndexOrFirst(kNoteSizes, isDated ? annotType : annotType - kNoteWithoutDate);
    const IconDrawing icon = DrawNoteIcon(static_cast<NoteIcon>(index));
    const PageBox box{topLeft.X, topLeft.Y, kNoteSizes[index].Width, kNoteSizes[index].Height};
    const std::string now = NowAsPDFDate();

    TPDFDictionary* note = NewRemark(pages.Structure(), "Text", icon.Name, box, FirstCorner::LowerLeft, remark);
    // This is the only entry that an undated note lacks; /CreationDate is written for both kinds.
    if (isDated) note->AddString("M", now);
    // Replaces the flags from NewRemark, so that the icon keeps its size and stays upright when
    // the page is zoomed or turned.
    note->AddNumber("F", kAnnotPrint | kAnnotNoZoom | kAnnotNoRotate);
    InsertAnnotation(pages, *note);
    AddPopup(pages, *note, popup);
    SetNoteAppearance(pages, *note, icon, remark.Color);
    note->Add("P", PageRef(pages));
    note->AddString("Subj", "Sticky Note");
    note->AddString("NM", now);
    note->AddString("CreationDate", now);
}

bool AddStampAnnotation(TPDFPageTree& pages, PagePoint topLeft, double width, int stampType, const Remark& remark) {
    if (pages.ThisPage() == nullptr) return false;
    TPDFStructure& store = pages.Structure();
    const std::string_view name = kStampNames[IndexOrFirst(kStampNames, stampType)];
    const PageBox box{topLeft.X, topLeft.Y, width, width * kStampHeight / kStampWidth};
    TPDFDictionary* stamp = NewRemark(store, "Stamp", name, box, FirstCorner::UpperLeft, remark);
    // The form is drawn in the stamp's own units. The viewer fits it to the annotation's
    // rectangle, which has the same proportions because the height was derived from the width.
    SetAppearance(*stamp, *NewAppearanceForm(store, GetStampAppearance(name), kStampWidth, kStampHeight,
                                             FormStorage::Compressed));
    InsertAnnotation(pages, *stamp);
    return true;
}

bool AddStampAnnotationFromImage(TPDFPageTree& pages, const PageBox& box, std::string_view imageData, int imageOptions,
                                 const Remark& remark) {
    if (pages.ThisPage() == nullptr) return false;
    TPDFImage image(pages.Structure(), std::string(kStampImageName));
    image.Compress = 1;
    ViewStream file(imageData);
    // The image object can go when this returns, since the stamp holds only a reference to what
    // was stored in the document.
    return image.NewImageFromStream(file, imageOptions) && AddStampAnnotationFromImageID(pages, box, image, remark);
}

bool AddStampAnnotationFromImageID(TPDFPageTree& pages, const PageBox& box, const TPDFImage& image,
                                   const Remark& remark) {
    constexpr int kSizeDecimals = 5;
    if (pages.ThisPage() == nullptr || image.IndRef() == nullptr) return false;
    TPDFStructure& store = pages.Structure();
    TPDFDictionary* stamp = NewRemark(store, "Stamp", "Draft", box, FirstCorner::UpperLeft, remark);

    // The appearance is two forms deep: the outer one only draws /F, which is the inner one, and
    // that draws the image.
    TPDFStream* outer = NewAppearanceForm(store, "/F Do", box.Width, box.Height);
    outer->Dictionary()->AddNumber("FormType", 1);
    outer->Dictionary()->AddName("Name", "FRM");
    SetAppearance(*stamp, *outer);

    // An image fills a square of one by one, so the matrix scales it to the box: by 200 and 100
    // for a box of 200 by 100. The image is stretched if its proportions differ.
    const std::string content = "q " + FormatPDFReal(box.Width, kSizeDecimals) + " 0 0 " +
                                FormatPDFReal(box.Height, kSizeDecimals) + " 0 0 cm /Im1 Do Q";
    TPDFStream* inner = NewAppearanceForm(store, content, box.Width, box.Height);
    AddFormResource(*inner, "XObject", kStampImageName, image.IndRef());
    AddFormResource(*outer, "XObject", "F", store.MakeIndirect(inner));
    InsertAnnotation(pages, *stamp);
    return true;
}

void AddTextMarkupAnnotation(TPDFPageTree& pages, const PageBox& box, TextMarkup markupType) {
    // The empty name at 0 lets the values 1 to 4 serve as indexes, and takes in all numbers out of
    // range.
    constexpr std::array<std::string_view, 5> kSubtypes{"", "Highlight", "Underline", "Squiggly", "StrikeOut"};
    constexpr RGBColor kMarkerYellow{1, 1, 0.22};
    constexpr double kMarkerOpacity = 0.8;
    if (pages.ThisPage() == nullptr) return;
    const std::string_view subtype = kSubtypes[IndexOrFirst(kSubtypes, static_cast<int>(markupType))];
    const double right = box.Left + box.Width;
    TPDFDictionary* markup = NewAnnotation(pages.Structure(), subtype, box);
    // The corners run from left to right along the top and then along the bottom, not round the
    // box. This is the order that viewers commonly expect. With Left 100 and Width 50 the x values
    // are 100, 150, 100, 150.
    markup->AddNumbers("QuadPoints", {box.Left, box.Top, right, box.Top, box.Left, box.Bottom(), right, box.Bottom()});
    markup->AddNumbers("C", {kMarkerYellow.Red, kMarkerYellow.Green, kMarkerYellow.Blue});
    markup->AddNumbers("Border", {0, 0, 1});
    markup->AddNumber("CA", kMarkerOpacity);
    InsertAnnotation(pages, *markup);
}

}  // namespace quorio::pdf
