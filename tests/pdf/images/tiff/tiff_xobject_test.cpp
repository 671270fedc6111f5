// Pages that libtiff wrote go into a document, and pdftoppm says what they look like there.

#include "pdf/images/tiff/tiff_xobject.h"

#include <gmock/gmock.h>
#include <tiffio.h>

#include "base/files.h"
#include "base/rect.h"
#include "pdf/images/image_document.h"
#include "pdf/images/tiff/tiff_reader.h"
#include "support/scratch_folder.h"

namespace quorio::pdf {
namespace {

using namespace platform;
using namespace quorio::testing;
using ::testing::HasSubstr;
using namespace std::string_literals;

// A row of 88 one-bit pixels fills 11 bytes exactly. Neither side is a multiple of 16, 32, 48 or
// 96, the tile sizes used below, so the tiles at the right and bottom edges reach past the
// picture.
constexpr int kWidth = 88;
constexpr int kHeight = 56;

// What a page becomes in the document: an image, a form whose parts are objects of their own, a
// form that is the only object, or nothing.
enum class Outcome { Image, Form, InlineForm, Refused };
using enum Outcome;

// One page to write and what is expected of it. kLayouts fills the fields by position, so a new
// field has to go at the end or the table must change with it.
struct Layout {
    const char* Name;
    Outcome Expected;
    int Compression;
    int Photometric;
    int Bits = 8;
    int Samples = 1;
    int Rows = kHeight;  ///< of a strip
    // Zero means strips; otherwise it is both the width and the height of a tile, and Rows goes
    // unused.
    int Tile = 0;
    std::vector<std::pair<int, int>> Tags = {};
    // Passed to TIFFOpen: 'l' writes a little-endian file and 'b' a big-endian one.
    const char* Mode = "wl";
    bool ClearBlack = false;  ///< black squares are transparent, with no colour of their own

