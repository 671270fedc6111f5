// Images into PDF pages and back.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include "base/files.h"
#include "base/text.h"
#include "codecs/group4_encoder.h"
#include "exchange/image_files.h"
#include "exchange/pdf_export.h"
#include "exchange/rendered_page.h"
#include "exchange/version_info.h"
#include "image/core/gray.h"
#include "image/core/page_type.h"
#include "image/formats/jpeg.h"
#include "image/formats/png.h"
#include "image/tone/threshold.h"
#include "pdf/document/document.h"
#include "pdf/document/document_writer.h"
#include "pdf/document/facade.h"
#include "pdf/images/jbig2/jbig2_encoder.h"
#include "support/bit_text.h"
#include "support/failures.h"
#include "support/images.h"
#include "support/pdf_text.h"
#include "support/run_tool.h"
#include "support/scratch_folder.h"
#include "support/small_stack.h"

namespace quorio {
namespace {

using namespace testing;

const Picture kMark{"##......", "#.......", "#.....#.", "........"};

TDIB Load(const std::string& file, const LoadOptions& options = {}) {
    TDIB image;
    ViewStream stream(file);
    LoadFromStream(image, stream, options);
    return image;
}

/// One page of 8 x 4 points with `kMark` as its image.
std::string MarkPDF(const std::string& treeEntries, const std::string& trailerEntries = "",
                    const std::string& data = "3F7F7DFF>", const std::string& filter = "/ASCIIHexDecode") {
    return PDFText({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]" + treeEntries + ">>",
                    "<</Type/Page/Parent 2 0 R/MediaBox[0 0 8 4]/Contents 4 0 R/Resources<</XObject<</I 5 0 R>>>>>>",
                    StreamText("8 0 0 4 0 0 cm /I Do"),
                    StreamText(data,
                               "/Subtype/Image/Width 8/Height 4/BitsPerComponent 1/ColorSpace/DeviceGray"
                               "/Filter" +
                                   filter)},
                   trailerEntries);
}

TEST(PDFImages, ASavedPageComesBackAsItWasWhicheverBitIsWhite) {
    TDIB whiteFirst = ImageOf(8, 4, pf1bit, [](int x, int y) { return kMark[y][x] == '#'; });
    std::swap(whiteFirst.Palette()[0], whiteFirst.Palette()[1]);
    MemoryStream file;
    PDFSaveToStream(file, ImageOf(kMark), SaveMode::Append, {.PDFInfo = {"Zoë", "Title"}});
    PDFSaveToStream(file, whiteFirst, SaveMode::Append, {.PDFInfo = {"Another"}});

    std::vector<std::string> info;
    for (const int page : {0, 1}) {
        for (const int resolution : {0, 300}) {
            const TDIB image = Load(file.Data(), {.Page = page, .RenderingResolution = resolution, .PDFInfo = &info});
            EXPECT_EQ(PictureOf(image), kMark) << page << " at " << resolution;
            EXPECT_EQ(image.BitCount(), resolution == 0 ? 1 : 24);
            EXPECT_EQ(image.XResolution(), 300);
        }
    }
    ASSERT_EQ(info.size(), 7u);
    EXPECT_EQ(info[0], "Zoë");
    EXPECT_EQ(info[5], "Quorvale PDF Input/Output Library");
    EXPECT_TRUE(Load(file.Data(), {.Page = 2}).IsEmpty());
    EXPECT_EQ(ErrorOf([&] { Load(file.Data(), {.Page = 2, .RenderingResolution = 72}); }), "PDF invalid page number 2");
}

TEST(PDFImages, AnEmbeddedImageIsTurnedAsItsPageIsShown) {
    for (const std::string rotation : {"0", "90", "180", "270", "-90"}) {
        const std::string file = MarkPDF("/Rotate " + rotation);
        const TDIB embedded = Load(file);
        EXPECT_EQ(PictureOf(embedded), PictureOf(Load(file, {.RenderingResolution = 72}))) << rotation;
        EXPECT_EQ(embedded.YResolution(), 72);
    }
}

TEST(PDFImages, AnEmbeddedJBIG2ImageKeepsItsOneBit) {
    using namespace pdf::jbig2;
    const Offsets nominal = {{3, -1}, {-3, -1}, {2, -2}, {-2, -2}};
    const std::string region = RegionAt(0, 0, 8, 4) + '\x08' + Bytes(nominal) + EncodeGeneric(kMark, 0, nominal);
    const TDIB embedded =
        Load(MarkPDF("", "", PageSegment(8, 4) + Segment(1, SegmentType::Generic, region), "/JBIG2Decode"));
    EXPECT_EQ(PictureOf(embedded), kMark);
    EXPECT_EQ(embedded.BitCount(), 1);
}

/// The Group 4 fax data of a picture, with black coded as 1.
std::string Group4Of(const Picture& picture) {
    codecs::Group4Encoder encoder(static_cast<int>(picture[0].size()), false);
    for (const std::string& row : picture) {
        std::vector<uint8_t> bits((row.size() + 7) / 8);
        for (size_t x = 0; x < row.size(); ++x) bits[x / 8] |= (row[x] == '#' ? 0x80 : 0) >> x % 8;
        encoder.AddRow(bits);
    }
    const std::vector<uint8_t> coded = encoder.Finish();
    return {coded.begin(), coded.end()};
}

TEST(PDFImages, AnEmbeddedFaxImageLooksAsItsPageDoes) {
    const std::string data = Group4Of(kMark);
    Picture negative = kMark;
    for (std::string& row : negative) {
        for (char& pixel : row) pixel = pixel == '#' ? '.' : '#';
    }
    for (const bool blackIs1 : {false, true}) {
        for (const bool decodeInverted : {false, true}) {
            const std::string filter = "/CCITTFaxDecode/DecodeParms<</K -1/Columns 8/Rows 4" +
                                       std::string(blackIs1 ? "/BlackIs1 true" : "") + ">>" +
                                       (decodeInverted ? "/Decode[1 0]" : "");
            const std::string file = MarkPDF("", "", data, filter);
            const Picture expected = blackIs1 == decodeInverted ? kMark : negative;
            EXPECT_EQ(PictureOf(Load(file)), expected) << filter;
            EXPECT_EQ(PictureOf(Load(file, {.RenderingResolution = 72})), expected) << filter;
        }
    }
}

// The image of a scan fills the page that shows it, and that page says how it is turned and what its resolution is,
// whatever its place among the pages. Here a page of text comes first, upright and of another shape, and a fax image
// of 1200 x 400 fills the page of 6 x 2 inches after it.
TEST(PDFImages, AnEmbeddedImageTakesItsTurnAndResolutionFromThePageThatShowsIt) {
    Picture fax(400, std::string(1200, '.'));
    for (int y = 0; y < 100; ++y) fax[y].replace(0, 300, 300, '#');  // the upper left corner
    fax[399].replace(1100, 100, 100, '#');
    const std::string text = "BT /F1 24 Tf 72 720 Td (A page of text) Tj ET";
    const std::string file = PDFText(
        {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 2/Kids[3 0 R 4 0 R]>>",
         "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 5 0 R/Resources<</Font<</F1 6 0 R>>>>>>",
         "<</Type/Page/Parent 2 0 R/MediaBox[0 0 432 144]/Contents 7 0 R/Resources<</XObject<</I 8 0 R>>>>>>",
         StreamText(text), "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
         StreamText("q 432 0 0 144 0 0 cm /I Do Q"),
         StreamText(Group4Of(fax),
                    "/Type/XObject/Subtype/Image/Width 1200/Height 400/BitsPerComponent 1/ColorSpace/DeviceGray"
                    "/Decode[1 0]/Filter/CCITTFaxDecode/DecodeParms<</K -1/Columns 1200/Rows 400/BlackIs1 true>>")});
    ViewStream counted(file);
    EXPECT_EQ(CountPagesFromStream(counted, /*onlyImagesInPDF=*/true), 1);
    const TDIB embedded = Load(file);
    EXPECT_EQ(embedded.Width(), 1200);
    EXPECT_EQ(embedded.Height(), 400);
    EXPECT_EQ(embedded.XResolution(), 200);
    EXPECT_EQ(embedded.YResolution(), 200);
    EXPECT_TRUE(PictureOf(embedded) == fax) << "the image is not as it was coded";
}

/// A page of 16 x 4 points: the 8 x 4 image in the middle, drawn first, and a bar at each side drawn after it.
std::string PageAround(const std::string& imageEntries, const std::string& data) {
    return PDFText(
        {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
         "<</Type/Page/Parent 2 0 R/MediaBox[0 0 16 4]/Contents 4 0 R/Resources<</XObject<</I 5 0 R>>>>>>",
         StreamText("q 8 0 0 4 4 0 cm /I Do Q 0 0 2 4 re f 14 0 2 4 re f"),
         StreamText(data, "/Subtype/Image/Width 8/Height 4/BitsPerComponent 1/ColorSpace/DeviceGray" + imageEntries)});
}

TEST(PDFImages, AnImageThatCannotBeDecodedCostsOnlyItself) {
    using namespace std::string_literals;
    using namespace pdf::jbig2;
    const std::string eol = " 000000000001 ";
    const std::string sound = "..###...";  // white 2, black 3, then on to the end
    const std::string white(8, '.');
    const std::string black(8, '#');
    const struct {
        const char* What;
        std::string Entries;
        std::string Data;
        Picture Image;
        std::string Alone;  ///< what loading the image by itself says
    } cases[] = {
        // Poppler leaves what it cannot decode white, and MuPDF fills the samples that it lacks with zeros. Each case
        // is drawn as one of them draws it, except the fax without columns, which they draw as two kinds of noise.
        {"JBIG2 dictionary that miscounts its symbols",
         "/Filter/JBIG2Decode",
         PageSegment(8, 4) +
             Segment(1, SegmentType::SymbolDictionary,
                     "\0\1"s + Words({1, 2}) + PackBits("10  1110 000  111111  0 0000 | 110 | 101 | 0 0000  0 0001")) +
             Segment(2, SegmentType::Text,
                     RegionAt(0, 0, 4, 3) + "\0\x11\0\0"s + Words({1}) +
                         PackBits("0000 0001" + std::string(33 * 4, '0') + "0" + "| 0  0  00 0000001  0  00 0"),
                     "\1"),
         {white, white, white, white},
         "PDF image cannot be decoded"},
        {"Group 4 fax with a bad code in its third row",
         "/Filter/CCITTFaxDecode/DecodeParms<</K -1/Columns 8>>",
         PackBits("001 0111 10 1  1 1 1  001" + eol),
         {sound, sound, white, white},
         ""},
        {"Group 3 fax with a bad two-dimensional row",
         "/Filter/CCITTFaxDecode/DecodeParms<</K 1/Columns 8>>",
         PackBits(eol + "1 0111 10 1000" + eol + "0 1 1 1" + eol + "0 001 0000001" + eol + "1 0111 10 1000"),
         {sound, sound, white, white},
         ""},
        {"fax without columns",
         "/Filter/CCITTFaxDecode/DecodeParms<</K -1/Columns 0>>",
         PackBits("1 1 1"),
         {white, white, white, white},
         "PDF image cannot be decoded"},
        {"JPEG frame of no size",
         "/BitsPerComponent 8/Filter/DCTDecode",
         "\xFF\xD8\xFF\xC0\0\x0B\x08\0\0\0\0\x01\x01\x11\0\xFF\xD9"s,
         {white, white, white, white},
         "JPEG error: Empty JPEG image (DNL not supported)"},
        {"JPEG 2000 file of a signature and nothing",
         "/BitsPerComponent 8/Filter/JPXDecode",
         "\0\0\0\x0CjP  \r\n\x87\n\0\0\0\x10garbage!"s,
         {white, white, white, white},
         "PDF image cannot be decoded"},
        {"Flate data that is no Flate data", "/Filter/FlateDecode", "garbage", {black, black, black, black}, ""},
        {"LZW that ends early", "/Filter/LZWDecode", "\x80\x0F\xCF\xE7"s, {kMark[0], kMark[1], black, black}, ""},
        {"run lengths beyond the data",
         "/Filter/RunLengthDecode",
         "\x01\x3F\x7F\x05\x7D"s,
         {kMark[0], kMark[1], kMark[2], black},
         ""},
    };
    for (const auto& test : cases) {
        const std::string file = PageAround(test.Entries, test.Data);
        Picture expected;
        for (const std::string& row : test.Image) expected.push_back("##.." + row + "..##");
        TDIB page;
        EXPECT_EQ(ErrorOf([&] { page = Load(file, {.RenderingResolution = 72}); }), "") << test.What;
        EXPECT_EQ(PictureOf(page), expected) << test.What;
        EXPECT_EQ(ErrorOf([&] { Load(file); }), test.Alone) << test.What;
    }
}

/// What an action did in a child process of its own, on a thread with a host's smallest stack, and under a limit on
/// the address space where no sanitizer has reserved more than any limit leaves.
struct Isolated {
    bool Finished = false;  ///< false when the child died, as on a stack overflow
    std::string Error;      ///< what the action threw
    long GrowthKiB = 0;     ///< how far the child's peak of resident memory rose during the action
};

template <class Action>
Isolated RunIsolated(Action action) {
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        constexpr rlim_t kAddressSpace = rlim_t{1} << 30;
        const rlimit limit{kAddressSpace, kAddressSpace};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
#endif
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        std::string report;
        try {
            RunOnSmallStack([&] { report = ErrorOf(action); });
        } catch (const std::exception& error) {
            report = std::string("no thread: ") + error.what();
        }
        getrusage(RUSAGE_SELF, &after);
        report = std::to_string(after.ru_maxrss - before.ru_maxrss) + "\n" + report;
        const ssize_t written = write(channel[1], report.data(), report.size());
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 3);
    }
    close(channel[1]);
    std::string report;
    std::array<char, 4096> buffer;
    for (ssize_t got; (got = read(channel[0], buffer.data(), buffer.size())) > 0;) report.append(buffer.data(), got);
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    const size_t end = report.find('\n');
    return {true, report.substr(end + 1), std::stol(report.substr(0, end))};
}

