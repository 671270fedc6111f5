#include "exchange/searchable_pdf.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "base/files.h"
#include "base/text.h"
#include "base/unicode.h"
#include "exchange/image_files.h"
#include "image/formats/jpeg.h"
#include "image/formats/png.h"
#include "platform/graphics/image_file.h"
#include "support/failures.h"
#include "support/images.h"
#include "support/pdf_text.h"
#include "support/run_tool.h"
#include "support/scratch_folder.h"

namespace quorio {
namespace {

using namespace testing;

/// Three white pages of 2 x 1 inches, the last without a resolution, and words for the first two.
class SearchablePDF : public ::testing::Test {
protected:
    SearchablePDF() {
        SaveToFile(ImageOf(600, 300, pf1bit, [](int, int) { return 1; }), Scan);
        SaveToFile(ImageOf(600, 300, pf8bit, [](int, int) { return 255; }), Scan);
        SaveToFile(TDIB(400, 200, pf1bit), Scan);
    }

    void Build(const TPDFInfo& info) { CreateSearchablePDF(Output, Scan, &Words, &info); }
    std::string Said(const std::string& tool, const std::string& option) {
        return RunTool({tool, option, Output}).Output;
    }
    /// Each page's size and each word's left and right edge, in whole points, as pdftotext finds them: "[144x72]"
    /// and "12-84>Größe</word>".
    std::string Layout() {
        const std::string boxes = RunTool({"pdftotext", "-bbox", Output, "-"}).Output;
        std::string found;
        for (const std::string_view line : SplitLines(boxes)) {
            const std::vector<std::string_view> fields = Split(line, '"');
            const auto number = [&](int index) {
                return std::to_string(std::lround(*ParseDouble(fields[2 * index + 1])));
            };
            if (Contains(line, "<page")) found += "[" + number(0) + "x" + number(1) + "]";
            if (Contains(line, "<word")) found += number(0) + "-" + number(2) + std::string(fields.back());
        }
        return found;
    }

