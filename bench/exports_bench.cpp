// What a host waits for: whole calls of the C interface, on documents that are made for the purpose.
//
// The benchmarks that take a size show how the cost grows with it. It should grow in step, and for one page of a long
// document hardly at all.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "quorio/quorio.h"
#include "support/icc_profiles.h"
#include "support/pages.h"
#include "support/pdf_text.h"
#include "support/scratch_folder.h"

namespace quorio {
namespace {

constexpr int kDpi = 300;
constexpr int kJpegQuality = 80;

/// A failed call is quick, and would pass for a good time.
void Check() {
    if (*quorio_last_error() != '\0') throw std::runtime_error(quorio_last_error());
}

/// An instance, and a folder for its files.
struct Host {
    Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host() { IO_Done(Io); }

    std::string FaxFile(const TDIB& page, int pages) const {
        std::string file = Folder.Path("scan.tif");
        for (int i = 0; i < pages; ++i) IO_SaveTIFImage(Io, page.Handle(), file.c_str(), QUORIO_TIFF_GROUP4);
        Check();
        return file;
    }

    void Render(const std::string& file, int page, int dpi = kDpi) const {
        const quorio_image image = IO_LoadPDFImage(Io, file.c_str(), page, dpi);
        Check();
        IO_FreeImage(Io, image);
    }

    const quorio_instance Io = IO_Init("", "");
    const testing::ScratchFolder Folder;
};

/// Waits until the file's stamps are old enough to prove its state, as those of a document that a host shows mostly
/// are: then a call finds the document kept for the file by its name alone.
void Settle(const std::string& file) {
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) throw std::runtime_error("no file " + file);
    const std::chrono::seconds changed(std::max(status.st_mtim.tv_sec, status.st_ctim.tv_sec) + 1);
    std::this_thread::sleep_until(std::chrono::system_clock::time_point(changed) + std::chrono::milliseconds(3100));
}

/// A4 pages that are full of text.
std::string Book(int pages) {
    std::string text = "BT /F1 10 Tf 12 TL 60 790 Td\n";
    for (int line = 0; line < 60; ++line) {
        text += "(Pack my box with five dozen liquor jugs, and send it by the quickest van to number 1234567890.) '\n";
    }
    std::vector<std::string> objects{"<</Type/Catalog/Pages 2 0 R>>", "", testing::StreamText(text + "ET"),
                                     "<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>"};
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        objects.emplace_back(
            "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 3 0 R/Resources<</Font<</F1 4 0 R>>>>>>");
        kids += std::to_string(objects.size()) + " 0 R ";
    }
    objects[1] = "<</Type/Pages/Count " + std::to_string(pages) + "/Kids[" + kids + "]>>";
    return testing::PDFText(objects);
}

/// An A2 sheet, four A4 pages wide and high, of text in columns: four times the rows and the pixels of a page.
std::string Sheet() {
    std::string text = "BT /F1 10 Tf 12 TL\n";
    for (int column = 0; column < 2; ++column) {
        text += "1 0 0 1 " + std::to_string(60 + 560 * column) + " 1630 Tm\n";
        for (int line = 0; line < 130; ++line) {
            text += "(Pack my box with five dozen liquor jugs, and send it by the quickest van.) '\n";
        }
    }
    const std::string sheet =
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 1191 1684]/Contents 4 0 R/Resources<</Font<</F1 5 0 R>>>>>>";
    return testing::PDFText({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>", sheet,
                             testing::StreamText(text + "ET"), "<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>"});
}

