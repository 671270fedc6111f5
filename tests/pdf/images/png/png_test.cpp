// The PNG reader against what libpng writes, and the writer against what libpng reads.

#include <gmock/gmock.h>
#include <png.h>

#include <random>

#include "base/files.h"
#include "base/unicode.h"
#include "pdf/images/image_document.h"
#include "pdf/images/png/png_reader.h"
#include "pdf/images/png/png_samples.h"
#include "pdf/images/png/png_writer.h"
#include "pdf/objects/builtin_data.h"
#include "pdf/objects/filters.h"
#include "platform/graphics/image_file.h"
#include "support/bitmaps.h"
#include "support/scratch_folder.h"

namespace quorio::pdf {
namespace {

using namespace platform;
using namespace quorio::testing;
using enum codecs::PngColours;

// The signature takes 8 bytes, the header chunk's length and type 8 more, and width and height 4
// each, so the depth byte follows at 24. Counting back from it, 23 is the lowest byte of the
// height, 20 its highest and 16 the highest byte of the width.
constexpr size_t kDepthOffset = 24;

/// A palette is all blue, with only its first entry transparent.
std::string FileOf(std::string rows, const PngLayout& layout, codecs::PngColours colours) {
    std::string file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng calls this for each piece it writes, and the pointer it hands back is the address of
    // `file` given to png_set_write_fn.
    const auto append = [](png_structp self, png_bytep data, size_t size) {
        *static_cast<std::string*>(png_get_io_ptr(self)) += AsText({data, size});
    };
    png_set_write_fn(png, &file, append, [](png_structp) {});
    // Allowing all the filters lets libpng choose one for each row, so the rows in the file may
    // differ from those passed in.
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, layout.Width, layout.Height, static_cast<int>(layout.BitDepth), static_cast<int>(colours),
                 layout.Interlaced, 0, 0);
    // The units are pixels per metre: 11811 × 0.0254 is 300 dpi and 5905 × 0.0254 is 150 dpi,
    // after rounding.
    png_set_pHYs(png, info, 11811, 5905, PNG_RESOLUTION_METER);
    if (colours == Palette) {
        const std::vector<png_color> palette(size_t{1} << layout.BitDepth, {0, 0, 255});
        // One alpha value covers entry 0; a PNG decoder takes entries beyond the end of tRNS as
        // opaque.
        const png_byte transparent = 0;
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        png_set_tRNS(png, info, &transparent, 1, nullptr);
    }
    std::vector<png_bytep> starts;
    // The rows are whole and in picture order even for an interlaced file, since libpng splits
    // them into passes itself. `rows` has to hold Height × RowBytes() bytes and outlive
    // png_write_png, which reads through these pointers.
    for (size_t y = 0; y < layout.Height; ++y) starts.push_back(&AsMutableBytes(rows)[y * layout.RowBytes()]);
    png_set_rows(png, info, starts.data());
    png_write_png(png, info, 0, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

TPNGReader Loaded(std::string_view file, const PngReadOptions& options = {}) {
    TPNGReader reader(options);
    reader.LoadFromString(file);
    return reader;
}

TEST(PngReader, UnpacksEveryDepthInterlacedOrNot) {
    const std::vector<std::tuple<codecs::PngColours, size_t, size_t>> kinds{
        {Grey, 1, 1}, {Grey, 1, 2}, {Palette, 1, 4}, {Grey, 1, 16}, {Rgb, 3, 8}, {GreyAlpha, 2, 8}, {RgbAlpha, 4, 16}};
    std::minstd_rand random;
    for (const auto& [colours, samples, depth] : kinds) {
        for (const bool interlaced : {false, true}) {
            SCOPED_TRACE(std::to_string(samples) + " x " + std::to_string(depth) + (interlaced ? " interlaced" : ""));
            // At 1, 2 or 4 bits, 24 pixels fill whole bytes, so random rows have no padding bits
            // that could differ after a round trip. Three columns leave the second Adam7 pass
            // empty, because it begins at column 4.
            const PngLayout layout{depth < 8 ? 24U : 3U, 11, depth, samples, interlaced};
            // Only the two kinds with alpha have an even number of samples, 2 and 4.
            const bool hasAlpha = samples % 2 == 0;
            std::string rows, colourRows, alphaRows;
            // The last sample of each pixel is alpha. With 4 samples of 16 bits, bytes 6 and 7
            // give 6 / 2 % 4 = 3 and go to alphaRows. The division by depth / 8 is never reached
            // for depths below 8, as those kinds have no alpha.
            for (size_t i = 0; i < layout.RowBytes() * layout.Height; ++i) {
                rows += static_cast<char>(random());
                (hasAlpha && i / (depth / 8) % samples == samples - 1 ? alphaRows : colourRows) += rows.back();
            }
            const std::string file = FileOf(rows, layout, colours);
            // Filtered rows can be kept as they are only when nothing has to be reordered for
            // interlacing or split off as alpha.
            EXPECT_EQ(Loaded(file).EmbeddedPredictor(), !interlaced && !hasAlpha);
            EXPECT_EQ(FlateDecode(Loaded(file, {.AlwaysUnfilter = true}).ImageData()), colourRows);
            // For kinds without alpha this expects nothing at all, since alphaRows stayed empty.
            EXPECT_EQ(FlateDecode(Loaded(file).AlphaData()), alphaRows);
        }
    }
}

TEST(PngReader, ReadsResolutionPositionsAndPaletteTransparency) {
    const std::string file = FileOf({'\0', '\7', '\7', '\0'}, {2, 2, 8, 1}, Palette);
    const TPNGReader reader = Loaded(file);
    EXPECT_EQ(reader.HorizontalDPI(), 300U);
    EXPECT_EQ(reader.VerticalDPI(), 150U);
    // Index 0 is the transparent entry and index 7 lies past the end of tRNS, so the four pixels
    // 0, 7, 7, 0 give 0, 255, 255, 0.
    EXPECT_EQ(FlateDecode(reader.AlphaData()), std::string("\0\xFF\xFF\0", 4));
    EXPECT_THAT(reader.MakePDFPalette(), ::testing::StartsWith("/DeviceRGB 255 <0000FF0000FF"));
    // Four bytes a pixel, in the order red, green, blue, alpha: both pixels are blue and only the
    // second is opaque.
    EXPECT_EQ(AsText(reader.SaveToBitmap()->ScanLine(0)), std::string("\0\0\xFF\0\0\0\xFF\xFF", 8));

    const TPNGReader chunks = Loaded(file, {.SkipImageData = true});
    EXPECT_EQ(chunks.ImageData(), "");
    // The palette position points at the chunk's data, just behind its type, while the other two
    // point at the chunk's length field, four bytes ahead of the type.
    EXPECT_EQ(file.substr(chunks.PalettePosition() - 4, 4), "PLTE");
    EXPECT_EQ(file.substr(chunks.TransparencyPosition() + 4, 4), "tRNS");
    EXPECT_EQ(file.substr(chunks.FirstDataPosition() + 4, 4), "IDAT");
}

TEST(PngReader, KeepsTheHeaderAndPaletteAsTheFileHasThem) {
    const std::tuple<std::string, PngLayout, codecs::PngColours, int, int, std::string_view> files[] = {
        {std::string(2, '\0'), {2, 2, 4, 1}, Palette, 4, 0, std::string_view("\0\0\xff", 3)},
        {std::string(6, '\x55'), {3, 2, 8, 1, true}, Grey, 8, 1, ""},
        {std::string(24, '\x7f'), {2, 2, 16, 3}, Rgb, 16, 0, ""},
        {std::string(1, '\x80'), {1, 1, 1, 1, true}, Grey, 1, 1, ""}};
    const testing::ScratchFolder folder;
    for (const auto& [rows, layout, colours, depth, interlace, firstColour] : files) {
        const std::string file = FileOf(rows, layout, colours);
        SCOPED_TRACE(depth);
        const std::string fileName = folder.Write("image.png", file);
        TPNGReader reader;
        reader.LoadFromFile(Utf8ToUtf16(fileName));
        EXPECT_EQ(reader.Width(), layout.Width);
        EXPECT_EQ(reader.SourceBitDepth(), depth);
        EXPECT_EQ(reader.CompressionMethod(), 0);
        EXPECT_EQ(reader.FilterMethod(), 0);
        EXPECT_EQ(reader.InterlaceMethod(), interlace ? 1 : 0);
        // A palette takes three bytes for each of 2^depth entries: 3 << 4 = 48 at depth 4.
        EXPECT_EQ(reader.PaletteData().size(), firstColour.empty() ? 0 : 3u << depth);
        EXPECT_EQ(reader.PaletteData().substr(0, 3), firstColour);
    }
}

TEST(PngReader, FillsMissingRowsAndLeavesImpossibleFilesUndecoded) {
    const std::string file = FileOf("aAbB", {2, 1, 8, 2}, GreyAlpha);
    // The header's checksum is not brought up to date, so these cases depend on the reader going
    // on in spite of a mismatch.
    const auto changed = [&](size_t offset, char byte) {
        return Loaded(std::string(file).replace(offset, 1, 1, byte));
    };
    // The height becomes 2 while the data holds one row; the missing row comes out as 0xFF.
    EXPECT_EQ(FlateDecode(changed(kDepthOffset - 1, 2).ImageData()), "ab\xFF\xFF");
    // Grey with alpha does not exist at 4 bits. The next two changes make the height and then the
    // width enormous.
    EXPECT_EQ(changed(kDepthOffset, 4).ImageData(), "");
    EXPECT_EQ(changed(kDepthOffset - 4, '\x7F').ImageData(), "");
    EXPECT_EQ(changed(kDepthOffset - 8, '\xFF').ImageData(), "");
    // Every cut before the IDAT type is tried, from an empty file through half a header.
    for (size_t size = 0; size < file.find("IDAT"); ++size) EXPECT_EQ(Loaded(file.substr(0, size)).ImageData(), "");
}

TEST(PngImport, TakesColoursAlphaOrBothAtTheDepthAskedFor) {
    const std::string file = FileOf("cdAB", {1, 1, 16, 2}, GreyAlpha);
    // The position in this list is the option passed to Add. Colour is "cd" and alpha "AB", each
    // one 16-bit sample; going down to 8 bits keeps the high byte, "c" or "A". Alpha can be the
    // image itself, as in entries 1 and 4.
    const std::vector<std::pair<std::string, std::string>> imageAndMask{
        {"cd", ""}, {"AB", ""}, {"cd", "A"}, {"c", ""}, {"A", ""}, {"c", "A"}, {"cd", "AB"}, {"cd", ""}};
    for (int options = 0; options < std::ssize(imageAndMask); ++options) {
        ImageDocument document;
        ASSERT_TRUE(document.Add(file, options));
        const auto* mask = document.Image.ImageDictionary()->Get<TPDFStream>("SMask");
        const std::string samples = document.Stream().GetDecodedStream();
        EXPECT_EQ(std::pair(samples, mask != nullptr ? mask->GetDecodedStream() : ""), imageAndMask[options]);
        // The flag follows the image and not its mask: entry 2 has a 16-bit image with an 8-bit
        // mask and still counts.
        EXPECT_EQ(document.Image.Contains16Bit(), samples.size() == 2);
    }
    // Option 8 lies beyond the list, and option 1 asks for alpha that a plain grey file lacks.
    EXPECT_FALSE(ImageDocument().Add(file, 8));
    EXPECT_FALSE(ImageDocument().Add(FileOf("c", {1, 1, 8, 1}, Grey), 1));
}

TEST(PngImport, KeepsFilteredDataAndTheProfile) {
    const TBitmap picture = Squares(40, 24, true);
    TPNGWriter writer(picture);
    writer.AddColorProfile(BuiltInSRGBProfile());
    const std::string file = writer.SaveToString();
    ImageDocument document;
    ASSERT_TRUE(document.Add(file, static_cast<int>(PngImport::ColourWithProfile)));
    // The undecoded stream must occur in the file in one unbroken run, so the compressed, filtered
    // bytes were taken over and not packed again.
    EXPECT_THAT(file, ::testing::HasSubstr(document.Stream().Stream()));
    const auto* space = document.Image.ImageDictionary()->Get<TPDFArray>("ColorSpace");
    EXPECT_EQ(space->Get<TPDFStream>(1)->GetDecodedStream(), BuiltInSRGBProfile());
    EXPECT_EQ(CountDifferentSquares(document.Rendered(), picture), 0);
}

TEST(PngWriter, WritesMasksKeysAndResolution) {
    const TBitmap picture = BitmapOf({"RGB", "BGR"});
    const TBitmap mask = BitmapOf({".#"}, BitmapFormat::pf1bit);
    const auto opaquePixels = [](const TPNGWriter& writer) { return SketchOf(DecodeImage(writer.SaveToString())); };

    TPNGWriter writer(picture);
    writer.SetAlphaChannel(nullptr, false);
    EXPECT_EQ(opaquePixels(writer), SketchOf(picture));
    EXPECT_EQ(DecodeImage(writer.SaveToString()).Dpi().X, 96);
    // The two-pixel mask is stretched over three columns: its white half covers columns 0 and 1,
    // its black half column 2, which turns transparent and shows as '?'. Reversing the mask swaps
    // the halves.
    writer.SetAlphaChannel(&mask, false);
    EXPECT_EQ(opaquePixels(writer), (Sketch{"RG?", "BG?"}));
    writer.SetAlphaChannel(&mask, true);
    EXPECT_EQ(opaquePixels(writer), (Sketch{"??B", "??R"}));

    TPNGWriter keyed(picture);
    // Red sits in the lowest byte of the key, so 0x0000FF hides the red pixels.
    keyed.SetTransparencyColor(0x0000FF);
    EXPECT_EQ(opaquePixels(keyed), (Sketch{"?GB", "BG?"}));

    // The bytes are red, green, blue, alpha with the bottom row first: the opaque red pixel ends
    // up below the transparent one.
    const std::vector<uint8_t> canvas{255, 0, 0, 255, 0, 0, 255, 0};
    EXPECT_EQ(opaquePixels(TPNGWriter(canvas, true, 1, 2)), (Sketch{"?", "R"}));

    // A stream and a file get what SaveToString gives.
    MemoryStream stream("ahead ");
    // Writing starts at the current position, so without this step the text already there would
    // not stay ahead of the image.
    stream.SeekToEnd();
    keyed.SaveToStream(stream);
    EXPECT_TRUE(stream.Data() == "ahead " + keyed.SaveToString());
    const testing::ScratchFolder folder;
    const std::string fileName = folder.Write("keyed.png", "old");
    keyed.SaveToFile(Utf8ToUtf16(fileName));
    EXPECT_EQ(SketchOf(DecodeImage(ReadFile(fileName))), (Sketch{"?GB", "BG?"}));
    // A 2 × 2 canvas with alpha needs 16 bytes and only 8 are given.
    EXPECT_THROW(TPNGWriter(canvas, true, 2, 2), ERangeError);
}

}  // namespace
}  // namespace quorio::pdf