    ScratchFolder Folder;
    std::string Scan = Folder.Path("scan.tif");
    std::string Output = Folder.Path("out.pdf");
    platform::XmlDocument Words = platform::XmlDocument::Parse(
        "<DOCUMENT> <p><w x='50' y='50' w='300' h='50'>Größe</w><w/></p> <!-- no page -->"
        "<p><w x='100' y='50' w='400' h='50'><c>t</c><c>wo</c></w></p></DOCUMENT>");
    /// For a scan of one page.
    platform::XmlDocument FirstPageWords =
        platform::XmlDocument::Parse("<document><p><w x='50' y='50' w='300' h='50'>Größe</w></p></document>");
};

TEST_F(SearchablePDF, WordsFillTheirBoxesUnseenAndASecondRunAppends) {
    Build({.FullPDFA = true, .Security = true});
    EXPECT_TRUE(Contains(Said("pdfinfo", "-meta"), "pdfaid"));
    EXPECT_TRUE(Contains(ReadFile(Output), "/FontFile2"));
    Build({});
    EXPECT_EQ(RunTool({"qpdf", "--check", Output}).ExitCode, 0);
    EXPECT_TRUE(ReadFile(Output).starts_with("%PDF-1.4"));

    const std::string run = "[144x72]12-84>Größe</word>[144x72]24-120>two</word>[144x72]";
    EXPECT_EQ(Layout(), run + run);

    for (const int page : {0, 3}) {
        TDIB image;
        LoadFromFile(image, Output, {.Page = page, .RenderingResolution = 72});
        EXPECT_EQ(PictureOf(image), Picture(72, std::string(144, '.')));
    }
}

// A file that claims PDF/A keeps the claim when pages are appended to it, so they conform too: their fonts are
// embedded, and it is not encrypted. A plain file stays plain, even where PDF/A is asked for.
TEST_F(SearchablePDF, AppendsToAPDFAFileOnlyWhatConforms) {
    const auto conforms = [&] {
        const std::string listing = RunTool({"pdffonts", Output}).Output;
        const std::vector<std::string_view> fonts = SplitLines(listing);
        bool allEmbedded = fonts.size() > 2;
        for (size_t i = 2; i < fonts.size(); ++i) {
            std::vector<std::string_view> columns = Split(fonts[i], ' ');
            std::erase(columns, std::string_view());
            allEmbedded &= columns.size() >= 5 && columns[columns.size() - 5] == "yes";
        }
        return allEmbedded && Contains(Said("pdfinfo", "-meta"), "pdfaid") &&
               Contains(ReadFile(Output), "/OutputIntents");
    };
    Build({.FullPDFA = true});
    ASSERT_TRUE(conforms());
    Build({});
    EXPECT_EQ(CountPagesFromFile(Output), 6);
    EXPECT_TRUE(conforms()) << RunTool({"pdffonts", Output}).Output;
    EXPECT_EQ(RunTool({"qpdf", "--check", Output}).ExitCode, 0);

    const std::string before = ReadFile(Output);
    EXPECT_EQ(ErrorOf([&] { Build({.Security = true}); }),
              "Unable to encrypt " + Output + ": it claims PDF/A, which allows no encryption");
    EXPECT_EQ(ReadFile(Output), before);
    // With PDF/A asked for, encryption is left out, as it is from a new file.
    Build({.FullPDFA = true, .Security = true});
    EXPECT_EQ(CountPagesFromFile(Output), 9);
    EXPECT_TRUE(conforms());
    EXPECT_FALSE(Contains(ReadFile(Output), "/Encrypt"));

    std::filesystem::remove(Output);
    Build({});
    Build({.FullPDFA = true});
    EXPECT_FALSE(Contains(Said("pdfinfo", "-meta"), "pdfaid"));
}

// A resolution that the page's event leaves at 0 counts as 200 dpi across, and down as the one across: the page and
// its words are sized by it, as for a scan that states none. The pages are 600 x 300, 600 x 300 and 400 x 200 pixels.
TEST_F(SearchablePDF, SizesAPageWhoseEventLeavesNoResolutionAsOneThatStatesNone) {
    const struct {
        int X;
        int Y;
        std::string Layout;
    } cases[] = {
        {0, 0, "[216x108]18-126>Größe</word>[216x108]36-180>two</word>[144x72]"},
        {150, 0, "[288x144]24-168>Größe</word>[288x144]48-240>two</word>[192x96]"},
        {0, 100, "[216x216]18-126>Größe</word>[216x216]36-180>two</word>[144x144]"},
    };
    for (const auto& given : cases) {
        std::filesystem::remove(Output);
        CreateSearchablePDF(Output, Scan, &Words, nullptr, [&](TDIB& image) {
            image.SetXResolution(given.X);
            image.SetYResolution(given.Y);
        });
        EXPECT_EQ(Layout(), given.Layout) << given.X << " x " << given.Y << " dpi";
    }
}

TEST_F(SearchablePDF, ShowsAFaxPageAsItsPhotometricTagSays) {
    const std::string minIsWhite("\x06\x01\x03\0\x01\0\0\0\0", 9);
    std::string scan = ReadFile(Scan);
    scan.at(scan.find(minIsWhite) + minIsWhite.size() - 1) = 1;
    Folder.Write("scan.tif", scan);
    Build({});
    TDIB image;
    LoadFromFile(image, Output);
    EXPECT_EQ(image.GetPixelValue(0, 0), image.GetBlackValue());
}

TEST_F(SearchablePDF, WritesOnlyTheInformationGiven) {
    // Each entry of the dictionary and the property of the metadata that mirrors it.
    const std::pair<std::string, std::string> kEntries[] = {{"Title:", "<dc:title"},
                                                            {"Author:", "<dc:creator"},
                                                            {"Subject:", "<dc:description"},
                                                            {"Keywords:", "<pdf:Keywords"},
                                                            {"Creator:", "<xmp:CreatorTool"}};
    Build({});
    const std::string bare = Said("pdfinfo", "-isodates");
    const std::string bareMetadata = Said("pdfinfo", "-meta");
    ASSERT_TRUE(Contains(bareMetadata, "<pdf:Producer")) << bareMetadata;
    for (const auto& [entry, property] : kEntries) {
        EXPECT_FALSE(Contains(bare, entry)) << bare;
        EXPECT_FALSE(Contains(bareMetadata, property)) << bareMetadata;
    }

    Output = Folder.Path("described.pdf");
    Build({.Title = "Report", .Author = "Ann"});
    const std::string described = Said("pdfinfo", "-isodates");
    const std::string metadata = Said("pdfinfo", "-meta");
    EXPECT_TRUE(Contains(described, "Report") && Contains(described, "Ann")) << described;
    EXPECT_TRUE(Contains(metadata, ">Report<") && Contains(metadata, ">Ann<")) << metadata;
    for (const auto& [entry, property] : std::span(kEntries).subspan(2)) {
        EXPECT_FALSE(Contains(described, entry)) << described;
        EXPECT_FALSE(Contains(metadata, property)) << metadata;
    }
}

// Pages appended to a file that describes itself only in its information dictionary: the metadata that the file is
// given says the same.
TEST_F(SearchablePDF, MetadataGivenToAFileAppendedToAgreesWithItsInformation) {
    Folder.Write("out.pdf",
                 PDFText({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
                          "<</Type/Page/Parent 2 0 R/MediaBox[0 0 100 100]>>",
                          "<</Title(Old report)/Author(Ann)/Subject(Bills)/Keywords(paid)/Creator(Scanner)>>"},
                         "/Info 4 0 R"));
    Build({});
    const std::string metadata = Said("pdfinfo", "-meta");
    for (const std::string_view value : {">Old report<", ">Ann<", ">Bills<", ">paid<", ">Scanner<"}) {
        EXPECT_TRUE(Contains(metadata, value)) << value << "\n" << metadata;
    }
    EXPECT_TRUE(Contains(Said("pdfinfo", "-isodates"), "Old report"));
}

TEST_F(SearchablePDF, NeverSavesWithoutThePasswordAskedForNorOverAFileItCannotRead) {
    TPDFInfo info{.Title = "Secret", .Security = true, .OwnerPassword = "owner", .AllowCopy = true};
    Build(info);
    Build(info);
    const std::string facts = Said("pdfinfo", "-isodates");
    EXPECT_TRUE(Contains(facts, "print:no copy:yes change:no") && Contains(facts, "Secret")) << facts;
    EXPECT_EQ(CountPagesFromFile(Output), 6);

    info.UserPassword = "user";
    const std::string before = ReadFile(Output);
    EXPECT_TRUE(Contains(ErrorOf([&] { Build(info); }), "code: 103"));
    EXPECT_EQ(ReadFile(Output), before);

    Folder.Write("out.pdf", "");
    Build(info);
    EXPECT_TRUE(Contains(ErrorOf([&] { Build({}); }), "code: 404"));
    Output = Folder.Path("missing/out.pdf");
    EXPECT_TRUE(ErrorOf([&] { Build({}); }).starts_with("Unable to save file " + Output + ": "));
}

/// Words that a simple font cannot encode, on one white page of 13 x 2 inches at 100 dpi, each 100 pixels wide and
/// 20 pixels of gap from the next; the last word has a character that no face has, and its box a fraction.
class WordsInAnyScript : public ::testing::TestWithParam<bool> {
protected:
    WordsInAnyScript() {
        TDIB page = ImageOf(1300, 200, pf1bit, [](int, int) { return 1; });
        page.SetXResolution(100);
        page.SetYResolution(100);
        SaveToFile(page, Scan);
    }

    void Build(std::string_view words) {
        const auto xml = platform::XmlDocument::Parse("<document><page>" + std::string(words) + "</page></document>");
        CreateSearchablePDF(Output, Scan, &xml, &Info);
    }

    /// The words that pdftotext finds, each with its left, right and bottom edge in points.
    std::vector<std::pair<std::string, std::vector<double>>> FoundWords() const {
        std::vector<std::pair<std::string, std::vector<double>>> found;
        const std::string boxes = RunTool({"pdftotext", "-bbox", Output, "-"}).Output;
        for (const std::string_view line : SplitLines(boxes)) {
            if (!Contains(line, "<word")) continue;
            const std::vector<std::string_view> fields = Split(line, '"');
            const std::string_view text = fields.back().substr(1, fields.back().find('<') - 1);
            found.emplace_back(text,
                               std::vector{*ParseDouble(fields[1]), *ParseDouble(fields[5]), *ParseDouble(fields[7])});
        }
        return found;
    }

