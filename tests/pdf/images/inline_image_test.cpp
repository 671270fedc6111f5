/*
 * Checks how inline images are read from content text: their keys, where their data ends, and the
 * colours they decode to. A read starts at a position just behind BI, fills the image and moves
 * the position behind EI, or to the end of the text if it fails. The hard part is that EI may also
 * occur within the data, so most cases here plant a false one.
 */
#include "pdf/images/inline_image.h"

#include <gtest/gtest.h>

#include "codecs/jpeg.h"
#include "codecs/zlib.h"
#include "pdf/images/image_decoder.h"
#include "platform/graphics/image_file.h"
#include "support/bitmaps.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;
using namespace std::string_literals;

// CS0 is a palette with red at index 0 and green at index 1; Cal has three components, which the
// reader must know to work out the length of the data.
constexpr std::string_view kResources =
    "<< /ColorSpace << /CS0 [/Indexed /DeviceRGB 1 <FF000000FF00>] /Cal [/CalRGB <<>>] >> >>";

// Short and long keys may be mixed and need no space before a value. A mask has one bit per
// component without saying so, abbreviated filters come out under their full names, and a single
// DP dictionary becomes an array of one.
TEST(InlineImage, ReadsKeysInBothForms) {
    TPDFInlineImage image;
    size_t position = 0;
    ASSERT_TRUE(ReadInlineImage("/W 4/Height 2/IM true/F[/AHx/CCF]/D[1 0]/DP<</K -1>> ID 00> EI", position, image));
    EXPECT_EQ(std::tuple(image.Width, image.Height, image.BitsPerComponent, image.ImageMask),
              std::tuple(4, 2, 1, true));
    EXPECT_EQ(image.Filter, "[ /ASCIIHexDecode /CCITTFaxDecode ]");
    EXPECT_EQ(image.Decode, "[ 1 0 ]");
    EXPECT_EQ(image.DecodeParms, "[ <</K -1>> ]");
}

TEST(InlineImage, FindsTheEndOfDataThatContainsTheKeyword) {
    const std::string decoy = "a EI bcdefghijklm";
    std::string jpeg = codecs::EncodeJpeg(platform::RowsOf(BitmapOf({"RGB"})));
    // The decoy goes into a comment segment right behind the two-byte start marker. Its length
    // 0x13 is 19: the 17 bytes of the decoy and two for the length itself. The s suffix keeps the
    // zero byte from ending the literal.
    jpeg.insert(2, "\xFF\xFE\0\x13"s + decoy);
    // Without a filter the size decides: 17 grey pixels take 17 bytes, 5 pixels of three
    // components take 15. Deflate without compression leaves the decoy readable in its output. In
    // the last case neither EI may be taken for the end, as 0x80 follows the one and x the other.
    const std::pair<std::string, std::string> cases[] = {
        {"/W 17 /H 1 /BPC 8 /CS /G", decoy},
        {"/W 5 /H 1 /BPC 8 /CS /Cal", decoy.substr(0, 15)},
        {"/W 1 /H 4 /BPC 2 /CS /RGB", "EIEI"},  // one byte a row, not three
        {"/W 17 /H 1 /BPC 8 /CS /G /F /Fl", codecs::Deflate(decoy, codecs::DeflateLevel::None)},
        {"/W 3 /H 1 /F /DCT", jpeg},
        {"/F [/A85 /Fl]", decoy + "~>"},
        {"/F /RL", "EI \x80 EIx"},
    };
    TPDFStructure store;
    for (const auto& [keys, data] : cases) {
        const std::string text = keys + " ID " + data + "\nEI Q and more content";
        TPDFInlineImage image;
        size_t position = 0;
        ASSERT_TRUE(ReadInlineImage(text, position, image, {}, store.Decode(kResources))) << keys;
        // The line break before EI counts as data, while the space behind EI is left for whoever
        // reads on.
        EXPECT_EQ(image.ImageData, data + "\n") << keys;
        EXPECT_EQ(text.substr(position), " Q and more content") << keys;
    }
}