/// A page whose picture claims to be a JPEG image of 8 x 4 and holds `data`.
std::string JpegPagePDF(const std::string& data) {
    return MarkPDF("", "", data, "/DCTDecode/BitsPerComponent 8");
}

// A picture is read as the format that its filter names, and only as a picture: a document, or a file of another
// format, that claims to be a JPEG image is no JPEG image, whatever it holds.
TEST(PDFImages, AnEmbeddedImageIsReadOnlyAsTheFormatItsFilterNames) {
    MemoryStream jpeg, png;
    SaveJPEGToStream(ImageOf(kMark, pf8bit), jpeg, /*progressive=*/false, 100);
    SavePNGToStream(ImageOf(kMark), png);
    const std::string notJpeg = "JPEG error: Not a JPEG file";
    const std::pair<std::string, std::string> cases[] = {
        {MarkPDF(""), notJpeg}, {png.Data(), notJpeg}, {jpeg.Data(), ""}};
    for (const auto& [data, error] : cases) {
        const std::string file = JpegPagePDF(data);
        TDIB embedded;
        EXPECT_EQ(ErrorOf([&] { embedded = Load(file); }).substr(0, error.size()), error) << data.substr(0, 8);
        if (!error.empty()) continue;
        Picture dark;
        for (const std::vector<int>& row : ValuesOf(embedded)) {
            dark.emplace_back();
            for (const int value : row) dark.back() += value < 128 ? '#' : '.';
        }
        EXPECT_EQ(dark, kMark);
    }
}

