/*
 * Checks how resources are registered on a page, how an image is swapped for another, how page
 * content is split into graphics and text, and how delimited text is cut up. Most cases build a
 * small document in memory from strings: the first argument adds to the catalogue, the second to
 * the page, and the listed objects are numbered from 4. A literal such as 5 0 R therefore means
 * the second listed string, and inserting one shifts the numbers after it. Results are mostly
 * compared as written PDF syntax, so the order of dictionary entries counts.
 */
#include "pdf/document/pages/drawing_resources.h"

#include <gmock/gmock.h>

#include "pdf/document/pages/page_painter.h"
#include "pdf/document/pages/page_references.h"
#include "pdf/document/pages/resources.h"
#include "pdf/document/pages/text_layer.h"
#include "pdf/document/painter/graphics_state.h"
#include "pdf/images/inline_image.h"
#include "pdf/images/pdf_image.h"
#include "pdf/objects/text_utilities.h"
#include "support/loaded_document.h"

namespace quorio::pdf {
namespace {

using testing::LoadedDocument;
using testing::StreamText;
using testing::Syntax;

TEST(DrawingResources, AGroupHasOneNameAndOneEntry) {
    LoadedDocument document("", "", {"<</Type/OCG/Name(A)>>", "<</Type/OCG/Name(A)>>"});
    TPDFPageTree& pages = document.PageTree();
    // Objects 4 and 5 have the same content, so the different names below show that a name belongs
    // to the object and not to its text.
    const std::string name = UseOCG(pages, document.Ref(4));
    EXPECT_THAT(name, ::testing::MatchesRegex("Quor_PDFOCG[0-9a-f]{8}"));
    EXPECT_EQ(UseOCG(pages, document.Ref(4)), name);
    EXPECT_NE(UseOCG(pages, document.Ref(5)), name);
    EXPECT_EQ(Find<TPDFDictionary>(Resources(pages), "Properties")->Entries().size(), 2U);
    EXPECT_EQ(Syntax(PageRef(pages)), Syntax(GetPageRef(pages, 1)));
    // The document has a single page, so there is nothing for page 2 to refer to.
    EXPECT_EQ(CreatePageRef(pages, 2), nullptr);
}

TEST(DrawingResources, ARegistrationReplacesOnlyAnotherReference) {
    LoadedDocument document("", "/Resources<</ColorSpace<</CS1 4 0 R/CS2[/DeviceRGB]>>/Shading 7>>",
                            {"[/DeviceRGB]", "[/DeviceGray]", "<</ShadingType 2>>"});
    TPDFPageTree& pages = document.PageTree();
    // CS1 already refers to object 4, so the first round changes nothing and the second puts
    // object 5 in its place.
    for (const int objNum : {4, 5}) UseColorSpace(pages, "CS1", document.Ref(objNum));
    // CS2 holds an array written in place, not a reference, and has to survive this call.
    UseColorSpace(pages, "CS2", document.Ref(5));
    // The Shading entry is the number 7, so it has to give way to a dictionary, while Pattern does
    // not exist yet and is created.
    UseShading(pages, "Sh", document.Ref(6));
    UsePattern(pages, "P", document.Ref(6));
    EXPECT_EQ(
        Syntax(Resources(pages)),
        "<< /ColorSpace << /CS2 [ /DeviceRGB ] /CS1 5 0 R >> /Shading << /Sh 6 0 R >> /Pattern << /P 6 0 R >> >>");
}

// Form 4 lists itself as Self, so the search through nested resources has to end despite the
// cycle. The page and the form both use the name Im, for objects 7 and 5, so a match by name alone
// would replace the wrong image.
TEST(DrawingResources, ReplacesAnImageInsideAFormThatListsItself) {
    const std::string pixel = StreamText("x", "/Subtype/Image");
    LoadedDocument document("", "/Resources<</XObject<</Im 7 0 R/Form 4 0 R>>>>",
                            {StreamText("", "/Resources<</XObject<</Self 4 0 R/Im 5 0 R>>>>"), pixel, pixel, pixel});
    TPDFImage original(document.Structure(), "Old");
    TPDFImage replacement(document.Structure(), "New");
    original.Populate(5, 0, 1, 1);
    replacement.Populate(6, 0, 1, 1);

    EXPECT_TRUE(ReplaceImage(document.PageTree(), original, replacement));
    EXPECT_EQ(replacement.Name(), "Im");
    EXPECT_EQ(Find(Find(Find(document.Ref(4), "Resources"), "XObject"), "Im")->IndObjNum(), 6);
    EXPECT_EQ(Find(Find(Resources(document.PageTree()), "XObject"), "Im")->IndObjNum(), 7);
    // Nothing refers to object 5 any more, so a second replacement finds no place to change.
    EXPECT_FALSE(ReplaceImage(document.PageTree(), original, replacement));
}

TEST(TextLayer, TheTextGoesOnTopAndSurvivesFurtherDrawing) {
    // The string holds ET, an escaped bracket and f, and the image data holds an open bracket and
    // Tj. Taking any of these for syntax would cut the content in the wrong place.
    LoadedDocument document("", "/Contents[4 0 R 5 0 R]",
                            {StreamText("1 g 0 0 9 9 re W f BT (ET \\) f) Tj <66> Tj ET"),
                             StreamText("/Im Do BI /W 4/H 1/BPC 8/CS/G ID ( Tj EI")});
    TPDFPageTree& pages = document.PageTree();
    // The painter is fetched before the split and used after it, so it must keep working once the
    // layers have been rearranged.
    TPDFPainter& painter = Painter(pages);
    SplitPageText(pages);
    ASSERT_EQ(pages.LayerCount(), 2);
    EXPECT_TRUE(VavezUZOLayer(pages));
    EXPECT_EQ(pages.Layers()[0]->Dictionary()->NameValue("Filter"), "FlateDecode");

    SaveState(painter);
    EXPECT_THAT(pages.Layers()[0]->GetDecodedStream(),
                ::testing::HasSubstr("1 g\n0 0 9 9 re\nW\nf\n/Im Do\nBI /W 4/H 1/BPC 8/CS/G ID ( Tj EI\nQ"));
    // The text part keeps the colour, the path and the clip, because they affect how text looks,
    // but its f becomes n so that the rectangle is not painted a second time over the graphics.
    EXPECT_THAT(pages.ExtractContent(),
                ::testing::HasSubstr("1 g\n0 0 9 9 re\nW\nn\nBT\n(ET \\) f) Tj\n<66> Tj\nET\nQ"));
}

// As when they are drawn: without the end mark of their coding, the images must not each search the rest of the page.
TEST(TextLayer, CutsImagesWithoutEndMarksInTimeInProportionToThePage) {
    constexpr int kImages = 1000;
    constexpr size_t kRestOfPage = 1 << 20;
    const std::string image = "BI /W 1 /H 1 /BPC 8 /CS /G /F /A85 ID zz EI";
    std::string content;
    for (int i = 0; i < kImages; ++i) content += image + "\n";
    content += "%" + std::string(kRestOfPage, 'x') + "\n0 0 1 1 re f";

    const size_t before = InlineImageBytesSearched();
    const SplitContent split = SplitContentText(content);
    // Each image with its line break takes 44 bytes, so the content is about 1.09 million bytes
    // and the limit about 2.2 million. A thousand searches through the long comment at the end
    // would come to over a thousand million.
    EXPECT_LT(InlineImageBytesSearched() - before, 2 * content.size());
    EXPECT_EQ(split.Graphics.substr(0, image.size() * kImages), content.substr(0, image.size() * kImages));
    EXPECT_TRUE(split.Text.ends_with("x\n0 0 1 1 re\nn\n"));
}

TEST(DelimitedText, QuotesProtectDelimitersAndBlanks) {
    // A doubled quote inside quotes stands for one quote. The d after the closing quote starts an
    // item of its own without a delimiter, and the two final delimiters give two empty items.
    EXPECT_THAT(SplitDelimitedText(';', R"( a;"b; ""c""" d ;;)"), ::testing::ElementsAre("a", "b; \"c\"", "d", "", ""));
    EXPECT_THAT(SplitDelimitedText(';', " "), ::testing::IsEmpty());
}

}  // namespace
}  // namespace quorio::pdf
