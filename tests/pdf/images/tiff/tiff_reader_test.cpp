/*
 * Feeds the TIFF reader small big-endian files built by hand and checks which pages it finds,
 * which values it takes or fills in, and which files it turns down. FileOf lays out the
 * directories and Loaded reads them, so a test states just the entries it needs. The last test
 * goes the other way: it writes fax data back through the reader and the maker and compares the
 * decoded result with the picture it began with.
 */
#include "pdf/images/tiff/tiff_reader.h"

#include <gtest/gtest.h>

#include <bit>

#include "base/byte_reader.h"
#include "base/unicode.h"
#include "pdf/images/image_document.h"
#include "pdf/images/tiff/tiff_maker.h"
#include "platform/graphics/image_file.h"
#include "support/bitmaps.h"
#include "support/scratch_folder.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;
using enum TiffTag;

// One directory entry. Value goes into the four-byte field as it stands, so shorter types must be
// placed by hand: the first Short belongs in the upper half.
struct Entry {
    TiffTag Tag;
    uint32_t Value;
    TiffType Type = TiffType::Long;
    uint32_t Count = 1;
};

/// A big-endian file whose last directory points to `lastPointer`; the first one lies at 8.
std::string FileOf(const std::vector<std::vector<Entry>>& directories, uint32_t lastPointer = 0) {
    // The length is given because the header contains zero bytes, which would end a plain literal
    // early.
    std::string file("MM\0*\0\0\0\x08", 8);
    for (const auto& entries : directories) {
        AppendU16BE(file, entries.size());
        for (const Entry& entry : entries) {
            AppendU16BE(file, static_cast<int>(entry.Tag));
            AppendU16BE(file, static_cast<int>(entry.Type));
            AppendU32BE(file, entry.Count);
            AppendU32BE(file, entry.Value);
        }
        // The next directory starts right behind this four-byte pointer. With one entry the first
        // directory takes 2 + 12 bytes from 8, the pointer lies at 22 and the second directory at
        // 26.
        AppendU32BE(file, &entries == &directories.back() ? lastPointer : file.size() + 4);
    }
    return file;
}

TPDFTIFF Loaded(std::string_view file, int page = TPDFTIFF::kAllPages) {
    TPDFTIFF tiff;
    tiff.LoadFromString(file, page);
    return tiff;
}

TEST(TiffReader, FindsPagesEvenInAChainThatLoops) {
    // The second directory points back to the first, so a reader that simply followed the pointers
    // would never finish.
    const std::string file = FileOf({{{ImageWidth, 10}}, {{ImageWidth, 20}}}, 8);
    EXPECT_TRUE(Loaded(file).ValidTIFF());
    EXPECT_EQ(Loaded(file).PageCount(), 2);
    // The pointer comes back as raw bytes in the file's own order; 0x1A is 26.
    EXPECT_EQ(Loaded(file).GetIFDPointer(2), std::string("\0\0\0\x1A", 4));
    // The page to load counts from 0 but GetPageInfo counts from 1, so loading page 1 gives the
    // second width. Page 2 does not exist, and the first page is loaded in its place.
    EXPECT_EQ(Loaded(file, 1).GetPageInfo(1).Width, 20);
    EXPECT_EQ(Loaded(file, 2).GetPageInfo(1).Width, 10);
    EXPECT_EQ(Loaded(file, 2).PageCount(), 1);
}

TEST(TiffReader, ReadsValuesByTheirTypesAndFillsInTheRest) {
    const TPDFTIFF tiff = Loaded(FileOf({{{ImageWidth, 5, static_cast<TiffType>(99)},
                                          {ImageLength, 7},
                                          {Compression, 4},
                                          {StripOffsets, 2},
                                          {StripByteCounts, 0xFFFFFFFF},
                                          {XResolution, std::bit_cast<uint32_t>(118.11F), TiffType::Float},
                                          {YResolution, 300},
                                          {ResolutionUnit, kTiffCentimetre}}}));
    const TTIFFPage& page = tiff.GetPageInfo(1);
    // The unknown type 99 makes the width 0, and the missing RowsPerStrip and BitsPerSample become
    // the height and 1. 118.11 per centimetre × 2.54 is 300 dpi; a resolution stored as Long reads
    // as 0.
    EXPECT_EQ((std::vector{page.Width, page.RowsPerStrip, page.BitsPerSample, page.XRes, page.YRes}),
              (std::vector{0, 7, 1, 300, 0}));
    // The byte count is cut at the end of the file: 8 + 2 + 8 × 12 + 4 = 110 bytes, less the
    // offset of 2.
    EXPECT_EQ(page.Strips.at(0).size(), 108U);
}