// A document whose picture is a document whose picture is a document, a thousand deep, takes under a megabyte. It
// comes back as every file does, in time and memory in proportion to its size, on any thread.
TEST(PDFImages, ADocumentNestedInItsOwnPicturesCostsOnlyItsSize) {
    std::string file = MarkPDF("");
    for (int depth = 0; depth < 1000; ++depth) file = JpegPagePDF(file);
    for (const int resolution : {0, 72}) {
        const Isolated outcome = RunIsolated([&] { Load(file, {.RenderingResolution = resolution}); });
        ASSERT_TRUE(outcome.Finished) << "at " << resolution;
        EXPECT_LT(outcome.GrowthKiB, 200 * 1024) << "at " << resolution;
        EXPECT_EQ(outcome.Error.substr(0, 11), resolution == 0 ? "JPEG error:" : "") << outcome.Error;
    }
}

// Forms nested far more deeply than a small stack holds are cut where the bound is, and what lies deeper is taken as
// missing, as other readers take it: the page still comes back, with the mark that it draws after them, and no error
// text takes it down.
TEST(PDFImages, APageWhoseFormsNestTooDeeplyComesBackWithWhatItDrawsAfterThem) {
    constexpr int kForms = 300;
    std::vector<std::string> objects{
        "<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 8 4]/Contents 4 0 R/Resources<</XObject<</I 5 0 R/F 6 0 R>>>>>>",
        StreamText("q /F Do Q 8 0 0 4 0 0 cm /I Do"),
        StreamText("3F7F7DFF>",
                   "/Subtype/Image/Width 8/Height 4/BitsPerComponent 1/ColorSpace/DeviceGray"
                   "/Filter/ASCIIHexDecode")};
    for (int form = 0; form < kForms; ++form) {
        const std::string next = std::to_string(objects.size() + 2) + " 0 R";
        objects.push_back(StreamText("/F Do", "/Subtype/Form/BBox[0 0 8 4]/Resources<</XObject<</F " + next + ">>>>"));
    }
    const std::string file = PDFText(objects);
    Picture drawn;
    RunOnSmallStack([&] { drawn = PictureOf(Load(file, {.RenderingResolution = 72})); });
    EXPECT_EQ(drawn, PictureOf(Load(MarkPDF(""), {.RenderingResolution = 72})));
}

