// Documents that are opened anew for every page, as a host that hands over bytes does: nothing of the document is
// kept between calls, so its objects are parsed, its streams inflated and its font programs read every time.
//
// The text pages embed a real font program, TrueType or Type 1. Drawn again from the same bytes, their glyphs come
// from masks that an earlier document made; drawn at a size that no document has shown before, every glyph is
// rasterised as well.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pdf/document/document.h"
#include "pdf/fonts/type1/type1_font.h"
#include "quorio/quorio.h"
#include "support/installed_fonts.h"
#include "support/pdf_text.h"

namespace quorio {
namespace {

constexpr int kDpi = 300;

enum class Program { TrueType, Type1 };

/// A Type 1 font as a PDF embeds it: the portions of the PFB file joined, with their lengths.
std::string Type1Stream(const std::string& pfb) {
    pdf::Type1Portions portions;
    if (!pdf::ReadPFBSegments(pfb, portions)) throw std::runtime_error("not a PFB file");
    return testing::StreamText(portions.ClearText + portions.Encrypted + portions.FixedContent,
                               "/Length1 " + std::to_string(portions.ClearText.size()) + "/Length2 " +
                                   std::to_string(portions.Encrypted.size()) + "/Length3 " +
                                   std::to_string(portions.FixedContent.size()));
}

/// An A4 page of sixty lines of text in an embedded font, at `size` points.
std::string TextPage(Program program, const std::string& fontStream, double size) {
    std::string text = "BT /F1 " + std::to_string(size) + " Tf 14 TL 50 800 Td\n";
    for (int line = 0; line < 55; ++line) {
        text += "(Pack my box with five dozen liquor jugs; how vexingly quick daft zebras jump! 0123456789) '\n";
    }
    std::string widths;
    for (int code = 32; code <= 126; ++code) widths += "500 ";
    const bool isTrueType = program == Program::TrueType;
    return testing::PDFText({
        "<</Type/Catalog/Pages 2 0 R>>",
        "<</Type/Pages/Count 1/Kids[3 0 R]>>",
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R/Resources<</Font<</F1 5 0 R>>>>>>",
        testing::StreamText(text + "ET"),
        std::string("<</Type/Font/Subtype/") + (isTrueType ? "TrueType" : "Type1") +
            "/BaseFont/Embedded/FirstChar 32/LastChar 126/Widths[" + widths +
            "]/Encoding/WinAnsiEncoding/FontDescriptor 6 0 R>>",
        std::string("<</Type/FontDescriptor/FontName/Embedded/Flags 32/FontBBox[-200 -300 1200 1000]/ItalicAngle 0"
                    "/Ascent 900/Descent -250/CapHeight 700/StemV 80/") +
            (isTrueType ? "FontFile2" : "FontFile") + " 7 0 R>>",
        fontStream,
    });
}

std::string FontStream(Program program) {
    if (program == Program::TrueType) return testing::StreamText(testing::InstalledFontFile("DejaVuSans.ttf"));
    return Type1Stream(testing::InstalledFontFile("NimbusRoman-Regular.pfb"));
}

struct Host {
    Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host() { IO_Done(Io); }

    void RenderBytes(const std::string& file) const {
        const quorio_image image = IO_LoadPDFImageFromBuffer(Io, file.data(), static_cast<int>(file.size()), 0, kDpi);
        if (*quorio_last_error() != '\0') throw std::runtime_error(quorio_last_error());
        IO_FreeImage(Io, image);
    }

    const quorio_instance Io = IO_Init("", "");
};

/// The same bytes every time: the document and its font program are new, the glyphs' masks are not.
void ReopenTextPage(benchmark::State& state, Program program) {
    const Host host;
    const std::string file = TextPage(program, FontStream(program), 10);
    for ([[maybe_unused]] auto run : state) host.RenderBytes(file);
}

/// A size that no page has shown before, every time: each glyph is rasterised.
void ShowUnseenSize(benchmark::State& state, Program program) {
    const Host host;
    const std::string font = FontStream(program);
    static int sizes = 0;
    for ([[maybe_unused]] auto run : state) {
        state.PauseTiming();
        const std::string file = TextPage(program, font, 10 + ++sizes * 1e-4);
        state.ResumeTiming();
        host.RenderBytes(file);
    }
}

/// A long document parsed from its bytes: the cross-references, the page tree, and every page's content inflated.
std::string LongDocument(int pages) {
    std::vector<std::string> objects{"<</Type/Catalog/Pages 2 0 R>>", ""};
    std::string kids;
    for (int page = 0; page < pages; ++page) {
        std::string text = "BT /F1 10 Tf 12 TL 60 790 Td\n";
        for (int line = 0; line < 40; ++line) text += "(Page " + std::to_string(page) + ", line of text) '\n";
        const auto content = static_cast<int>(objects.size()) + 2;
        objects.push_back("<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents " + std::to_string(content) +
                          " 0 R/Resources<</Font<</F1<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>>>>>>>");
        kids += std::to_string(objects.size()) + " 0 R ";
        objects.push_back(testing::StreamText(text + "ET"));
    }
    objects[1] = "<</Type/Pages/Count " + std::to_string(pages) + "/Kids[" + kids + "]>>";
    return testing::PDFText(objects);
}

void ParseDocument(benchmark::State& state) {
    const std::string file = LongDocument(static_cast<int>(state.range(0)));
    for ([[maybe_unused]] auto run : state) {
        pdf::TPDFDocument document;
        if (document.LoadFromString(file) != pdf::TEngineLoadResult::lrOkay) throw std::runtime_error("not loaded");
        pdf::TPDFPageTree& pages = document.PageTree();
        size_t bytes = 0;
        for (int page = 1; page <= document.PageCount(); ++page) {
            pages.SetPage(page);
            for (const pdf::TPDFStream* layer : pages.Layers()) bytes += layer->GetDecodedStream().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}

template <class... Arguments>
auto* Add(const std::string& name, Arguments... arguments) {
    return benchmark::RegisterBenchmark(("first_sight/" + name).c_str(), arguments...)->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool registered = [] {
    Add("reopened_truetype", ReopenTextPage, Program::TrueType);
    Add("reopened_type1", ReopenTextPage, Program::Type1);
    Add("unseen_size_truetype", ShowUnseenSize, Program::TrueType);
    Add("unseen_size_type1", ShowUnseenSize, Program::Type1);
    Add("parse", ParseDocument)->ArgName("pages")->Arg(500);
    return true;
}();

}  // namespace
}  // namespace quorio