    ScratchFolder Folder;
    std::string Scan = Folder.Path("scan.tif");
    std::string Output = Folder.Path("out.pdf");
    TPDFInfo Info{.FullPDFA = GetParam()};
};

TEST_P(WordsInAnyScript, AreFoundAtTheirBoxesApartFromEachOther) {
    // An ideograph whose glyph takes its advance from a component, and combining marks that advance not at all.
    const std::vector<std::string> words = {"Łódź", "αβγ", "Привет", "中文字",       "ﬁnd",
                                            "a≤b",  "𝄞𠀋", "䆡䆡䆡", "\u0301\u0308", "x\uA500y"};
    std::string xml;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string x = std::to_string(20 + 120 * i) + (i + 1 == words.size() ? ".5" : "");
        xml += "<w x='" + x + "' y='50' w='100' h='30'>" + words[i] + "</w>";
    }
    Build(xml);
    EXPECT_EQ(RunTool({"qpdf", "--check", Output}).ExitCode, 0);

    const auto found = FoundWords();
    ASSERT_EQ(found.size(), words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(found[i].first, words[i]);
        const std::vector<double> box = {(20 + 120 * i) * 0.72, (120 + 120 * i) * 0.72, 80 * 0.72};
        for (size_t edge = 0; edge < box.size(); ++edge) EXPECT_NEAR(found[i].second[edge], box[edge], 3) << words[i];
    }
    // MuPDF measures the characters by the lines and advances of the font programs.
    const std::string characters = RunTool({"mutool", "draw", "-F", "stext", Output}).Output;
    std::vector<double> rightEdges;
    for (const std::string_view line : SplitLines(characters)) {
        if (!Contains(line, "<char quad=")) continue;
        const std::vector<std::string_view> corners = Split(Split(line, '"')[1], ' ');
        EXPECT_NEAR(*ParseDouble(corners[1]), 50 * 0.72, 3) << line;
        EXPECT_NEAR(*ParseDouble(corners[7]), 80 * 0.72, 3) << line;
        rightEdges.push_back(*ParseDouble(corners[2]));
    }
    for (size_t i = 0; i < words.size(); ++i) {
        const double right = (120 + 120 * i) * 0.72;
        EXPECT_TRUE(std::ranges::any_of(rightEdges, [&](double edge) { return std::abs(edge - right) < 3; }))
            << words[i];
    }
    // MuPDF takes words apart only where it finds a space between them.
    const std::string mupdf = RunTool({"mutool", "draw", "-F", "txt", Output}).Output;
    EXPECT_TRUE(Contains(mupdf, "Łódź αβγ Привет 中文字 find a≤b 𝄞𠀋 䆡䆡䆡 \u0301\u0308 x\uA500y")) << mupdf;
}

TEST_P(WordsInAnyScript, OfTwoColumnsStayApart) {
    std::string xml;
    for (const int y : {20, 60}) {
        for (const int x : {20, 130, 700, 810}) {
            xml += "<w x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' w='100' h='30'>" +
                   (x < 500 ? "left" : "right") + std::to_string(y) + "</w>";
        }
    }
    Build(xml);
    // A space across the gap between the columns would make one line of their lines.
    const std::string mupdf = RunTool({"mutool", "draw", "-F", "txt", Output}).Output;
    EXPECT_TRUE(Contains(mupdf, "left20 left20\n")) << mupdf;
    EXPECT_FALSE(Contains(mupdf, "left20 right20")) << mupdf;
}

// Hebrew and Arabic, whose words an OCR gives in their order from the right, are read back in that order and apart:
// their glyphs go to the left. Word by word, pdftotext and MuPDF give each whole at its box, in the order it is read.
TEST_P(WordsInAnyScript, OfRightToLeftScriptsAreReadInTheirOrder) {
    // A number among such words goes with them, a space on each side.
    const std::vector<std::vector<std::string>> lines = {
        {"שלום", "עולם", "יפה"}, {"مرحبا", "بالعالم", "الجميل"}, {"ספר", "123", "בית"}};
    std::string xml;
    std::vector<std::pair<std::string, std::vector<double>>> boxes;
    for (size_t line = 0; line < lines.size(); ++line) {
        int right = 1000;
        for (const std::string& word : lines[line]) {
            const int width = 40 * static_cast<int>(Utf8ToUtf16(word).size());
            const int top = 10 + 60 * static_cast<int>(line);
            xml += "<w x='" + std::to_string(right - width) + "' y='" + std::to_string(top) + "' w='" +
                   std::to_string(width) + "' h='40'>" + word + "</w>";
            boxes.emplace_back(word, std::vector{(right - width) * 0.72, right * 0.72, (top + 40) * 0.72});
            right -= width + 20;
        }
    }
    Build(xml);
    const std::string mupdf = RunTool({"mutool", "draw", "-F", "txt", Output}).Output;
    for (const std::vector<std::string>& line : lines) {
        EXPECT_TRUE(Contains(mupdf, line[0] + " " + line[1] + " " + line[2] + "\n")) << mupdf;
    }
    const auto found = FoundWords();
    ASSERT_EQ(found.size(), boxes.size());
    for (const auto& [word, box] : boxes) {
        const auto at = std::ranges::find(found, word, [](const auto& entry) { return entry.first; });
        ASSERT_NE(at, found.end()) << word;
        for (size_t edge = 0; edge < box.size(); ++edge) EXPECT_NEAR(at->second[edge], box[edge], 3) << word;
    }
}

// Some of MuPDF's readers drop each character whose box reaches beyond the page by a hair, as a rounded scaling, or a
// descent or advance that the file gives rounded, may make it. The page is 936 x 144 points; "Far" takes a scaling of
// 250% and ends in a glyph whose advance the program gives a little wider than the file; "Flat", whose box has no
// height, is drawn at the smallest size a font takes, and must keep to the page at that size.
TEST_P(WordsInAnyScript, AtEveryEdgeStayOnThePage) {
    const struct {
        std::string Text;
        int X, Y, Width, Height;
    } words[] = {{"Top", 20, 0, 100, 30},        {"Edge", 140, 3, 100, 30},     {"Low", 20, 100, 100, 30},
                 {"Right", 1150, 60, 150, 40},   {"Bottom", 300, 150, 200, 50}, {"gjpqy", 520, 160, 150, 40},
                 {"Corner", 1100, 145, 200, 55}, {"Far", 1150, 5, 150, 42},     {"Flat", 700, 200, 60, 0}};
    std::string xml;
    size_t letters = 0;
    for (const auto& [text, x, y, width, height] : words) {
        xml += "<w x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' w='" + std::to_string(width) + "' h='" +
               std::to_string(height) + "'>" + text + "</w>";
        letters += text.size();
    }
    Build(xml);
    const auto found = FoundWords();
    ASSERT_EQ(found.size(), std::size(words));
    for (const auto& [text, x, y, width, height] : words) {
        const auto at = std::ranges::find(found, text, [](const auto& entry) { return entry.first; });
        ASSERT_NE(at, found.end()) << text;
        const std::vector<double> box = {x * 0.72, (x + width) * 0.72, (y + height) * 0.72};
        for (size_t edge = 0; edge < box.size(); ++edge) EXPECT_NEAR(at->second[edge], box[edge], 1) << text;
    }
    size_t characters = 0;
    const std::string stext = RunTool({"mutool", "draw", "-F", "stext", Output}).Output;
    for (const std::string_view line : SplitLines(stext)) {
        if (!Contains(line, "<char quad=")) continue;
        ++characters;
        const std::vector<std::string_view> corners = Split(Split(line, '"')[1], ' ');
        for (size_t corner = 0; corner < corners.size(); ++corner) {
            EXPECT_GE(*ParseDouble(corners[corner]), 0) << line;
            EXPECT_LE(*ParseDouble(corners[corner]), corner % 2 == 0 ? 936 : 144) << line;
        }
    }
    EXPECT_GE(characters, letters);
}

// A box that reaches beyond the page, as an OCR may give at a scan's edge, or lies beyond it, is moved onto the page
// and narrowed to it where it is wider: every letter of the word is found, where otherwise readers would drop those
// beyond the page. The page is 936 x 144 points.
TEST_P(WordsInAnyScript, BeyondThePageAreMovedOntoItWhole) {
    const struct {
        std::string Box;
        std::string Text;
        std::vector<double> Expected;  ///< left, right and bottom
    } words[] = {
        {"x='-50' y='10' w='100' h='30'", "Left", {0, 72, 28.8}},
        {"x='5000' y='10' w='100' h='30'", "Far", {864, 936, 28.8}},
        {"x='200' y='9000' w='100' h='30'", "Low", {144, 216, 144}},
        {"x='400' y='-20' w='100' h='30'", "High", {288, 360, 21.6}},
        {"x='-100' y='60' w='2000' h='40'", "Widest", {0, 936, 72}},
        {"x='500' y='-10' w='300' h='500'", "Tallest", {360, 576, 144}},
    };
    for (const auto& [box, text, expected] : words) {
        SCOPED_TRACE(text);
        std::filesystem::remove(Output);
        Build("<w " + box + ">" + text + "</w>");
        const auto found = FoundWords();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].first, text);
        for (size_t edge = 0; edge < expected.size(); ++edge) EXPECT_NEAR(found[0].second[edge], expected[edge], 1);
        const std::string mupdf = RunTool({"mutool", "draw", "-F", "stext", Output}).Output;
        size_t characters = 0;
        for (const std::string_view line : SplitLines(mupdf)) {
            if (!Contains(line, "<char quad=")) continue;
            ++characters;
            const std::vector<std::string_view> corners = Split(Split(line, '"')[1], ' ');
            for (size_t corner = 0; corner < corners.size(); ++corner) {
                EXPECT_GE(*ParseDouble(corners[corner]), 0) << line;
                EXPECT_LE(*ParseDouble(corners[corner]), corner % 2 == 0 ? 936 : 144) << line;
            }
        }
        EXPECT_EQ(characters, text.size());
    }
}