    // Relies on libtiff's numbering, where the two grey kinds come before RGB. Inks are left out
    // because the test pages use only the black one, so their picture is grey.
    bool IsColoured() const { return Photometric != PHOTOMETRIC_SEPARATED && Photometric >= PHOTOMETRIC_RGB; }
    /// What a reader draws on white paper.
    TBitmap Shown() const {
        TBitmap picture = Squares(kWidth, kHeight, IsColoured());
        if (!ClearBlack) return picture;
        std::vector<Argb> row(kWidth);
        for (int y = 0; y < kHeight; ++y) {
            picture.ReadColours(y, 0, row);
            // A transparent square lets the white paper through.
            std::replace(row.begin(), row.end(), kBlack, kWhite);
            picture.WriteColours(y, row);
        }
        return picture;
    }
};

/// A palette index is three bits, one for each primary.
std::vector<unsigned> SamplesOf(Argb colour, const Layout& layout) {
    // The bytes of a 16-bit sample differ, so that their order shows.
    const auto level = [&](int byte) {
        // At 16 bits 255 becomes 0xFF00 and 0 becomes 0x00FF; below 8 bits only the top bits
        // remain, so 255 at 4 bits is 15.
        return layout.Bits == 16 ? byte << 8 | (255 - byte) : byte >> (8 - layout.Bits);
    };
    std::vector<int> samples{level(RedOf(colour)), level(GreenOf(colour)), level(BlueOf(colour))};
    if (layout.Photometric == PHOTOMETRIC_MINISBLACK) samples = {level(RedOf(colour))};
    // Zero stands for white here, hence the inverted colour. Inks work the same way, with no black
    // ink for white.
    if (layout.Photometric == PHOTOMETRIC_MINISWHITE) samples = {level(RedOf(~colour))};
    if (layout.Photometric == PHOTOMETRIC_SEPARATED) samples = {0, 0, 0, level(RedOf(~colour))};
    if (layout.Photometric == PHOTOMETRIC_PALETTE)
        samples = {(RedOf(colour) & 1) | (GreenOf(colour) & 2) | (BlueOf(colour) & 4)};
    // Samples beyond the colours are alpha: full, except for black squares under ClearBlack, which
    // get zero. Plain layouts already have the right length and stay as they are.
    samples.resize(layout.Samples, level(layout.ClearBlack && colour == kBlack ? 0 : 255));
    return {samples.begin(), samples.end()};
}

// Packs the samples of one strip or tile. The cell may reach past the picture, and pixels out
// there are written as black, so a tile always comes out at full size.
std::string CellOf(const TBitmap& picture, const Layout& layout, TRect cell) {
    std::string data;
    for (int y = cell.Top; y < cell.Bottom; ++y) {
        // Starting again at zero makes each row begin on a new byte, as TIFF requires.
        int bit = 0;
        for (int x = cell.Left; x < cell.Right; ++x) {
            for (const unsigned sample : SamplesOf(x < kWidth && y < kHeight ? picture.Pixel(x, y) : kBlack, layout)) {
                if (layout.Bits >= 8) {
                    // libtiff expects words in the machine's own order and swaps them itself if
                    // the file needs it, so low byte first suits a little-endian machine whatever
                    // the Mode.
                    AppendLE(data, sample, layout.Bits / 8);
                    continue;
                }
                if (bit % 8 == 0) data += '\0';
                // Samples fill a byte from its high end: at 4 bits the first is shifted by 8 - 4 -
                // 0 = 4 and the second by 8 - 4 - 4 = 0.
                data.back() = static_cast<char>(data.back() | sample << (8 - layout.Bits - bit % 8));
                bit += layout.Bits;
            }
        }
    }
    return data;
}

void SetTags(TIFF* tiff, const Layout& layout) {
    std::vector<std::pair<int, int>> tags{{TIFFTAG_IMAGEWIDTH, kWidth},
                                          {TIFFTAG_IMAGELENGTH, kHeight},
                                          {TIFFTAG_BITSPERSAMPLE, layout.Bits},
                                          {TIFFTAG_SAMPLESPERPIXEL, layout.Samples},
                                          {TIFFTAG_COMPRESSION, layout.Compression},
                                          {TIFFTAG_PHOTOMETRIC, layout.Photometric},
                                          {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG}};
    if (layout.Tile == 0) tags.emplace_back(TIFFTAG_ROWSPERSTRIP, layout.Rows);
    if (layout.Tile != 0)
        tags.insert(tags.end(), {{TIFFTAG_TILEWIDTH, layout.Tile}, {TIFFTAG_TILELENGTH, layout.Tile}});
    // The layout's own tags must come after the compression, because libtiff knows tags such as
    // the predictor or the fax options only once their codec is chosen.
    tags.insert(tags.end(), layout.Tags.begin(), layout.Tags.end());
    for (const auto& [tag, value] : tags) TIFFSetField(tiff, tag, value);
    // TIFFSetField takes variable arguments, so the resolutions must be passed as floating-point
    // values. No unit is set, and TIFF then counts in inches.
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 200.0);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 100.0);

    const int colours = layout.Photometric == PHOTOMETRIC_SEPARATED ? 4 : layout.IsColoured() ? 3 : 1;
    // Five RGB samples leave two extras. A palette page would give 1 - 3, which std::max raises to
    // zero.
    const std::vector<uint16_t> extras(std::max(layout.Samples - colours, 0), EXTRASAMPLE_UNASSALPHA);
    if (!extras.empty()) TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, static_cast<int>(extras.size()), extras.data());
    if (layout.Photometric != PHOTOMETRIC_PALETTE) return;
    std::array<std::vector<uint16_t>, 3> map;
    // Entry i / 3 gets channel i % 3 from the bit of that number, matching the indices SamplesOf
    // makes: entry 5 is binary 101, so red and blue are on and green is off. Above 7 the eight
    // colours repeat, which fills the 2^Bits entries that libtiff reads from each map.
    for (int i = 0; i < 3 << layout.Bits; ++i) map[i % 3].push_back((i / 3 >> i % 3 & 1) * 0xFF00);
    TIFFSetField(tiff, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
}

