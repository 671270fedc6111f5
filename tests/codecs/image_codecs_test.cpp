/*
 * Runs pictures through the GIF, JPEG, JPEG 2000, PNG and TIFF codecs and checks pixels, error
 * texts and file structure. Gradient makes a picture, an encoder codes it, Decoded reads it into a
 * buffer sized from the decoder's Info, and LargestDifference or FirstBytes judges the result.
 * Other tests alter bytes of a coded file or build boxes by hand, at offsets counted from a marker
 * or box type that they search for.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "codecs/gif.h"
#include "codecs/jp2_boxes.h"
#include "codecs/jpeg.h"
#include "codecs/jpeg2000.h"
#include "codecs/png.h"
#include "codecs/tiff.h"
#include "support/failures.h"
#include "support/jpeg2000_files.h"

namespace quorio::codecs {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using enum PixelLayout;
using testing::ErrorOf;

constexpr int kWidth = 40;
constexpr int kHeight = 24;

/// Smooth enough for lossy coding, and different in every channel and direction.
PixelBuffer Gradient(PixelLayout layout, int width = kWidth, int height = kHeight) {
    PixelBuffer picture(width, height, layout);
    // Layouts below eight bits a pixel count as one channel, or the remainder below would divide
    // by zero.
    const size_t channels = std::max(BitsPerPixel(layout) / 8, 1);
    for (int y = 0; y < height; ++y) {
        const MutableByteSpan row = picture.Rows().Row(y);
        // At the default size the largest value is 39 + 46 + 150 = 235; larger pictures wrap
        // modulo 256. A colour picture starts with blue 0, green 50, red 100, on which later tests
        // rely.
        for (size_t i = 0; i < row.size(); ++i) row[i] = i / channels + 2 * y + 50 * (i % channels);
    }
    return picture;
}

// Both pictures must have the same size and layout, since the left one alone sets how many bytes
// are read.
int LargestDifference(const PixelBuffer& left, const PixelBuffer& right) {
    int largest = 0;
    for (int y = 0; y < left.Rows().Height; ++y) {
        const ByteSpan row = left.Rows().Row(y);
        for (size_t i = 0; i < row.size(); ++i) largest = std::max(largest, std::abs(row[i] - right.Rows().Row(y)[i]));
    }
    return largest;
}

// A temporary passed as the file lives until the call returns, so it is still there during Decode.
template <class Decoder>
PixelBuffer Decoded(std::string_view file, PixelLayout layout) {
    Decoder decoder(file);
    PixelBuffer picture(decoder.Info().Width, decoder.Info().Height, layout);
    decoder.Decode(picture.Rows());
    return picture;
}

std::vector<uint8_t> FirstBytes(const PixelBuffer& picture, int count) {
    return {picture.Rows().Top, picture.Rows().Top + count};
}

std::string Box(std::string_view type, const std::string& content) {
    std::string box;
    WriteJP2BoxHeader(box, type, content.size());
    return box + content;
}

TEST(ImageCodecs, GiveBackWhatTheyWereGiven) {
    for (const PixelLayout layout : {Bits8, Bgr24, Bgra32}) {
        const PixelBuffer picture = Gradient(layout);
        EXPECT_EQ(LargestDifference(picture, Decoded<PngDecoder>(EncodePng(picture.Rows()), layout)), 0);
        const std::string jp2 = EncodeJpeg2000(picture.Rows(), {.Lossless = true});
        EXPECT_EQ(LargestDifference(picture, Decoded<Jpeg2000Decoder>(jp2, layout)), 0);
        if (layout == Bgra32) continue;

        // Grey is coded sequentially and colour progressively, so the loop covers both; even
        // quality 100 is lossy, hence the margin.
        const std::string jpeg = EncodeJpeg(picture.Rows(), {.Quality = 100, .Progressive = layout == Bgr24});
        EXPECT_LE(LargestDifference(picture, Decoded<JpegDecoder>(jpeg, layout)), 4);
        MemoryStream tiff;
        WriteTiffPage(tiff, picture.Rows(), {.Compression = TiffCompression::Lzw});
        TiffReader reader(tiff);
        reader.SelectPage(0);
        const PixelBuffer colours(kWidth, kHeight, layout);
        reader.ReadColours(colours.Rows());
        EXPECT_EQ(LargestDifference(picture, colours), 0);
    }
    const PixelBuffer indices = Gradient(Bits8);
    // Indices reach 39 + 46 = 85, so 100 colours cover them; what the colours are does not matter,
    // as only indices are compared.
    const std::string gif = EncodeGif(indices.Rows(), std::vector<PaletteColour>(100));
    EXPECT_EQ(LargestDifference(indices, Decoded<GifDecoder>(gif, Bits8)), 0);
}

TEST(ImageCodecs, RefuseTruncatedData) {
    const PixelBuffer picture = Gradient(Bits8, 200, 200);
    const auto cut = [](const std::string& file) { return file.substr(0, file.size() * 2 / 3); };
    const std::string jpeg = cut(EncodeJpeg(picture.Rows()));
    EXPECT_THROW(Decoded<JpegDecoder>(jpeg, Bits8), ECodecError);
    EXPECT_NO_THROW(JpegDecoder(jpeg).Decode(Gradient(Bits8, 200, 200).Rows(), {.AllowTruncated = true}));
    EXPECT_THROW(Decoded<PngDecoder>(cut(EncodePng(picture.Rows())), Bits8), ECodecError);
    EXPECT_THROW(Decoded<GifDecoder>(cut(EncodeGif(picture.Rows(), std::vector<PaletteColour>(256))), Bits8),
                 ECodecError);
    // The constructor alone must report the cut, without a call to Decode.
    EXPECT_EQ(ErrorOf([&] { Jpeg2000Decoder decoder(cut(EncodeJpeg2000(picture.Rows()))); }),
              "JPEG 2000 image decoding failed");
    EXPECT_EQ(ErrorOf([&] { Jpeg2000Decoder decoder(jpeg); }), "Unknown JPEG 2000 file type");
}

// OpenJPEG aborts the process on the damaged ones, so the refusal must come before any decoding.
TEST(ImageCodecs, Jpeg2000RefusesHighThroughputCodestreamsBeforeDecoding) {
    using enum testing::HighThroughputSign;
    for (const bool damaged : {true, false}) {
        for (const auto sign : {Everywhere, CodingStyleOnly, TileHeaderOnly}) {
            const std::string codestream = testing::HighThroughputCodestream(damaged, sign);
            for (const std::string& data : {codestream, testing::HighThroughputJp2File(codestream)}) {
                EXPECT_EQ(ErrorOf([&] { Jpeg2000Decoder decoder(data); }),
                          "High-throughput JPEG 2000 is not supported");
            }
        }
    }
    // OpenJPEG steps through a segment it does not know two bytes at a time, and so finds one hidden inside.
    for (const auto sign : {CodingStyleOnly, TileHeaderOnly}) {
        std::string codestream = testing::HighThroughputCodestream(true, sign);
        const size_t style = sign == CodingStyleOnly ? codestream.find("\xFF\x52") : codestream.rfind("\xFF\x52");
        // The stated length of 16 counts its own two bytes and so takes in the next 14, where the
        // coding style begins. A scan that jumped by it would miss that segment.
        codestream.insert(style, "\xFF\x7E\0\x10"s);
        // Offset 9 is the low byte of the length, which must grow by the four bytes inserted
        // within the tile-part.
        if (sign == TileHeaderOnly) codestream[codestream.find("\xFF\x90") + 9] += 4;  // the tile-part's length
        EXPECT_EQ(ErrorOf([&] { Jpeg2000Decoder decoder(codestream); }), "High-throughput JPEG 2000 is not supported");
    }
    // It passes over the segments that it knows by their lengths, so what looks like a marker inside one is none.
    for (const uint16_t marker : {0xFF55, 0xFF57, 0xFF58, 0xFF59, 0xFF5C, 0xFF5D, 0xFF5E, 0xFF5F, 0xFF60, 0xFF61,
                                  0xFF63, 0xFF64, 0xFF74, 0xFF75, 0xFF77, 0xFF78}) {
        std::string codestream = testing::HighThroughputCodestream(false, CodingStyleOnly);
        std::string hiding;
        AppendU16BE(hiding, marker);
        hiding += "\0\6\xFF\x90\0\0"s;  // a start of tile-part
        // The length of 6 covers itself and the four bytes after it. Taking those for a real
        // tile-part would end the main header before the coding style is reached.
        codestream.insert(codestream.find("\xFF\x52"), hiding);
        EXPECT_EQ(ErrorOf([&] { Jpeg2000Decoder decoder(codestream); }), "High-throughput JPEG 2000 is not supported")
            << std::hex << marker;
    }
    // A tile of two parts, the second of which brings the coding style.
    std::string twoParts = testing::HighThroughputCodestream(true, TileHeaderOnly);
    const size_t start = twoParts.find("\xFF\x90");
    // Renumbered before the insertion, while the offset still points to this part.
    twoParts[start + 10] = 1;  // the second part of the tile
    twoParts[start + 11] = 2;  // of two
    // The new first part is 14 bytes long, as its 0x0E says: a 12-byte start and the marker that
    // opens its data, with nothing after it.
    twoParts.insert(start, "\xFF\x90\0\x0A\0\0\0\0\0\x0E\0\2\xFF\x93"s);
    EXPECT_EQ(ErrorOf([&] { Jpeg2000Decoder decoder(twoParts); }), "High-throughput JPEG 2000 is not supported");
    // Coded data may hold what looks like such a segment; it is not one.
    std::string file = EncodeJpeg2000(Gradient(Bgr24).Rows(), {.Lossless = true});
    const std::string lookalike("\xFF\x52\0\x0C\0\0\0\1\0\0\4\4\x40\1", 14);
    // Replacing as many bytes as it writes keeps the stated lengths true. The coded data is
    // damaged by this, so the decoder is told to tolerate it.
    file.replace(file.find("\xFF\x93") + 40, lookalike.size(), lookalike);
    EXPECT_EQ(ErrorOf([&] { Jpeg2000Decoder decoder(file, {.AllowTruncated = true}); }), "");
}

TEST(ImageCodecs, PngExpandsAPaletteToOpaqueColours) {
    const std::vector<PaletteColour> palette(16, {1, 2, 3});
    const std::string file = EncodePng(Gradient(Bits4).Rows(), {.Palette = palette});
    EXPECT_THAT(FirstBytes(Decoded<PngDecoder>(file, Bgra32), 4), ::testing::ElementsAre(3, 2, 1, 255));
    EXPECT_THAT(FirstBytes(Decoded<PngDecoder>(file, Bgr24), 4), ::testing::ElementsAre(3, 2, 1, 3));
    EXPECT_THROW(Decoded<PngDecoder>(file, Bits1), ECodecError);
}

TEST(ImageCodecs, JpegQuantisesToAPalette) {
    const std::string file = EncodeJpeg(Gradient(Bgr24).Rows(), {.Quality = 100});
    JpegDecoder decoder(file);
    const PixelBuffer indices(kWidth, kHeight, Bits8);
    decoder.Decode(indices.Rows(), {.QuantiseTo = 236});
    // Decode has to come first, as it chooses the colours that the indices refer to. The margin of
    // 8 allows for lossy coding and for the reduction to 236 colours.
    const PaletteColour corner = decoder.Palette().at(*indices.Rows().Top);
    EXPECT_NEAR(corner.Red, 100, 8);
    EXPECT_NEAR(corner.Blue, 0, 8);
}

TEST(ImageCodecs, Jpeg2000TakesTinyPicturesAndEveryQuality) {
    const PixelBuffer dot = Gradient(Bgr24, 1, 1);
    EXPECT_EQ(LargestDifference(dot, Decoded<Jpeg2000Decoder>(EncodeJpeg2000(dot.Rows()), Bgr24)), 0);
    const PixelBuffer picture = Gradient(Bgr24, 300, 300);
    EXPECT_EQ(EncodeJpeg2000(picture.Rows(), {.Quality = 115}), EncodeJpeg2000(picture.Rows(), {.Quality = 114}));
    EXPECT_LT(EncodeJpeg2000(picture.Rows(), {.Quality = 1}).size(), EncodeJpeg2000(picture.Rows()).size());
}

TEST(ImageCodecs, Jpeg2000FollowsTheColourSpaceAndChannelDefinitions) {
    const std::string file = EncodeJpeg2000(Gradient(Bgr24).Rows(), {.Lossless = true});  // 100, 50, 0 at the corner
    std::string reversed = file;
    // Skips the type and a two-byte count. Entries take six bytes and end with the colour they
    // stand for, so offsets 5 and 17 are the low bytes of the first and third colours, and the
    // swap exchanges red and blue.
    const size_t definitions = file.find("cdef") + 6;
    std::swap(reversed[definitions + 5], reversed[definitions + 17]);
    EXPECT_THAT(FirstBytes(Decoded<Jpeg2000Decoder>(reversed, Bgr24), 3), ::testing::ElementsAre(100, 50, 0));

    std::string ycc = file;
    // The low byte of the colour space number; 18 is sYCC. The corner then means Y 100, Cb 50, Cr
    // 0: green is 100 + 0.344 * 78 + 0.714 * 128 = 218, while red and blue fall below 0 and are
    // clipped.
    ycc[file.find("colr") + 10] = 18;
    EXPECT_THAT(FirstBytes(Decoded<Jpeg2000Decoder>(ycc, Bgr24), 3), ::testing::ElementsAre(0, 218, 0));
}

int CountTiffPages(std::string_view file) {
    ViewStream stream(file);
    return TiffReader(stream).CountPages();
}

/// Indices 0, 1 and 2, with a palette of three colours of `bits` each, declared as `declaredBits`.
std::string PaletteFile(int declaredBits, int bits, const std::vector<uint64_t>& colours) {
    PixelBuffer indices(3, 1, Bits8);
    for (uint8_t i = 0; i < 3; ++i) indices.Rows().Row(0)[i] = i;
    const std::string encoded = EncodeJpeg2000(indices.Rows(), {.Lossless = true});
    // Takes the codestream from behind its box type and wraps it anew with the palette. Lossless
    // coding matters, as an index off by one would pick another colour.
    return testing::JP2FileWithPalette(encoded.substr(encoded.find("jp2c") + 4), 3, declaredBits, bits, colours);
}

TEST(ImageCodecs, Jpeg2000TakesPaletteColoursAtTheirDepth) {
    using ::testing::ElementsAre;
    const auto pixels = [](const std::string& file) { return FirstBytes(Decoded<Jpeg2000Decoder>(file, Bgr24), 9); };
    // Colours as red, green, blue; pixels come as blue, green, red.
    EXPECT_THAT(pixels(PaletteFile(8, 8, {0xFF0000, 0x00FF00, 0x0000FF})),
                ElementsAre(0, 0, 255, 0, 255, 0, 255, 0, 0));
    // The depth of the entries counts, not the declared one.
    EXPECT_THAT(pixels(PaletteFile(4, 8, {0xFF0000, 0x00FF00, 0x0000FF})),
                ElementsAre(0, 0, 255, 0, 255, 0, 255, 0, 0));
    // Four-bit values scale by 255 / 15 = 17, so 8 gives 136.
    EXPECT_THAT(pixels(PaletteFile(4, 4, {0xF00, 0x080, 0x001})), ElementsAre(0, 0, 255, 0, 136, 0, 17, 0, 0));
    // Scaled by 255 / 65535 and rounded down, 0x8000 gives 127 and 0x0101 gives 1.
    EXPECT_THAT(pixels(PaletteFile(16, 16, {0xFFFF00000000, 0x000080000000, 0x000000000101})),
                ElementsAre(0, 0, 255, 0, 127, 0, 1, 0, 0));

    // Columns of their own depths, which the channel definitions reorder: blue from the first, red from the last.
    std::string palette("\0\3\3\x0F\7\7", 6);
    // Depths are stored less one, so the columns have 16, 8 and 8 bits and an entry takes four
    // bytes; 0xFFFF in the first is full blue.
    for (const std::string_view entry : {"\0\0\0\xFF"sv, "\0\0\xFF\0"sv, "\xFF\xFF\0\0"sv}) palette += entry;
    const std::string indices = PaletteFile(8, 8, {});
    // Starts at the length field before the type and copies the 22-byte image header box and the
    // 15 bytes of the colour box. The mapping then sends component 0 through palette columns 0, 1
    // and 2.
    const std::string header = indices.substr(indices.find("ihdr") - 4, 22 + 15) + testing::JP2Box("pclr", palette) +
                               testing::JP2Box("cmap", std::string("\0\0\1\0\0\0\1\1\0\0\1\2", 12)) +
                               testing::JP2Box("cdef", std::string("\0\3\0\0\0\0\0\3\0\1\0\0\0\2\0\2\0\0\0\1", 20));
    const std::string reordered = testing::JP2File(indices.substr(indices.find("jp2c") + 4), "jp2 ", header);
    EXPECT_THAT(pixels(reordered), ElementsAre(0, 0, 255, 0, 255, 0, 255, 0, 0));
}

// What is written before the hook must be all of the new page, and the old chain must not lead to it yet: a crash
// while the page is being synced then leaves the old file, and a crash after the link loses nothing.
TEST(ImageCodecs, TiffAppendWritesThePageBeforeTheChainLeadsToIt) {
    const PixelBuffer page = Gradient(Bits1);
    MemoryStream file;
    WriteTiffPage(file, page.Rows(), {.Append = true, .Compression = TiffCompression::Group4});
    const std::string onePage = file.Data();

    std::string whenLinking;
    // The hook copies the file in mid-append, as a crash at that moment would leave it.
    WriteTiffPage(file, page.Rows(), {.Append = true, .Compression = TiffCompression::Group4, .BeforeLinking = [&] {
                                          whenLinking = file.Data();
                                      }});
    EXPECT_TRUE(whenLinking.starts_with(onePage));
    EXPECT_EQ(CountTiffPages(whenLinking), 1);
    // Linking changes bytes in place and adds none.
    EXPECT_EQ(file.Data().size(), whenLinking.size());
    EXPECT_EQ(CountTiffPages(file.Data()), 2);

    // A sync that fails fails the append before the link.
    const std::string twoPages = file.Data();
    const auto failedSync = [] { throw EOSError("Cannot write file \"pages.tif\"", EIO); };
    EXPECT_THROW(WriteTiffPage(file, page.Rows(), {.Append = true, .BeforeLinking = failedSync}), EOSError);
    // Bytes of the unlinked page may stay behind the old ones, so only the beginning is compared.
    EXPECT_TRUE(file.Data().starts_with(twoPages));
    EXPECT_EQ(CountTiffPages(file.Data()), 2);
}

TEST(Jp2Boxes, GiveTheResolution) {
    // Vertical comes first, as numerator and denominator, then horizontal, then their decimal
    // exponents. 0x2E23 is 11811 dots per metre, and times 0.0254 that is 300 per inch.
    const std::string dpi300 = "\x2E\x23\0\1\x2E\x23\0\1\0\0"s;
    // Vertically 2362 / 2 * 10 = 11810 dots per metre, or 300 per inch; horizontally 1181 / 2 * 10
    // = 5905, or 150.
    const std::string dpi150By300 = "\x09\x3A\0\2\x04\x9D\0\2\1\1"s;
    const auto file = [](const std::string& boxes) { return Box("jp2h", Box("ihdr", "x") + Box("res ", boxes)); };
    // "resc" wins over "resd" on either side of it. Length 1 announces an eight-byte length, here
    // 17 for 16 bytes of header and one of content. Exponent 0xFF is -1 and turns 300 into 30. A
    // zero denominator, a huge exponent or a box shorter than its own header gives 0.
    const std::pair<std::string, Dpi> cases[] = {
        {file(Box("resd", dpi300)), {300, 300}},
        {file(Box("resd", dpi300) + Box("resc", dpi150By300) + Box("resd", dpi300)), {150, 300}},
        {"\0\0\0\1skip\0\0\0\0\0\0\0\x11?"s + file(Box("resc", dpi300)), {300, 300}},
        {file(Box("resc", "\x2E\x23\0\1\x2E\x23\0\1\xFF\0"s)), {300, 30}},
        {file(Box("resc", "\x2E\x23\0\0\x2E\x23\0\1\0\x7F"s)), {0, 0}},
        {"\0\0\0\4skip"s + file(Box("resc", dpi300)), {0, 0}},
    };
    for (const auto& [data, expected] : cases) EXPECT_EQ(ReadJP2Resolution(data), expected);
    EXPECT_EQ(ErrorOf([&] { ReadJP2Resolution(file(Box("resc", "short"))); }), "No enough data in RESC box !");

    std::string written = Box("jp2h", Box("ihdr", "x")) + "rest";
    WriteJP2Resolution(written, {150, 300});
    // A resolution already present stays, so this call changes nothing.
    WriteJP2Resolution(written, {72, 72});
    EXPECT_EQ(written, file(Box("resc", dpi150By300)) + "rest");
}

}  // namespace
}  // namespace quorio::codecs