/// An A4 page of a figure: a grid of thin rules, curves stroked and filled, a tinted band that keeps it in colour, a
/// mesh of translucent shapes and bars of shadings.
std::string Figure() {
    std::ostringstream content;
    content << "0.2 w 0 0 1 RG\n";
    for (int i = 0; i <= 100; ++i) {
        const int at = 50 + 5 * i;
        content << at << " 100 m " << at << " 600 l S 50 " << 100 + 5 * i << " m 550 " << 100 + 5 * i << " l S\n";
    }
    content << "1 w 0 g\n";
    for (int i = 0; i < 60; ++i) {
        const int x = 60 + 8 * i;
        content << x << " 300 m " << x << " 400 " << 100 + 8 * i << " 500 " << x << " 700 c S " << x << " 720 m "
                << 64 + 8 * i << " 740 " << x << " 750 c h f\n";
    }
    content << "0.9 0.95 1 rg 50 760 500 40 re f\n";
    // A mesh of small translucent quadrilaterals with thick edges, as plotting programs draw surfaces.
    content << "q /Faint gs 0.75 g 1.5 w 3.6 M\n";
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 40; ++column) {
            const double x = 60 + 12 * column + 0.3 * row;
            const double y = 20 + 3.5 * row + 0.1 * column;
            content << x << ' ' << y << " m " << x + 12 << ' ' << y + 0.4 << " l " << x + 12.2 << ' ' << y + 3.9
                    << " l " << x + 0.1 << ' ' << y + 3.4 << " l h B\n";
        }
    }
    // Bars painted with axial shadings of sampled functions, each its own.
    content << "Q\n";
    for (int bar = 0; bar < 24; ++bar) {
        content << "q " << 60 + 20 * bar << " 100 10 150 re W n /S" << bar << " sh Q\n";
    }
    std::string shadings;
    std::vector<std::string> objects{"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>", "",
                                     testing::StreamText(content.str())};
    for (int bar = 0; bar < 24; ++bar) {
        std::string samples;
        for (int i = 0; i < 1000; ++i) {
            samples += {static_cast<char>(i * 255 / 999), static_cast<char>((bar * 10 + i) % 256), char(0x80)};
        }
        const int function = static_cast<int>(objects.size()) + 1;
        objects.push_back(
            testing::StreamText(samples, "/FunctionType 0/Domain[0 1]/Range[0 1 0 1 0 1]/Size[1000]/BitsPerSample 8"));
        objects.push_back("<</ShadingType 2/ColorSpace/DeviceRGB/Coords[0 100 0 250]/Function " +
                          std::to_string(function) + " 0 R/Extend[true true]>>");
        shadings += "/S" + std::to_string(bar) + ' ' + std::to_string(objects.size()) + " 0 R";
    }
    objects[2] =
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R/Resources<</ExtGState<</Faint"
        "<</ca 0.75>>>>/Shading<<" +
        shadings + ">>>>>>";
    return testing::PDFText(objects);
}

/// A page that holds a chart in a colour space of its own: bands of a few flat colours, converted through an ICC
/// profile, in a document that is opened again for each page, as a host does.
std::string ProfiledChart() {
    constexpr int kWidth = 1200, kHeight = 800;
    std::string pixels;
    pixels.reserve(size_t{3} * kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int band = (x / 90 + y / 70) % 5;
            pixels += {static_cast<char>(40 * band), static_cast<char>(200 - 30 * band), static_cast<char>(90 + band)};
        }
    }
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 1.8);
    cmsToneCurve* curves[] = {curve, curve, curve};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
    const std::string profile = testing::BytesOf(cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves));
    cmsFreeToneCurve(curve);
    return testing::PDFText(
        {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
         "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R/Resources<</XObject<</Chart 5 0 R>>>>>>",
         testing::StreamText("q 500 0 0 333 50 400 cm /Chart Do Q"),
         testing::StreamText(pixels, "/Type/XObject/Subtype/Image/Width " + std::to_string(kWidth) + "/Height " +
                                         std::to_string(kHeight) + "/BitsPerComponent 8/ColorSpace[/ICCBased 6 0 R]"),
         testing::StreamText(profile, "/N 3")});
}

std::string WordBoxes(int pages, int wordsOnPage) {
    constexpr int kWordsInLine = 50;
    std::string page = "<page>";
    for (int i = 0; i < wordsOnPage; ++i) {
        page += "<word x='" + std::to_string(i % kWordsInLine * 24) + "' y='" + std::to_string(i / kWordsInLine * 4) +
                "' w='20' h='4'>word" + std::to_string(i) + "</word>";
    }
    std::string xml = "<document>";
    for (int i = 0; i < pages; ++i) xml += page + "</page>";
    return xml + "</document>";
}

void RenderBookPage(benchmark::State& state) {
    const Host host;
    const std::string file = host.Folder.Write("book.pdf", Book(1000));
    for ([[maybe_unused]] auto run : state) host.Render(file, static_cast<int>(state.range(0)) - 1);
}

