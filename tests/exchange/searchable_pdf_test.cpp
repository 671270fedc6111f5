#include "exchange/searchable_pdf.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/files.h"
#include "base/text.h"
#include "exchange/image_files.h"
#include "support/failures.h"
#include "support/images.h"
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

    ScratchFolder Folder;
    std::string Scan = Folder.Path("scan.tif");
    std::string Output = Folder.Path("out.pdf");
    platform::XmlDocument Words = platform::XmlDocument::Parse(
        "<DOCUMENT> <p><w x='50' y='50' w='300' h='50'>Größe</w><w/></p> <!-- no page -->"
        "<p><w x='100' y='50' w='400' h='50'><c>t</c><c>wo</c></w></p></DOCUMENT>");
};

TEST_F(SearchablePDF, WordsFillTheirBoxesUnseenAndASecondRunAppends) {
    Build({.FullPDFA = true, .Security = true});
    EXPECT_TRUE(Contains(Said("pdfinfo", "-meta"), "pdfaid"));
    EXPECT_TRUE(Contains(ReadFile(Output), "/FontFile2"));
    Build({});
    EXPECT_EQ(RunTool({"qpdf", "--check", Output}).ExitCode, 0);
    EXPECT_TRUE(ReadFile(Output).starts_with("%PDF-1.4"));

    const std::string boxes = RunTool({"pdftotext", "-bbox", Output, "-"}).Output;
    std::string found;
    for (const std::string_view line : SplitLines(boxes)) {
        const std::vector<std::string_view> fields = Split(line, '"');
        const auto number = [&](int index) { return std::to_string(std::lround(*ParseDouble(fields[2 * index + 1]))); };
        if (Contains(line, "<page")) found += "[" + number(0) + "x" + number(1) + "]";
        if (Contains(line, "<word")) found += number(0) + "-" + number(2) + std::string(fields.back());
    }
    const std::string run = "[144x72]12-84>Größe</word>[144x72]24-120>two</word>[144x72]";
    EXPECT_EQ(found, run + run);

    for (const int page : {0, 3}) {
        TDIB image;
        LoadFromFile(image, Output, {.Page = page, .RenderingResolution = 72});
        EXPECT_EQ(PictureOf(image), Picture(72, std::string(144, '.')));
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
    const std::string kEntries[] = {"Title:", "Author:", "Subject:", "Keywords:", "Creator:"};
    Build({});
    const std::string bare = Said("pdfinfo", "-isodates");
    for (const std::string& entry : kEntries) EXPECT_FALSE(Contains(bare, entry)) << bare;

    Output = Folder.Path("described.pdf");
    Build({.Title = "Report", .Author = "Ann"});
    const std::string described = Said("pdfinfo", "-isodates");
    EXPECT_TRUE(Contains(described, "Report") && Contains(described, "Ann")) << described;
    for (const std::string& entry : {kEntries[2], kEntries[3], kEntries[4]})
        EXPECT_FALSE(Contains(described, entry)) << described;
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

}  // namespace
}  // namespace quorio