// A page of running text, as an OCR gives it: 50 lines of 12 words at 300 dpi, each box as high as its letters reach
// and as wide as they are, the words and gaps drawn at random. Its words take no more bytes each than those of the
// smallest files of other programs.
TEST_P(WordsInAnyScript, TakeLittleRoom) {
    const std::vector<std::string_view> words = Split(
        "The invoice of total payment is due within thirty days and the order number quantity price delivery to "
        "address customer we have received your letter from March about shipment goods which were sent by rail "
        "please find enclosed our account for",
        ' ');
    uint32_t state = 1;
    const auto random = [&] {
        state = (state * 1103515245 + 12345) % (1u << 31);
        return static_cast<int>(state >> 16);
    };
    std::string xml;
    int x = 0;
    for (int i = 0; i < 600; ++i) {
        const std::string word(words[random() % words.size()]);
        const bool rises = word.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZbdfhiklt") != std::string::npos;
        const bool falls = word.find_first_of("gjpqy") != std::string::npos;
        const int top = 150 + i / 12 * 60 + (rises ? 0 : 9) + random() % 3;
        const int width = static_cast<int>(word.size()) * 19 + random() % 9;
        x = i % 12 == 0 ? 150 : x;
        xml += "<w x='" + std::to_string(x) + "' y='" + std::to_string(top) + "' w='" + std::to_string(width) +
               "' h='" + std::to_string(21 + (rises ? 9 : 0) + (falls ? 9 : 0)) + "'>" + word + "</w>";
        x += width + 15 + random() % 15;
    }
    TDIB page = ImageOf(2550, 3300, pf1bit, [](int, int) { return 1; });
    page.SetXResolution(300);
    page.SetYResolution(300);
    std::filesystem::remove(Scan);
    SaveToFile(page, Scan);
    Build(xml);
    constexpr double kBytesAWord = 12.7;
    const std::string content =
        RunTool({"mutool", "show", "-be", Output, "trailer/Root/Pages/Kids/1/Contents/1"}).Output;
    EXPECT_LE(content.size(), 600 * kBytesAWord);
    EXPECT_EQ(FoundWords().size(), 600u);

    // PDF/A embeds the glyphs that it uses, and no more.
    const auto sizeOfOneWord = [&](bool pdfa) {
        std::filesystem::remove(Output);
        Info.FullPDFA = pdfa;
        Build("<w x='10' y='10' w='50' h='20'>One</w>");
        return ReadFile(Output).size();
    };
    EXPECT_LE(sizeOfOneWord(true), sizeOfOneWord(false) + 40 * 1024);
}

