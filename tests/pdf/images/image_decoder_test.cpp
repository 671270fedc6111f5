/*
 * Drives TPDFImageDecoder from PDF dictionary text and raw data to pixels, native files or sample
 * buffers. Most tests write entries as strings, let the fixture parse them into a stream and load
 * it with Load, then compare a short sketch of the first row, in which # is black, a dot white and
 * R, G and B are colours. Objects that entries refer to, such as 1 0 R, must be put into FObjects
 * before loading, and FContext carries the callbacks and the profile cache into each decoder.
 */
#include "pdf/images/image_decoder.h"

#include <gtest/gtest.h>

#include <map>

#include "codecs/jpeg.h"
#include "codecs/jpeg2000.h"
#include "pdf/canvas/drawing_canvas.h"
#include "pdf/colour/function_allowance.h"
#include "pdf/images/decoding/sample_buffer.h"
#include "pdf/objects/builtin_data.h"
#include "pdf/objects/filters.h"
#include "pdf/objects/syntax.h"
#include "platform/graphics/image_file.h"
#include "support/bitmaps.h"
#include "support/jpeg2000_files.h"

namespace quorio::pdf {
namespace {

using namespace platform;
using namespace quorio::testing;
using enum TPDFImageDecodeMode;
using enum TPDFImageDecoder::TPDFMaskType;
using enum TPDFImageListItemType;

std::string Hex(std::string_view digits) {
    return DecodeHexDigits(digits);
}

/// One row of eight pixels, "..####..", in each coding.
const std::string kGroup4 = Hex("2EE0");
// 0111 is 2 white, 011 is 4 black and 0111 is 2 white again; the remaining zeros are padding.
const std::string kGroup3 = Hex("76E0");
const std::string kGroup3WithEndOfLine = Hex("00176E");
// The JBIG2 data ends with the Group 4 bytes, so a change to kGroup4 reaches this constant as
// well.
const std::string kJbig2 = Hex("00000000 30 00 01 00000013 00000008 00000001 00000000 00000000 00 0000"
                               "00000001 26 00 01 00000014 00000008 00000001 00000000 00000000 00 01") +
                           kGroup4;
// Tests append entries to these strings, sometimes with a key that is already there. The later one
// counts: kRow followed by /Width 18 is 18 pixels wide.
const std::string kRow = "/Width 8 /Height 1 /BitsPerComponent 1 ";
const std::string kGrey = "/ColorSpace /DeviceGray ";
const std::string kRgb = "/ColorSpace /DeviceRGB /BitsPerComponent 8 ";
const std::string kRedGreen = "/ColorSpace [/Indexed /DeviceRGB 1 <FF000000FF00>] ";
// The text closes an array that the caller has to open, as in "[/Separation /Red ". Tint 0 gives
// white and tint 1 red.
const std::string kRedInk = "/DeviceRGB << /FunctionType 2 /Domain [0 1] /N 1 /C0 [1 1 1] /C1 [1 0 0] >>] ";

std::string Fax(const std::string& parameters) {
    return "/Filter /CCITTFaxDecode /DecodeParms << /Columns 8 " + parameters + " >> ";
}

/// Black on the left and white on the right, in whole JPEG blocks.
std::string GreyJpeg() {
    TBitmap bitmap(16, 1, BitmapFormat::pf8bit);
    // The left half relies on a new bitmap being zero, which is black.
    std::fill_n(bitmap.ScanLine(0).begin() + 8, 8, 255);
    return codecs::EncodeJpeg(RowsOf(bitmap), {.Quality = 100});
}

class ImageDecoder : public ::testing::Test {
protected:
    ImageDecoder() {
        // A number that was never set yields a null object, because the map creates an empty entry
        // for it. The generation number is ignored.
        FStore.OnIndObjLookup = [this](int number, int) { return FObjects[number]; };
    }

    TPDFStream* Stream(const std::string& entries, const std::string& data) {
        return FStore.NewStreamWithDict(data, As<TPDFDictionary>(FStore.Decode("<< " + entries + " >>")));
    }

