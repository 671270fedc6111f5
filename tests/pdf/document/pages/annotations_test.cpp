/*
 * Tests the annotations that are added to a page, by their dictionary entries and by their look in
 * another reader. The fixture reads from the current page: Last picks an annotation counted from
 * the end of the list, and Entry and Appearance look inside it. Seen saves the document, has qpdf
 * check it and returns the picture that Poppler draws. Page positions count upwards from the
 * bottom edge, rows of the picture downwards from the top. The tests that call Seen need both
 * command-line tools installed.
 */
#include "pdf/document/pages/annotations.h"

#include "base/files.h"
#include "pdf/document/pages/free_text.h"
#include "pdf/document/pages/markup_annotations.h"
#include "pdf/document/pages/media_annotations.h"
#include "pdf/document/pages/render_dispatch.h"
#include "pdf/document/painter/graphics_state.h"
#include "platform/graphics/image_file.h"
#include "support/bitmaps.h"
#include "support/loaded_document.h"
#include "support/painted_page.h"

namespace quorio::testing {
namespace {

using namespace pdf;
using platform::kWhite;

const Remark kRemark{u"Ann", u"Look", {1, 0, 0}};
// The values are left, top, width and height, so the box reaches from 100 to 300 across and from
// 650 to 700 up the page.
constexpr PageBox kBox{100, 700, 200, 50};

class Annotations : public PaintedPage {
protected:
    TPDFDictionary* Last(int back = 0) {
        const auto* list = Find<TPDFArray>(Pages.ThisPage(), "Annots");
        // The newest annotation is at the end of the list, so 0 gives the one just added. The page
        // must already have an Annots array.
        return list->Get<TPDFDictionary>(list->Count() - 1 - back);
    }
    // A missing entry is printed as "absent", which several tests rely on.
    std::string Entry(std::string_view key, int back = 0) { return Syntax(Find(Last(back), key)); }
    TPDFStream* Appearance() { return Find<TPDFStream>(Find(Last(), "AP"), "N"); }

    /// The page as Poppler draws it, a pixel to the point, after both it and qpdf have found no fault.
    platform::TBitmap Seen() {
        const std::string file = Folder.Write("page.pdf", SaveToString(Document));
        const ToolResult check = RunTool({"qpdf", "--check", file});
        EXPECT_EQ(check.ExitCode, 0) << check.Output;
        // At 72 dots per inch a pixel is one point. Poppler reports faults as text, so the output
        // must be empty, and -singlefile keeps a page number out of the file name.
        EXPECT_EQ(RunTool({"pdftoppm", "-r", "72", "-png", "-singlefile", file, Folder.Path("page")}).Output, "");
        return platform::DecodeImage(ReadFile(Folder.Path("page.png")));
    }

    static bool HasInk(const platform::TBitmap& picture, const PageBox& box) {
        for (int y = 0; y < box.Height; ++y) {
            for (int x = 0; x < box.Width; ++x) {
                // One pixel that is not white is enough. The row is turned around because the top
                // of the box is measured from the bottom of the page. The box must lie on the
                // page, since no bounds are checked here.
                if (picture.Pixel(int(box.Left) + x, int(kDefaultPageHeight - box.Top) + y) != kWhite) return true;
            }
        }
        return false;
    }

