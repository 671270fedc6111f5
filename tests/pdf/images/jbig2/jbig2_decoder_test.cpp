/*
 * Feeds hand-built JBIG2 streams to TEngineJBIG2Decoder and compares the pages it yields with
 * pictures written out or generated here. The streams are strings of segments, put together from
 * hex digits, bit strings and the output of the arithmetic encoder in jbig2_encoder.h. Decode
 * turns a stream into rows of '#' and '.', so that one comparison covers a whole page. The tests
 * of limits, allowances and damaged data look at the error text instead, or call the decoder
 * directly. The constants at the top are shared between tests and never changed.
 */
#include "pdf/images/jbig2/jbig2_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include "jbig2_encoder.h"
#include "support/bit_text.h"
#include "support/failures.h"

namespace quorio::pdf::jbig2 {
namespace {

using namespace std::string_literals;
using testing::ErrorOf;
using testing::PackBits;
using Type = SegmentType;

// Two digits make a byte, so "0126" gives the bytes 0x01 and 0x26. The number of digits must be
// even, as a lone last digit would become a byte of its own. A pair that does not start with a hex
// digit makes std::stoi throw.
std::string FromHex(const std::string& digits) {
    std::string bytes;
    for (size_t i = 0; i < digits.size(); i += 2) AppendU8(bytes, std::stoi(digits.substr(i, 2), nullptr, 16));
    return bytes;
}

// The example of T.88 Annex H. Its first two pages show the same picture, coded with Huffman tables and MMR and coded
// arithmetically; the third refines and aggregates symbols.
const std::string kExampleGlobals =
    Segment(20, Type::SymbolDictionary, FromHex("00010000000100000001E9CBF40026AF04BFF0782FE00040"));
// The string behind a segment's data lists the segments it refers to: the text takes its symbols
// from 20 and 22 ("\x14\x16"), the halftone its patterns from 24 ("\x18"). Segment 20 is in
// kExampleGlobals, so this stream has to be decoded together with those globals.
const std::string kHuffmanExample =
    PageSegment(64, 56) +
    Segment(22, Type::SymbolDictionary, FromHex("00010000000200000002E5CDF80079E0841081F08210861079F00080")) +
    Segment(23, Type::LosslessText,
            RegionAt(4, 1, 37, 8) + FromHex("0C0900100000000501100000000000000000000000000000000C4007087041D0"),
            "\x14\x16") +
    Segment(24, Type::PatternDictionary,
            FromHex("0104040000000F20D184611845F2F97C8F11C39E45F2F97D42850AAA84622FEEEC446222352A0A83B9DCEE7780")) +
    Segment(25, Type::LosslessHalftone,
            RegionAt(16, 15, 32, 36) + FromHex("010000000800000009000000000000000004000000AAAAAAAA8008008036D5556B5AD40"
                                               "040042EE952D2D2D28AA54A00200223E09524B4928A4A925492D24A292A4940040040"),
            "\x18") +
    Segment(26, Type::LosslessGeneric,
            RegionAt(4, 11, 54, 44) + FromHex("0126A071CEA7FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF8F0"));
// Segment numbers, positions and sizes are those of the Huffman-coded stream, which is why the two
// pages can be compared as a whole.
const std::string kArithmeticExample =
    PageSegment(64, 56) +
    Segment(22, Type::SymbolDictionary, FromHex("080002FF00000002000000024FE78C200E1DC7CF0111C4B26FFFAC")) +
    Segment(23, Type::LosslessText, RegionAt(4, 1, 37, 8) + FromHex("0C08000000058D6E5A124085FFAC"), "\x14\x16") +
    Segment(24, Type::PatternDictionary, FromHex("0604040000000F90716B6D99A7AA497DF2E5481FDC68BC6E40BBFFAC")) +
    Segment(25, Type::LosslessHalftone,
            RegionAt(16, 15, 32, 36) +
                FromHex("02000000080000000900000000000000000400000087CB821E66A414EB3C4A15FACCD6F3B16F4CEDBFA7BFFFAC"),
            "\x18") +
    Segment(26, Type::LosslessGeneric, RegionAt(4, 11, 54, 44) + FromHex("0803FFFDFF02FEFEFE04EEED87FBCB2BFFAC"));
// Needs no globals: segment 22 builds on the symbols of 21 ("\x15"), and the text refers to 22
// alone ("\x16").
const std::string kRefinedExample =
    PageSegment(37, 8) + Segment(21, Type::SymbolDictionary, FromHex("080002FF00000001000000014FE78D681B142F3FFFAC")) +
    Segment(22, Type::SymbolDictionary, FromHex("080202FFFFFFFFFF00000003000000024FE9D7D590C3B526A7FB6D14983FFFAC"),
            "\x15") +
    Segment(23, Type::LosslessText, RegionAt(0, 0, 37, 8) + FromHex("8C1200000004A95C8BF4C37D966A28E5768FFFAC"),
            "\x16");

/// One Huffman-coded, uncompressed symbol: "##." over "#.#".
const std::string kOneSymbol =
    Segment(1, Type::SymbolDictionary,
            "\0\1"s + Words({1, 1}) + PackBits("10  1110 000  111111  0 0000 | 110 | 101 | 0 0000  0 0001"));

/// A symbol ID table in which the only symbol has the code 0.
const std::string kOneSymbolId = PackBits("0000 0001" + std::string(33 * 4, '0') + "0");

/// A generic region of 8 x 1 pixels, "..###...", with its end-of-block code.
const std::string kMmrRow = "\1" + PackBits("001 0111 10 1  000000000001 000000000001");

// A stream that the decoder declines without an exception gives an empty picture, which no page
// with rows can equal. Exceptions pass through to the caller.
Picture Decode(const std::string& data, const std::string& globals = "") {
    TEngineJBIG2Decoder decoder;
    if (!decoder.LoadFromByteArray(data, globals)) return {};
    Picture picture(decoder.Height());
    std::vector<uint8_t> pixels;
    // The loop has no bound of its own: it ends when GetScanline returns false, which must happen
    // at Height(), the number of rows `picture` has.
    for (int y = 0; decoder.GetScanline(y, pixels); ++y) {
        for (const uint8_t pixel : pixels) picture[y] += pixel == 1 ? '#' : '.';
    }
    return picture;
}

/// Blocks of black on much white, with specks; some rows are the same as the one above.
Picture Blotches(unsigned speckSeed) {
    // The sequence of std::mt19937 is fixed by the C++ standard, so a seed gives the same picture
    // on every platform.
    std::mt19937 random(speckSeed);
    Picture picture(48, std::string(203, '.'));
    for (int y = 0; y < std::ssize(picture); ++y) {
        for (int x = 0; x < std::ssize(picture[y]); ++x) {
            // Blocks are 7 wide and 5 high and come again every 91 columns. The second comparison
            // flips a pixel: about one in 3 in the top left 30 x 20, one in 300 elsewhere. As the
            // blocks do not depend on the seed, two seeds give pictures that differ in their
            // specks alone.
            if ((x / 7 % 13 == y / 5) != (random() % (x < 30 && y < 20 ? 3 : 300) == 0)) picture[y][x] = '#';
        }
        // Rows 5 and 6 of each seven repeat row 4, which gives typical prediction something to
        // predict.
        if (y % 7 > 4) picture[y] = picture[y - 1];
    }
    return picture;
}

const Offsets kNominal = {{3, -1}, {-3, -1}, {2, -2}, {-2, -2}};

// The flag byte has 8 for typical prediction, which EncodeGeneric always uses, and the template
// number in the two bits above the lowest: template 2 gives 8 | 4 = 12. The region is 203 x 48, so
// `picture` must be one from Blotches. `adaptive` needs four entries for template 0 and one for
// the others, as its bytes go into the data as they are.
std::string GenericData(const Picture& picture, int number, const Offsets& adaptive) {
    return RegionAt(0, 0, 203, 48) + static_cast<char>(8 | number << 1) + Bytes(adaptive) +
           EncodeGeneric(picture, number, adaptive);
}

TEST(Jbig2Decoder, DecodesTheExampleOfTheStandard) {
    const Picture page = Decode(kHuffmanExample, kExampleGlobals);
    // Stops the test here if rows are missing, because page[44] would then be read out of bounds.
    ASSERT_EQ(page.size(), 56U);
    EXPECT_EQ(page[1], ".....####....####...####....####....####........................");
    EXPECT_EQ(page[44], "....##..........###.###.###.###.################........##......");
    EXPECT_EQ(Decode(kArithmeticExample, kExampleGlobals), page);
    const Picture refined = {
        ".####....####...####....####....####.",  //
        "#....#.......#..#...#.......#..#....#",  //
        "#........#####..#...#...#####..#.....",  //
        "#.......#....#..#...#..#....#..#.....",  //
        "#....#..#....#..####...#....#..#....#",  //
        ".####....#####..#.......#####...####.",  //
        "................#....................",  //
        "................#....................",  //
    };
    EXPECT_EQ(Decode(kRefinedExample), refined);
}

// Each template is tried with its adaptive pixels in their usual places and then moved away, for
// template 0 as far as the signed byte of an offset allows: 127 and -128.
TEST(Jbig2Decoder, DecodesEveryGenericTemplateWhereverItsAdaptivePixelsAre) {
    const std::pair<int, Offsets> cases[] = {
        {0, {{3, -1}, {-3, -1}, {2, -2}, {-2, -2}}},
        {0, {{-32, 0}, {-33, 0}, {127, -3}, {-128, -1}}},
        {1, {{3, -1}}},
        {1, {{-5, 0}}},
        {2, {{2, -1}}},
        {2, {{9, -7}}},
        {3, {{2, -1}}},
        {3, {{-70, 0}}},
    };
    const Picture picture = Blotches(1);
    for (const auto& [number, adaptive] : cases) {
        EXPECT_EQ(Decode(PageSegment(203, 48) + Segment(1, Type::Generic, GenericData(picture, number, adaptive))),
                  picture);
    }
}

// The rough and the fine picture share their blocks and differ in specks, so a decoder that
// returned the reference unrefined would fail.
TEST(Jbig2Decoder, RefinesThePageOrAnIntermediateRegion) {
    const Picture rough = Blotches(1);
    const Picture fine = Blotches(2);
    // The cases are template 0 with typical prediction, template 0 with moved adaptive pixels and
    // none, and template 1, the default of Refining, with prediction.
    for (const Refining& how : {Refining{0, {{-1, -1}, {-1, -1}}, true}, Refining{0, {{-3, 0}, {5, 2}}},
                                Refining{.TypicalPrediction = true}}) {
        MqEncoder encoder;
        // Replace is needed where the page itself is refined: with Or, black specks of the rough
        // picture would stay on the page. Adaptive pixels are written for template 0 alone, since
        // template 1 has none.
        const std::string refinement = RegionAt(0, 0, 203, 48, CombinationOperator::Replace) +
                                       static_cast<char>(how.Template | how.TypicalPrediction << 1) +
                                       (how.Template == 0 ? Bytes(how.Adaptive) : "") +
                                       EncodeRefinement(encoder, fine, rough, how);
        const auto start = [&](Type type) {
            return PageSegment(203, 48) + Segment(1, type, GenericData(rough, 2, {{2, -1}}));
        };
        EXPECT_EQ(Decode(start(Type::Generic) + Segment(2, Type::Refinement, refinement)), fine);
        // An intermediate region is not drawn, so the refinement has to name it as its reference
        // ("\1"). In the line above nothing is named, and the reference is what the page already
        // shows.
        EXPECT_EQ(Decode(start(Type::IntermediateGeneric) + Segment(2, Type::Refinement, refinement, "\1")), fine);
    }
}

// The page height of -1 stands for "unknown", so the page has to grow to the 3 rows of the text
// region. The flags choose the corner of the symbol that S and T refer to (0x10 and 0x20) and
// whether S runs down instead of across (0x40).
TEST(Jbig2Decoder, PlacesSymbolsByTheirCornerOnAGrowingPage) {
    // One instance at S = 1, T = 0; its strip goes on with a gap instead of ending.
    const auto place = [](int flags) {
        const std::string text = RegionAt(0, 0, 4, 3) + '\0' + static_cast<char>(flags | 1) + "\0\0"s + Words({1}) +
                                 kOneSymbolId + PackBits("0  0  00 0000001  0  00 0");
        return Decode(PageSegment(4, -1) + kOneSymbol + Segment(2, Type::Text, text, "\1"));
    };
    // The top left corner is at column 1 of row 0.
    EXPECT_EQ(place(0x10), (Picture{".##.", ".#.#", "...."}));
    // The bottom right corner counts: S is moved on by the width less 1, from 1 to 3, and the
    // bottom row lies on row 0. The upper row falls off the region.
    EXPECT_EQ(place(0x20), (Picture{".#.#", "....", "...."}));
    // S runs down and the bottom left corner counts: 1 plus the height less 1 puts the bottom row
    // on row 2, with the left edge at column 0.
    EXPECT_EQ(place(0x40), (Picture{"....", "##..", "#.#."}));
    // The top right corner is at column 0 of row 1, so of each row only the last pixel is left:
    // '.' from "##." and '#' from "#.#".
    EXPECT_EQ(place(0x70), (Picture{"....", "....", "#..."}));
}

// A refined instance is an arithmetic-coded block between Huffman codes. The decoder must go on at
// the byte behind the block, whose length the codes before it give as 9 ("0 1001"), and not where
// its arithmetic decoder stopped reading.
TEST(Jbig2Decoder, GoesOnBehindEachRefinedInstanceOfHuffmanText) {
    const Picture symbol = {"##.", "#.#"};
    MqEncoder encoder;
    // The flags 0x8013 ask for refinement template 1, the top left corner, refinement and Huffman
    // coding. Template 1 is also the default of Refining, with which the blocks are encoded.
    std::string text = RegionAt(0, 0, 9, 2) + "\x80\x13\0\0"s + Words({2}) + kOneSymbolId;
    // Each block is padded to 9 bytes. The first instance is narrower by 1, the second wider by 2.
    const auto block = [&](const Picture& refined, int dx) {
        // The reference is shifted by half the change in width, rounded down: -1 for a change of
        // -1, and 1 for a change of 2. One encoder makes both blocks, so the second goes on with
        // the contexts of the first.
        return (EncodeRefinement(encoder, refined, symbol, {.ReferenceAt = {dx, 0}}) + std::string(9, '\0'))
            .substr(0, 9);
    };
    text += PackBits("0  0  00 0000000  0 1  101 0 0 0  0 1001") + block({"#.", ".#"}, -1);
    text += PackBits("11010  0 1  111 0 0 0  0 1001") + block({"####.", "##.##"}, 1);
    text += PackBits("01");
    EXPECT_EQ(Decode(PageSegment(9, 2) + kOneSymbol + Segment(2, Type::Text, text, "\1")),
              (Picture{"#..####..", ".#.##.##."}));
}

// A 4 x 3 and a 12 x 3 box, Huffman-coded, the small one first; and a text of Huffman-coded steps between them, the
// default tables throughout. The large box is placed at S = 1; the small one's step of -10 takes it back into the large
// one. The expected picture is how MuPDF 1.21 draws the same stream as a /JBIG2Decode image of a 16 x 3 page
// (`mutool draw -r 72 -c gray`).
TEST(Jbig2Decoder, StepsBackBetweenHuffmanCodedSymbolsAsAnOutsideDecoderDoes) {
    // The widths are coded as steps, 4 and then 8 more, which makes 4 and 12. A bitmap size of 0
    // means that both symbols follow uncompressed, side by side in rows of 16 pixels.
    const std::string boxes =
        Segment(1, Type::SymbolDictionary,
                "\0\1"s + Words({2, 2}) +
                    PackBits("110  1110 001  1110 101  111111  0 0000 |"
                             "1111 1111 1111 1111 | 1001 1000 0000 0001 | 1111 1111 1111 1111 | 0 0000  0 0010"));
    // Both symbols get a code of one bit: 0 for the small box and 1 for the large one.
    const std::string symbolIds = PackBits("0000 0001" + std::string(33 * 4, '0') + "0 0");
    const std::string text = RegionAt(0, 0, 16, 3) + "\0\x11\0\0"s + Words({2}) + symbolIds +
                             PackBits("0  0  00 0000001  1  11111100 101  0  01");
    // The large box covers columns 1 to 12. The step counts from its last column, so 12 - 10 = 2
    // is where the small one starts, and its sides show at columns 2 and 5.
    EXPECT_EQ(Decode(PageSegment(16, 3) + boxes + Segment(2, Type::Text, text, "\1")),
              (Picture{".############...", ".##..#......#...", ".############..."}));
}

// The page is black (flag 4) and the region starts at -3, so "..###..." loses three pixels and
// puts "##..." on columns 0 to 4. Column 5 is not touched. Xor, for one, gives "..###" there and
// leaves the last pixel black: "..####".
TEST(Jbig2Decoder, CombinesRegionsAndCutsWhatOverhangs) {
    const char* expected[] = {"######", "##...#", "..####", "##...#", "##...#"};
    for (int operation = 0; operation < 5; ++operation) {
        const std::string region = RegionAt(-3, 0, 8, 1, static_cast<CombinationOperator>(operation)) + kMmrRow;
        EXPECT_EQ(Decode(PageSegment(6, 1, 4) + Segment(1, Type::Generic, region)), Picture{expected[operation]});
    }
}

TEST(Jbig2Decoder, FindsTheNextSegmentWhateverTheLastOneLeft) {
    const std::string row = RegionAt(0, 0, 8, 1) + "\1" + PackBits("001 0111 10 1");
    // The first 7 bytes are the header without its length, which is replaced by 0xFFFFFFFF for
    // "unknown". Such data ends with two zero bytes and a count of rows.
    const std::string unknownLength = Segment(1, Type::Generic, "").substr(0, 7) + Words({-1}) + row;
    const std::string last = Segment(2, Type::Generic, RegionAt(1, 1, 8, 1) + kMmrRow);
    const Picture both = {"..###...", "...###.."};
    EXPECT_EQ(Decode(PageSegment(8, 2) + Segment(1, Type::Generic, row + "left over") + last), both);
    EXPECT_EQ(Decode(PageSegment(8, 2) + unknownLength + "\0\0"s + Words({1}) + last), both);
    // Without that ending the length cannot be found, and this is an error instead of a region
    // that takes up the rest.
    EXPECT_THROW(Decode(PageSegment(8, 2) + unknownLength), EJBIG2Error);

    const Picture lower = {"........", "...###.."};
    // A halftone without patterns is passed over, an end of page does not stop the reading, but a
    // segment of type 5 does: the row behind it stays white, and what was drawn before is kept.
    EXPECT_EQ(Decode(PageSegment(8, 2) + Segment(1, Type::Halftone, row) + last), lower);
    EXPECT_EQ(Decode(PageSegment(8, 2) + Segment(1, Type::EndOfPage, "") + last), lower);
    EXPECT_EQ(Decode(PageSegment(8, 2) + last + Segment(3, Type{5}, "") + Segment(4, Type::Generic, row)), lower);
}

TEST(Jbig2Decoder, ReadsFilesOfBothOrganisations) {
    // Number 4, type 1, references 1, page 1 and length 4 bytes. This holds for segments that
    // refer to no others.
    constexpr size_t kHeaderSize = 11;
    const auto header = [](char flags) { return "\x97JB2\r\n\x1A\n"s + flags + Words({1}); };
    const std::string page = PageSegment(8, 1);
    const std::string region = Segment(1, Type::Generic, RegionAt(0, 0, 8, 1) + kMmrRow);
    const std::string end = Segment(2, Type::EndOfFile, "");
    EXPECT_EQ(Decode(header(1) + page + region + end), Picture{"..###..."});
    // With the flag 0 the headers come first, up to and including the end of file, and then the
    // data in the same order.
    EXPECT_EQ(Decode(header(0) + page.substr(0, kHeaderSize) + region.substr(0, kHeaderSize) + end +
                     page.substr(kHeaderSize) + region.substr(kHeaderSize)),
              Picture{"..###..."});
}

TEST(Jbig2Decoder, PacksRowsIntoBuffersOfAnySize) {
    TEngineJBIG2Decoder decoder;
    ASSERT_TRUE(decoder.LoadFromByteArray(PageSegment(68, 1, 4)));
    // The 68 black pixels take 8 full bytes and the upper half of a ninth. A shorter buffer gets
    // the start of the row. In a longer one the rest must be zeroed, which the filling of 'x'
    // would reveal.
    for (const size_t size : {3, 9, 20}) {
        std::string row(size, 'x');
        decoder.GetPackedRow(0, AsMutableBytes(row));
        EXPECT_EQ(row, (std::string(8, '\xFF') + '\xF0' + std::string(11, '\0')).substr(0, size));
    }
}

TEST(Jbig2Decoder, RefusesWhatIsMissingOrOutOfProportion) {
    // No data and a page without width are not errors: they just give no picture.
    EXPECT_EQ(Decode(""), Picture{});
    EXPECT_EQ(Decode(PageSegment(0, 5)), Picture{});

    const std::string page = PageSegment(8, 8);
    const std::string area = RegionAt(0, 0, 8, 8);
    const std::string tooSlow = "The JBIG2 image would take too long to decode.";
    const std::string tooLarge = "The JBIG2 image is too large.";
    const std::string stuck = "A JBIG2 symbol dictionary makes no progress.";
    const std::string onePattern = Segment(1, Type::PatternDictionary, "\1\1\1" + Words({0}));
    // Each round is a height class that ends before its first symbol, so the dictionary goes on
    // reading without coming nearer to the one symbol it promises.
    std::string emptyClasses;
    for (int i = 0; i < 2000; ++i) emptyClasses += "0 111111 0 0000 |";
    const std::pair<std::string, std::string> cases[] = {
        {kOneSymbol, "The JBIG2 data lacks the information on its page."},
        {PageSegment(1 << 20, 1 << 20), tooLarge},
        {page + Segment(1, Type::SymbolDictionary, "\0\1"s + Words({1, -1})), tooLarge},
        {page + Segment(1, Type::SymbolDictionary, "\0\1"s + Words({1, 1}) + PackBits(emptyClasses)), stuck},
        {kOneSymbol + Segment(2, Type::SymbolDictionary, "\0\1"s + Words({1, 0}), "\1"), stuck},
        {page + Segment(1, Type::SymbolDictionary, "\0\x0D"s + Words({1, 1})),
         "Custom JBIG2 Huffman tables are not supported."},
        {page + Segment(1, Type::Text, area + "\0\0"s + Words({-1})), tooSlow},
        // Far more pixels than the data can hold, none of them predicted: refused before a row is decoded.
        {page + Segment(1, Type::Generic, RegionAt(0, 0, 1 << 14, 8300) + '\0' + Bytes(kNominal) + "\xAB\xCD"),
         tooSlow},
        {page + Segment(1, Type::PatternDictionary, "\0\0\0"s + Words({-1})), tooSlow},
        {page + onePattern + Segment(2, Type::Halftone, area + '\0' + Words({9000, 9000}), "\1"), tooSlow},
        {page + Segment(1, Type::Refinement, area, "\7"), "A JBIG2 region refines one that does not exist."},
    };
    // ErrorOf gives an empty text where nothing is thrown, so a stream that is wrongly accepted
    // fails here too.
    for (const auto& test : cases) EXPECT_EQ(ErrorOf([&] { Decode(test.first); }), test.second);
}

TEST(Jbig2Decoder, SpendsOneAllowanceOnAllTheImagesOfACall) {
    const std::string data = PageSegment(203, 48) + Segment(1, Type::Generic, GenericData(Blotches(1), 0, kNominal));
    constexpr int64_t kUnlimited = int64_t{1} << 40;
    // The first run has no limit that matters and measures what one image costs; the cases below
    // are built from that cost.
    Allowance probe({kUnlimited, 0, kUnlimited});
    ASSERT_TRUE(TEngineJBIG2Decoder().LoadFromByteArray(data, {}, probe));
    const int64_t cost = probe.Spent();
    // Rounded up, so that the bytes of an image bring at least its cost. If 300 bytes cost 1000
    // steps, the rate is 3 + 1 = 4, and they bring 1200.
    const int64_t paysForItself = cost / std::ssize(data) + 1;

    const std::pair<AllowanceRates, int> cases[] = {
        {{cost, 0, cost}, 1},
        {{2 * cost, 0, kUnlimited}, 2},
        {{0, paysForItself, kUnlimited}, 3},  // each image brings its data
        {{0, paysForItself, 2 * cost}, 2},    // up to the cap of the call
    };
    for (const auto& [rates, decodable] : cases) {
        // One Allowance serves the three loads, while each load has a new decoder: what is spent
        // is remembered in `time` alone.
        Allowance time(rates);
        int decoded = 0;
        for (int i = 0; i < 3; ++i) {
            const std::string error = ErrorOf([&] { TEngineJBIG2Decoder().LoadFromByteArray(data, {}, time); });
            decoded += error.empty();
            EXPECT_TRUE(error.empty() || error == "The JBIG2 image would take too long to decode.") << error;
        }
        EXPECT_EQ(decoded, decodable) << rates.BaseSteps << " " << rates.StepsPerByte << " " << rates.MostSteps;
    }
}

// Damage may end in an error or in a picture; the test asks that each load comes back.
TEST(Jbig2Decoder, SurvivesTruncationAndFlippedBits) {
    const auto load = [](const std::string& data) {
        return ErrorOf([&] { TEngineJBIG2Decoder().LoadFromByteArray(data, kExampleGlobals); }).empty();
    };
    for (const std::string& example : {kHuffmanExample, kArithmeticExample, kRefinedExample}) {
        int loaded = 0;
        // Starts behind the page segment, 30 bytes, so that the page keeps its size and a cut
        // stream still has a page.
        for (size_t i = PageSegment(0, 0).size(); i < example.size(); ++i) {
            loaded += load(example.substr(0, i));
            std::string flipped = example;
            if (flipped[i] != 0)
                flipped[i] = static_cast<char>(flipped[i] ^ 1 << i % 8);  // zeros would make it huge and slow
            load(flipped);
        }
        // Some of the shortened streams must load, or the loop would exercise nothing but
        // refusals.
        EXPECT_GT(loaded, 0);
    }
}

}  // namespace
}  // namespace quorio::pdf::jbig2