INSTANTIATE_TEST_SUITE_P(PlainAndPDFA, WordsInAnyScript, ::testing::Bool());

TEST(SearchableBoxes, MayHaveFractionsButNoOtherText) {
    ScratchFolder folder;
    const std::string scan = folder.Path("scan.tif");
    const std::string output = folder.Path("out.pdf");
    for (int page = 0; page < 2; ++page) SaveToFile(ImageOf(300, 100, pf1bit, [](int, int) { return 1; }), scan);
    const auto build = [&](std::string_view x) {
        const auto xml = platform::XmlDocument::Parse("<document><page/><page><w x='" + std::string(x) +
                                                      "' y='50.4' w='100.5' h='30'>Word</w></page></document>");
        CreateSearchablePDF(output, scan, &xml, nullptr);
    };
    build(" 100.5 ");
    // At 300 dpi: x 24.12, y 12.096, width 24.12 and height 7.2 points; the baseline is kept to a hundredth of a point
    // and the scaling to a tenth of a percent.
    EXPECT_TRUE(Contains(RunTool({"pdftotext", "-bbox", output, "-"}).Output,
                         "<word xMin=\"24.000000\" yMin=\"12.524000\" xMax=\"47.997505\" yMax=\"18.999000\">Word"));

    const std::string before = ReadFile(output);
    EXPECT_EQ(ErrorOf([&] { build("1OO"); }), "Word 1 (\"Word\") of page 2 has x=\"1OO\", which is not a number");
    EXPECT_EQ(ErrorOf([&] { build(""); }), "Word 1 (\"Word\") of page 2 has x=\"\", which is not a number");
    EXPECT_EQ(ErrorOf([&] { build("1e300"); }), "Word 1 (\"Word\") of page 2 has x=\"1e300\", which is out of range");
    EXPECT_EQ(ReadFile(output), before);
}

TEST_F(SearchablePDF, FailuresSayWhichFileAndPage) {
    Folder.Write("out.pdf", "Not a PDF");
    EXPECT_EQ(ErrorOf([&] { Build({}); }),
              "PDF parsing error code: 401 (Could not open input file) the file holds no PDF that can be read (the PDF "
              "to append to: \"" +
                  Output + "\")");
    Folder.Write("out.pdf", "");
    Folder.Write("scan.tif", "Not an image");
    EXPECT_EQ(ErrorOf([&] { Build({}); }), "Invalid graphic file type ! (the images: \"" + Scan + "\")");
    Folder.Write("scan.tif", "");
    EXPECT_EQ(ErrorOf([&] { Build({}); }),
              "Invalid graphic file type ! (the images: \"" + Scan + "\", which is empty)");

    // Two grey pages, the second of which is LZW data that cannot be decoded.
    TIFF* tiff = TIFFOpen(Scan.c_str(), "w");
    std::string white(64, '\xFF');
    for (const uint16_t compression : {COMPRESSION_NONE, COMPRESSION_LZW}) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 8);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 8);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 8);
        TIFFWriteRawStrip(tiff, 0, white.data(), std::ssize(white));
        TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    const std::string damaged = ErrorOf([&] { Build({}); });
    EXPECT_TRUE(damaged.ends_with(" (page 2 of the images: \"" + Scan + "\")")) << damaged;
}

/// A words file that cannot be meant as it reads fails, names the words file and the page, and leaves the target as it
/// was; the scan's pages are 300 dpi here, where a pixel is 0.24 points.
TEST_F(SearchablePDF, RefusesAWordsFileThatIsNotWhatItSays) {
    Build({});
    const std::string before = ReadFile(Output);
    const std::string wordsFile = Folder.Path("words.xml");
    const auto onPage2 = [](const std::string& word) {
        return "<document><page/><page>" + word + "</page></document>";
    };
    const auto nested = [](int depth) {
        std::string opened;
        std::string closed;
        for (int level = 0; level < depth; ++level) {
            opened += "<c>";
            closed += "</c>";
        }
        return opened + closed;
    };
    const struct {
        std::string Words;
        bool PDFA;
        std::string Error;
    } cases[] = {
        {onPage2("<w x='1' y='1' h='40'>a</w>"), false, "Word 1 (\"a\") of page 2 has no w"},
        {onPage2("<w/><w x='1' w='9' h='40'>b</w>"), true, "Word 2 (\"b\") of page 2 has no y"},
        {onPage2("<w x='1' y='1' w='1e9' h='40'>a</w>"), false,
         "Word 1 (\"a\") of page 2 has w=\"1e9\", which is out of range"},
        {onPage2("<w x='1' y='1' w='100' h='-40'>a</w>"), false,
         "Word 1 (\"a\") of page 2 has h=\"-40\", which is negative"},
        {onPage2("<w x='1' y='1' w='-100' h='40'>a</w>"), true,
         "Word 1 (\"a\") of page 2 has w=\"-100\", which is negative"},
        // The page's width, 144 points, over a letter a fifth of a point wide would be a scaling of 65,000 percent.
        {onPage2("<w x='1' y='1' w='2400' h='1'>i</w>"), true, "Word 1 (\"i\") of page 2 is too wide for its height"},
        // The scan has three pages; what a word without text would draw is nothing, which is no loss.
        {"<document><page/><page/><page/><page><w/><w x='1' y='1' w='9' h='40'>a</w></page></document>", true,
         "Word 2 (\"a\") of page 4 is on a page that the images do not have"},
        {onPage2("<w x='1' y='1' w='100' h='40'>a&nbsp;b</w>"), false, "Invalid XML: the entity &nbsp; is not defined"},
        {"<!DOCTYPE d [<!ENTITY e 'x'>]><document><page w='&e;'/></document>", false,
         "Invalid XML: the entity &e; is not defined"},
        {onPage2("<w x='1' y='1' w='100' h='40'>Gr\xF6\xDF"
                 "e</w>"),
         false, "Invalid XML: the text is not UTF-8"},
        {onPage2("<w x='1' y='1' w='100' h='40'>a</x>"), false, "Invalid XML: Start-end tags mismatch"},
        {"<page><!-- <document><a> --><w x='1' y='1' w='100' h='40'>a</w></pag>", false,
         "Invalid XML: Start-end tags mismatch"},
        {"", false, "Invalid XML: No document element found"},
        {onPage2("<w x='1' y='1' w='100' h='40'>" + nested(100000) + "</w>"), false, "The XML is nested too deeply"},
        {"<?xml version='1.0' encoding='windows-9999'?><document><page>Gr\xF6\xDF"
         "e</page></document>",
         false, "Cannot convert CP9999 to UTF-32LE"},
    };
    for (const auto& bad : cases) {
        Folder.Write("words.xml", bad.Words);
        // A failure of a word says its page itself; one of reading the file is named by its page.
        const bool isXml = !bad.Error.starts_with("Word ");
        const int page = Contains(bad.Words, "<page/><page>") ? 2 : 1;
        const std::string file = "the words: \"" + wordsFile + (bad.Words.empty() ? "\", which is empty" : "\"");
        const std::string named = isXml ? " (page " + std::to_string(page) + " of " + file + ")" : " (" + file + ")";
        EXPECT_EQ(ErrorOf([&] {
                      const platform::XmlDocument words = ReadWordsFile(wordsFile);
                      const TPDFInfo info{.FullPDFA = bad.PDFA};
                      CreateSearchablePDF(Output, Scan, &words, &info, {}, wordsFile);
                  }),
                  bad.Error + named)
            << bad.Words;
        EXPECT_EQ(ReadFile(Output), before) << bad.Words;
    }
    // What is well said is read as it was meant: XML's own entities, characters, and a code page that is declared.
    Folder.Write("words.xml",
                 "<?xml version='1.0' encoding='windows-1252'?><document><page>"
                 "<w x='50' y='50' w='300' h='50'>&lt;Gr\xF6"
                 "&#xDF;e&amp;&gt;</w></page></document>");
    const platform::XmlDocument words = ReadWordsFile(wordsFile);
    EXPECT_EQ(words.Root().Children()[0].Children()[0].Text(), "<Größe&>");
}