/// Pages whose cost is mostly that of the call: a label of one line of text, and an A4 page left blank, at 150 dpi. A
/// file just written is read again on every call; one whose stamps have settled is not even opened.
void RenderLightPage(benchmark::State& state, bool blank, bool settled) {
    const std::string box = blank ? "[0 0 595 842]" : "[0 0 200 50]";
    const std::string text = blank ? "" : "BT /F1 10 Tf 10 20 Td (Pack my box with five dozen) Tj ET";
    const Host host;
    const std::string file = host.Folder.Write(
        "light.pdf",
        testing::PDFText(
            {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
             "<</Type/Page/Parent 2 0 R/MediaBox" + box + "/Contents 4 0 R/Resources<</Font<</F1 5 0 R>>>>>>",
             testing::StreamText(text), "<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>"}));
    constexpr int kLightDpi = 150;
    if (settled) Settle(file);
    for ([[maybe_unused]] auto run : state) host.Render(file, 0, kLightDpi);
}

/// As a host loads a document page after page.
void RenderBookInTurn(benchmark::State& state) {
    constexpr int kPages = 12;
    const Host host;
    const std::string file = host.Folder.Write("book.pdf", Book(kPages));
    for ([[maybe_unused]] auto run : state) {
        for (int page = 0; page < kPages; ++page) host.Render(file, page);
    }
}

void RenderSheet(benchmark::State& state) {
    const Host host;
    const std::string file = host.Folder.Write("sheet.pdf", Sheet());
    for ([[maybe_unused]] auto run : state) host.Render(file, 0);
}

void RenderFigure(benchmark::State& state, bool settled) {
    const Host host;
    const std::string file = host.Folder.Write("figure.pdf", Figure());
    if (settled) Settle(file);
    for ([[maybe_unused]] auto run : state) host.Render(file, 0);
}

void RenderProfiledChart(benchmark::State& state) {
    const Host host;
    const std::string file = host.Folder.Write("chart.pdf", ProfiledChart());
    for ([[maybe_unused]] auto run : state) host.Render(file, 0);
}

void RenderScan(benchmark::State& state, TPixelFormat format) {
    const Host host;
    const std::string file = host.Folder.Path("scan.pdf");
    IO_SavePDFImage(host.Io, testing::TextPage(format).Handle(), file.c_str(), kJpegQuality);
    Check();
    for ([[maybe_unused]] auto run : state) host.Render(file, 0);
}

/// A page that is one bilevel image, as a scanned sheet or a JBIG2 page is, drawn by a file whose stamps have settled
/// at 150 dpi: a small page whose image is enlarged, or an A4 page scanned at 300 dpi and so halved.
void RenderSettledBitmap(benchmark::State& state, bool isA4) {
    const int width = isA4 ? 2480 : 400;
    const int height = isA4 ? 3508 : 400;
    const std::string box = isA4 ? "[0 0 595 842]" : "[0 0 399 400]";
    const std::string place = isA4 ? "595 0 0 842 0 0 cm" : "399 0 0 400 0 0 cm";
    const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    std::string bits(rowBytes * height, '\0');
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<char>(i / rowBytes % 24 < 12 ? 0x0F ^ i % 7 : 0);
    const Host host;
    const std::string file = host.Folder.Write(
        "bitmap.pdf",
        testing::PDFText(
            {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
             "<</Type/Page/Parent 2 0 R/MediaBox" + box + "/Contents 4 0 R/Resources<</XObject<</Im 5 0 R>>>>>>",
             testing::StreamText(place + " /Im Do"),
             testing::StreamText(bits, "/Type/XObject/Subtype/Image/Width " + std::to_string(width) + "/Height " +
                                           std::to_string(height) + "/BitsPerComponent 1/ColorSpace/DeviceGray")}));
    constexpr int kBitmapDpi = 150;
    Settle(file);
    for ([[maybe_unused]] auto run : state) host.Render(file, 0, kBitmapDpi);
}

/// A grey scan that lies two degrees askew on an A4 page, as a sheet that was fed in crooked.
std::string SkewedScan() {
    constexpr int kWidth = 1240, kHeight = 1754;
    std::string samples(size_t{kWidth} * kHeight, '\xFF');
    for (size_t i = 0; i < samples.size(); i += 7) samples[i] = static_cast<char>(i % 251);
    const std::string page =
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R/Resources<</XObject<</Scan 5 0 R>>>>>>";
    return testing::PDFText({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>", page,
                             testing::StreamText("q 519.68 18.15 -27.92 799.51 45 15 cm /Scan Do Q"),
                             testing::StreamText(samples,
                                                 "/Type/XObject/Subtype/Image/Width 1240/Height 1754"
                                                 "/BitsPerComponent 8/ColorSpace/DeviceGray")});
}

void RenderSkewedScan(benchmark::State& state) {
    const Host host;
    const std::string file = host.Folder.Write("skewed.pdf", SkewedScan());
    for ([[maybe_unused]] auto run : state) host.Render(file, 0);
}