std::string FileOf(const Layout& layout) {
    const TBitmap picture = Squares(kWidth, kHeight, layout.IsColoured());
    const ScratchFolder folder;
    TIFF* tiff = TIFFOpen(folder.Path("page.tif").c_str(), layout.Mode);
    SetTags(tiff, layout);
    const int width = layout.Tile != 0 ? layout.Tile : kWidth;
    const int height = layout.Tile != 0 ? layout.Tile : layout.Rows;
    const auto write = layout.Tile != 0 ? TIFFWriteEncodedTile : TIFFWriteEncodedStrip;
    // Cells are numbered from left to right and then down, the order libtiff gives its tiles. With
    // strips the inner loop runs once, as a strip is as wide as the page.
    for (int y = 0, index = 0; y < kHeight; y += height) {
        for (int x = 0; x < kWidth; x += width) {
            // Tiles are written whole, but the last strip ends with the page: strips of 24 rows
            // give 24, 24 and 8.
            const int bottom = layout.Tile != 0 ? y + height : std::min(y + height, kHeight);
            std::string data = CellOf(picture, layout, {x, y, x + width, bottom});
            EXPECT_GT(write(tiff, index++, data.data(), std::ssize(data)), 0);
        }
    }
    // Closing writes the directory, so the file cannot be read back before this.
    TIFFClose(tiff);
    return ReadFile(folder.Path("page.tif"));
}

constexpr int kNone = COMPRESSION_NONE, kG3 = COMPRESSION_CCITTFAX3, kG4 = COMPRESSION_CCITTFAX4;
constexpr int kLzw = COMPRESSION_LZW, kZip = COMPRESSION_ADOBE_DEFLATE, kRuns = COMPRESSION_PACKBITS;
constexpr int kJpeg = COMPRESSION_JPEG;
constexpr int kWhite0 = PHOTOMETRIC_MINISWHITE, kGrey = PHOTOMETRIC_MINISBLACK, kRgb = PHOTOMETRIC_RGB;
constexpr int kIndexed = PHOTOMETRIC_PALETTE, kCmyk = PHOTOMETRIC_SEPARATED;
// Predictor 2 stores each sample as its difference from the one to its left.
constexpr std::pair kPredicted{TIFFTAG_PREDICTOR, 2};
constexpr std::pair kLowBitsFirst{TIFFTAG_FILLORDER, 2};

