/*
 * Checks Group4Encoder byte for byte against libtiff, and pixel by pixel through TIFF files read
 * back. Draw packs a page given as a formula and Rows copies a random one; Encoded passes the rows
 * from top to bottom to AddRow and ends the block with Finish. EncodedByLibtiff codes the same
 * rows as one strip and returns its raw bytes. The tests that read back use WriteTiffPage and
 * TiffReader instead.
 */
#include "codecs/group4_encoder.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>

#include "codecs/tiff.h"
#include "support/random_fax_pages.h"
#include "support/scratch_folder.h"

namespace quorio::codecs {
namespace {

using IsBlack = std::function<bool(int x, int y)>;

struct Page {
    const char* Name;
    int Width;
    int Height;
    IsBlack Black;
};

bool Noise(int x, int y, int percent) {
    // Seeding by position makes a page come out the same however often it is drawn. Without the 1,
    // the first two pixels of row 0 would share a seed, as the generator turns 0 into 1.
    return std::minstd_rand(static_cast<uint32_t>(y * 100003 + x + 1))() % 100 < static_cast<uint32_t>(percent);
}

/// Edges that drift by up to five columns from row to row reach every vertical mode, pass modes and short runs.
bool Strokes(int x, int y) {
    const int drift = (y * y + 3 * y) % 11 - 5;
    // A negative remainder counts as black: in row 0 the drift is -5, so columns 0 to 8 give -5 to
    // 3 and form one run at the left edge.
    return (x + drift) % 23 < 4 + y % 7 || (x * 7 + y * 3) % 97 < 2;
}

/// Runs in either colour at the lengths where the choice of make-up codes changes.
bool LongRuns(int x, int y) {
    constexpr std::array kLengths{63, 64, 1727, 1728, 1792, 2559, 2560, 2561, 2623, 2624, 2625, 5184, 5185, 6000};
    // Two rows share a length, the first black up to it and the second black from it on, so the
    // page's 28 rows go through the 14 lengths once.
    const int length = kLengths[y / 2 % kLengths.size()];
    return y % 2 == 0 ? x < length : x >= length;
}

// StartsEachBlockBelowAWhiteRow picks the strokes by index 7, so a page added before them changes
// that test.
const std::vector<Page> kPages = {
    {"white", 70, 3, [](int, int) { return false; }},
    {"black", 130, 3, [](int, int) { return true; }},
    {"one column", 1, 9, [](int, int y) { return y % 3 == 1; }},
    {"stripes", 65, 4, [](int x, int) { return x % 2 == 1; }},
    {"checker", 127, 6, [](int x, int y) { return (x + y) % 2 == 0; }},
    {"noise", 200, 40, [](int x, int y) { return Noise(x, y, 50); }},
    {"specks", 1000, 40, [](int x, int y) { return Noise(x, y, 2); }},
    {"strokes", 2528, 60, Strokes},
    {"long runs", 6400, 28, LongRuns},
};

/// Packs the page; bits right of its width are set, and must be ignored.
PixelBuffer Draw(const Page& page, bool inverted = false) {
    PixelBuffer pixels(page.Width, page.Height, PixelLayout::Bits1);
    for (int y = 0; y < page.Height; ++y) {
        const MutableByteSpan row = pixels.Rows().Row(y);
        std::fill(row.begin(), row.end(), 0xFF);
        for (int x = 0; x < page.Width; ++x) {
            // Clears white pixels, or black ones when inverted; x = 10 clears 0x20 in byte 1.
            if (page.Black(x, y) == inverted) row[x / 8] &= ~(0x80 >> (x % 8));
        }
    }
    return pixels;
}

std::vector<uint8_t> Encoded(const PixelBuffer& pixels, bool setBitsAreWhite = false) {
    Group4Encoder encoder(pixels.Rows().Width, setBitsAreWhite);
    for (int y = 0; y < pixels.Rows().Height; ++y) encoder.AddRow(pixels.Rows().Row(y));
    return encoder.Finish();
}

/// libtiff's own coding of the page as one strip.
std::vector<uint8_t> EncodedByLibtiff(const PixelBuffer& pixels) {
    const testing::ScratchFolder folder;
    const std::string name = folder.Path("page.tif");
    const PixelRows& rows = pixels.Rows();
    TIFF* file = TIFFOpen(name.c_str(), "w");
    TIFFSetField(file, TIFFTAG_IMAGEWIDTH, rows.Width);
    TIFFSetField(file, TIFFTAG_IMAGELENGTH, rows.Height);
    TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(file, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(file, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    // A single strip makes a single coded block, which is what Encoded returns.
    TIFFSetField(file, TIFFTAG_ROWSPERSTRIP, rows.Height);
    for (int y = 0; y < rows.Height; ++y) TIFFWriteScanline(file, rows.Row(y).data(), y, 0);
    TIFFClose(file);

    // Closing has written out the strip and the directory, so the coded bytes can now be fetched
    // without decoding.
    file = TIFFOpen(name.c_str(), "r");
    std::vector<uint8_t> coded(TIFFRawStripSize(file, 0));
    TIFFReadRawStrip(file, 0, coded.data(), std::ssize(coded));
    TIFFClose(file);
    return coded;
}

TEST(Group4Encoder, CodesAsLibtiffDoes) {
    for (const Page& page : kPages) {
        const std::vector<uint8_t> coded = Encoded(Draw(page));
        EXPECT_EQ(coded, EncodedByLibtiff(Draw(page))) << page.Name;
        EXPECT_EQ(Encoded(Draw(page, /*inverted=*/true), /*setBitsAreWhite=*/true), coded) << page.Name;
    }
}

TEST(Group4Encoder, StartsEachBlockBelowAWhiteRow) {
    const PixelBuffer pixels = Draw(kPages[7]);
    Group4Encoder encoder(pixels.Rows().Width, false);
    for (int y = 0; y < pixels.Rows().Height; ++y) encoder.AddRow(pixels.Rows().Row(y));
    // The bytes are dropped, but the call must reset the encoder: if the last row stayed as the
    // reference, the second block would be coded differently.
    encoder.Finish();
    for (int y = 0; y < pixels.Rows().Height; ++y) encoder.AddRow(pixels.Rows().Row(y));
    EXPECT_EQ(encoder.Finish(), Encoded(pixels));
}

TEST(Group4Encoder, PagesInManyStripsReadBack) {
    for (const Page& page : kPages) {
        const PixelBuffer pixels = Draw(page);
        MemoryStream file;
        // The 60 rows of the strokes make eight strips of seven rows and one of four. With white
        // as zero, a set bit means black, as in Draw.
        WriteTiffPage(file, pixels.Rows(),
                      {.Compression = TiffCompression::Group4, .RowsPerStrip = 7, .WhiteIsZero = true});
        file.Seek(0);
        TiffReader reader(file);
        EXPECT_EQ(reader.SelectPage(0).RowsPerStrip, 7);
        int rows = 0;
        reader.ReadSamples([&](int y, ByteSpan samples) {
            ++rows;
            for (int x = 0; x < page.Width; ++x) {
                if ((((samples[x / 8] << (x % 8)) & 0x80) != 0) != page.Black(x, y)) {
                    ADD_FAILURE() << page.Name << " differs at " << x << ", " << y;
                    // Leaves the callback for this row only, so a bad row is reported once and the
                    // following ones are still checked.
                    return;
                }
            }
        });
        // Catches rows that never reached the callback.
        EXPECT_EQ(rows, page.Height) << page.Name;
    }
}

/// The page's rows, inverted when the caller's set bits are to mean white.
PixelBuffer Rows(const testing::FaxPage& page, const std::vector<uint8_t>& rows, bool inverted = false) {
    PixelBuffer pixels(page.Width, page.Height, PixelLayout::Bits1);
    for (int y = 0; y < page.Height; ++y) {
        const MutableByteSpan row = pixels.Rows().Row(y);
        std::transform(page.Row(rows, y), page.Row(rows, y) + page.Stride(), row.begin(),
                       [&](uint8_t byte) { return inverted ? static_cast<uint8_t>(~byte) : byte; });
    }
    return pixels;
}

TEST(Group4Encoder, RandomPagesCodeAsLibtiffDoesAndReadBack) {
    int pages = 0;
    for (const uint32_t seed : {1u, 2u, 3u}) {
        for (const testing::FaxPage& page : testing::RandomFaxPages(seed)) {
            SCOPED_TRACE(page.Name + ", seed " + std::to_string(seed));
            ++pages;
            const std::vector<uint8_t> coded = Encoded(Rows(page, page.Padded));
            EXPECT_EQ(coded, EncodedByLibtiff(Rows(page, page.Black)));
            EXPECT_EQ(Encoded(Rows(page, page.Padded, /*inverted=*/true), /*setBitsAreWhite=*/true), coded);

            // In strips of several sizes, from rows whose set bits mean either colour, read back by libtiff.
            const bool whiteIsZero = pages % 2 == 0;
            // The count runs on across the seeds, so this goes through 1, 2, 3 and 0; odd values
            // meet rows whose set bits are white, even ones rows whose set bits are black.
            const int rowsPerStrip = pages % 4;
            MemoryStream file;
            WriteTiffPage(
                file, Rows(page, page.Padded, !whiteIsZero).Rows(),
                {.Compression = TiffCompression::Group4, .RowsPerStrip = rowsPerStrip, .WhiteIsZero = whiteIsZero});
            file.Seek(0);
            TiffReader reader(file);
            reader.SelectPage(0);
            int rows = 0;
            // Keeps bits past the width out of the comparison: width 17 shifts by 1 and gives
            // 0x80, width 16 shifts by 8 and gives 0xFF.
            const uint8_t lastByteMask = static_cast<uint8_t>(0xFF00 >> ((page.Width - 1) % 8 + 1));
            reader.ReadSamples([&](int y, ByteSpan samples) {
                ++rows;
                std::vector<uint8_t> row(samples.begin(), samples.begin() + static_cast<ptrdiff_t>(page.Stride()));
                row.back() &= lastByteMask;
                // Black is the measure for both settings, so set bits must come back as black even
                // if the rows written had them white.
                EXPECT_TRUE(std::equal(row.begin(), row.end(), page.Row(page.Black, y))) << "row " << y;
            });
            EXPECT_EQ(rows, page.Height);
        }
    }
}

TEST(Group4Encoder, RefusesRowsThatItCannotHold) {
    EXPECT_THROW(Group4Encoder(0, false), ECodecError);
    EXPECT_THROW(Group4Encoder(Group4Encoder::kWidestRow + 1, false), ECodecError);
    Group4Encoder encoder(17, false);
    // Seventeen pixels need three bytes.
    const std::vector<uint8_t> row(2);
    EXPECT_THROW(encoder.AddRow(row), ECodecError);
}

}  // namespace
}  // namespace quorio::codecs