TEST(PDFImages, AnAppendedPageIsUprightAndLeavesNoOldTail) {
    MemoryStream file(MarkPDF("/Rotate 90") + std::string(20000, ' '));
    PDFSaveToStream(file, ImageOf(kMark), SaveMode::Append);
    EXPECT_TRUE(Trim(file.Data()).ends_with("%%EOF"));
    EXPECT_FALSE(file.Data().ends_with("  "));
    EXPECT_EQ(PictureOf(Load(file.Data(), {.Page = 1, .RenderingResolution = 300})), kMark);
}

/// A page reduced as a 24-bit image of it is judged and reduced, which the quick way must match.
TDIB ReducedTheLongWay(const platform::TBitmap& bitmap) {
    TDIB image = TrueColorImage(bitmap);
    const TPageType type = GetPageType(image, 0.05, 0);
    if (type == ptMonochrome) AutoThreshold(image, tmOtsuSafe);
    if (type == ptGrayscale) TrueColorToGray256(image, gcAverage);
    return image;
}

TEST(PDFImages, ReductionKeepsWhatThePageNeeds) {
    for (const bool leavesRowsToTheFill : {false, true}) {
        // Rows of one colour, that of the last row's first pixel, may be left waiting for the fill of the page.
        const auto page = [](auto colourAt, bool waits) {
            platform::TBitmap bitmap(253, 20, platform::BitmapFormat::pf32bit);  // rows that end inside a byte of bits
            const uint32_t fill = colourAt(0, 19);
            if (waits) bitmap.Fill(fill);
            for (int y = 0; y < 20; ++y) {
                bool isFill = true;
                for (uint32_t x = 0; x < 253; ++x) isFill &= colourAt(x, y) == fill;
                if (waits && isFill) continue;
                for (uint32_t x = 0; x < 253; ++x) bitmap.Pixels(y)[x] = colourAt(x, y);
            }
            return bitmap;
        };
        const auto drawn = [&](auto colourAt) { return page(colourAt, leavesRowsToTheFill); };
        constexpr uint32_t kPaper = 0xFFFFFF, kGrayStep = 0x010101;
        EXPECT_EQ(ReducedImage(drawn([&](uint32_t, int) { return kPaper; })).BitCount(), 24);
        EXPECT_EQ(ReducedImage(drawn([&](uint32_t x, int) { return x * kGrayStep; })).BitCount(), 8);
        EXPECT_EQ(ReducedImage(drawn([&](uint32_t, int y) { return y < 19 ? kPaper : 0xFF0000; })).BitCount(), 24);

        for (uint32_t ink = 0; ink < 80; ++ink) {
            const auto printAt = [&](uint32_t x, int y) { return (y == 0 ? x : y == 1 ? ink : 255) * kGrayStep; };
            const auto print = drawn(printAt);
            TDIB theLongWay = TrueColorImage(page(printAt, false));
            AutoThreshold(theLongWay, tmOtsuSafe);
            ASSERT_EQ(ValuesOf(ReducedImage(print)), ValuesOf(theLongWay)) << ink;
        }

        // Grey rows above a tint are judged with the rest of the page, as a page of colour.
        const std::function<uint32_t(uint32_t, int)> tinted[] = {
            [&](uint32_t x, int y) {
                return y == 19 ? (x == 7 ? 0xFFF0F0 : kPaper) : (x % 20 < 2 ? 0 : 255) * kGrayStep;
            },
            [&](uint32_t x, int y) { return y == 12 && x == 200 ? 0x206040 : (x + y) % 256 * kGrayStep; },
            [&](uint32_t x, int y) { return y >= 10 ? 0xFF0000 + x : (y % 2 ? 0x40 : 0xFF) * kGrayStep; },
            [&](uint32_t x, int y) { return y % 3 ? 0xFFF0F0 : x % 256 * kGrayStep; },
            [&](uint32_t x, int y) { return y < 15 ? (x + y) % 256 * kGrayStep : 0xFFF0F0; },
            [&](uint32_t x, int y) { return y % 4 ? kPaper : x % 256 * kGrayStep; },
            [&](uint32_t x, int y) { return y % 4 ? 0x808080 : (x % 20 < 2 ? 0 : 255) * kGrayStep; },
            [&](uint32_t x, int y) { return y % 10 ? kPaper : (x % 3 ? 0x909090 : 0); },
            [&](uint32_t x, int y) { return y % 10 ? kPaper : (x % 40 ? 0 : 0xC0C0C0); },
            [&](uint32_t x, int y) {
                return y % 10 ? kPaper : (y == 10 && x == 7 ? 0xFFF0F0 : x % 3 ? 0x909090 : 0);
            },
            [&](uint32_t x, int y) { return y % 2 ? 0x80A080 : (x % 3 ? kPaper : 0); },
        };
        for (const auto& colourAt : tinted) {
            const platform::TBitmap print = drawn(colourAt);
            const TDIB expected = ReducedTheLongWay(page(colourAt, false));
            const TDIB reduced = ReducedImage(print);
            EXPECT_EQ(reduced.BitCount(), expected.BitCount());
            EXPECT_EQ(ValuesOf(reduced), ValuesOf(expected));
        }
    }
}

