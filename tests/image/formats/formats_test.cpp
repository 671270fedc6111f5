/*
 * Round-trips images in memory through the BMP, PNG, JPEG, JPEG 2000, TIFF and GIF writers and
 * readers, and feeds some readers small files that are built or patched byte by byte. Saved turns
 * an image into file bytes and Loaded turns bytes back into an image; both take plain function
 * pointers, so one loop can run several formats. ColorsOf compares what pixels show and not their
 * indexes, since a reader may hand back another depth. Samples supplies the images, while PngOf
 * and BmpOf build files whose fields a test picks.
 */
#include <gtest/gtest.h>

#include "codecs/zlib.h"
#include "image/core/palette.h"
#include "image/core/pixel_color.h"
#include "image/formats/bmp.h"
#include "image/formats/gif.h"
#include "image/formats/jpeg.h"
#include "image/formats/jpeg2000.h"
#include "image/formats/png.h"
#include "image/formats/tiff.h"
#include "support/failures.h"
#include "support/images.h"

namespace quorio {
namespace {

using namespace std::string_literals;
using namespace testing;
using Values = std::vector<std::vector<int>>;
using Loader = void (*)(TDIB&, Stream&);
using Saver = void (*)(const TDIB&, Stream&);

TDIB Loaded(Loader load, std::string_view file) {
    ViewStream stream(file);
    TDIB image;
    load(image, stream);
    return image;
}

std::string Saved(Saver save, const TDIB& image) {
    MemoryStream stream;
    save(image, stream);
    return stream.TakeData();
}

Values ColorsOf(const TDIB& image) {
    // Red lands in the low byte, so red 1, green 2 and blue 3 give 0x030201; the expected colours
    // below are written that way round.
    return ValuesOf(ImageOf(image.Width(), image.Height(), pf24bit,
                            [&](int x, int y) { return ColorToValue24(GetPixelRGB(image, x, y)); }));
}

/// Every depth, and every kind of colour table that a writer treats in a way of its own.
std::vector<TDIB> Samples() {
    std::vector<TDIB> samples;
    // The reference points into the vector and holds only until the next call, which may move the
    // elements, so each caller finishes with its image before adding another.
    const auto add = [&](TPixelFormat format) -> TDIB& {
        TDIB& image = samples.emplace_back(RandomImage(13, 7, format));
        image.SetXResolution(300);
        image.SetYResolution(150);
        return image;
    };
    for (const TPixelFormat format : {pf1bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) add(format);
    FixMonoPalette(add(pf1bit));
    FixGrayPalette(add(pf4bit));
    for (const TPixelFormat format : {pf4bit, pf8bit}) {
        GrayToPseudoColors(add(format));
        add(format).Palette()[0] = kWhite;
    }
    return samples;
}

TEST(Formats, LosslessOnesKeepThePictureAndResolutionOfEveryKindOfImage) {
    // The lambdas capture nothing, which lets them convert to the plain function pointers of Saver
    // and Loader while they fix the extra arguments.
    const std::pair<Saver, Loader> formats[] = {
        {SaveBMPToStream, LoadBMPFromStream},
        {SavePNGToStream, LoadPNGFromStream},
        {[](const TDIB& image, Stream& stream) { SaveJPEG2000ToStream(image, stream, true, 0); },
         LoadJPEG2000FromStream},
        {[](const TDIB& image, Stream& stream) { SaveTIFFToStream(image, stream, SaveMode::Replace, {tcLZW}); },
         [](TDIB& image, Stream& stream) { LoadTIFFFromStream(image, stream, 0); }},
    };
    for (const TDIB& image : Samples()) {
        for (const auto& [save, load] : formats) {
            const std::string file = Saved(save, image);
            SCOPED_TRACE(std::to_string(image.BitCount()) + " bits in " + file.substr(0, 6));
            const TDIB copy = Loaded(load, file);
            EXPECT_EQ(ColorsOf(copy), ColorsOf(image));
            // The two resolutions differ so that a format that swaps the axes is caught.
            EXPECT_EQ(std::pair(copy.XResolution(), copy.YResolution()), std::pair(300, 150));
        }
    }
}

TEST(Gif, KeepsAColourTableAndReducesOtherImages) {
    for (const TDIB& sample : Samples()) {
        const TDIB drawing = ImageOf({"#..", ".##"}, sample.PixelFormat());
        // An image without a colour table must be reduced to one. The two-colour drawing stands in
        // for its random pixels, because only a picture of few colours can come back exactly.
        const TDIB& image = sample.Colors() > 0 ? sample : drawing;
        const TDIB copy = Loaded(LoadGIFFromStream, Saved(SaveGIFToStream, image));
        EXPECT_EQ(ColorsOf(copy), ColorsOf(image)) << image.BitCount();
        EXPECT_EQ(copy.XResolution(), 72);
    }
}

TEST(Gif, PlacesAnInterlacedFrameOnItsScreen) {
    std::string file = Saved(SaveGIFToStream, ImageOf(1, 4, pf4bit, [](int, int y) { return y + 1; }));
    // A GIF starts with a 6-byte signature and a 7-byte screen descriptor, then 16 colours of 3
    // bytes, so the frame descriptor is at 61. This relies on the writer putting no extension
    // before the frame.
    const size_t frame = 13 + 16 * 3;
    file[11] = 9;            // the background
    file[frame + 1] = 1;     // the left edge
    file[frame + 9] = 0x40;  // interlaced
    // Interlacing stores rows 0, 2, 1, 3 of a four-row frame, so the stored values 1, 2, 3, 4 come
    // out as 1, 3, 2, 4. Moving the one-pixel frame right by 1 widens the picture to two columns,
    // the first filled with the background.
    EXPECT_EQ(ValuesOf(Loaded(LoadGIFFromStream, file)), (Values{{9, 1}, {9, 3}, {9, 2}, {9, 4}}));
}

TEST(Jpeg, WritesWhatTheImageShowsAndRefusesOtherDepths) {
    const Saver save = [](const TDIB& image, Stream& stream) { SaveJPEGToStream(image, stream, false, 100); };
    TDIB image(8, 8, pf8bit, 300, 150);
    image.SetPaletteEntry(0, Gray(200));
    // The pixel holds index 0 when saved, yet 200 when loaded: the file carries the grey level
    // that the palette entry shows.
    EXPECT_EQ(Loaded(LoadJPEGFromStream, Saved(save, image)).GetPixelValue(0, 0), 200);

    image.SetPaletteEntry(0, Rgb(250, 0, 0));
    std::string file = Saved(save, image);
    const TDIB copy = Loaded(LoadJPEGFromStream, file);
    EXPECT_NEAR(GetPixelRGB(copy, 0, 0).Red, 250, 2);
    EXPECT_NEAR(GetPixelRGB(copy, 0, 0).Blue, 0, 2);
    EXPECT_EQ(copy.YResolution(), 150);

    // The unit byte follows the start marker (2), the APP0 marker (2), its length (2), the JFIF
    // name (5) and the version (2).
    const size_t densityUnit = 13;
    // Unit 2 is dots per centimetre, so the stored 150 becomes 150 * 2.54 = 381. Unit 0 states
    // only an aspect ratio, and the resolution is then 0.
    for (const auto& [unit, dpi] : {std::pair<char, int>{2, 381}, {0, 0}}) {
        file[densityUnit] = unit;
        EXPECT_EQ(Loaded(LoadJPEGFromStream, file).YResolution(), dpi);
    }
    for (const auto& [format, bits] : {std::pair{pf1bit, "1"}, {pf4bit, "4"}, {pf16bit, "16"}, {pf32bit, "32"}}) {
        const TDIB other(8, 8, format);
        EXPECT_EQ(ErrorOf([&] { Saved(save, other); }),
                  "Invalid bit depth ! (JPEG takes 8- and 24-bit images, not " + std::string(bits) + "-bit ones)");
    }
}

/// A PNG file of two pixels side by side.
std::string PngOf(char depth, char colorType, const std::string& row, const std::string& palette = "") {
    std::string file = "\x89PNG\r\n\x1A\n";
    const auto addChunk = [&](const std::string& chunk) {
        // The length counts the data without the four letters of the chunk type, whereas the
        // checksum below covers both.
        AppendU32BE(file, chunk.size() - 4);
        file += chunk;
        AppendU32BE(file, codecs::Crc32(chunk));
    };
    addChunk("IHDR\0\0\0\2\0\0\0\1"s + depth + colorType + "\0\0\0"s);
    if (!palette.empty()) addChunk("PLTE" + palette);
    // Each PNG row starts with its filter type; 0 leaves the bytes unfiltered.
    addChunk("IDAT" + codecs::Deflate('\0' + row));
    addChunk("IEND");
    return file;
}

TEST(Png, LoadsEveryDepthAndColourType) {
    // Low grey depths are stretched to the full range: 0x70 at 2 bits holds 1 and 3, giving 1 * 85
    // = 0x55 and 0xFF. Samples of 16 bits keep their high byte. Opacity beside grey is dropped,
    // but beside colour it blends with white: black at 0x7F gives 255 - 127 = 0x80.
    const std::tuple<std::string, int, std::vector<int>> cases[] = {
        {PngOf(2, 0, "\x70"), 8, {0x555555, 0xFFFFFF}},
        {PngOf(4, 0, "\x1F"), 4, {0x111111, 0xFFFFFF}},
        {PngOf(16, 0, "\x12\x34\xFE\x01"), 8, {0x121212, 0xFEFEFE}},
        {PngOf(2, 3, "\x40", "\1\2\3\4\5\6"), 8, {0x060504, 0x030201}},
        {PngOf(8, 4, "\x20\x01\x30\xFF"), 8, {0x202020, 0x303030}},
        {PngOf(8, 6, "\1\2\3\0\0\0\0\x7F"s), 24, {0xFFFFFF, 0x808080}},
    };
    for (const auto& [file, bits, colors] : cases) {
        const TDIB image = Loaded(LoadPNGFromStream, file);
        EXPECT_EQ(image.BitCount(), bits);
        EXPECT_EQ(ColorsOf(image)[0], colors);
    }
}

struct BmpShape {
    int HeaderSize = 40;
    int Height = 2;
    int Colors = 256;
    int Gap = 0;
    int Compression = 0;
    std::optional<uint32_t> RowsOffset;
};

/// An 8-bit BMP of one column whose stored rows hold 1 and 2, and whose file size is given as 0.
std::string BmpOf(const BmpShape& shape) {
    std::string file = "BM" + std::string(8, '\0');
    AppendU32LE(file, shape.RowsOffset.value_or(14 + shape.HeaderSize + 4 * shape.Colors + shape.Gap));
    // 0x80001 fills two 16-bit fields at once: 1 plane in the low half and 8 bits per pixel in the
    // high half.
    for (const int field : {shape.HeaderSize, 1, shape.Height, 0x80001, shape.Compression, 0, 0, 0, shape.Colors}) {
        AppendU32LE(file, field);
    }
    // Pads the 36 bytes of fields to the stated header size, or cuts them short when that size is
    // 12.
    file.resize(14 + shape.HeaderSize);
    // Entries are stored blue, green, red, so i << 16 makes entry i a red of i, and the colour
    // value of a pixel equals its index.
    for (int i = 0; i < shape.Colors; ++i) AppendU32LE(file, i << 16);
    return file + std::string(shape.Gap, '?') + "\1\0\0\0\2\0\0\0"s;
}

TEST(Bmp, FindsTheRowsAndLeavesAPackedBitmap) {
    const Values upright{{2}, {1}};
    // A positive height stores the bottom row first, a negative one the top row. With a height of
    // 3 the file ends one row early, and the missing top row reads as 0.
    const std::pair<BmpShape, Values> cases[] = {
        {{}, upright},
        {{.HeaderSize = 124}, upright},
        {{.Gap = 6}, upright},
        {{.Colors = 3}, upright},
        {{.RowsOffset = 0}, upright},
        {{.Height = -2}, {{1}, {2}}},
        {{.Height = 3}, {{0}, {2}, {1}}},
    };
    for (const auto& [shape, expected] : cases) {
        const TDIB image = Loaded(LoadBMPFromStream, BmpOf(shape));
        EXPECT_EQ(ColorsOf(image), expected);
        // The first call, with an empty buffer, only yields the size needed. The '?' filling makes
        // any byte that the second call leaves unwritten differ from the stream's version.
        std::string file(SaveBMPToBuffer(image, {}), '?');
        SaveBMPToBuffer(image, AsMutableBytes(file));
        EXPECT_EQ(file.size(), 1078 + 4 * expected.size());  // headers of 14 and 40 bytes, 256 colours of 4
        EXPECT_EQ(file, Saved(SaveBMPToStream, image));
    }
}

TEST(Bmp, RefusesWhatItCannotHold) {
    // INT32_MIN has no positive counterpart to serve as a row count, and the last offset points
    // far past the end of the file.
    for (const BmpShape& shape : {BmpShape{.HeaderSize = 12},
                                  {.Height = INT32_MIN},
                                  {.Height = INT32_MAX},
                                  {.Compression = 1},
                                  {.RowsOffset = 0xFFFFFFF0}}) {
        EXPECT_THROW(Loaded(LoadBMPFromStream, BmpOf(shape)), Exception);
    }
    EXPECT_EQ(ErrorOf([] { Loaded(LoadBMPFromStream, "XM" + BmpOf({})); }), "Invalid bitmap file !");
}

}  // namespace
}  // namespace quorio