    TPDFPageTree& Pages = Document.PageTree();
    ScratchFolder Folder;
};

TEST_F(Annotations, ANoteComesWithItsWindow) {
    AddNoteAnnotation(Pages, {100, 700}, 4, {{200, 700, 150, 100}, true}, kRemark);
    // The window is added after its note, so the note is one place back from the end.
    EXPECT_EQ(Entry("Rect", 1), "[ 100 684 126 700 ]");
    // The flags are print (4), no zoom (8) and no rotation (16), together 28.
    EXPECT_EQ(Entry("F", 1), "28");
    EXPECT_EQ(Entry("Rect"), "[ 200 600 350 700 ]");
    EXPECT_EQ(Find(Last(), "Parent"), Last(1));
    EXPECT_EQ(Find(Last(1), "Popup"), Last());

    // Type 103 gives an insertion mark without a modification date. The types 7 and -1 match no
    // icon and fall back to Note.
    for (const auto& [type, name] : {std::pair{103, "/Insert"}, {7, "/Note"}, {-1, "/Note"}}) {
        AddNoteAnnotation(Pages, {}, type, {}, kRemark);
        EXPECT_EQ(Entry("Name", 1), name);
        EXPECT_EQ(Last(1)->Has("M"), type < 100);
    }
    // Four notes with their windows make eight annotations, so seven places back is the very first
    // note.
    EXPECT_EQ(Find(Find(Resources(Pages), "ExtGState"), "GS0"), Last(7));
}

TEST_F(Annotations, AReaderDrawsEveryIconStampAndMarkup) {
    MemoryStream drawing("<svg/>");
    AddSVGAnnotation(Pages, kBox, drawing, "a.svg");
    // The annotation is made only to get a file into the document. Names holds pairs of name and
    // reference, so item 1 is the file of the first name, and it outlives the annotation deleted
    // next.
    auto* fileSpec = As<TPDFIndRef>(Find<TPDFArray>(Find(Last(), "Resources"), "Names")->GetItem(1));
    DeleteAnnotation(Pages, 0);

    std::vector<PageBox> places;
    // Hands out places in a grid of seven columns and remembers them for the check at the end. The
    // eighth place, for example, has count 7, so row 1 and column 0, and lies at 20 and 710. The
    // box is returned as a copy, which stays valid while the vector grows.
    const auto next = [&] {
        const int count = static_cast<int>(places.size());
        const int row = count / 7, column = count % 7;
        return places.emplace_back(PageBox{20.0 + column * 80, 760.0 - row * 50, 24, 24});
    };
    for (int icon = 0; icon < 7; ++icon) {
        const PageBox box = next();
        AddNoteAnnotation(Pages, {box.Left, box.Top}, icon, {}, {u"", u"", {1, 0.9, 0.2}});
    }
    for (const int icon : {0, 1, 2, 3, 4, 5})
        AddLinkToEmbeddedFile(Pages, next(), fileSpec, {.Icon = AttachmentIcon(icon)});
    for (int kind = 1; kind <= 4; ++kind) AddTextMarkupAnnotation(Pages, next(), TextMarkup(kind));
    const PageBox box = next();
    ASSERT_TRUE(AddStampAnnotation(Pages, {box.Left, box.Top}, 240, 14, kRemark));
    EXPECT_EQ(Entry("Name"), "/Approved");
    // Seventeen places were used before, so the stamp is in row 2 and column 3: left is 20 + 3 *
    // 80 = 260 and top is 760 - 2 * 50 = 660. Its width of 240 ends at 500, and its height follows
    // from the stamp.
    EXPECT_EQ(Entry("Rect"), "[ 260 660 500 594 ]");

    const platform::TBitmap picture = Seen();
    for (const PageBox& place : places) EXPECT_TRUE(HasInk(picture, place)) << place.Left << ' ' << place.Top;
    EXPECT_TRUE(Contains(RunTool({"pdfdetach", "-list", Folder.Path("page.pdf")}).Output, "a.svg"));
}

TEST_F(Annotations, AnImageStampNeedsAReadableImage) {
    // The count is taken first because a refused image must leave neither unused objects nor an
    // empty Annots array behind.
    const int objects = Document.Objects().ObjCount();
    EXPECT_FALSE(AddStampAnnotationFromImage(Pages, kBox, "no image", 0, kRemark));
    EXPECT_EQ(Document.Objects().ObjCount(), objects);
    EXPECT_FALSE(Pages.ThisPage()->Has("Annots"));

    MemoryStream file;
    LoadedDocument red("", "/Contents 4 0 R", {StreamText("1 0 0 rg 0 0 400 600 re f")});
    // At 1.8 dots per inch a pixel covers 40 points, so the image is tiny and has to be stretched
    // to fill the box.
    RenderPageToStream(red.PageTree(), 1, RenderFormat::Png, {.DPI = 1.8}, file);
    ASSERT_TRUE(AddStampAnnotationFromImage(Pages, kBox, file.Data(), 0, kRemark));
    const platform::TBitmap picture = Seen();
    // The two columns lie on either side of the right edge at 300, so the image reaches the edge
    // without crossing it.
    EXPECT_EQ(picture.Pixel(295, 137), kRed);
    EXPECT_EQ(picture.Pixel(305, 137), kWhite);
}

TEST_F(Annotations, FreeTextTakesItsLookFromThePainter) {
    SetFillColor(Pen, CMYKColor{0, 0, 1, 0});
    SetLineColor(Pen, RGBColor{1, 0, 0});
    SetTextColor(Pen, RGBColor{0, 0, 1});
    SetLineWidth(Pen, 4);
    SetLineDash(Pen, 30, 2);
    Pen.State().Text.Align = TPDFAlignment::paRight;
    AddFreeTextAnnotation(Pages, kBox, u"Hello", {FreeTextFrame::FillAndOutline});
    // The annotation's colour is the fill colour, kept in CMYK with its four components.
    EXPECT_EQ(Entry("C"), "[ 0 0 1 0 ]");
    EXPECT_EQ(Entry("BS"), "<< /D [ 30 2 ] /S /D /W 4 >>");
    EXPECT_EQ(Entry("Q"), "2");
    // The line colour is written as the stroking colour RG and the text colour as the filling
    // colour rg.
    EXPECT_EQ(Last()->StringValue("DA"), "1 0 0 RG 0 0 1 rg 0 Tc 0 Tw 0 TL /F1 10 Tf");
    EXPECT_EQ(Last()->StringValue("DS"), "font: Courier,sans-serif 10pt; text-align:right; color:#0000FF");
    EXPECT_TRUE(Appearance()->GetDecodedStream().ends_with("Q\n Q EMC"));
    // The drawing belongs in the appearance stream, so nothing may be left in the page's own
    // content.
    EXPECT_EQ(Written(), "");

    const auto words = Words();
    ASSERT_EQ(words.size(), 1U);
    // The text ends 8 points before the edge at 300, which keeps it clear of the outline 4 points
    // wide.
    EXPECT_NEAR(words[0].Right, 292, 0.1);
    EXPECT_EQ(Seen().Pixel(110, 140), kRed);
}

TEST_F(Annotations, TurnedFreeTextWrapsWithinItsBox) {
    for (const int angle : {90, 180, 270}) {
        // At 90 and 270 degrees the lines run along the side of 50 points, so the text must wrap
        // sooner. The transparency of -20 is below the range and counts as 0, hence an opacity of
        // 1.
        AddFreeTextAnnotationEx(Pages, kBox, u"one two three four", {FreeTextFrame::Fill, angle}, -20);
        EXPECT_EQ(Entry("CA"), "1");
        const auto words = Words();
        EXPECT_EQ(words.size(), 4U);
        for (const FoundWord& word : words) {
            EXPECT_TRUE(word.Left >= 100 && word.Right <= 300 && word.Top <= 700 && word.Bottom >= 650) << angle;
        }
        // Without this the next turn would also find the words of this one.
        DeleteAnnotation(Pages, 0);
    }
}

TEST_F(Annotations, FreeTextMayBeTranslucentAndOfASpotColour) {
    TPDFStructure& store = Document.Structure();
    // The function gives white for tint 0 and red for tint 1.
    UseResource(Resources(Pages), "ColorSpace", "Spot",
                store.MakeIndirect(store.Decode("[/Separation/Spot/DeviceRGB<</FunctionType 2/Domain[0 1]/N 1"
                                                "/C0[1 1 1]/C1[1 0 0]>>]")));
    SetFillColor(Pen, TintColor{"Spot"});
    AddFreeTextAnnotationEx(Pages, kBox, u"", {FreeTextFrame::Fill}, 40);
    // The C entry can hold only grey, RGB or CMYK values, so a spot colour is left out and appears
    // only in the drawing.
    EXPECT_EQ(Entry("C"), "absent");
    // A transparency of 40 leaves 40 percent of the white page showing through the red: 0.4 * 255
    // = 102, which is 0x66 in green and blue.
    EXPECT_EQ(Seen().Pixel(200, 120), 0xFFFF6666);
}

TEST_F(Annotations, MediaAreEmbeddedWhereTheirAnnotationsLookForThem) {
    MemoryStream movie("FWS");
    AddSWFAnnotation(Pages, kBox, movie, u"Film", "a.swf", MovieTrigger::MouseDown);
    TPDFObject* action = Find(Last(), "A");
    // The mouse trigger and the plain action must be the same object, and that action refers back
    // to its annotation.
    EXPECT_EQ(Find(Find(Last(), "AA"), "D"), action);
    EXPECT_EQ(Find(action, "AN"), Last());
    // The file is reached from the action through the rendition, its media clip, the file
    // specification and the embedded file entry.
    auto* file = Find<TPDFStream>(Find(Find(Find(Find(action, "R"), "C"), "D"), "EF"), "F");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetDecodedStream(), "FWS");
    EXPECT_EQ(IntegerOf(Find(Find(file, "Params"), "Size")), 3);

