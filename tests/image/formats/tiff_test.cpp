/*
 * Checks the TIFF reader against pages that libtiff itself writes, then the writer's compressions,
 * defaults and appending of pages. FileOf turns a Page into file bytes by way of a scratch folder,
 * and PageOf loads one page of such bytes, counted from 0. The later tests read the directory
 * offset and the link to the next directory straight from the bytes, to damage a file at a chosen
 * place. The append tests require a failed append to leave the file byte for byte as it was,
 * whether the data, the disk or a sync fails.
 */
#include "image/formats/tiff.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tiffio.h>

#include "base/byte_reader.h"
#include "base/files.h"
#include "image/core/palette.h"
#include "image/core/pixel_color.h"
#include "support/failures.h"
#include "support/images.h"
#include "support/scratch_folder.h"

namespace quorio {
namespace {

using namespace std::string_literals;
using namespace testing;
using ::testing::StartsWith;

/// A page of two pixels side by side, for libtiff to write.
struct Page {
    int Bits;
    int Samples;
    int Photometric;
    // Holds the packed samples as they lie in the file, pixel by pixel with the first pixel in the
    // high bits.
    std::string Row;
    int Compression = COMPRESSION_NONE;
    int ColorMapStep = 0;  ///< entry i of the colour map has i times this much red
    // A value of -1 leaves the tag out altogether, which differs from 0, a tag that says the
    // meaning is unspecified.
    int ExtraSample = -1;  ///< none
    bool FloatingPoint = false;
};

enum class Cut { Strips, Tiles };

std::string FileOf(const Page& page, Cut cut) {
    constexpr int kTileSide = 16;
    const ScratchFolder folder;
    TIFF* file = TIFFOpen(folder.Path("page").c_str(), "w");
    TIFFSetField(file, TIFFTAG_IMAGEWIDTH, 2);
    TIFFSetField(file, TIFFTAG_IMAGELENGTH, 1);
    TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, page.Bits);
    TIFFSetField(file, TIFFTAG_SAMPLESPERPIXEL, page.Samples);
    TIFFSetField(file, TIFFTAG_PHOTOMETRIC, page.Photometric);
    TIFFSetField(file, TIFFTAG_COMPRESSION, page.Compression);
    TIFFSetField(file, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(file, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
    // 118.11 dots per centimetre times 2.54 is 299.9994, which the reader is expected to give as
    // 300. The vertical resolution stays unset, hence the 0 expected for it.
    TIFFSetField(file, TIFFTAG_XRESOLUTION, 118.11);
    if (page.FloatingPoint) TIFFSetField(file, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    if (page.ExtraSample >= 0) {
        const uint16_t extra = page.ExtraSample;
        TIFFSetField(file, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (page.ColorMapStep > 0) {
        // libtiff reads 2 to the power of the bit depth entries from each of the three arrays, so
        // they must be this long and the depth must be set first.
        std::vector<uint16_t> red(size_t{1} << page.Bits);
        const std::vector<uint16_t> none = red;
        // Entries are 16 bits wide: at 2 bits a step of 0x5555 takes entry 3 to 0xFFFF, the full
        // red.
        for (size_t i = 0; i < red.size(); ++i) red[i] = i * page.ColorMapStep;
        TIFFSetField(file, TIFFTAG_COLORMAP, red.data(), none.data(), none.data());
    }
    std::string samples = page.Row;
    if (cut == Cut::Tiles) {
        TIFFSetField(file, TIFFTAG_TILEWIDTH, kTileSide);
        TIFFSetField(file, TIFFTAG_TILELENGTH, kTileSide);
        // A tile is written whole, although the page covers only two of its pixels; the zeros
        // added here lie outside the page. The size depends on the tags set above, so it can be
        // asked for only now.
        samples.resize(TIFFTileSize(file));
        TIFFWriteEncodedTile(file, 0, samples.data(), std::ssize(samples));
    } else {
        TIFFWriteEncodedStrip(file, 0, samples.data(), std::ssize(samples));
    }
    // Closing writes the directory, so the file can be read back only afterwards, and before the
    // scratch folder goes out of scope.
    TIFFClose(file);
    return ReadFile(folder.Path("page"));
}

TDIB PageOf(std::string_view file, int page = 0) {
    ViewStream stream(file);
    TDIB image;
    LoadTIFFFromStream(image, stream, page);
    return image;
}

TEST(Tiff, ShowsTheSamePictureFromStripsAndTiles) {
    // After the page come the expected depth and the left and right colours, red in the low byte.
    // Where white is 0 the levels turn round: 0x0E at 4 bits holds 0 and 14, giving 0xFF and (15 -
    // 14) * 17 = 0x11. Associated opacity is already multiplied in, so only the paper is added:
    // 0x10 at opacity 0x80 gives 0x10 + 0x7F = 0x8F.
    const std::tuple<Page, int, int, int> cases[] = {
        {{1, 1, PHOTOMETRIC_MINISBLACK, "\x80"}, 1, 0xFFFFFF, 0},
        {{1, 1, PHOTOMETRIC_MINISWHITE, "\x80"}, 1, 0, 0xFFFFFF},
        {{1, 1, PHOTOMETRIC_MINISBLACK, "\x80", COMPRESSION_CCITTFAX4}, 1, 0xFFFFFF, 0},
        {{1, 1, PHOTOMETRIC_MINISWHITE, "\x80", COMPRESSION_CCITTFAX4}, 1, 0, 0xFFFFFF},
        {{1, 2, PHOTOMETRIC_MINISBLACK, "\x60"}, 1, 0, 0xFFFFFF},
        {{2, 1, PHOTOMETRIC_MINISBLACK, "\x70"}, 24, 0x555555, 0xFFFFFF},
        {{4, 1, PHOTOMETRIC_MINISWHITE, "\x0E"}, 4, 0xFFFFFF, 0x111111},
        {{8, 1, PHOTOMETRIC_MINISWHITE, "\x01\xF0", COMPRESSION_LZW}, 8, 0xFEFEFE, 0x0F0F0F},
        {{16, 2, PHOTOMETRIC_MINISBLACK, "\1\2\3\4\5\6\7\7"}, 8, 0x020202, 0x060606},
        {{2, 1, PHOTOMETRIC_PALETTE, "\x70", COMPRESSION_NONE, 0x5555}, 4, 0x55, 0xFF},
        {{8, 2, PHOTOMETRIC_PALETTE, "\1\2\3\4", COMPRESSION_NONE, 1}, 8, 1, 3},
        {{8, 3, PHOTOMETRIC_RGB, "\1\2\3\4\5\6", COMPRESSION_LZW}, 24, 0x030201, 0x060504},
        {{8, 4, PHOTOMETRIC_SEPARATED, "\xFF\0\0\0\0\0\0\xFF"s, COMPRESSION_LZW}, 24, 0xFFFF00, 0},
        // Translucent pixels lie on white paper: a transparent red and a half-transparent black.
        {{8, 4, PHOTOMETRIC_RGB, "\xFF\0\0\0\0\0\0\x7F"s, COMPRESSION_NONE, 0, EXTRASAMPLE_UNASSALPHA},
         24,
         0xFFFFFF,
         0x808080},
        {{8, 4, PHOTOMETRIC_RGB, "\x10\x20\x30\x80\xFF\0\0\xFF"s, COMPRESSION_LZW, 0, EXTRASAMPLE_ASSOCALPHA},
         24,
         0xAF9F8F,
         0x0000FF},
        // A fourth sample of no stated meaning is no opacity.
        {{8, 4, PHOTOMETRIC_RGB, "\xFF\0\0\0\0\0\xFF\0"s, COMPRESSION_NONE, 0, EXTRASAMPLE_UNSPECIFIED},
         24,
         0xFF,
         0xFF0000},
        // A fourth sample that the page never names is taken for opacity, as libtiff's colour reader takes it.
        {{8, 4, PHOTOMETRIC_RGB, "\xFF\0\0\0\0\0\xFF\x80"s, COMPRESSION_LZW}, 24, 0xFFFFFF, 0xFF7F7F},
        // Grey levels with opacity come as stored, from strips or tiles.
        {{8, 2, PHOTOMETRIC_MINISBLACK, "\x64\x80\0\0"s, COMPRESSION_NONE, 0, EXTRASAMPLE_UNASSALPHA}, 8, 0x646464, 0},
        {{8, 2, PHOTOMETRIC_MINISBLACK, "\x32\x80\0\xFF"s, COMPRESSION_LZW, 0, EXTRASAMPLE_ASSOCALPHA}, 8, 0x323232, 0},
    };
    for (const auto& [page, bits, left, right] : cases) {
        for (const Cut cut : {Cut::Strips, Cut::Tiles}) {
            SCOPED_TRACE(::testing::PrintToString(std::tuple(page.Bits, page.Samples, page.Photometric, cut)));
            const TDIB image = PageOf(FileOf(page, cut));
            EXPECT_EQ(image.BitCount(), bits);
            EXPECT_EQ(ColorToValue24(GetPixelRGB(image, 0, 0)), left);
            EXPECT_EQ(ColorToValue24(GetPixelRGB(image, 1, 0)), right);
            EXPECT_EQ(std::pair(image.XResolution(), image.YResolution()), std::pair(300, 0));
        }
    }
}

TEST(Tiff, RefusesWhatItCannotShow) {
    const auto errorOf = [](const Page& page) { return ErrorOf([&] { PageOf(FileOf(page, Cut::Strips)); }); };
    // As the README says: samples of 32 bits, floating-point ones among them, inks of 16 bits and old-style JPEG.
    EXPECT_THAT(errorOf({32, 1, PHOTOMETRIC_MINISBLACK, "12345678"}), StartsWith("TIFFReadRGBAImage"));
    // Both samples are 0.5 as little-endian floats, since '?' is the byte 0x3F.
    EXPECT_THAT(errorOf({32, 1, PHOTOMETRIC_MINISBLACK, "\0\0\0?\0\0\0?"s, COMPRESSION_NONE, 0, -1, true}),
                StartsWith("TIFFReadRGBAImage"));
    EXPECT_THAT(errorOf({16, 4, PHOTOMETRIC_SEPARATED, "0123456789abcdef"}), StartsWith("TIFFReadRGBAImage"));
    EXPECT_EQ(errorOf({8, 3, PHOTOMETRIC_RGB, "123456", COMPRESSION_OJPEG}), "Old JPEG compression is not supported!");
    // The strip holds one byte where a row of two pixels needs two, so decoding runs short.
    EXPECT_THAT(errorOf({8, 1, PHOTOMETRIC_MINISBLACK, "1", COMPRESSION_LZW}), StartsWith("TIFFReadEncodedStrip"));
    // FileOf does write a map here, with 65536 entries, so the refusal is not for want of one.
    EXPECT_EQ(errorOf({16, 1, PHOTOMETRIC_PALETTE, "1234", COMPRESSION_NONE, 1}),
              "The TIFF page has no usable colour map");
    EXPECT_THAT(ErrorOf([] { PageOf("II is no TIFF"); }), StartsWith("TIFFOpen"));
    // The file has a single page, whose index is 0, so these are the nearest indexes on either
    // side.
    for (const int page : {-1, 1}) {
        EXPECT_THROW(PageOf(FileOf({8, 1, PHOTOMETRIC_MINISBLACK, "12"}, Cut::Strips), page), Exception);
    }
}

TEST(Tiff, AFaxThatBreaksOffKeepsItsRowsAndEndsWhite) {
    constexpr size_t kPixelsOffset = 8;
    const Picture picture(40, "#..#.##.#..#.##.");
    MemoryStream stream;
    SaveTIFFToStream(ImageOf(picture), stream, SaveMode::Replace, {tcGroup4});
    stream.Seek(0);
    std::string file = stream.ReadToEnd();
    // Bytes 4 to 7 of the header give the offset of the first directory; the coded pixels lie
    // between the header and that directory.
    const size_t directory = ByteReader(file).From(4).U32LE();
    // Wipes the second half of the coded pixels and leaves the directory whole, so the page still
    // opens and only its decoding breaks off.
    std::fill(file.begin() + (kPixelsOffset + directory) / 2, file.begin() + directory, '\0');

    const Picture loaded = PictureOf(PageOf(file));
    // Row 10 of 40 is coded ahead of the wiped half and must survive; row 39 lies behind it and
    // must be white.
    EXPECT_EQ(loaded.at(10), picture.front());
    EXPECT_EQ(loaded.at(39), "................");
}

TEST(Tiff, AppendsPagesInEveryCompressionAndEitherPolarity) {
    const Picture picture{"#........", ".##.....#", "........."};
    TDIB image = ImageOf(picture);
    MemoryStream file;
    int pages = 0;
    for (const bool whiteFirst : {false, true}) {
        // Changes the palette once, for the second round of compressions; the picture expected
        // back stays the same.
        if (whiteFirst) FixMonoPalette(image);
        for (const auto compression : {tcNone, tcPackbits, tcGroup3_1d, tcGroup3_2d, tcGroup4, tcZLib, tcLZW}) {
            // Three rows at 2 per strip leave a last strip of a single row. The first append meets
            // an empty stream and has to start the file.
            SaveTIFFToStream(image, file, SaveMode::Append, {compression, 2, "Ann"});
            TDIB copy;
            // The index is taken before it is raised, so this loads the page just appended.
            const TiffStorage storage = LoadTIFFFromStream(copy, file, pages++);
            EXPECT_EQ(PictureOf(copy), picture);
            EXPECT_EQ(std::tie(storage.Compression, storage.RowsPerStrip, storage.Author),
                      std::tuple(compression, 2, "Ann"s));
        }
    }
    EXPECT_EQ(CountTIFFPages(file), pages);
}

TEST(Tiff, ChoosesTheDefaultCompressionByDepth) {
    // The columns are the depth saved, then the compression, rows per strip and depth read back.
    // 300 is the whole image in one strip, while JPEG pages use strips of 8 rows. Images of 16 and
    // 32 bits come back with 24.
    const std::tuple<TPixelFormat, TTiffCompression, int, int> cases[] = {
        {pf1bit, tcGroup4, 300, 1}, {pf4bit, tcPackbits, 300, 4}, {pf8bit, tcJPEG, 8, 8},
        {pf16bit, tcJPEG, 8, 24},   {pf32bit, tcNone, 300, 24},
    };
    for (const auto& [format, compression, rowsPerStrip, bits] : cases) {
        MemoryStream file;
        SaveTIFFToStream(TDIB(100, 300, format), file, SaveMode::Replace, {});
        TDIB copy;
        const TiffStorage storage = LoadTIFFFromStream(copy, file, 0);
        EXPECT_EQ(std::tuple(storage.Compression, storage.RowsPerStrip, copy.BitCount()),
                  std::tuple(compression, rowsPerStrip, bits));
    }
}

TEST(Tiff, AFailedAppendLeavesTheFileAsItWas) {
    const ScratchFolder folder;
    const TDIB image = RandomImage(40, 40, pf8bit);
    const std::string name = folder.Path("pages.tif");
    SaveTIFFToFile(image, name, SaveMode::Append, {tcNone});
    const std::string sound = ReadFile(name);
    // Reads the file again after the exception, as the throw alone would not show that the old
    // bytes survived.
    const auto expectRefused = [&](const std::string& content, TTiffCompression compression) {
        EXPECT_THROW(SaveTIFFToFile(image, name, SaveMode::Append, {compression}), Exception);
        EXPECT_EQ(ReadFile(name), content);
    };

    // Group 4 codes only black and white, so an image of 8 bits cannot be written with it.
    expectRefused(sound, tcGroup4);
    // The pixels take 40 * 40 = 1600 bytes, so 0 and 800 run out before they are complete, 1610
    // and 1750 after.
    for (const size_t room : {0, 800, 1610, 1750}) {  // before and in the pixels, and in the directory
        const FullDisk disk(sound.size() + room);
        expectRefused(sound, tcNone);
    }

    const size_t directory = ByteReader(sound).From(4).U32LE();
    // A directory is a 2-byte entry count, entries of 12 bytes each and then the 4-byte offset of
    // the next directory. With 10 entries the link would be at directory + 122.
    const size_t link = directory + 2 + 12 * ByteReader(sound).From(directory).U16LE();
    // The first content copies the header's directory offset into the link, so the chain leads
    // back to its own start and following it would never end. The second is shorter than the
    // 8-byte TIFF header.
    for (const std::string& content : {std::string(sound).replace(link, 4, sound, 4, 4), "note"s, "not a TIFF file"s}) {
        folder.Write("pages.tif", content);
        expectRefused(content, tcNone);
    }
}

// A sync that fails after the link was written may have put the link on the disk. Until the old link is back there, the
// new page must stay, or a crash would leave a chain that leads past the end of the file.
TEST(Tiff, AFailedLastSyncPutsTheOldChainOnTheDiskBeforeItCutsThePageOff) {
    MemoryStream file;
    SaveTIFFToStream(RandomImage(40, 40, pf8bit), file, SaveMode::Append, {tcNone});
    const std::string sound = file.Data();
    std::vector<std::string> synced;
    const auto sync = [&] {
        // The snapshot is taken before the throw, so the state at the failing sync is recorded
        // too. Only the second sync fails; the one that follows the repair goes through.
        synced.push_back(file.Data());
        if (synced.size() == 2) throw EOSError("Cannot write file \"pages.tif\"", EIO);
    };

    EXPECT_THROW(AppendTIFFPage(RandomImage(40, 40, pf8bit), file, {tcNone}, sync), EOSError);
    EXPECT_EQ(file.Data(), sound);
    std::vector<int> pagesOnDisk;
    for (const std::string& onDisk : synced) {
        ViewStream stream(onDisk);
        pagesOnDisk.push_back(CountTIFFPages(stream));
    }
    // The new page is synced while nothing links to it, then with the link in place, then with the
    // old link restored.
    EXPECT_EQ(pagesOnDisk, (std::vector<int>{1, 2, 1}));
    // At the last sync the old bytes are back in full but the file is still longer than before, so
    // the page is cut off only after that sync.
    EXPECT_TRUE(synced.back().starts_with(sound));
    EXPECT_GT(synced.back().size(), sound.size());
}

}  // namespace
}  // namespace quorio