// The values follow the fields of Layout, and those left out keep their defaults: Group4Strips has
// 1 bit, 1 sample and strips of 24 rows. Group 3 option 5 is 1 for two-dimensional coding plus 4
// for fill bits that make each end-of-line code finish on a byte boundary.
const std::vector<Layout> kLayouts{
    {"Group4", Image, kG4, kWhite0, 1},
    {"Group4LowBitsFirst", Image, kG4, kGrey, 1, 1, kHeight, 0, {kLowBitsFirst}},
    {"Group4Strips", Image, kG4, kWhite0, 1, 1, 24},
    {"Group4StripsBlackIsZero", Image, kG4, kGrey, 1, 1, 24},
    {"Group4PaddedTile", Form, kG4, kWhite0, 1, 1, 0, 96},
    {"Group3Strips", Image, kG3, kWhite0, 1, 1, 8},
    {"Group4ManyStrips", Image, kG4, kWhite0, 1, 1, 8},
    {"Group3Strips2D", Image, kG3, kWhite0, 1, 1, 8, 0, {{TIFFTAG_GROUP3OPTIONS, 5}}},
    {"Group3Aligned2D", Image, kG3, kWhite0, 1, 1, kHeight, 0, {{TIFFTAG_GROUP3OPTIONS, 5}}},
    {"Group3AlignedStrips2D", Image, kG3, kWhite0, 1, 1, 8, 0, {{TIFFTAG_GROUP3OPTIONS, 5}}},
    {"Group4LowBitsFirstStrips", Image, kG4, kGrey, 1, 1, 8, 0, {kLowBitsFirst}},
    {"PlainStrips", Image, kNone, kRgb, 8, 3, 8},
    {"PlainWordsLowByteFirst", Image, kNone, kGrey, 16},
    {"PlainFiveSamples", Image, kNone, kRgb, 8, 5, 24},
    {"PlainInksWithAlpha", Image, kNone, kCmyk, 8, 5},
    {"LzwStrips", Image, kLzw, kRgb, 8, 3, 8, 0, {kPredicted}},
    {"LzwWithAlpha", Image, kLzw, kRgb, 8, 4, 24, 0, {kPredicted}, "wl", true},
    {"PlainWithAlpha", Image, kNone, kRgb, 8, 4, kHeight, 0, {}, "wl", true},
    {"DeflateWithAlpha", Image, kZip, kRgb, 8, 4, 8, 0, {kPredicted}, "wl", true},
    {"TilesWithAlpha", Image, kNone, kRgb, 8, 4, 0, 32, {}, "wl", true},
    {"PackBitsWithAlpha", Image, kRuns, kRgb, 8, 4, 8, 0, {}, "wb", true},
    {"LzwPaletteTiles", InlineForm, kLzw, kIndexed, 4, 1, 0, 32},
    {"DeflateTiles", Form, kZip, kRgb, 8, 3, 0, 48, {kPredicted}},
    {"DeflateWords", Image, kZip, kGrey, 16, 1, kHeight, 0, {}, "wb"},
    {"DeflateWordsStrips", Image, kZip, kGrey, 16, 1, 8, 0, {}, "wb"},
    {"PlainWordsLowByteFirstStrips", Image, kNone, kGrey, 16, 1, 8},
    {"LzwTwoBitStrips", Image, kLzw, kGrey, 2, 1, 8},
    {"PlainIndexedStrips", Image, kNone, kIndexed, 4, 1, 8},
    {"LzwIndexedStrips", Image, kLzw, kIndexed, 8, 1, 8, 0, {kPredicted}},
    {"PackBitsInks", Image, kRuns, kCmyk, 8, 4, 8},
    {"DeflateInkWords", Image, kZip, kCmyk, 16, 4, 8},  // which loading refuses
    {"PackBitsColumns", Form, kRuns, kIndexed, 8, 1, 0, 32},
    {"PackBitsInline", InlineForm, kRuns, kWhite0, 1, 1, 0, 16},
    {"PackBitsPaddedTile", Form, kRuns, kRgb, 8, 3, 0, 96},
    {"JpegRgb", Image, kJpeg, kRgb, 8, 3},
    {"JpegInks", Image, kJpeg, kCmyk, 8, 4},
    {"JpegInline", InlineForm, kJpeg, kGrey, 8, 1, 8},
    {"JpegYccStrips", Form, kJpeg, PHOTOMETRIC_YCBCR, 8, 3, 32, 0, {{TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB}}},
    {"JpegPaddedTile", Form, kJpeg, kRgb, 8, 3, 0, 96},
    {"DeflateWordsLowByteFirst", Image, kZip, kGrey, 16, 1, kHeight, 0, {kPredicted}},
    {"LzwWordsLowByteFirstStrips", Image, kLzw, kRgb, 16, 3, 8, 0, {kPredicted}},
    {"DeflateWordsLowByteFirstTiles", Form, kZip, kRgb, 16, 3, 0, 32},
    {"PackBitsWordsLowByteFirstStrips", InlineForm, kRuns, kGrey, 16, 1, 8},
    {"LzwGreyWithAlpha", Refused, kLzw, kGrey, 8, 2},
    {"PlainLab", Refused, kNone, PHOTOMETRIC_CIELAB, 8, 3},
};

class TiffLayout : public ::testing::TestWithParam<size_t> {};