TEST(TiffReader, TellsOfFilesThatCannotBeUsed) {
    EXPECT_FALSE(Loaded("II*").ValidTIFF());
    // The four refused files are too short, point past their end, claim both strips and tiles, and
    // claim more offsets than they could hold.
    EXPECT_FALSE(Loaded(FileOf({{{ImageWidth, 1}}}, 9999)).ValidTIFF());
    EXPECT_FALSE(Loaded(FileOf({{{StripOffsets, 0}, {TileOffsets, 0}}})).ValidTIFF());
    EXPECT_FALSE(Loaded(FileOf({{{StripOffsets, 0, TiffType::Long, 0xFFFFFFFF}}})).ValidTIFF());
    EXPECT_TRUE(Loaded(FileOf({{{JPEGQTables, 0}}})).HasJPEGTags());
    EXPECT_TRUE(Loaded(FileOf({{{YCbCrSubSampling, 0x00040001, TiffType::Short, 2}}})).HasJPEGTags());
}

TEST(TiffMaker, WrapsFaxDataSoThatLibtiffReadsIt) {
    const platform::TBitmap picture = Squares(40, 24, false);
    const TPDFTIFF source = Loaded(platform::EncodeImage(picture, platform::ImageEncoder::TiffGroup4));
    EXPECT_EQ(SketchOf(platform::DecodeImage(source.SaveToString())), SketchOf(picture));

    TPDFTIFFMaker maker{source.GetPageInfo(1).Strips.at(0), 40, 24, TTIFFCompression::ttCCITT4};
    EXPECT_EQ(SketchOf(platform::DecodeImage(maker.WriteTIFFToString())), SketchOf(picture));

    // Streams and files carry the same bytes; a page on its own is a file of its own.
    MemoryStream saved("old content that is longer than a header");
    source.SaveToStream(saved);
    // The tail is compared here, so the file must end where the stream ends. For the maker below
    // it is the front, so its file must start at offset 0, over the old text.
    EXPECT_TRUE(saved.Data().substr(saved.Data().size() - source.SaveToString().size()) == source.SaveToString());
    MemoryStream made("too long too long too long");
    maker.WriteTIFFToStream(made);
    EXPECT_TRUE(made.Data().substr(0, maker.WriteTIFFToString().size()) == maker.WriteTIFFToString());
    const TPDFTIFF alone(source.GetPageInfo(1));
    EXPECT_EQ(alone.PageCount(), 1);
    EXPECT_EQ(SketchOf(platform::DecodeImage(alone.SaveToString())), SketchOf(picture));
    const ScratchFolder folder;
    TPDFTIFF fromFile;
    fromFile.LoadFromFile(
        Utf8ToUtf16(folder.Write("page.tif", platform::EncodeImage(picture, platform::ImageEncoder::TiffGroup4))));
    EXPECT_TRUE(fromFile.ValidTIFF());
    EXPECT_EQ(fromFile.GetPageInfo(1).Width, 40);
    EXPECT_EQ(platform::DecodeImage(maker.WriteTIFFToString()).Dpi().Y, 96);
    maker.Reversed = true;
    // An all-white source that decodes to all black shows the effect of Reversed.
    maker.Source = MakeWhiteRow(24);
    EXPECT_EQ(SketchOf(platform::DecodeImage(maker.WriteTIFFToString())), Sketch(24, std::string(40, '#')));

    const std::string group3 =
        TPDFTIFFMaker{std::string(100, 'x'), 8, 8, TTIFFCompression::ttCCITT32d, false, 0, 0, true}.WriteTIFFToString();
    // Offset 4 of a TIFF header holds the pointer to the first directory.
    EXPECT_EQ(ByteReader(group3).From(4).U32LE(), 288U);
    EXPECT_EQ(Loaded(group3).GetPageInfo(1).Compression, TTIFFCompression::ttCCITT32d);
    EXPECT_TRUE(Loaded(group3).GetPageInfo(1).EncodedByteAlign);
}

}  // namespace
}  // namespace quorio::pdf