/// A fax page drawn by libtiff's own coder: diagonals and blocks, 640 x 300 pixels at 72 dpi, so that a page of the
/// PDF at 72 dpi shows it pixel for pixel.
struct FaxScan {
    int RowsPerStrip = 0;  ///< 0: one strip
    int FillOrder = FILLORDER_MSB2LSB;
    int Photometric = PHOTOMETRIC_MINISWHITE;

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 300;

    static bool IsBlack(int x, int y) { return (x + 2 * y) % 37 < 3 || (x / 40 + y / 25) % 5 == 0; }

    /// Written to `fileName`, with the coded strips as a reader of the PDF gets them.
    std::vector<std::string> Write(const std::string& fileName) const {
        TIFF* tiff = TIFFOpen(fileName.c_str(), "w");
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kHeight);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, Photometric);
        TIFFSetField(tiff, TIFFTAG_FILLORDER, FillOrder);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, RowsPerStrip > 0 ? RowsPerStrip : kHeight);
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 72.0);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 72.0);
        std::vector<uint8_t> row(kWidth / 8);
        for (int y = 0; y < kHeight; ++y) {
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < kWidth; ++x) {
                if (IsBlack(x, y) == (Photometric == PHOTOMETRIC_MINISWHITE)) row[x / 8] |= 0x80 >> x % 8;
            }
            TIFFWriteScanline(tiff, row.data(), y, 0);
        }
        TIFFClose(tiff);

        tiff = TIFFOpen(fileName.c_str(), "r");
        std::vector<std::string> strips(TIFFNumberOfStrips(tiff));
        for (uint32_t i = 0; i < strips.size(); ++i) {
            strips[i].resize(TIFFGetStrileByteCount(tiff, i));
            TIFFReadRawStrip(tiff, i, strips[i].data(), std::ssize(strips[i]));
            if (FillOrder == FILLORDER_LSB2MSB) {
                TIFFReverseBits(reinterpret_cast<uint8_t*>(strips[i].data()), std::ssize(strips[i]));
            }
        }
        TIFFClose(tiff);
        return strips;
    }
};

/// Where the picture is dark; `isBlack` says for each pixel.
std::string Ink(int width, int height, const std::function<bool(int, int)>& isBlack) {
    std::string ink;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) ink += isBlack(x, y) ? '#' : '.';
    }
    return ink;
}

std::string InkOf(const platform::TBitmap& picture) {
    return Ink(picture.Width(), picture.Height(), [&](int x, int y) { return (picture.Pixel(x, y) & 0xFF) < 128; });
}

std::string InkOf(const TDIB& image) {
    return Ink(image.Width(), image.Height(),
               [&](int x, int y) { return image.GetPixelValue(x, y) == image.GetBlackValue(); });
}

/// `file` with the value of `tag` in its first directory replaced by one LONG.
std::string Retagged(std::string file, uint16_t tag, uint32_t value) {
    const auto at = [&](size_t offset, auto value) {
        std::memcpy(&value, file.data() + offset, sizeof(value));
        return value;
    };
    const uint32_t directory = at(4, uint32_t{});
    for (size_t entry = directory + 2; entry < directory + 2 + 12 * size_t{at(directory, uint16_t{})}; entry += 12) {
        if (at(entry, uint16_t{}) != tag) continue;
        const std::array<uint32_t, 2> longOne{TIFF_LONG, 1};
        file.replace(entry + 2, 2, reinterpret_cast<const char*>(&longOne[0]), 2);
        file.replace(entry + 4, 4, reinterpret_cast<const char*>(&longOne[1]), 4);
        file.replace(entry + 8, 4, reinterpret_cast<const char*>(&value), 4);
        return file;
    }
    throw std::logic_error("no such tag");
}

/// What becomes of the strip of a page once it is written.
enum class StripChange {
    None,
    Spoilt,     ///< a run of zeros in its middle, so that it no longer decodes whole
    Unmarked,   ///< the end mark after its last row lost, as some writers leave it out, with zeros in its place
    Shortened,  ///< the page said to end 100 rows before its strip does
};

/// Clears the last two bits that are set in `strip`, which are those of the two codes of its end mark.
void ClearEndMark(std::string& strip) {
    for (int cleared = 0, bit = static_cast<int>(strip.size()) * 8 - 1; cleared < 2; --bit) {
        const auto mask = static_cast<char>(0x80 >> bit % 8);
        if ((strip.at(bit / 8) & mask) == 0) continue;
        strip[bit / 8] = static_cast<char>(strip[bit / 8] & ~mask);
        ++cleared;
    }
}

