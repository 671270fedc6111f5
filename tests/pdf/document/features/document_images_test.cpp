/*
 * Tests how images enter a document's list: made from raw samples, or found by following the
 * resources of pages or by taking the image objects themselves. The images made by ImageText
 * differ in width, which lets a test read the order of the list from the widths.
 */
#include "pdf/document/features/document_images.h"

#include "support/loaded_document.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

/// A grey image whose width tells it from the others.
std::string ImageText(int width) {
    return StreamText(
        std::string(static_cast<size_t>(width), 'x'),
        "/Subtype/Image/ColorSpace/DeviceGray/BitsPerComponent 8/Height 1/Width " + std::to_string(width));
}

TEST(DocumentImages, MadeFromStoredSamplesJoinTheList) {
    LoadedDocument document("", "", {});
    // Eight pixels of one bit fill exactly the one byte given.
    TPDFImage* image = NewImageDirectFromString(document, "\x0f", 8, 1, 1, u"/DeviceGray", u"", u"[1 0]", true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(ImageCount(document), 1);
    EXPECT_EQ(Image(document, 0), image);
    const TPDFDictionary* dictionary = image->ImageDictionary();
    EXPECT_EQ(dictionary->IntValue("Width") * 10 + dictionary->IntValue("BitsPerComponent"), 81);
    EXPECT_EQ(Syntax(dictionary->Get("Decode")), "[ 1 0 ]");
    EXPECT_EQ(BooleanOf(dictionary->Get("Interpolate")), true);

    // The same samples give a new image; nothing is shared with the first.
    EXPECT_NE(NewImageDirectFromString(document, "\x0f", 8, 1, 1, u"/DeviceGray", u"", u"", false), image);
    EXPECT_EQ(ImageCount(document), 2);
    EXPECT_FALSE(Image(document, 1)->ImageDictionary()->Has("Decode"));
}

TEST(DocumentImages, AreFoundOnceInTheOrderOfUse) {
    // The images are objects 7 to 12, with widths 1 to 6. The form (4) and the pattern (5) contain
    // themselves, and image 7 is reached from both page and form. The walk takes XObjects, then
    // patterns, then annotations: 7, 8 inside the form, 9, 10, 11. Nothing uses 12.
    LoadedDocument document(
        "", "/Resources<</Pattern<</P 5 0 R>>/XObject<</A 7 0 R/F 4 0 R/B 9 0 R>>>>/Annots[<</AP<</N 6 0 R>>>>]",
        {StreamText("", "/Subtype/Form/Resources<</XObject<</Self 4 0 R/A 7 0 R/I 8 0 R>>>>"),
         StreamText("", "/Type/Pattern/Resources<</Pattern<</Self 5 0 R>>/XObject<</I 10 0 R>>>>"),
         StreamText("", "/Resources<</XObject<</I 11 0 R>>>>"), ImageText(1), ImageText(2), ImageText(3), ImageText(4),
         ImageText(5), ImageText(6)});
    ASSERT_EQ(FindImagesMode1(document, true), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Image(document, i)->Width(), i + 1);

    const TPDFImage* image = Image(document, 0);
    EXPECT_TRUE(image->ImageData.starts_with("BM"));
    EXPECT_EQ(image->IndRef()->ObjNum, 7);
    EXPECT_TRUE(ReleaseImage(document, image));
    EXPECT_FALSE(IsImage(document, image));
    // The second mode also takes the unused object 12, and lists images again that are listed
    // already: 4 left plus 6 gives 10.
    EXPECT_EQ(FindImagesMode2(document, false), 6);
    EXPECT_EQ(ImageCount(document), 10);
}

}  // namespace
}  // namespace quorio::pdf