// One tinted pixel on a page of greys decides between colour and the greys wherever it lies: on a row that a glance
// at the page looks at or between them, in the last row or column, on paper or on ink.
TEST(PDFImages, ReductionFindsASingleTintAnywhere) {
    constexpr int kWidth = 253, kHeight = 20;
    const std::function<uint32_t(int, int)> pages[] = {
        [](int x, int) { return x % 20 < 2 ? 0U : 0xFFFFFFU; },
        [](int x, int y) { return static_cast<uint32_t>((x + 3 * y) % 256) * 0x010101; },
    };
    const TPoint places[] = {{0, 0},
                             {100, 4},
                             {100, 7},
                             {kWidth - 1, 7},
                             {kWidth - 1, 0},
                             {5, 8},
                             {0, kHeight - 1},
                             {kWidth - 1, kHeight - 1},
                             {kWidth - 9, kHeight - 1}};
    for (const uint32_t tint : {0x206040U, 0xFFF0F0U, 0x010000U}) {
        for (size_t base = 0; base < std::size(pages); ++base) {
            for (const TPoint place : places) {
                platform::TBitmap print(kWidth, kHeight, platform::BitmapFormat::pf32bit);
                for (int y = 0; y < kHeight; ++y) {
                    for (int x = 0; x < kWidth; ++x) print.Pixels(y)[x] = pages[base](x, y);
                }
                print.Pixels(place.Y)[place.X] = tint;
                const TDIB expected = ReducedTheLongWay(print);
                const TDIB reduced = ReducedImage(print);
                const std::string where = std::to_string(tint) + " on page " + std::to_string(base) + " at " +
                                          std::to_string(place.X) + "," + std::to_string(place.Y);
                EXPECT_EQ(reduced.BitCount(), expected.BitCount()) << where;
                EXPECT_EQ(ValuesOf(reduced), ValuesOf(expected)) << where;
            }
        }
    }
}