TEST_P(TiffLayout, LooksTheSameInADocumentOrIsRefused) {
    const Layout& layout = kLayouts[GetParam()];
    ImageDocument document;
    ASSERT_EQ(document.Add(FileOf(layout), 1), layout.Expected != Refused);
    if (layout.Expected == Refused) {
        // A refusal must not leave half-built objects behind in the document.
        EXPECT_EQ(document.Structure.ObjectCount(), 0);
        return;
    }
    EXPECT_EQ(document.Entry("Subtype"), layout.Expected == Image ? "/Image" : "/Form");
    // Only a Form brings further objects with it; an Image and an InlineForm stand alone.
    EXPECT_EQ(document.Objects.size() > 1, layout.Expected == Form);
    EXPECT_EQ(document.Image.HDPI, 200);
    EXPECT_EQ(document.Image.VDPI, 100);
    EXPECT_EQ(CountDifferentSquares(document.Rendered(), layout.Shown()), 0);
}

// The Name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(TiffXObject, TiffLayout, ::testing::Range<size_t>(0, kLayouts.size()),
                         [](const auto& info) { return kLayouts[info.param].Name; });

TEST(TiffXObject, ARefusedPageCanStillBeRenderedIn) {
    ImageDocument document;
    // The same kind of page as LzwGreyWithAlpha, which is refused when added with 1. With -1 it
    // goes in as Flate data, while -2 is still turned down.
    const std::string file = FileOf({"", Refused, kLzw, kGrey, 8, 2});
    EXPECT_FALSE(document.Add(file, -2));
    ASSERT_TRUE(document.Add(file, -1));
    EXPECT_EQ(document.Entry("Filter"), "/FlateDecode");
    EXPECT_EQ(CountDifferentSquares(document.Rendered(), Squares(kWidth, kHeight, false)), 0);
}

TEST(TiffXObject, DamagedFilesEndQuietly) {
    for (const Layout& layout : kLayouts) {
        const std::string file = FileOf(layout);
        // libtiff puts the directory last.
        for (size_t i = file.size() - std::min<size_t>(file.size(), 260); i < file.size(); ++i) {
            for (const char byte : {'\0', '\xFF'}) {
                std::string damaged = file;
                damaged[i] = byte;
                ImageDocument document;
                // Damage need not be noticed, and whatever picture comes of it is accepted. What
                // counts is that Add returns at all and that a failure leaves no objects.
                if (!document.Add(damaged)) {
                    ASSERT_EQ(document.Objects.size(), 0U) << layout.Name << " at " << i;
                }
            }
        }
    }
}

/// A page of awkward size whose every pixel differs from its neighbours: in grey, or in black and white for fax.
std::string StripedFile(int compression, int rowsPerStrip) {
    // 61 one-bit pixels end inside their eighth byte, and strips of 7 rows divide 2999 into 428
    // full ones and a last one of 3 rows.
    constexpr int kColumns = 61;
    constexpr int kRows = 2999;
    const int bits = compression == kNone ? 8 : 1;
    const ScratchFolder folder;
    TIFF* tiff = TIFFOpen(folder.Path("page.tif").c_str(), "w");
    for (const auto& [tag, value] : std::vector<std::pair<int, int>>{{TIFFTAG_IMAGEWIDTH, kColumns},
                                                                     {TIFFTAG_IMAGELENGTH, kRows},
                                                                     {TIFFTAG_BITSPERSAMPLE, bits},
                                                                     {TIFFTAG_COMPRESSION, compression},
                                                                     {TIFFTAG_PHOTOMETRIC, kGrey},
                                                                     {TIFFTAG_ROWSPERSTRIP, rowsPerStrip}}) {
        TIFFSetField(tiff, tag, value);
    }
    for (int y = 0; y < kRows; y += rowsPerStrip) {
        std::string strip;
        for (int row = y; row < std::min(y + rowsPerStrip, kRows); ++row) {
            std::string samples;
            // The cast keeps the low eight bits; steps of 37 across and 11 down make neighbouring
            // greys differ.
            for (int x = 0; x < kColumns; ++x) samples += static_cast<char>(x * 37 + row * 11);
            if (bits == 1) {
                std::string packed((kColumns + 7) / 8, '\0');
                // Bit 6 of the sample is moved to the top and then down to the pixel's place: for
                // x = 3 that is 0x80 >> 3 = 0x10.
                for (int x = 0; x < kColumns; ++x)
                    packed[x / 8] |= static_cast<char>((samples[x] & 0x40) << 1 >> x % 8);
                samples = packed;
            }
            strip += samples;
        }
        EXPECT_GT(TIFFWriteEncodedStrip(tiff, y / rowsPerStrip, strip.data(), std::ssize(strip)), 0);
    }
    TIFFClose(tiff);
    return ReadFile(folder.Path("page.tif"));
}