void CountPages(benchmark::State& state) {
    const Host host;
    const std::string file = host.Folder.Write("book.pdf", Book(1000));
    for ([[maybe_unused]] auto run : state) IO_CountPDFImages(host.Io, file.c_str());
    Check();
}

void CountFaxPages(benchmark::State& state) {
    const Host host;
    const std::string file = host.FaxFile(testing::TextPage(pf1bit, 620, 877), 500);
    for ([[maybe_unused]] auto run : state) IO_CountTIFImages(host.Io, file.c_str());
    Check();
}

void RecodeFax(benchmark::State& state) {
    constexpr int kPages = 50;
    const Host host;
    const std::string source = host.FaxFile(testing::TextPage(), kPages);
    const std::string target = host.Folder.Path("copy.tif");
    for ([[maybe_unused]] auto run : state) {
        std::filesystem::remove(target);
        for (int i = 0; i < kPages; ++i) {
            const quorio_image page = IO_LoadTIFImage(host.Io, source.c_str(), i);
            IO_SaveTIFImage(host.Io, page, target.c_str(), QUORIO_TIFF_GROUP4);
            Check();
            IO_FreeImage(host.Io, page);
        }
    }
}

void Rotate(benchmark::State& state, TPixelFormat format) {
    const Host host;
    const TDIB page = testing::TextPage(format);
    for ([[maybe_unused]] auto run : state) IO_Rotate(host.Io, page.Handle(), 90);
    Check();
}

void ScaleToGrey(benchmark::State& state) {
    const Host host;
    const TDIB page = testing::TextPage();
    for ([[maybe_unused]] auto run : state) {
        const quorio_image small = IO_GetScaleToGrayImage(host.Io, page.Handle(), 25);
        Check();
        IO_FreeImage(host.Io, small);
    }
}

void MakeSearchable(benchmark::State& state) {
    const auto pages = static_cast<int>(state.range(0));
    const Host host;
    const std::string scan = host.FaxFile(testing::TextPage(pf1bit, 1240, 1754), pages);
    const std::string words = host.Folder.Write("words.xml", WordBoxes(pages, static_cast<int>(state.range(1))));
    const std::string target = host.Folder.Path("searchable.pdf");
    for ([[maybe_unused]] auto run : state) {
        std::filesystem::remove(target);
        IO_MakeSearchablePDF(host.Io, scan.c_str(), words.c_str(), target.c_str(), "");
        Check();
    }
}

template <class... Arguments>
auto* Add(const std::string& name, Arguments... arguments) {
    return benchmark::RegisterBenchmark(("exports/" + name).c_str(), arguments...)->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = [] {
    Add("render_text", RenderBookPage)->ArgName("page")->Arg(1)->Arg(1000);
    Add("render_text_in_turn", RenderBookInTurn);
    Add("render_label", RenderLightPage, false, false)->Unit(benchmark::kMicrosecond);
    Add("render_blank", RenderLightPage, true, false)->Unit(benchmark::kMicrosecond);
    Add("render_settled_label", RenderLightPage, false, true)->Unit(benchmark::kMicrosecond);
    Add("render_settled_blank", RenderLightPage, true, true)->Unit(benchmark::kMicrosecond);
    Add("render_vector", RenderFigure, false);
    Add("render_settled_vector", RenderFigure, true);
    Add("render_large_sheet", RenderSheet);
    Add("render_profiled_chart", RenderProfiledChart);
    Add("render_bilevel_scan", RenderScan, pf1bit);
    Add("render_colour_scan", RenderScan, pf24bit);
    Add("render_skewed_scan", RenderSkewedScan);
    Add("render_settled_bitmap_page", RenderSettledBitmap, false)->Unit(benchmark::kMicrosecond);
    Add("render_settled_bitmap_a4", RenderSettledBitmap, true);
    Add("count_pages", CountPages);
    Add("count_fax_pages", CountFaxPages);
    Add("recode_fax", RecodeFax);
    Add("rotate_bilevel", Rotate, pf1bit);
    Add("rotate_grey", Rotate, pf8bit);
    Add("rotate_colour", Rotate, pf24bit);
    Add("scale_to_grey", ScaleToGrey);
    Add("searchable", MakeSearchable)
        ->ArgNames({"pages", "words"})
        ->Args({50, 200})
        ->Args({500, 200})
        ->Args({5, 200})
        ->Args({5, 2000})
        ->Args({5, 20000});
    return true;
}();

}  // namespace
}  // namespace quorio