// Greys are counted and thresholded sixteen pixels at a time, and rows that wait for the fill are read as it. Whatever
// the rows, the page comes out as judged and reduced from a copy of it in 24 bits: in any width around sixteen pixels,
// with rows of ink on paper, of few or of many greys and waiting rows of paper or of ink, with a tint on its last
// pixel; byte for byte, bits past the last pixel of a row included.
TEST(PDFImages, ReductionOfGreysMatchesTheLongWayWhateverItsRows) {
    constexpr uint32_t kPaper = 0xFFFFFF, kGrayStep = 0x010101;
    // Ink with grey edges on paper, a fifth of it grey.
    const auto text = [](int x, int y) {
        constexpr uint32_t kLevels[] = {0, 0x30, 0x18, 0xE8, 0xF8};
        const int place = (x + 2 * y) % 20;
        return place < 5 ? kLevels[place] * kGrayStep : kPaper;
    };
    // Near-black on near-white, so still a page of ink on paper, but with no pixel of either.
    const auto speckled = [](int x, int y) {
        const auto level = static_cast<uint32_t>((x * 7 + y * 13) % 8 ? 254 - (x + y * 5) % 8 : (x * 3 + y) % 8 + 1);
        return level * kGrayStep;
    };
    const auto gradient = [](int x, int y) { return static_cast<uint32_t>((x + 3 * y) % 256) * kGrayStep; };
    const std::function<uint32_t(int, int)> pages[] = {
        text,
        speckled,
        gradient,
        [&](int x, int y) { return y % 3 ? text(x, y) : speckled(x, y); },
        [&](int x, int y) { return y % 2 ? text(x, y) : gradient(x, y); },
        [&](int x, int y) { return y % 8 == 6 ? 0x404040 : text(x, y); },
        [&](int x, int y) { return y == 0 ? text(x, y) : kPaper; },
    };
    constexpr int kHeight = 24;
    for (const int width : {1, 7, 15, 16, 17, 31, 33, 253}) {
        for (size_t kind = 0; kind < std::size(pages); ++kind) {
            for (const auto& [tintAtTheEndOfCase, fillOfCase] :
                 {std::pair{false, kPaper}, {true, kPaper}, {false, 0U}, {true, 0U}}) {
                const bool tintAtTheEnd = tintAtTheEndOfCase;  // a lambda may not capture a structured binding
                const uint32_t fill = fillOfCase;
                const int apart = fill == kPaper ? 4 : 12;  // rows of ink few enough to leave a page of paper
                const auto colourAt = [&](int x, int y) {
                    if (tintAtTheEnd && x == width - 1 && y == kHeight - 1) return 0x206040U;
                    return y % apart == 1 ? fill : pages[kind](x, y);  // rows of paper or of ink wait for the fill
                };
                platform::TBitmap whole(width, kHeight, platform::BitmapFormat::pf32bit);
                platform::TBitmap waiting(width, kHeight, platform::BitmapFormat::pf32bit);
                waiting.Fill(0xFF000000 | fill);
                for (int y = 0; y < kHeight; ++y) {
                    for (int x = 0; x < width; ++x) whole.Pixels(y)[x] = colourAt(x, y);
                    if (y % apart == 1) continue;
                    for (int x = 0; x < width; ++x) waiting.Pixels(y)[x] = colourAt(x, y);
                }
                const TDIB expected = ReducedTheLongWay(whole);
                const std::string what = "page " + std::to_string(kind) + " in width " + std::to_string(width) +
                                         (tintAtTheEnd ? " with a tint" : "") + (fill == 0 ? " on rows of ink" : "");
                for (const platform::TBitmap* page : {&whole, &waiting}) {
                    const TDIB reduced = ReducedImage(*page);
                    EXPECT_EQ(reduced.BitCount(), expected.BitCount()) << what;
                    EXPECT_EQ(ValuesOf(reduced), ValuesOf(expected)) << what;
                    if (reduced.BitCount() != expected.BitCount()) continue;
                    for (int y = 0; y < kHeight; ++y) {  // the bits past the last pixel as well
                        const auto bytes = reduced.RowBytes(y), theirs = expected.RowBytes(y);
                        ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), theirs.begin(), theirs.end()))
                            << what << ", row " << y;
                    }
                }
            }
        }
    }
}