    // Mode, extraction flag and context must be set before LoadFromPDFStream, which does the
    // decoding. Many failures do not leave this function but are kept for LoadException, so
    // callers get a decoder even for bad data.
    std::unique_ptr<TPDFImageDecoder> Load(const std::string& entries, const std::string& data,
                                           TPDFImageDecodeMode mode = dmToBitmap, bool extraction = false) {
        auto decoder = std::make_unique<TPDFImageDecoder>();
        decoder->DecodeMode = mode;
        decoder->IsImageExtraction = extraction;
        decoder->Context = FContext;
        decoder->LoadFromPDFStream(*Stream(entries, data));
        return decoder;
    }

    /// The first row, drawn on blue with a red fill colour.
    std::string Drawn(const std::string& entries, const std::string& data) {
        const auto decoder = Load(entries, data);
        TBitmap page = WhitePage(decoder->Width(), decoder->Height());
        // Blue shows through wherever the image is masked out or not drawn at all, and the red
        // fill marks what a stencil mask paints.
        page.Fill(kBlue);
        DEZORoredez canvas;
        canvas.UseGDIPlusModel(&page, {});
        const double height = page.Height();
        // The matrix stretches the unit square over the page and flips it, since PDF images have
        // their first row at the top of a space whose y axis points up.
        decoder->Draw(canvas, {1.0 * page.Width(), 0, 0, -height, 0, height}, ToColorRef(kRed));
        // The page may be read only after the canvas has been flushed.
        canvas.Flush();
        return SketchOf(page)[0];
    }

    struct Case {
        std::string Entries;
        std::string Data;
        std::string Row;
    };
    void ExpectDrawn(const std::vector<Case>& cases) {
        for (const Case& image : cases) EXPECT_EQ(Drawn(image.Entries, image.Data), image.Row) << image.Entries;
    }