// A Group 4 page of one strip goes into the PDF as it is coded, in either fill order, and with or without the mark that
// ends its data. One of several strips, which would become one picture in the PDF all the same, one that is not black
// on white, and one that does not decode whole are decoded and coded again. Either way every reader shows the page
// that it showed before.
TEST_F(SearchablePDF, PutsAFaxPageInAsItIsCodedWhereReadersShowTheSamePage) {
    const struct {
        const char* Name;
        FaxScan Scan;
        StripChange Change;
        bool AsCoded;
    } cases[] = {
        {"one strip", {}, StripChange::None, true},
        {"one strip in reversed fill order", {0, FILLORDER_LSB2MSB}, StripChange::None, true},
        {"one strip without its end mark", {}, StripChange::Unmarked, true},
        {"one strip that codes more rows than the page has", {}, StripChange::Shortened, true},
        {"four strips in reversed fill order", {80, FILLORDER_LSB2MSB}, StripChange::None, false},
        {"nineteen strips, small enough to stand in the page", {16, FILLORDER_LSB2MSB}, StripChange::None, false},
        {"black on white as zeros", {80, FILLORDER_MSB2LSB, PHOTOMETRIC_MINISBLACK}, StripChange::None, false},
        {"a damaged strip", {}, StripChange::Spoilt, false},
    };
    for (const auto& [name, fax, change, asCoded] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove(Output);
        std::vector<std::string> strips = fax.Write(Scan);
        if (change != StripChange::None) {
            std::string file = ReadFile(Scan);
            const size_t strip = file.find(strips[0]);
            ASSERT_NE(strip, std::string::npos);
            if (change == StripChange::Spoilt) {
                std::fill_n(file.begin() + static_cast<ptrdiff_t>(strip + strips[0].size() / 2), 12, '\0');
            } else if (change == StripChange::Shortened) {
                file = Retagged(file, TIFFTAG_IMAGELENGTH, FaxScan::kHeight - 100);
            } else {
                ClearEndMark(strips[0]);
                file.replace(strip, strips[0].size(), strips[0]);
            }
            Folder.Write("scan.tif", file);
        }
        TDIB expected;
        LoadFromFile(expected, Scan);
        if (change != StripChange::Spoilt) {
            const int height = change == StripChange::Shortened ? FaxScan::kHeight - 100 : FaxScan::kHeight;
            ASSERT_EQ(InkOf(expected), Ink(FaxScan::kWidth, height, FaxScan::IsBlack));
        }

        // A page's event may change the image, so with one the page is always decoded and coded again.
        const std::string recoded = Folder.Path("recoded.pdf");
        std::filesystem::remove(recoded);
        CreateSearchablePDF(recoded, Scan, &FirstPageWords, nullptr, [](TDIB&) {});
        CreateSearchablePDF(Output, Scan, &FirstPageWords, nullptr);
        EXPECT_EQ(RunTool({"qpdf", "--check", Output}).ExitCode, 0);
        const std::string pdf = RunTool({"qpdf", "--qdf", Output, "-"}).Output;
        EXPECT_EQ(
            std::all_of(strips.begin(), strips.end(), [&](const std::string& strip) { return Contains(pdf, strip); }),
            asCoded);

        TDIB ours;
        LoadFromFile(ours, Output, {.RenderingResolution = 72});
        EXPECT_EQ(InkOf(ours), InkOf(expected)) << "our reader";
        // The peers draw a picture at its own resolution a little differently, but the same for both files.
        for (const std::string& file : {Output, recoded}) {
            const std::string poppler = Folder.Path("poppler");
            ASSERT_EQ(RunTool({"pdftoppm", "-r", "72", "-png", "-singlefile", file, poppler}).ExitCode, 0);
            ASSERT_EQ(RunTool({"mutool", "draw", "-r", "72", "-o",
                               poppler + "-" + (file == Output ? "new" : "old") + "-mupdf.png", file, "1"})
                          .ExitCode,
                      0);
            std::filesystem::rename(poppler + ".png", poppler + "-" + (file == Output ? "new" : "old") + ".png");
        }
        for (const std::string reader : {"", "-mupdf"}) {
            EXPECT_EQ(ReadFile(Folder.Path("poppler-new" + reader + ".png")) ==
                              ReadFile(Folder.Path("poppler-old" + reader + ".png")) ||
                          InkOf(platform::DecodeImage(ReadFile(Folder.Path("poppler-new" + reader + ".png")))) ==
                              InkOf(platform::DecodeImage(ReadFile(Folder.Path("poppler-old" + reader + ".png")))),
                      true)
                << (reader.empty() ? "pdftoppm" : "mutool");
        }
    }
}

long PeakKibibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The size of a page and the length of its strip are only what the file says. A page that no image can hold fails as
// it does when it is decoded, and a strip is never taken to be longer than the file that holds it.
TEST_F(SearchablePDF, TakesAFaxPageAsItIsCodedOnlyAsFarAsTheFileHoldsIt) {
    FaxScan{}.Write(Scan);
    const std::string sound = ReadFile(Scan);
    const auto decoded = [&] { CreateSearchablePDF(Output, Scan, &FirstPageWords, nullptr, [](TDIB&) {}); };
    const auto asCoded = [&] { CreateSearchablePDF(Output, Scan, &FirstPageWords, nullptr); };

    std::string huge = Retagged(Retagged(sound, TIFFTAG_IMAGEWIDTH, 200000), TIFFTAG_IMAGELENGTH, 100000);
    Folder.Write("scan.tif", Retagged(huge, TIFFTAG_ROWSPERSTRIP, 100000));
    const std::string tooLarge = ErrorOf(decoded);
    EXPECT_TRUE(Contains(tooLarge, "too large")) << tooLarge;
    EXPECT_EQ(ErrorOf(asCoded), tooLarge);

    Folder.Write("scan.tif", Retagged(sound, TIFFTAG_STRIPBYTECOUNTS, 0x7FFF0000));
    const long peak = PeakKibibytes();
    const std::string cut = ErrorOf(asCoded);
    EXPECT_LT(PeakKibibytes() - peak, 256 * 1024) << "kibibytes more at the peak";
    EXPECT_EQ(cut, ErrorOf(decoded));
}