    MemoryStream model("U3D");
    AddU3DAnnotation(Pages, kBox, model, 2);
    EXPECT_EQ(Entry("3DI"), "false");
    EXPECT_EQ(Find<TPDFStream>(Last(), "3DD")->GetDecodedStream(), "U3D");

    TPDFIndRef* fileSpec = ReferenceTo(Find(Find(Find(action, "R"), "C"), "D"));
    AddLinkToEmbeddedFile(Pages, kBox, fileSpec, {.Icon = AttachmentIcon::ViewersOwn, .Transparency = 25});
    // When the viewer draws its own icon there is no appearance, so the opacity goes into CA. With
    // a drawn icon it goes into the graphics state of the appearance instead, and CA is left out.
    EXPECT_EQ(Entry("CA") + Entry("AP"), "0.75absent");
    AddLinkToEmbeddedFile(Pages, kBox, fileSpec, {.Icon = AttachmentIcon::Paperclip, .Transparency = 25});
    EXPECT_EQ(Entry("CA") + Entry("Name"), "absent/Paperclip");
    const auto* states = Find<TPDFDictionary>(Find(Appearance(), "Resources"), "ExtGState");
    EXPECT_EQ(NumberOf(Find(states->GetEntry(0).Value, "ca")), 0.75);
    AddLinkToEmbeddedFile(Pages, kBox, fileSpec, {.Icon = AttachmentIcon(9)});
    // An icon number outside the known ones gives an empty drawing.
    EXPECT_EQ(Appearance()->GetDecodedStream(), "");
    // The picture is not needed here. The call is made for the checks on the file that come with
    // it.
    Seen();
}

TEST(AnnotationList, DeletesByIndexAndDropsWhatIsBroken) {
    LoadedDocument document("", "/Annots[3 0 R 4 0 R <</A 1>> 5 0 R 9 0 R]", {"<</Type/Annot>>", "<</Rect[0 0 1 1]>>"});
    TPDFPageTree& pages = document.PageTree();
    CheckPageAnnots(pages);
    EXPECT_FALSE(DeleteAnnotation(pages, 3));
    EXPECT_FALSE(DeleteAnnotation(pages, -1));
    EXPECT_TRUE(DeleteAnnotation(pages, 0));
    // The check has left three of the five entries, so index 3 was out of range above. The
    // reference to the missing object 9 is among those kept.
    EXPECT_EQ(Syntax(Find(pages.ThisPage(), "Annots")), "[ 5 0 R 9 0 R ]");
    // The higher index goes first, because deleting index 0 would move the other entry down. With
    // the last one gone, the Annots entry goes too.
    EXPECT_TRUE(DeleteAnnotation(pages, 1) && DeleteAnnotation(pages, 0));
    EXPECT_FALSE(pages.ThisPage()->Has("Annots"));

    TPDFDocument empty;
    // A document without pages has nowhere to put a stamp, and the call reports that.
    EXPECT_FALSE(AddStampAnnotation(empty.PageTree(), {}, 10, 0, kRemark));
    // No font has been chosen for this document, so free text adds no annotation at all.
    AddFreeTextAnnotation(pages, kBox, u"no font", {});
    EXPECT_FALSE(pages.ThisPage()->Has("Annots"));
}

}  // namespace
}  // namespace quorio::testing