TEST(PDFImages, BookmarkPathsShareTheirBeginnings) {
    MemoryStream file;
    for (const char* path : {" A | B {1,0,1,0.5} |C", "a|b|c", "A|D||E"}) {
        PDFSaveToStream(file, ImageOf(kMark), SaveMode::Append, {.PDFBookmark = path});
    }
    pdf::TVavezUZO pdf;
    ASSERT_TRUE(pdf.LoadFromStream(file));
    const auto outline = [&](const auto& self, int parent) -> std::u16string {
        std::u16string text;
        for (const int item : pdf.GetChildOutlines(parent))
            text += pdf.OutlineTitle(item) + u"(" + self(self, item) + u")";
        return text;
    };
    EXPECT_EQ(outline(outline, 0), u"A(B(C())D())");
    EXPECT_TRUE(Contains(file.Data(), "1 0.5 0"));
}

TEST(PDFImages, AnAppendedPageKeepsTheProtectionOfAFileWithoutAnIdentifier) {
    using enum pdf::TPDFEncryptionStrength;
    const ScratchFolder folder;
    for (const auto& [strength, revision] : {std::pair{esStd, "R = 2"}, {es128Bit, "R = 3"}, {esAES128Bit, "R = 4"}}) {
        SCOPED_TRACE(revision);
        // Such a file's key is made from an empty identifier.
        pdf::TPDFDocument source;
        ASSERT_EQ(source.LoadFromString(MarkPDF("")), pdf::TEngineLoadResult::lrOkay);
        source.Security().EncryptWith(pdf::StandardSecurityHandler::ForNewEncryption({u"owner", u"", strength}, ""));
        const std::string path = folder.Write("protected.pdf", pdf::SaveToString(source));

        SaveToFile(ImageOf(kMark), path);
        EXPECT_EQ(RunTool({"qpdf", "--check", path}).ExitCode, 0);
        EXPECT_TRUE(Contains(RunTool({"qpdf", "--show-encryption", path}).Output, revision));
        const std::string file = ReadFile(path);
        EXPECT_FALSE(Contains(file, "3F7F7DFF"));
        EXPECT_EQ(PictureOf(Load(file, {.Page = 0, .RenderingResolution = 72})), kMark);
        EXPECT_EQ(PictureOf(Load(file, {.Page = 1, .RenderingResolution = 300})), kMark);
    }
}

TEST(PDFImages, AProtectedFileThatLostItsTrailerIsReadDecipheredOrNotAtAll) {
    const ScratchFolder folder;
    const std::pair<const char*, const char*> kinds[] = {{"40", "R = 2"}, {"128", "R = 3"}, {"256", "R = 6"}};
    for (const auto& [bits, revision] : kinds) {
        SCOPED_TRACE(revision);
        const std::string input = folder.Write("in.pdf", MarkPDF("", "/ID [<0123456789abcdef> <0123456789abcdef>]"));
        const std::string output = folder.Path("out.pdf");
        ASSERT_EQ(RunTool({"qpdf", "--allow-weak-crypto", input, "--encrypt", "", "owner", bits, "--", output}).Output,
                  "");
        const std::string encrypted = ReadFile(output);
        // An update cut short in its trailer, before the identifier, still has the one of the revision before.
        const std::string update =
            encrypted + "99 0 obj 1 endobj\ntrailer\n" +
            encrypted.substr(encrypted.rfind("<<"), encrypted.rfind("/ID") - encrypted.rfind("<<"));
        const std::string updated = folder.Write("updated.pdf", update);
        SaveToFile(ImageOf(kMark), updated);
        EXPECT_EQ(RunTool({"qpdf", "--check", updated}).ExitCode, 0);
        EXPECT_TRUE(Contains(RunTool({"qpdf", "--show-encryption", updated}).Output, revision));
        EXPECT_EQ(PictureOf(Load(ReadFile(updated), {.Page = 0, .RenderingResolution = 72})), kMark);
        EXPECT_EQ(CountPagesFromFile(updated), 2);

        const std::string cut = encrypted.substr(0, encrypted.rfind("\nxref\n") + 1);
        const std::string path = folder.Write("cut.pdf", cut);
        if (std::string_view(bits) != "256") {
            // The identifier that the key is made from went with the trailer.
            const std::string lost = "409 (Invalid file structure, file is damaged) The file is encrypted";
            EXPECT_TRUE(Contains(ErrorOf([&] { Load(cut, {.RenderingResolution = 72}); }), lost));
            EXPECT_TRUE(Contains(ErrorOf([&] { SaveToFile(ImageOf(kMark), path); }), lost));
            EXPECT_EQ(ReadFile(path), cut);
            EXPECT_TRUE(Contains(ErrorOf([&] { CountPagesFromFile(path); }), lost));
            continue;
        }
        EXPECT_EQ(PictureOf(Load(cut, {.RenderingResolution = 72})), kMark);
        SaveToFile(ImageOf(kMark), path);
        EXPECT_EQ(RunTool({"qpdf", "--check", path}).ExitCode, 0);
        EXPECT_TRUE(Contains(RunTool({"qpdf", "--show-encryption", path}).Output, revision));
        EXPECT_EQ(CountPagesFromFile(path), 2);
        EXPECT_EQ(PictureOf(Load(ReadFile(path), {.Page = 0, .RenderingResolution = 72})), kMark);
    }
}

