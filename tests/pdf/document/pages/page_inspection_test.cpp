/*
 * Checks what can be read from or removed from a page: its colour spaces and resource categories,
 * the private data of applications, and its text. The documents contain objects that refer back to
 * themselves or to the page, so the walks have to end and stay within bounds. Text is requested
 * either as one string or as a list that the document keeps track of until it is released.
 */
#include "pdf/document/pages/page_inspection.h"

#include "base/unicode.h"
#include "pdf/document/pages/text_extraction.h"
#include "support/loaded_document.h"

namespace quorio::testing {
namespace {

using namespace pdf;

TEST(PageInspection, ListsColourSpacesThroughCycles) {
    // There are two cycles: form 8 uses the resources 4 that list it, and colour space 5 is among
    // its own colorants. Object 7 serves both as ICC profile and as soft mask.
    LoadedDocument document(
        "", "/Resources 4 0 R",
        {"<</ColorSpace<</CS0[/ICCBased 7 0 R]/CS1/DeviceRGB/CS2 5 0 R/CS3[/Indexed/DeviceRGB 1(ab)]>>"
         "/XObject<</Im1 6 0 R/Fm1 8 0 R>>/xobject 1>>",
         "[/DeviceN[/Spot/None]/DeviceCMYK 7 0 R<</Colorants<</Self 5 0 R/Spot[/Separation/Spot[/Lab]<</C1[0 1 "
         ".5]>>]>> >>]",
         StreamText("", "/Subtype/Image/ColorSpace/DeviceGray/SMask 7 0 R"), StreamText("", "/ColorSpace/DeviceGray"),
         StreamText("", "/Subtype/Form/Resources 4 0 R")});
    // CS1 and CS3 get no row, being a plain device space and an Indexed space over one. The
    // colorant None is left out as well, and the soft mask gets a row under the name of its image.
    EXPECT_EQ(FindColorSpaces(document.PageTree()),
              "Resource,\"CS0\",ICCBased,,,0,0,0\r\n"
              "Resource,\"CS2\",DeviceN,Spot,Colorant,-1,-1,-1,-1\r\n"
              "Resource,\"CS2\",Separation,\"Spot\",Lab,0,1,0.5,\r\n"
              "XObject,\"Im1\",Image,,\"DeviceGray\",-1,-1,-1,-1\r\n"
              "XObject,\"Im1\",ImageSMask,,\"DeviceGray\",-1,-1,-1,-1\r\n");
    EXPECT_TRUE(GetResourceList(document).starts_with("ColorSpace\r\nXObject\r\n"));
    EXPECT_FALSE(Contains(GetResourceList(document), "xobject"));
}

TEST(PageInspection, PrivateDataGoesAndThePageStays) {
    // The private data refers to itself and to the page, which leads on to the thumbnail in object
    // 6. Following those references without a limit would remove things that the page still needs.
    LoadedDocument document("", "/PieceInfo<</App 4 0 R>>/Thumb 6 0 R",
                            {"<</Self 4 0 R/Page 3 0 R/Private 5 0 R>>", StreamText("secret"), StreamText("kept")});
    EXPECT_TRUE(RemovePieceInfo(document.PageTree()));
    // The joined text equals "kept" only if stream 5 has been emptied and stream 6 is untouched.
    EXPECT_EQ(document.StreamData(5) + document.StreamData(6), "kept");
    EXPECT_FALSE(RemovePieceInfo(document.PageTree()));
}

TEST(TextExtraction, GivesTheTextInEitherOrder) {
    using enum TextExtraction;
    // The string ends the first stream and its Tj begins the second, so the streams must be read
    // as one. The first text is drawn at height 100 and the second at 100 + 50 = 150.
    LoadedDocument document("", "/Contents[4 0 R 5 0 R]/Resources<</Font<</F<</Subtype/Type1/BaseFont/Courier>> >> >>",
                            {StreamText("BT /F 10 Tf 10 100 Td (low down)"), StreamText("Tj 0 50 Td (high) Tj ET")});
    TPDFPageTree& pages = document.PageTree();
    const auto text = [&](TextExtraction option) { return Utf16ToUtf8(ExtractText(pages, option)); };
    for (const TextExtraction option : {ContentLines, TextExtraction{1}, Lines}) {
        // The line modes sort by position, so the text drawn last comes first because it is higher
        // up; the raw modes below keep the order of drawing.
        EXPECT_EQ(text(option), "high\r\nlow down\r\n");
    }
    for (const TextExtraction option : {ContentRaw, Raw}) EXPECT_EQ(text(option), "low down\r\nhigh\r\n");
    EXPECT_TRUE(text(Table).ends_with(",\"high\"\r\n"));
    EXPECT_EQ(text(TextExtraction{9}), "");

    TPDFTextFunnel words;
    words.SplitWords = true;
    const TPDFTextList* wordList = GetTextList(pages, WordTable, &words);
    // Split into words, the two strings give low, down and high.
    EXPECT_EQ(wordList->Items.size(), 3U);
    EXPECT_EQ(GetTextList(pages, TextExtraction{5}), nullptr);

    // A second list is held while the first is released, to show that a release affects only the
    // list it is given.
    const TPDFTextList* lineList = GetTextList(pages, Table);
    const size_t lineCount = lineList->Items.size();
    EXPECT_GT(lineCount, 0U);
    EXPECT_TRUE(IsTextList(document, wordList));
    EXPECT_TRUE(ReleaseTextList(document, wordList));
    EXPECT_FALSE(IsTextList(document, wordList));
    // The document no longer knows the list, so releasing it again is refused.
    EXPECT_FALSE(ReleaseTextList(document, wordList));
    // Ends the test if the list is gone, as the next line reads through its pointer.
    ASSERT_TRUE(IsTextList(document, lineList));
    EXPECT_EQ(lineList->Items.size(), lineCount);
}

}  // namespace
}  // namespace quorio::testing
