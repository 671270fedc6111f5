// Pages that are one image, drawn as a host draws them: cold, from bytes parsed anew for the call, and warm, by the
// name of a file whose document and decoded images are kept between calls. And the decoding of JBIG2 generic regions
// by themselves, a page and the symbols of a dictionary, where JBIG2 data spends most of its time.

#include <benchmark/benchmark.h>

#include <random>
#include <stdexcept>
#include <string>

#include "base/stream.h"
#include "codecs/zlib.h"
#include "image/formats/jpeg2000.h"
#include "pdf/images/jbig2/generic_region.h"
#include "pdf/images/jbig2/jbig2_encoder.h"
#include "quorio/quorio.h"
#include "support/pages.h"
#include "support/pdf_text.h"
#include "support/scratch_folder.h"

namespace quorio {
namespace {

constexpr int kDpi = 300;
constexpr int kJpeg2000Quality = 80;
constexpr int kWidth = 1240, kHeight = 1754;  // A4 at 150 dpi

void Check() {
    if (*quorio_last_error() != '\0') throw std::runtime_error(quorio_last_error());
}

/// The picture of a text page, as rows of '#' and '.'.
const pdf::jbig2::Picture& TextPicture() {
    static const pdf::jbig2::Picture picture = [] {
        const TDIB page = testing::TextPage(pf1bit, kWidth, kHeight);
        pdf::jbig2::Picture rows(kHeight, std::string(kWidth, '.'));
        const auto black = page.GetBlackValue();
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (page.GetPixelValue(x, y) == static_cast<int>(black)) rows[y][x] = '#';
            }
        }
        return rows;
    }();
    return picture;
}

const pdf::jbig2::Offsets kNominal = {{3, -1}, {-3, -1}, {2, -2}, {-2, -2}};

/// Template 0 with typical prediction, as encoders write whole pages.
const std::string& GenericRegionData() {
    static const std::string data = pdf::jbig2::EncodeGeneric(TextPicture(), 0, kNominal);
    return data;
}

std::string ImagePage(const std::string& data, const std::string& entries) {
    const std::string size = "/Width " + std::to_string(kWidth) + "/Height " + std::to_string(kHeight);
    return testing::PDFText(
        {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
         "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R/Resources<</XObject<</Im 5 0 R>>>>>>",
         testing::StreamText("q 595 0 0 842 0 0 cm /Im Do Q"),
         testing::StreamText(data, "/Type/XObject/Subtype/Image" + size + entries)});
}

enum class Coding { Jpeg2000, Jbig2, Flate };

std::string PageOf(Coding coding) {
    using namespace pdf::jbig2;
    switch (coding) {
        case Coding::Jpeg2000: {
            MemoryStream file;
            SaveJPEG2000ToStream(testing::TextPage(pf24bit, kWidth, kHeight), file, false, kJpeg2000Quality);
            return ImagePage(file.Data(), "/ColorSpace/DeviceRGB/BitsPerComponent 8/Filter/JPXDecode");
        }
        case Coding::Jbig2: {
            const std::string region = RegionAt(0, 0, kWidth, kHeight) + '\x08' + Bytes(kNominal) + GenericRegionData();
            return ImagePage(PageSegment(kWidth, kHeight) + Segment(1, SegmentType::Generic, region),
                             "/ColorSpace/DeviceGray/BitsPerComponent 1/Filter/JBIG2Decode");
        }
        case Coding::Flate: {
            const TDIB page = testing::TextPage(pf8bit, kWidth, kHeight);
            std::string samples;
            for (int y = 0; y < kHeight; ++y) {
                const ByteSpan row = page.RowBytes(y);
                samples.append(reinterpret_cast<const char*>(row.data()), kWidth);
            }
            return ImagePage(codecs::Deflate(samples), "/ColorSpace/DeviceGray/BitsPerComponent 8/Filter/FlateDecode");
        }
    }
    return {};
}

void DrawImagePage(benchmark::State& state, Coding coding, bool warm) {
    const quorio_instance io = IO_Init("", "");
    const testing::ScratchFolder folder;
    const std::string pdf = PageOf(coding);
    const std::string file = folder.Write("image.pdf", pdf);
    const auto draw = [&] {
        const quorio_image image =
            warm ? IO_LoadPDFImage(io, file.c_str(), 0, kDpi)
                 : IO_LoadPDFImageFromBuffer(io, pdf.data(), static_cast<int>(pdf.size()), 0, kDpi);
        Check();
        IO_FreeImage(io, image);
    };
    draw();
    for ([[maybe_unused]] auto run : state) draw();
    IO_Done(io);
}

void DecodeGenericRegion(benchmark::State& state) {
    using namespace pdf::jbig2;
    const std::string& data = GenericRegionData();
    for ([[maybe_unused]] auto run : state) {
        Allowance time;
        Budget budget(time, data.size());
        TJBIG2Bitmap target(kWidth, kHeight, budget);
        GenericCoding coding(0);
        coding.TypicalPrediction = true;
        TArithmeticDecoder decoder(data);
        ReadGenericRegion(target, coding, decoder, budget);
        benchmark::DoNotOptimize(target.Row(kHeight / 2).data());
    }
}

/// Symbols of a dictionary: many small regions, one after the other from one coder, from data that is as busy as it
/// gets. The data is noise, which any coder decodes to something.
void DecodeGenericSymbols(benchmark::State& state) {
    using namespace pdf::jbig2;
    constexpr int kSymbols = 4000, kSymbolWidth = 24, kSymbolHeight = 32;
    std::mt19937 random(1);
    std::string data(size_t{kSymbols} * kSymbolWidth * kSymbolHeight / 8, '\0');
    for (char& byte : data) byte = static_cast<char>(random());
    for ([[maybe_unused]] auto run : state) {
        Allowance time;
        Budget budget(time, data.size());
        GenericCoding coding(0);
        TArithmeticDecoder decoder(data);
        for (int i = 0; i < kSymbols; ++i) {
            TJBIG2Bitmap symbol(kSymbolWidth, kSymbolHeight, budget);
            ReadGenericRegion(symbol, coding, decoder, budget);
            benchmark::DoNotOptimize(symbol.Row(kSymbolHeight - 1).data());
        }
    }
}

[[maybe_unused]] const bool registered = [] {
    const std::pair<const char*, Coding> codings[] = {
        {"jpeg2000", Coding::Jpeg2000}, {"jbig2", Coding::Jbig2}, {"flate", Coding::Flate}};
    for (const auto& [name, coding] : codings) {
        for (const bool warm : {false, true}) {
            benchmark::RegisterBenchmark(("images/draw_" + std::string(name) + (warm ? "/warm" : "/cold")).c_str(),
                                         DrawImagePage, coding, warm)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("images/generic_region", DecodeGenericRegion)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("images/generic_symbols", DecodeGenericSymbols)->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
}  // namespace quorio