TEST(PDFImages, AFailedSaveTellsWhyAndLosesNothing) {
    const ScratchFolder folder;
    const std::string sound = folder.Path("caf\xE9.pdf");
    for (const TPixelFormat format : {pf4bit, pf8bit, pf24bit}) SaveToFile(RandomImage(40, 30, format), sound);
    EXPECT_EQ(RunTool({"qpdf", "--check", sound}).ExitCode, 0);
    EXPECT_EQ(CountPagesFromFile(sound, /*onlyImagesInPDF=*/true), 3);

    const std::string foreign = MarkPDF("", "/Encrypt<</Filter/Other/V 1>>");
    const std::string miscounted = ReplaceAll(MarkPDF(""), "/Count 1", "/Count 2");
    const std::pair<std::string, const char*> cases[] = {{sound, "File too large"},
                                                         {folder.Write("count.pdf", miscounted), "File too large"},
                                                         {folder.Write("text.pdf", "no PDF"), "code: 401"},
                                                         {folder.Write("foreign.pdf", foreign), "security handler"}};
    for (const auto& failing : cases) {
        const std::string before = ReadFile(failing.first);
        const FullDisk disk(100);
        const std::string error = ErrorOf([&] { SaveToFile(ImageOf(kMark), failing.first); });
        EXPECT_TRUE(Contains(error, failing.second)) << error;
        EXPECT_EQ(ReadFile(failing.first), before);
    }
    EXPECT_EQ(folder.Names().size(), 4u);
    // A root that claims more pages than its kids hold takes the new page after those that they do.
    SaveToFile(ImageOf(kMark), folder.Path("count.pdf"));
    EXPECT_EQ(CountPagesFromFile(folder.Path("count.pdf")), 2);
    EXPECT_EQ(PictureOf(Load(ReadFile(folder.Path("count.pdf")), {.Page = 1, .RenderingResolution = 0})), kMark);
    EXPECT_NE(ErrorOf([&] { Load(foreign); }), "");
    EXPECT_EQ(PictureOf(Load(MarkPDF("", "/Encrypt<</Filter/Other/V 4/StmF/Identity>>"))), kMark);
}

/// Answers each key with a text of its own.
class TaggedVersion : public TVerInfo {
public:
    std::string GetVersionValue(std::string_view key) const override { return "<" + std::string(key) + ">"; }
};

TEST(HostVersion, EachValueAsksForItsOwnKey) {
    const TaggedVersion tagged;
    const TVerInfo plain;
    using Value = std::string (TVerInfo::*)() const;
    const std::pair<Value, std::string> kValues[] = {
        {&TVerInfo::CompanyName, "CompanyName"},           {&TVerInfo::FileDescription, "FileDescription"},
        {&TVerInfo::FileVersion, "FileVersion"},           {&TVerInfo::InternalName, "InternalName"},
        {&TVerInfo::LegalCopyright, "LegalCopyright"},     {&TVerInfo::LegalTradeMarks, "LegalTradeMarks"},
        {&TVerInfo::OriginalFileName, "OriginalFileName"}, {&TVerInfo::ProductName, "ProductName"},
        {&TVerInfo::ProductVersion, "ProductVersion"},     {&TVerInfo::Comments, "Comments"},
    };
    for (const auto& [value, key] : kValues) {
        EXPECT_EQ((tagged.*value)(), "<" + key + ">");
        EXPECT_EQ((plain.*value)(), "") << key;  // this system's programs carry no version texts
    }
}

}  // namespace
}  // namespace quorio