// At the page's own resolution a renderer resamples a strip that does not fill whole pixels, which changes its greys
// or drops a row.
TEST(TiffXObject, PlacesEveryStripOnWholePixels) {
    for (const int compression : {kNone, kG4, kG3}) {
        ImageDocument strips;
        ImageDocument whole;
        ASSERT_TRUE(strips.Add(StripedFile(compression, 7)));
        // 2999 rows to a strip puts the page into a single strip, which serves as the reference.
        ASSERT_TRUE(whole.Add(StripedFile(compression, 2999)));
        const TBitmap expected = whole.Rendered();
        const TBitmap rendered = strips.Rendered();
        int wrong = 0;
        for (int y = 0; y < expected.Height(); ++y) {
            for (int x = 0; x < expected.Width(); ++x) wrong += rendered.Pixel(x, y) != expected.Pixel(x, y);
        }
        EXPECT_EQ(wrong, 0) << compression;
    }
}

// A page of 2 × 2 grey pixels that leaves RowsPerStrip unset. The strips are taken as they are, so
// they must already be in the given compression.
TTIFFPage GreyPage(TTIFFCompression compression, std::vector<std::string> strips) {
    TTIFFPage page;
    page.Width = page.Height = 2;
    page.BitsPerSample = 8;
    page.Compression = compression;
    page.Strips = std::move(strips);
    return page;
}

TEST(TiffXObject, CopesWithWhatLibtiffNeverWrites) {
    ImageDocument document;
    const auto build = [&](const TTIFFPage& page) { return NewStreamFromTIFFPage(document.Structure, page, false); };
    // 0x80 does nothing, 0xFF repeats the next byte twice, and the final 0x00 promises one byte
    // that never comes, so the first strip yields "aa". In the second, 0x01 copies two bytes. The
    // literals are split so that the letters are not read as hex digits, and the suffix keeps the
    // closing zero.
    EXPECT_EQ(build(GreyPage(TTIFFCompression::ttPackbits, {"\x80\xFF"
                                                            "a\x80\x00"s,
                                                            "\x01"
                                                            "bc"}))
                  ->GetDecodedStream(),
              "aabc");

    // Without RowsPerStrip the strips share the rows, if there are enough.
    EXPECT_EQ(build(GreyPage(TTIFFCompression::ttNone, {"aa", "bb"}))->GetDecodedStream(), "aabb");
    // Three strips cannot share two rows, so no stream is made.
    EXPECT_EQ(build(GreyPage(TTIFFCompression::ttNone, {"a", "b", "c"})), nullptr);

    TTIFFPage page = GreyPage(TTIFFCompression::ttDeflate, {"data"});
    page.BitsPerSample = 4;
    page.Predictor = 2;
    // The predictor works on samples, so the decoder has to be told their size when it is not 8
    // bits.
    EXPECT_THAT(build(page)->Dictionary()->Get("DecodeParms")->Output(), HasSubstr("/BitsPerComponent 4"));
    // An indexed colour space in a PDF ends at entry 255, which leaves no place for 16-bit
    // indices.
    page.BitsPerSample = 16;
    page.PhotometricInterpretation = TTIFFPhotometricInterpretation::piRGBPalette;
    EXPECT_EQ(build(page), nullptr);
}

}  // namespace
}  // namespace quorio::pdf