    TPDFStructure FStore;
    std::map<int, TPDFObject*> FObjects;
    ImageContext FContext;
};

TEST_F(ImageDecoder, ConvertsSamplesOfEveryDepthAndSpace) {
    const auto first = [&](const std::string& space, int bits, std::string_view data) {
        const std::string entries = "/Width 1 /Height 1 /BitsPerComponent " + std::to_string(bits) + " /ColorSpace ";
        // The mask removes the alpha bits, so expected values are plain RRGGBB.
        return Load(entries + space, Hex(data))->Bitmap()->Pixel(0, 0) & ~kBlack;
    };
    FObjects[1] = Stream("/N 3", "no profile");
    FObjects[2] = Stream("/N 2", "");
    FObjects[3] = Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]", "{ 0 }");
    const std::string lab = "[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-128 127 -128 127] >>]";
    // The top two bits of 80 are 10, so 2 of 3, which is 170 or AA.
    EXPECT_EQ(first("/DeviceGray", 2, "80"), 0xAAAAAA);
    // The inverted range turns 7 of 15 into 8 of 15, which is 136 or 88.
    EXPECT_EQ(first("/DeviceGray /Decode [1 0]", 4, "70"), 0x888888);
    // Sixteen-bit samples keep their high byte: 1299 gives 12, where rounding to the nearest would
    // give 13.
    EXPECT_EQ(first("[/CalRGB <<>>]", 16, "1299 3499 5699"), 0x123456);
    EXPECT_EQ(first("/DeviceRGB /Decode [1 0 1 0 1 0]", 4, "1230"), 0xEEDDCC);
    // Two of the three samples are missing from the data and count as zero.
    EXPECT_EQ(first("/DeviceRGB", 8, "12"), 0x120000);
    EXPECT_EQ(first("/DeviceCMYK", 1, "80"), 0x00ADEF);
    // The profile cannot be read, so the samples are taken as RGB, in line with its three
    // components.
    EXPECT_EQ(first("[/ICCBased 1 0 R]", 8, "123456"), 0x123456);
    EXPECT_EQ(first("[/ICCBased 2 0 R]", 8, "FFFF"), 0);
    // L is at its maximum, and 80 lies 128 steps above -128, so a and b are 0: white.
    EXPECT_EQ(first(lab, 8, "FF8080"), 0xFFFFFF);
    EXPECT_EQ(first("[/Indexed " + lab + " 0 <FF8080>]", 8, "00"), 0xFFFFFF);
    EXPECT_EQ(first("[/Separation /Red " + kRedInk, 2, "C0"), 0xFF0000);
    // The function leaves its two inputs in place and adds a 0, so F and 1 become red 255, green
    // 17 and blue 0.
    EXPECT_EQ(first("[/DeviceN [/A /B] /DeviceRGB 3 0 R]", 4, "F1"), 0xFF1100);
    // Index 9 is beyond the only entry and is held to it.
    EXPECT_EQ(first("[/Indexed /DeviceCMYK 0 <FF000000>]", 8, "09"), 0x00ADEF);
    // The table stops one byte short of its second entry, and the whole entry turns black.
    EXPECT_EQ(first("[/Indexed /DeviceRGB 1 <FFFFFFFFFF>]", 8, "01"), 0);
    EXPECT_EQ(first("[/Indexed /DeviceGray -1 <FF>]", 8, "00"), 0);
}

TEST_F(ImageDecoder, AppliesAnRgbProfileAndReadsItOnce) {
    // With its red and green primaries exchanged, the profile is easy to tell from none.
    std::string profile = BuiltInSRGBProfile();
    // Swapping the first letters of the two tag names makes each name point at the other's data.
    std::swap(profile[profile.find("rXYZ")], profile[profile.find("gXYZ")]);
    FObjects[1] = Stream("/N 3", profile);
    int reads = 0;
    // Decryption of the profile stream serves as the count of how often it is read.
    FContext.OnDecrypt = [&](TPDFStream&, TPDFIndRef&) { ++reads; };
    const std::string entries = "/Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace [/ICCBased 1 0 R]";
    for (int i = 0; i < 2; ++i) {
        const auto decoder = Load(entries, Hex("FF0000"));
        EXPECT_GT(GreenOf(decoder->Bitmap()->Pixel(0, 0)), 250);
        // The cache is handed on by hand: the second decoder finds the profile in its context and
        // does not read the stream again.
        FContext.LastICCProfile = decoder->Context.LastICCProfile;
    }
    EXPECT_EQ(reads, 1);
    FContext.IgnoreICCProfiles = true;
    EXPECT_EQ(Drawn(entries, Hex("FF0000")), "R");
}

TEST_F(ImageDecoder, RunsTheFilterChain) {
    const std::string hexOfFlate = FormatHexString(FlateEncode("\xC3")).substr(1);
    // The first chain has a number among the filter names. The data is deflated only once, so the
    // /Fl after it must not spoil the result. In the last chain, null keeps the parameters lined
    // up with the second filter.
    ExpectDrawn({
        {kRow + kGrey + "/Filter [/AHx /flatedecode 7 /Fl]", hexOfFlate, "..####.."},
        {kRow + kGrey + "/Filter /LZW", Hex("8030E020"), "..####.."},
        {kRow + kGrey + "/Filter [/Fl /CCF] /DecodeParms [null << /K -1 /Columns 8 >>]", FlateEncode(kGroup4),
         "..####.."},
    });
}

TEST_F(ImageDecoder, GivesBilevelDataTheSameSenseAsPlainSamples) {
    // In all four codings the row decodes to C3, where a 0 bit is black, so one table of
    // expectations serves them all.
    const std::pair<std::string, std::string> codings[] = {
        {"", "\xC3"}, {Fax("/K -1"), kGroup4}, {Fax(""), kGroup3}, {"/Filter /JBIG2Decode ", kJbig2}};
    for (const auto& [filter, data] : codings) {
        // The three objects are replaced for each coding, so masks pass through the same filter as
        // the images. The images that use them have no data: their samples count as 0 and are
        // black wherever the mask lets them show.
        FObjects[1] = Stream(kRow + filter + "/ImageMask true", data);
        FObjects[2] = Stream(kRow + filter + "/ImageMask true /Decode [1 0]", data);
        FObjects[3] = Stream(kRow + filter + kGrey, data);
        ExpectDrawn({
            {kRow + filter + kGrey, data, "..####.."},
            {kRow + filter + kGrey + "/Decode [1 0]", data, "##....##"},
            {kRow + filter + kRedGreen, data, "GGRRRRGG"},
            {kRow + filter + "/ColorSpace [/Separation /Red " + kRedInk, data, "RR....RR"},
            {kRow + filter + "/ImageMask true", data, "BBRRRRBB"},
            {kRow + filter + "/ImageMask true /Decode [1 0]", data, "RRBBBBRR"},
            {kRow + filter + kGrey + "/Mask [1 1]", data, "BB####BB"},
            {kRow + kGrey + "/Mask 1 0 R", "", "BB####BB"},
            {kRow + kGrey + "/Mask 2 0 R", "", "##BBBB##"},
            {kRow + kGrey + "/Mask 1 0 R /SMask 3 0 R", "", "##BBBB##"},
        });
    }
    // The coded row has 8 columns whatever the width says: a wider image is filled up with white,
    // a narrower one is cut.
    ExpectDrawn({
        {kRow + Fax("/K -1 /BlackIs1 true") + kGrey, kGroup4, "##....##"},
        {kRow + Fax("/K -1"), kGroup4, "##....##"},
        {kRow + Fax("/K -1") + kGrey + "/Width 18", kGroup4, "..####............"},
        {kRow + Fax("/K -1") + kGrey + "/Width 3", kGroup4, "..#"},
        {kRow + Fax("/K -1") + kGrey + "/Height 3", kGroup4, "..####.."},
    });
    // At 8 bits per component the decoded byte C3 is not eight pixels but one grey sample.
    EXPECT_EQ(Load("/Width 1 /Height 1 /BitsPerComponent 8 " + kGrey + Fax("/K -1"), kGroup4)->GetCenterColor(),
              0xC3C3C3);
}

TEST_F(ImageDecoder, ReadsTheKindOfMaskAndWhetherToInterpolate) {
    using enum TPDFImageDecoder::TPDFMaskType;
    FObjects[7] = Stream(kRow + "/ImageMask true", "\x0f");
    // Interpolation is on unless the entry is a real false; the number 1 leaves it on. A colour
    // key on an indexed image is reported as an explicit mask, on a grey one as a colour key.
    const std::tuple<std::string, TPDFImageDecoder::TPDFMaskType, bool> cases[] = {
        {kRow + kGrey, mtNone, true},
        {kRow + "/ImageMask true /Interpolate false", mtStencil, false},
        {kRow + kGrey + "/SMask 7 0 R /Interpolate true", mtSoft, true},
        {kRow + kGrey + "/Mask 7 0 R /Interpolate 1", mtExplicit, true},
        {kRow + kGrey + "/Mask [0 0]", mtColorKey, true},
        {"/Width 8 /Height 1 /BitsPerComponent 1 " + kRedGreen + "/Mask [0 0]", mtExplicit, true}};
    for (const auto& [entries, maskType, interpolate] : cases) {
        const auto decoder = Load(entries, "\x55");
        EXPECT_EQ(decoder->MaskType(), maskType) << entries;
        EXPECT_EQ(decoder->Interpolate(), interpolate) << entries;
    }
}

TEST_F(ImageDecoder, HandsOutItsBitmapAsABmpFile) {
    const auto decoder = Load(kRow + kGrey, "\x0f");
    const std::string file = decoder->ImageData();
    ASSERT_EQ(file.substr(0, 2), "BM");
    // The file is compared with the decoder's own bitmap, and the image is drawn afterwards to
    // show that handing out the file does not use it up.
    EXPECT_EQ(SketchOf(DecodeImage(file)), SketchOf(*decoder->Bitmap()));
    TBitmap page = WhitePage(8, 1);
    DEZORoredez canvas;
    canvas.UseGDIPlusModel(&page, {});
    decoder->Draw(canvas, {8, 0, 0, -1, 0, 1}, ToColorRef(kRed));
    canvas.Flush();
    EXPECT_EQ(SketchOf(page)[0], "####....");
    EXPECT_FALSE(decoder->DrawException());
}

TEST_F(ImageDecoder, LeavesOutKeyedColours) {
    const std::string redGreen = Hex("FF0000 00FF00");
    // Reversed bounds such as 255 200 still match, whereas a list with too few numbers is ignored.
    // Bounds are compared with raw samples, so at 4 bits green is 15 rather than 255, and for an
    // indexed image they are compared with the index: 0 removes red.
    ExpectDrawn({
        {"/Width 2 /Height 1 " + kRgb + "/Mask [255 200 0 0 0 0]", redGreen, "BG"},
        {"/Width 2 /Height 1 " + kRgb + "/Mask [0 255 0 255]", redGreen, "RG"},
        {"/Width 2 /Height 1 " + kRgb + "/Mask [0]", redGreen, "RG"},
        {"/Width 2 /Height 1 " + kRgb + "/BitsPerComponent 4 /Mask [0 0 15 15 0 0]", Hex("F000F0"), "RB"},
        {"/Width 2 /Height 1 /BitsPerComponent 8 " + kRedGreen + "/Mask [0 0]", Hex("0001"), "BG"},
    });
}

TEST_F(ImageDecoder, DecodesJpegAndJpeg2000) {
    const std::string jpeg = "/Width 16 /Height 1 /Filter /DCTDecode ";
    const std::string jpx = "/Width 3 /Height 1 /Filter /JPXDecode ";
    TBitmap indices(3, 1, BitmapFormat::pf8bit);
    indices.ScanLine(0)[1] = 1;
    // Lossless coding is required here, because the samples are indices and a small error would
    // pick another colour.
    const std::string indexFile = codecs::EncodeJpeg2000(RowsOf(indices), {.Lossless = true});
    // Its own palette makes both indices blue.
    const std::string paletteFile =
        JP2FileWithPalette(indexFile.substr(indexFile.find("jp2c") + 4), 3, 8, 8, {0x0000FF, 0x0000FF});
    // A colour space in the dictionary wins over the palette in the file: RGR with it, BBB
    // without. The last BBB has another cause, since nothing is drawn and the page shows through.
    ExpectDrawn({
        {jpeg + kGrey, "\n" + GreyJpeg(), "########........"},
        {jpeg + kRgb, GreyJpeg(), "########........"},
        {jpeg + kGrey + "/Decode [1 0]", GreyJpeg(), "........########"},
        {jpeg + "/ColorSpace [/Separation /Red " + kRedInk, GreyJpeg(), "........RRRRRRRR"},
        {jpeg + kGrey, "no picture", "BBBBBBBBBBBBBBBB"},
        {jpx, codecs::EncodeJpeg2000(RowsOf(BitmapOf({"RG."})), {.Lossless = true}), "RG."},
        {jpx + kRedGreen, indexFile, "RGR"},
        {jpx + kRedGreen, paletteFile, "RGR"},
        {jpx, paletteFile, "BBB"},
        {jpx, "no picture", "BBB"},
    });
}

TEST_F(ImageDecoder, HandsOutNativeFiles) {
    struct Expected {
        std::string Entries;
        std::string Data;
        TPDFImageListItemType Type;
        int Bits;
        std::string Row;
        bool IsNegative = false;
    };
    const std::string anyJpeg = "/Width 16 /Height 1 /Filter /DCTDecode ";
    const std::string twoGreys = "/ColorSpace [/Indexed /DeviceGray 1 ";
    const std::string redInk = "/ColorSpace [/Separation /Red " + kRedInk;
    // Fax data goes out as TIFF only if the file can show the picture as it is: the palette <00FF>
    // equals plain grey and passes, while <FF00>, red ink or byte-aligned rows do not.
    // One-dimensional data needs its end-of-line code as well.
    const Expected cases[] = {
        {kRow + kGrey + "/Decode [1 0]", "\xC3", nitUnknown, 1, "##....##"},
        {kRow + kRedGreen, "\xC3", nitUnknown, 24, "GGRRRRGG"},
        {kRow + "/ImageMask true", "\xC3", nitUnknown, 1, "..####.."},
        {kRow + kGrey + Fax("/K -1"), kGroup4, nitTIFF, 1, "..####.."},
        {kRow + kGrey + Fax("/K -1 /BlackIs1 true"), kGroup4, nitTIFF, 1, "##....##"},
        {kRow + kGrey + Fax("/K -1 /EncodedByteAlign true"), kGroup4, nitUnknown, 1, "..####.."},
        {kRow + twoGreys + "<00FF>] " + Fax("/K -1"), kGroup4, nitTIFF, 1, "..####.."},
        {kRow + twoGreys + "<FF00>] " + Fax("/K -1"), kGroup4, nitUnknown, 1, "##....##"},
        {kRow + redInk + Fax("/K -1"), kGroup4, nitUnknown, 1, "RR....RR"},
        {anyJpeg + kGrey + "/Decode [1 0]", GreyJpeg(), nitUnknown, 24, "........########"},
        {anyJpeg + redInk, GreyJpeg(), nitUnknown, 24, "........RRRRRRRR"},
        {kRow + kGrey + Fax(""), kGroup3WithEndOfLine, nitTIFF, 1, "..####.."},
        {kRow + kGrey + Fax(""), kGroup3, nitUnknown, 1, "..####.."},
        {kRow + kGrey + "/Filter /JBIG2Decode", kJbig2, nitUnknown, 1, "..####.."},
        {kRow + "/ImageMask true /Filter /JBIG2Decode", kJbig2, nitPNG, 1, "##....##", true},
    };
    for (const Expected& image : cases) {
        const auto decoder = Load(image.Entries, image.Data, dmToNative);
        // Even nitUnknown comes with a readable image file, so each case can be decoded and
        // sketched.
        const TBitmap file = DecodeImage(decoder->NativeImageData());
        EXPECT_EQ(
            std::tuple(decoder->NativeType(), file.BitsPerPixel(), SketchOf(file)[0], decoder->NativeIsNegative()),
            std::tuple(image.Type, image.Bits, image.Row, image.IsNegative))
            << image.Entries;
    }
    const std::string jpeg = anyJpeg + kGrey;
    // The stray byte before the JPEG is dropped and the rest is passed on unchanged.
    EXPECT_EQ(Load(jpeg, "\n" + GreyJpeg(), dmToNative)->NativeImageData(), GreyJpeg());
    EXPECT_EQ(Load(jpeg, GreyJpeg(), dmToNative, true)->NativeType(), nitUnknown);

    FObjects[1] = Stream("/Width 1 /Height 1 /BitsPerComponent 8 " + kGrey, "\x40");
    const auto masked = Load(jpeg + "/SMask 1 0 R", GreyJpeg(), dmToNative, true);
    EXPECT_EQ(masked->NativeType(), nitPNG);
    // The single mask sample covers all 16 pixels: the last one is white with alpha 40.
    EXPECT_EQ(DecodeImage(masked->NativeImageData()).Pixel(15, 0), 0x40FFFFFF);
}

TEST_F(ImageDecoder, GivesRawSamplesInAFewShapes) {
    const auto shape = [&](const std::string& entries, const std::string& data) {
        const auto decoder = Load(entries, data, dmToVIZO);
        const SampleBuffer& buffer = *decoder->Samples();
        // The bytes are copied into a string because the decoder, and the buffer with it, is gone
        // when the lambda returns.
        return std::tuple(buffer.Format, std::string(AsText(buffer.Image.GetDataPointer())), buffer.Palette.size());
    };
    using enum SampleFormat;
    const std::string pixel = "/Width 1 /Height 1 /BitsPerComponent 8 ";
    FObjects[1] = Stream(pixel + kGrey + "/Width 2", "mn");
    EXPECT_EQ(shape(pixel + kRgb, "rgb"), std::tuple(Bgr, "bgr", 0));
    // The image is enlarged to the two pixels of its mask, repeating rgb with a different alpha.
    // With alpha the order is RGB, without it BGR.
    EXPECT_EQ(shape(pixel + kRgb + "/SMask 1 0 R", "rgb"), std::tuple(Rgba, "rgbmrgbn", 0));
    EXPECT_EQ(shape(pixel + kGrey, "g"), std::tuple(Grey, "g", 0));
    // Palettes take four bytes an entry: 256 entries here although only two are defined, and 2
    // entries for the stencil below.
    EXPECT_EQ(shape(pixel + kRedGreen, "\1"), std::tuple(Indexed, "\1", 1024));
    EXPECT_EQ(shape(kRow + kGrey + Fax("/K -1"), kGroup4), std::tuple(BlackAndWhite, "\xC3", 0));
    EXPECT_EQ(shape(kRow + "/ImageMask true", "\xC3"), std::tuple(TwoColours, "\xC3", 8));

    FObjects[2] = Stream("/Width 8000 /Height 8 /ImageMask true", "");
    const auto limited = Load(kRow + kGrey + "/Mask 2 0 R", "", dmToVIZO);
    // The mask sets the size, then both sides shrink by the same factor: 8000 to 6000 is 0.75, so
    // 8 becomes 6.
    EXPECT_EQ(std::pair(limited->Samples()->Image.Width(), limited->Samples()->Image.Height()), std::pair(6000, 6));
}

TEST_F(ImageDecoder, ReadsReferredStreamsInPlainText) {
    // Inverting all bits undoes itself, so one function serves for both directions.
    const auto cipher = [](TPDFStream& stream, TPDFIndRef&) {
        std::string data = stream.Stream();
        for (char& byte : data) byte = static_cast<char>(~byte);
        stream.SetStream(data);
    };
    FContext.OnDecrypt = FContext.OnEncrypt = cipher;
    FObjects[1] = Stream("", Hex("00FFFF FF00FF"));
    FObjects[2] = Stream(kRow + kGrey, "\x0F");
    // The palette is stored inverted and reads as red and green; the mask 0F reads as F0 and shows
    // the left half. The image's own data is not passed through the cipher.
    EXPECT_EQ(Drawn(kRow + "/ColorSpace [/Indexed /DeviceRGB 1 1 0 R] /SMask 2 0 R", "\xC3"), "GGRRBBBB");
    // The referred stream has to be back in its stored form after loading.
    EXPECT_EQ(As<TPDFStream>(FObjects[2])->Stream(), "\x0F");
}

/// Sixteen inks through a table of sixteen inputs: each colour of its own reads 65,536 samples for each of the four
/// outputs. The allowance pays for a few, so that the picture can only be made if each colour is worked out once.
TEST_F(ImageDecoder, WorksOutTheColourOfManyInksOnceForEachTuple) {
    std::string inks;
    std::string domain;
    std::string size;
    for (int i = 0; i < 16; ++i) inks += "/I" + std::to_string(i) + " ", domain += "0 1 ", size += "2 ";
    std::string samples(4 << 16, '\0');
    std::fill(samples.begin() + (4 << 15), samples.end(), '\xFF');  // all inks black in the upper half, ink 15
    FObjects[1] = Stream(
        "/FunctionType 0 /Range [0 1 0 1 0 1 0 1] /BitsPerSample 8 /Domain [" + domain + "] /Size [" + size + "]",
        samples);
    const std::string image =
        "/Width 64 /Height 64 /BitsPerComponent 8 /ColorSpace [/DeviceN [" + inks + "] /DeviceCMYK 1 0 R] ";
    std::string pixels;
    // Only two different tuples occur. The value 80 lies between the two table inputs, so many
    // entries contribute to each colour, and the last ink alone decides between white and black.
    for (int i = 0; i < 64 * 64; ++i) pixels += std::string(15, '\x80') + (i % 2 == 0 ? '\x00' : '\xFF');

    // The allowance is 4,194,304 and one colour takes 65,536 times 4, or 262,144 reads, so it
    // covers 16 colours. It has to stay in scope while the images load.
    const FunctionAllowance allowance(16 * 4 << 16);
    const auto decoder = Load(image, pixels);
    ASSERT_FALSE(decoder->LoadException());
    const TBitmap& picture = *decoder->Bitmap();
    EXPECT_EQ(picture.Pixel(0, 0) & ~kBlack, 0xFFFFFF);
    EXPECT_EQ(picture.Pixel(62, 63), picture.Pixel(0, 0));
    EXPECT_EQ(picture.Pixel(63, 63) & ~kBlack, 0);

    // The first ink now takes 256 values, which makes 256 different tuples and far exceeds the
    // allowance. This error leaves Load instead of being kept for LoadException.
    for (int i = 0; i < 64 * 64; ++i) pixels[16 * i] = static_cast<char>(i);
    EXPECT_THROW(Load(image, pixels), EFunctionCost);
}

TEST_F(ImageDecoder, RefusesWhatCannotBe) {
    // Negative and huge sizes must end in a stored exception rather than an attempt to allocate
    // the memory.
    for (const std::string& entries :
         {kRgb + "/Width -1 /Height 1", kRgb + "/Width 2000000000 /Height 2000000000",
          kRow + "/ColorSpace /DeviceCMYK /Width 2000000000", kRow + Fax("/Columns 2000000000") + "/Height 100"}) {
        const auto decoder = Load(entries, "data");
        EXPECT_TRUE(decoder->LoadException() && !decoder->ValidImage()) << entries;
    }
    EXPECT_FALSE(Load(kRow + Fax("/K -1 /EncodedByteAlign true"), Hex("0200"), dmToNative)->ValidImage());
    EXPECT_EQ(Load("", "")->NativeImageData(), "");

    // The colour space names itself as its base and the mask names itself as its mask. Loading has
    // to come to an end all the same: the colour space stays empty and the mask is described just
    // once.
    FObjects[1] = FStore.Decode("[/Indexed 1 0 R 1 <0000>]");
    FObjects[2] = Stream(kRow + kGrey + "/SMask 2 0 R", "");
    const auto circular = Load(kRow + "/ColorSpace 1 0 R /SMask 2 0 R", "");
    EXPECT_EQ(circular->ColorSpace(), "");
    EXPECT_EQ(circular->GetFormatDesc(nullptr, 0),
              "W:8;H:1;BPC:1;CS:;C:Uncompressed;M:Soft;MW:8;MH:1;MBPC:1;MC:Uncompressed;");
}

TEST_F(ImageDecoder, DescribesTheFormat) {
    FObjects[1] = Stream(kRow + kGrey + "/Filter /FlateDecode", "");
    FObjects[2] = Stream("/N 4", "");
    const auto describe = [&](const std::string& entries, int options) {
        // The data is the same for all cases, so the texts depend on the entries alone. Option 0
        // gives keys with values, option 1 a readable line in which the bits of all components are
        // added up: 3 times 8 is 24.
        return Load("/Width 8 /Height 1 " + entries, kGroup4)->GetFormatDesc(nullptr, options);
    };
    EXPECT_EQ(describe(kRgb + "/Mask 1 0 R /Decode [1 0]", 1),
              "8x1 24-bit Uncompressed RGBInverse  ExplicitMask 8x1 1-bit Flate ");
    // The entries give no depth, and a stencil mask counts as 1 bit; the cases below without
    // /ImageMask report 0.
    EXPECT_EQ(describe("/ImageMask true " + Fax("/K -1"), 0), "W:8;H:1;BPC:1;CS:;C:CCITT;M:Stencil;");
    // The profile stream is empty, so CMYK can only come from its /N 4.
    EXPECT_EQ(describe("/ColorSpace [/Indexed [/ICCBased 2 0 R] 0 ()] /Filter [/FlateDecode]", 0),
              "W:8;H:1;BPC:0;CS:Indexed[ICC[CMYK]];C:Unknown;");
    EXPECT_EQ(describe("/ColorSpace [/Separation /A [/ICCBased 2 0 R] null]", 1),
              "8x1 0-bit Uncompressed Separation[CMYK]");
}

}  // namespace
}  // namespace quorio::pdf
