/*
 * Puts image files and raw samples into a PDF document through TPDFImage and checks what ends up
 * in the image's dictionary and stream. Most tests go through ImageDocument, which holds a
 * structure with an image and gives access to the written entries, the stream and the rendered
 * result. The first tests cover recognising files and taking them over, each with a new document.
 * Those on PdfImageEditing build a tiny image from samples with Make and then change it in place.
 */
#include "pdf/images/pdf_image.h"

#include <gmock/gmock.h>

#include "base/files.h"
#include "base/unicode.h"
#include "codecs/gif.h"
#include "codecs/jpeg.h"
#include "pdf/images/image_document.h"
#include "pdf/images/tiff/tiff_maker.h"
#include "platform/graphics/bmp_file.h"
#include "platform/graphics/image_file.h"
#include "support/bitmaps.h"
#include "support/scratch_folder.h"

namespace quorio::pdf {
namespace {

using namespace platform;
using namespace quorio::testing;
using namespace std::string_literals;
using enum TPDFImage::TPDFMaskType;
using enum TPDFImageType;
using ::testing::HasSubstr;

// A JPEG segment, whose length counts its own two bytes: the 14 bytes of the JFIF content below
// are written with a length of 16.
std::string Segment(char marker, const std::string& content) {
    std::string segment{'\xFF', marker};
    AppendU16BE(segment, content.size() + 2);
    return segment + content;
}

TEST(ImageType, IsToldByTheFirstBytes) {
    // The header goes up to its checksum, the xor of the ten words before it. The others being
    // zero, that is 0xCDD7 ^ 0x9AC6 = 0x5711, stored as 11 57; with 11 58 the file is not
    // recognised.
    const std::string wmf = "\xD7\xCD\xC6\x9A" + std::string(16, '\0');
    // The signature is at byte 40, and 108 bytes are the least that will do: cut to 107, the same
    // data is unknown.
    const std::string emf = "\1" + std::string(39, '\0') + " EMF" + std::string(64, '\0');
    const std::vector<std::pair<std::string, TPDFImageType>> cases{{wmf + "\x11\x57", itWMF},
                                                                   {wmf + "\x11\x58", itUnknown},
                                                                   {emf, itEMF},
                                                                   {emf.substr(0, 107), itUnknown},
                                                                   {"BMW is a car maker", itUnknown},
                                                                   {"\xFF\xD8", itJPEG},
                                                                   {"MM", itTIFF},
                                                                   {"", itUnknown}};
    for (const auto& [file, type] : cases) {
        ViewStream stream(file);
        EXPECT_EQ(DetectImageType(stream), type) << file;
        EXPECT_EQ(CountImagePages(stream), 0) << file;
        // Even the files of a known type hold no picture, so they must be refused and not added
        // empty.
        EXPECT_FALSE(ImageDocument().Add(file)) << file;
    }
}

TEST(PdfImage, TakesTheResolutionOfAJpegFromJfifOrElseExif) {
    // The densities are 72 across and 73 down, so a mix-up of the two would show.
    const auto jfif = [](char units) { return Segment('\xE0', "JFIF\0\1\1"s + units + "\0\x48\0\x49\0\0"s); };
    const std::string exif = Segment('\xE1', "Exif\0\0"s + TPDFTIFFMaker{.HorizontalDPI = 240}.WriteTIFFToString());
    // A fill byte and a marker without a length come first and have to be stepped over. The frame
    // header then has 8 bits, a height of 2, a width of 3 and 4 components.
    const std::string frame = "\xFF\xFF\xD0" + Segment('\xC2', "\x08\0\2\0\3\4"s);
    using enum TPDFImage::ResolutionUnit;
    // Exif is used where JFIF is present but gives no unit. JFIF with a unit wins over it, and
    // Exif without JFIF leaves the resolution unknown.
    const std::vector<std::tuple<std::string, int, TPDFImage::ResolutionUnit>> cases{
        {jfif(2) + exif, 72, PerCentimetre},
        {jfif(0) + exif, 240, PerInch},
        {jfif(0), 72, AspectRatio},
        {exif, 0, Unknown}};
    for (const auto& [segments, dpi, unit] : cases) {
        ImageDocument document;
        ASSERT_TRUE(document.Add("\xFF\xD8" + segments + frame));
        EXPECT_EQ(document.Image.HDPI, dpi);
        EXPECT_EQ(document.Image.DPIUnits, unit);
        EXPECT_EQ(document.Entry("Width"), "3");
        EXPECT_EQ(document.Image.ColorSpace(), "DeviceCMYK");
        EXPECT_EQ(document.Entry("Decode"), "[ 1 0 1 0 1 0 1 0 ]");
    }
    EXPECT_FALSE(ImageDocument().Add("\xFF\xD8\xFF\xFF"));
    // A length of 1 cannot be right, as the length includes its own two bytes.
    EXPECT_FALSE(ImageDocument().Add("\xFF\xD8\xFF\xE0\0\1"s + frame));
}

TEST(PdfImage, StoresBitmapsByTheirDepthAndTheSettings) {
    const TBitmap colours = Squares(72, 72, true);
    const TBitmap squares = Squares(72, 72, false);
    TBitmap whiteFirst(72, 72, BitmapFormat::pf1bit);
    whiteFirst.SetPalette(kSketchColours);
    // WriteColours takes colours, not indices, so the picture is the same while the order of the
    // palette is this bitmap's own.
    for (int y = 0; y < 72; ++y) whiteFirst.WriteColours(y, squares.Converted(BitmapFormat::pf32bit).Pixels(y));
    struct Case {
        TBitmap Picture;
        std::function<void(TPDFImage&)> Set;
        std::string Space, Filter;
    };
    const std::vector<Case> cases{
        {whiteFirst, [](TPDFImage&) {}, "/DeviceGray", ""},
        {squares.Converted(BitmapFormat::pf8bit), [](TPDFImage& image) { image.Compress = 1; }, "/DeviceGray",
         "/FlateDecode"},
        {BitmapOf(SketchOf(colours), BitmapFormat::pf4bit), [](TPDFImage&) {}, "/DeviceRGB", ""},
        {colours, [](TPDFImage& image) { image.RecompressImage = true; }, "/DeviceRGB", "/DCTDecode"},
        {Squares(64, 72, true), [](TPDFImage& image) { image.RecompressImage = true; }, "/DeviceRGB", ""},
        {colours, [](TPDFImage& image) { image.EMFImageType = 1; }, "/Indexed /DeviceRGB 4", ""}};
    for (const Case& each : cases) {
        ImageDocument document;
        // The settings have to be made before the file is added, because they decide how it is
        // stored.
        each.Set(document.Image);
        ASSERT_TRUE(document.Add(EncodeBmp(each.Picture)));
        EXPECT_THAT(document.Entry("ColorSpace"), HasSubstr(each.Space));
        EXPECT_EQ(document.Entry("Filter"), each.Filter);
        // Whatever the colour space and filter, the page must show the picture. Of the two
        // recompressed ones, that of 72 x 72 becomes a JPEG and that of 64 x 72 does not; the
        // indexed one has 4 as its highest index, so five colours.
        EXPECT_EQ(CountDifferentSquares(document.Rendered(), each.Picture), 0) << each.Space << each.Filter;
    }
}

TEST(PdfImage, TakesTopDownBitmapsUprightAndGifs) {
    std::string file = EncodeBmp(BitmapOf({"B", "R"}, BitmapFormat::pf8bit));
    // Bytes 22 to 25 are the height, here set to -2, which makes the first stored row the top one.
    // The encoder had stored the lower row, red, first, so red is now above blue.
    file.replace(22, 4, "\xFE\xFF\xFF\xFF");
    const std::string redAboveBlue = "\xFF\0\0\0\0\xFF"s;
    const std::vector<codecs::PaletteColour> palette{{0, 0, 255}, {255, 0, 0}};
    // The second row is the zero that ends the literal: index 1 is red and index 0 blue.
    const std::string gif = codecs::EncodeGif({AsBytes("\1").data(), 1, 1, 2, codecs::PixelLayout::Bits8}, palette);
    for (const auto& [source, options] : {std::pair{file, 0}, {file, -1}, {gif, 0}}) {
        ImageDocument document;
        ASSERT_TRUE(document.Add(source, options));
        EXPECT_EQ(document.Stream().GetDecodedStream(), redAboveBlue);
    }
}

TEST(PdfImage, SavesItsDataOrLeavesTheFileAlone) {
    const ScratchFolder folder;
    const std::string name = folder.Write("image", "old");
    const std::string jpeg = codecs::EncodeJpeg(RowsOf(Squares(8, 8, true)));
    ImageDocument document;
    // There is nothing to save yet, and the existing file must not be emptied on the way to
    // finding that out.
    EXPECT_FALSE(document.Image.SaveToFile(Utf8ToUtf16(name)));
    EXPECT_EQ(ReadFile(name), "old");
    // Set before adding, so that the image keeps its data for SaveToFile.
    document.Image.NeedData = true;
    ASSERT_TRUE(document.Add(jpeg));
    EXPECT_EQ(document.Stream().Stream(), jpeg);
    // `name` is a file, so nothing can be created below it.
    EXPECT_FALSE(document.Image.SaveToFile(Utf8ToUtf16(name + "/below")));
    EXPECT_TRUE(document.Image.SaveToFile(Utf8ToUtf16(name)));
    EXPECT_EQ(ReadFile(name), jpeg);
}

TEST(PdfImage, BuiltFromStoredSamplesHasItsSizeInTheDictionaryAlone) {
    ImageDocument document;
    // Eight pixels of one bit are exactly the one byte of "x".
    ASSERT_TRUE(document.Image.NewImageDirectFromString("x", 8, 1, 1, u"/DeviceGray", u"", u"", false));
    EXPECT_EQ(document.Entry("Width") + "x" + document.Entry("Height"), "8x1");
    EXPECT_EQ(document.Image.Width() + document.Image.Height(), 0);
    EXPECT_EQ(document.Image.ImageType, itUnknown);

    // Unlike a file, stored samples are built even where the store cannot number them.
    TPDFStructure unnumbered;
    TPDFImage image(unnumbered, "Im1");
    ViewStream bmp(EncodeBmp(BitmapOf({"B"})));
    // The same store refuses a file but takes samples; the image then has a dictionary and no
    // reference.
    EXPECT_FALSE(image.NewImageFromStream(bmp, 0));
    EXPECT_TRUE(image.NewImageDirectFromString("x", 8, 1, 1, u"/DeviceGray", u"", u"", false));
    EXPECT_EQ(image.IndRef(), nullptr);
    EXPECT_EQ(image.ImageDictionary()->IntValue("Width"), 8);
}

class PdfImageEditing : public ::testing::Test, protected ImageDocument {
protected:
    // At 8 bits RGB the six bytes are a red and a white pixel. Calling it again builds the image
    // of the fixture anew.
    void Make(int bits, std::u16string_view space, std::u16string_view filter = u"", std::u16string_view decode = u"") {
        Image.NewImageDirectFromString("\xFF\0\0\xFF\xFF\xFF"s, 2, 1, bits, space, filter, decode, false);
    }
};

TEST_F(PdfImageEditing, ReversesOnlyWholeRanges) {
    // The name of the filter carries its parameters: it is split into the plain filter, /K 0 and
    // /BlackIs1.
    Make(1, u"/DeviceGray", u"CCITTFaxDecodeBlackIs1T4");
    EXPECT_EQ(Entry("Filter"), "/CCITTFaxDecode");
    EXPECT_THAT(Entry("DecodeParms"), ::testing::AllOf(HasSubstr("/K 0"), HasSubstr("/BlackIs1 true")));
    // The result is false here although the entry is written; reversing back to [ 0 1 ] gives
    // true.
    EXPECT_FALSE(Image.Reverse(false));
    EXPECT_EQ(Entry("Decode"), "[ 1 0 ]");
    EXPECT_TRUE(Image.Reverse(false));
    EXPECT_EQ(Entry("Decode"), "[ 0 1 ]");
    // The middle range runs the other way, so the ranges cannot be reversed as one. Only the call
    // with true succeeds, and it removes the entry.
    Make(8, u"/DeviceRGB", u"", u"[0 1 1 0 0 1]");
    EXPECT_FALSE(Image.Reverse(false));
    EXPECT_TRUE(Image.Reverse(true));
    EXPECT_EQ(Entry("Decode"), "");
}

TEST_F(PdfImageEditing, GivesAndBecomesMasks) {
    Make(1, u"/DeviceGray");
    // The three lower limits come first, then the upper ones. A grey image uses the first of each,
    // scaled to its depth and clamped: 0.2 becomes 0 and 7 becomes 1.
    Image.SetImageMask(0.2, 0, 0, 7, 0, 0);
    EXPECT_EQ(Entry("Mask"), "[ 0 1 ]");
    // An array of colour limits is neither a stencil nor a soft mask.
    EXPECT_EQ(Image.GetMaskType(), mtUnknown);
    EXPECT_TRUE(Image.SetImageAsMask(mtStencilMask));
    EXPECT_EQ(Image.GetMaskType(), mtStencilMask);
    EXPECT_TRUE(Image.SetImageAsMask(mtSoftMask));
    EXPECT_EQ(Image.GetMaskType(), mtSoftMask);

    Make(8, u"/DeviceRGB", u"", u"[1 0 1 0 1 0]");
    Image.SetImageMask(-1, 0.2, 0.4, 0.6, 0.8, 1);
    // Limits are stored in pairs for each component: red runs from -1, clamped to 0, to 0.6 * 255
    // = 153.
    EXPECT_EQ(Entry("Mask"), "[ 0 153 51 204 102 255 ]");
    EXPECT_FALSE(Image.SetImageAsMask(mtStencilMask));
    EXPECT_TRUE(Image.SetImageAsMask(mtSoftMask));
    // The samples are turned into grey: red has a luma of 0.299 * 255, about 76 or 0x4C, and white
    // has 255. The three reversed ranges become one.
    EXPECT_EQ(Stream().GetDecodedStream(), "\x4C\xFF");
    EXPECT_EQ(Entry("Decode"), "[ 1 0 ]");
}

TEST_F(PdfImageEditing, KeysInksAndAttachesMasksGroupsAndDictionaries) {
    Make(8, u"/DeviceCMYK");
    Image.SetImageMaskCMYK(0, 0.2, 0.4, 2, 0.6, 0.8, 1, -1);
    // Each limit is clamped by itself, and the two are not put in order: 2 and -1 give 255 and 0.
    EXPECT_EQ(Entry("Mask"), "[ 0 153 51 204 102 255 255 0 ]");
    EXPECT_FALSE(Image.SetImageMaskFromImage(7, 0, mtUnknown));
    EXPECT_TRUE(Image.SetImageMaskFromImage(7, 0, mtStencilMask));
    EXPECT_TRUE(Image.SetImageMaskFromImage(8, 0, mtSoftMask));
    // The two masks are separate entries, so the second does not displace the first;
    // ClearImageMask removes both.
    EXPECT_EQ(Entry("Mask"), "7 0 R");
    EXPECT_EQ(Entry("SMask"), "8 0 R");
    Image.ClearImageMask();
    EXPECT_EQ(Entry("Mask") + Entry("SMask"), "");

    Image.SetOCG(Structure.NewIndirectRef(9));
    EXPECT_EQ(Entry("OC"), "9 0 R");
    Image.DeleteOCG();
    EXPECT_EQ(Entry("OC"), "");

    // A number where a dictionary belongs must be replaced by a new dictionary, which further
    // calls then return.
    Image.ImageDictionary()->AddNumber("Measure", 1);
    TPDFDictionary* measure = Image.GetMeasureDict();
    ASSERT_NE(measure, nullptr);
    EXPECT_EQ(Image.GetMeasureDict(), measure);
    EXPECT_EQ(Image.ImageDictionary()->Get<TPDFDictionary>("Measure"), measure);
    TPDFDictionary* points = Image.GetPtDataDict();
    EXPECT_EQ(Image.GetPtDataDict(), points);
    EXPECT_THAT(Entry("PtData"), ::testing::AllOf(HasSubstr("/Type /PtData"), HasSubstr("/Subtype /Cloud")));
}

TEST_F(PdfImageEditing, LeavesSamplesItCannotReadAndClearsAnyImage) {
    // Neither 16-bit samples nor JPEG data can be turned into a mask here; the image must come out
    // of the attempt unchanged.
    for (const auto& [bits, filter] : {std::pair{16, u""}, {8, u"DCTDecode"}}) {
        Make(bits, u"/DeviceRGB", filter);
        const std::string before = Stream().Output();
        EXPECT_FALSE(Image.SetImageAsMask(mtSoftMask));
        EXPECT_EQ(Stream().Output(), before);
    }
    // A second object takes up the same image by its number and clears it. The first one then
    // looks it up again and must see the cleared image.
    TPDFImage found(Structure, "Im2");
    found.Populate(Image.IndRef()->ObjNum, 0, 2, 1);
    found.ClearImage();
    Image.Populate(Image.IndRef()->ObjNum, 0, 2, 2);
    EXPECT_EQ(SketchOf(Rendered()), (Sketch{"..", ".."}));
}

}  // namespace
}  // namespace quorio::pdf