TEST(InlineImage, FailsAtTheEndOfTheTextWithoutTheKeyword) {
    // The huge image does have an EI, but it lies far short of the 4 * 10^18 bytes that the keys
    // call for, so it must not be accepted.
    for (const std::string_view text : {"/W 1", "/W 1 ID", "/W 2000000000 /H 2000000000 /BPC 8 ID ab EI", "/W -9 ID ab",
                                        "/F /Fl ID abc", "/F /DCT ID \xFF\xD8\xFF\xE0", "/CS [ /I (", "/DP <<"}) {
        TPDFInlineImage image;
        size_t position = 0;
        EXPECT_FALSE(ReadInlineImage(text, position, image)) << text;
        EXPECT_EQ(position, text.size()) << text;
    }
}

// The reader remembers its searches for end marks; what it finds must be what a search of its own would, also for
// images that begin within the data of others.
TEST(InlineImage, OneReaderOfTheWholeTextFindsWhatSeparateReadsFind) {
    const std::string text =
        "BI /F /A85 ID zz EI q BI /F /A85 ID 9jqo~> EI Q BI /F /A85 ID z EI BI /F [/A85 /Fl] ID zz EI "
        "BI /W 2 /H 1 /BPC 8 /CS /G ID ~~ EI BI /F /A85 ID zz~ EI BI /F /A85 ID z EI BI /F /A85 ID EI x";
    const auto images = [&](auto read) {
        std::vector<std::pair<std::string, size_t>> found;
        // Goes on right behind each BI, not behind the image just read, so that an image inside
        // another's data gets its turn.
        for (size_t keys = text.find("BI"); keys != std::string::npos; keys = text.find("BI", keys + 1)) {
            TPDFInlineImage image;
            size_t position = keys + 2;
            if (read(position, image)) found.emplace_back(image.ImageData, position);
        }
        return found;
    };
    InlineImageReader reader(text);
    const auto together =
        images([&](size_t& position, TPDFInlineImage& image) { return reader.Read(position, image); });
    const auto apart =
        images([&](size_t& position, TPDFInlineImage& image) { return ReadInlineImage(text, position, image); });
    EXPECT_EQ(together, apart);
    ASSERT_EQ(together.size(), 8U);
    // The first image has no ~> before its EI, so its data runs on to the mark of the second and
    // swallows that one's keys.
    EXPECT_EQ(together[0].first, "zz EI q BI /F /A85 ID 9jqo~> ");
}

TEST(InlineImage, DecodesWithPalettesOfResourcesAndOfItsOwn) {
    const auto colours = [](const std::string& space) {
        TPDFStructure store;
        TPDFInlineImage image;
        size_t position = 0;
        // The byte 0x40 starts with the bits 0 and 1, so the two pixels show entries 0 and 1 of
        // the palette.
        ReadInlineImage("/W 2 /H 1 /BPC 1 /CS " + space + " ID \x40 EI", position, image, {}, store.Decode(kResources));
        TPDFImageDecoder decoder;
        decoder.LoadFromInlineImage(image);
        return std::pair(decoder.Bitmap()->Pixel(0, 0), decoder.Bitmap()->Pixel(1, 0));
    };
    EXPECT_EQ(colours("/CS0"), std::pair(kRed, kGreen));
    EXPECT_EQ(colours("/G"), std::pair(platform::kBlack, platform::kWhite));
    // The string holds the bytes 2F 47 20 0D 0A 29: its /G is not expanded like a name, the line
    // break stays two bytes, and the escaped bracket becomes one.
    EXPECT_EQ(colours("[/I /RGB 1 (/G \r\n\\))]"), std::pair(0xFF2F4720, 0xFF0D0A29));
}

}  // namespace
}  // namespace quorio::pdf