/// The colour of every `step`th pixel, from the middle of the first square of `step` pixels, row by row, as a file of
/// any image format decodes.
std::vector<platform::Argb> ColoursOf(std::string_view file, int step = 1) {
    const platform::TBitmap picture = platform::DecodeImage(file);
    std::vector<platform::Argb> row(static_cast<size_t>(picture.Width()));
    std::vector<platform::Argb> colours;
    for (int y = step / 2; y < picture.Height(); y += step) {
        picture.ReadColours(y, 0, row);
        for (int x = step / 2; x < picture.Width(); x += step) colours.push_back(row[static_cast<size_t>(x)]);
    }
    return colours;
}

/// The colours of the first page of a PDF of 72 dpi as each reader draws it, one a pixel of the page's image.
/// Poppler smooths a picture drawn at less than four times its size, so it draws at four times and is sampled.
std::map<std::string, std::vector<platform::Argb>> Drawings(ScratchFolder& folder, const std::string& pdf) {
    const std::string poppler = folder.Path("poppler");
    const std::string mupdf = folder.Path("mupdf.png");
    EXPECT_EQ(RunTool({"pdftoppm", "-r", "288", "-png", "-singlefile", pdf, poppler}).ExitCode, 0);
    EXPECT_EQ(RunTool({"mutool", "draw", "-r", "72", "-o", mupdf, pdf, "1"}).ExitCode, 0);
    TDIB ours;
    LoadFromFile(ours, pdf, {.RenderingResolution = 72});
    MemoryStream png;
    SavePNGToStream(ours, png);
    return {{"pdftoppm", ColoursOf(ReadFile(poppler + ".png"), 4)},
            {"mutool", ColoursOf(ReadFile(mupdf))},
            {"our reader", ColoursOf(png.Data())}};
}

TEST_F(SearchablePDF, PutsAJpegPageInAsItIsCodedAndReadersDrawItsVeryPixels) {
    TDIB grey = ImageOf(160, 120, pf8bit, [](int x, int y) { return (x * 7 + y * y * 3) % 256; });
    TDIB colour =
        ImageOf(160, 120, pf24bit, [](int x, int y) { return ((x * 5) % 256) << 16 | ((y * 9) % 256) << 8 | (x ^ y); });
    const struct {
        const char* Name;
        const TDIB& Image;
        bool Progressive;
    } cases[] = {{"grey", grey, false}, {"colour", colour, false}, {"progressive colour", colour, true}};
    for (TDIB* image : {&grey, &colour}) {
        image->SetXResolution(72);
        image->SetYResolution(72);
    }
    for (const auto& [name, image, progressive] : cases) {
        SCOPED_TRACE(name);
        const std::string jpeg = Folder.Path("scan.jpg");
        SaveJPEGToFile(image, jpeg, progressive, 50);
        std::filesystem::remove(Output);
        CreateSearchablePDF(Output, jpeg, &FirstPageWords, nullptr);
        EXPECT_EQ(RunTool({"qpdf", "--check", Output}).ExitCode, 0);
        EXPECT_TRUE(Contains(ReadFile(Output), ReadFile(jpeg)));
        const std::vector<platform::Argb> expected = ColoursOf(ReadFile(jpeg));
        for (const auto& [reader, drawing] : Drawings(Folder, Output)) {
            EXPECT_TRUE(drawing == expected) << reader;
        }
    }
}

// A page of sixteen colours or fewer goes in without loss at whatever depth it comes: sixteen greys of a palette,
// sixteen of an 8-bit grey file (as a PNG of 4-bit greys loads), five greys or sixteen colours of a 24-bit file. One
// of more greys, in 24 bits, goes in as grey.
TEST_F(SearchablePDF, KeepsAPageOfFewColoursWithoutLossAndOneOfGreysAsGrey) {
    const auto grey = [](int level) { return level * 0x010101; };
    const auto pattern = [](int x, int y, int count) { return (x / 8 + y / 6 + (x * y) % 3) % count; };
    const struct {
        const char* Name;
        TPixelFormat Format;
        std::function<int(int, int)> ValueAt;
        bool Lossless;
    } cases[] = {
        {"a palette of sixteen greys", pf4bit, [&](int x, int y) { return pattern(x, y, 16); }, true},
        {"sixteen greys of 8 bits", pf8bit, [&](int x, int y) { return pattern(x, y, 16) * 17; }, true},
        {"five greys of 24 bits", pf24bit, [&](int x, int y) { return grey(pattern(x, y, 5) * 60); }, true},
        {"sixteen colours of 24 bits", pf24bit, [&](int x, int y) { return pattern(x, y, 16) * 0x0F2B47; }, true},
        {"all greys of 24 bits", pf24bit, [&](int x, int y) { return grey((x + 3 * y) % 256); }, false},
    };
    for (const auto& [name, format, valueAt, lossless] : cases) {
        SCOPED_TRACE(name);
        TDIB scan = ImageOf(1200, 900, format, valueAt);
        for (int level = 0; format == pf4bit && level < 16; ++level) {
            const auto value = static_cast<uint8_t>(level * 17);
            scan.SetPaletteEntry(level, {value, value, value, 0});
        }
        scan.SetXResolution(72);
        scan.SetYResolution(72);
        const std::string png = Folder.Path("scan.png");
        SavePNGToFile(scan, png);
        std::filesystem::remove(Output);
        CreateSearchablePDF(Output, png, &FirstPageWords, nullptr);
        EXPECT_EQ(RunTool({"qpdf", "--check", Output}).ExitCode, 0);
        if (!lossless) {
            const std::string images = RunTool({"pdfimages", "-list", Output}).Output;
            EXPECT_TRUE(Contains(images, " gray ") && Contains(images, " jpeg ")) << images;
            continue;
        }
        // The PNG's own compressed data, and a little for the page, its words and their font.
        EXPECT_LE(FileStream(Output).Size(), FileStream(png).Size() * 6 / 5 + 4096);
        const std::vector<platform::Argb> expected = ColoursOf(ReadFile(png));
        for (const auto& [reader, drawing] : Drawings(Folder, Output)) EXPECT_TRUE(drawing == expected) << reader;
    }
}

}  // namespace
}  // namespace quorio
