#include "pdf/document/pages/page_printing.h"

#include "base/errors.h"
#include "base/unicode.h"
#include "pdf/render/postscript_printer.h"
#include "support/bitmaps.h"
#include "support/loaded_document.h"

namespace quorio::testing {
namespace {

using namespace pdf;

/// Its sheets are 10 by 2 pixels, and it notes how many of each one's first row are black.
class CountingPrinter final : public TEnginePrinter {
public:
    double GetDPI() const override { return 72; }
    platform::DrawingTarget Canvas() override { return &FSheet; }
    TPoint PageSize() const override { return {10, 2}; }
    // Counts first and wipes afterwards, since the next page is drawn on the same bitmap.
    void NewPage() override {
        int black = 0;
        for (int x = 0; x < 10; ++x) black += FSheet.Pixel(x, 0) == platform::kBlack;
        Sheets += std::to_string(black);
        FSheet.Fill(platform::kWhite);
    }

    std::string Sheets;

private:
    platform::TBitmap FSheet = WhitePage(10, 2);
};

/// Five pages of 5 by 1 points, each with a bar as long as its number.
class PagePrinting : public ::testing::Test {
protected:
    PagePrinting() {
        Document.CreateBlank();
        // The blank document brings page 1, these four follow it, and page 1 is then given their
        // size.
        Pages.NewPages(2, 4, 5, 1);
        SetPageBoxes(*Pages.GetPage(1), 5, 1);
        for (int page = 1; page <= 5; ++page) {
            Pages.SetPage(page);
            Pages.SetContent("0 0 " + std::to_string(page) + " 1 re f");
        }
    }

    std::string Printed(std::u16string_view ranges, const PagePrintSettings& settings = {}) {
        CountingPrinter printer;
        RenderPageToPrinter(Pages, printer, ranges, settings);
        // A sheet is noted when the next one begins, so the last needs this extra call. If no page
        // was printed, it notes an empty sheet as "0".
        printer.NewPage();
        return printer.Sheets;
    }

    TPDFDocument Document;
    TPDFPageTree& Pages = Document.PageTree();
};

// A falling range prints backwards, a repeated page prints again, and the lower-case "odd" selects
// nothing.
TEST_F(PagePrinting, PrintsThePagesThatAreNamed) {
    for (const auto& [ranges, sheets] : {std::pair{"All", "12345"},
                                         {"Odd", "135"},
                                         {"Even", "24"},
                                         {"Odd1-6", "135"},
                                         {"Even 5-1", "42"},
                                         {"3,1,3", "313"},
                                         {"odd", "0"}}) {
        EXPECT_EQ(Printed(Utf8ToUtf16(ranges)), sheets) << ranges;
    }
    // A page of 5 by 1 on a sheet of 10 by 2 grows twofold, so the bar of page 2 covers 4 pixels.
    EXPECT_EQ(Printed(u"2", {.Options = kPrintFitToPaper}), "4");
    EXPECT_EQ(Printed(u"2", {.Options = 3}), "2");
    EXPECT_THROW(Printed(u"2", {.VIZOFileName = "renderer"}), Exception);
}

TEST_F(PagePrinting, SpoolsPostScriptAndReportsProgress) {
    MemoryStream spool;
    PostScriptPrinter printer(spool);
    std::vector<int> reports;
    printer.OnProgress = [&](const PrintProgress& progress) { reports.push_back(progress.Value); };
    // Pages 4 to 2 are three pages; after the leading 1050 come the percentages 100/3, 200/3 and
    // 300/3, cut to whole numbers.
    RenderPageToPrinter(Pages, printer, 4, 2, {.GDIPlusSettings = {.ProgressWindow = 1}});
    printer.EndJob();
    EXPECT_EQ(reports, (std::vector{1050, 33, 66, 100}));
    EXPECT_TRUE(spool.Data().starts_with("%!PS") && Contains(spool.Data(), "%%Pages: 3\n"));
}

}  // namespace
}  // namespace quorio::testing
