// What a host that runs for months relies on: threads that do not disturb each other, level memory, and silence.

#include <gtest/gtest.h>
#include <malloc.h>

#include <array>
#include <latch>
#include <random>
#include <thread>

#include "base/files.h"
#include "codecs/zlib.h"
#include "quorio/quorio.h"
#include "support/images.h"
#include "support/installed_fonts.h"
#include "support/pdf_text.h"
#include "support/scratch_folder.h"
#include "support/soak.h"

namespace quorio {
namespace {

using namespace testing;
using Pixels = std::vector<std::vector<int>>;

/// A page that needs what the process shares: installed fonts, their metrics, the glyph list, a predefined CMap, and
/// the programs and glyph masks of embedded fonts.
std::string DrawnPDF() {
    static const std::string program =
        StreamText(codecs::Deflate(InstalledFontFile("StandardSymbolsPS.otf")), "/Subtype/OpenType/Filter/FlateDecode");
    return PDFText(
        {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
         "<</Type/Page/Parent 2 0 R/MediaBox[0 0 120 90]/Contents 4 0 R/Resources<</Font<<"
         "/A<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>/B<</Type/Font/Subtype/TrueType/BaseFont/Unheard-Bold>>"
         "/C<</Type/Font/Subtype/Type0/BaseFont/Mincho/Encoding/90ms-RKSJ-H/DescendantFonts[5 0 R]>>"
         "/D<</Type/Font/Subtype/Type1/BaseFont/Embedded/FirstChar 78/LastChar 78/Widths[700]/FontDescriptor 6 0 R>>>>"
         "/Shading<</S<</ShadingType 2/ColorSpace/DeviceRGB/Coords[0 0 120 0]"
         "/Function<</FunctionType 2/Domain[0 1]/C0[1 1 0]/C1[0 1 1]/N 1>>>>>>>>>>",
         StreamText("/S sh 0 1 1 0 K 5 5 m 60 90 90 0 115 85 c S "
                    "BT /A 18 Tf 5 65 Td (Invoice) Tj /B 18 Tf 0 -25 Td (Total) Tj /C 18 Tf 0 -25 Td <88A482A0> Tj "
                    "/D 14 Tf 60 45 Td (NN) Tj ET"),
         "<</Type/Font/Subtype/CIDFontType2/BaseFont/Mincho"
         "/CIDSystemInfo<</Registry(Adobe)/Ordering(Japan1)/Supplement 2>>>>",
         "<</Type/FontDescriptor/FontName/Embedded/Flags 32/FontFile3 7 0 R>>", program});
}

/// An instance with a folder of its own.
class Host {
public:
    ~Host() { IO_Done(FIO); }

    /// Empty when the load fails.
    TDIB Load(std::string_view file, int resolution) const {
        TDIB page;
        const quorio_image image = IO_LoadPDFImageFromBuffer(FIO, file.data(), std::ssize(file), 0, resolution);
        if (image != 0) page.SetHandle(image);
        return page;
    }

    /// The contents of files of every kind that can be saved.
    std::vector<std::string> SaveInAllFormats(const TDIB& page) const {
        std::vector<std::string> files;
        const auto save = [&](auto write) {
            const std::string name = FFolder.Path(std::to_string(files.size()));
            write(name.c_str());
            EXPECT_STREQ(quorio_last_error(), "");
            files.push_back(ReadFile(name));
        };
        const quorio_image image = page.Handle();
        save([&](const char* name) { IO_SaveBMPImage(FIO, image, name); });
        save([&](const char* name) { IO_SaveJPGImage(FIO, image, name, 80); });
        save([&](const char* name) { IO_SavePDFImage(FIO, image, name, 80); });
        for (const int compression : {QUORIO_TIFF_LZW, QUORIO_TIFF_ZLIB, QUORIO_TIFF_JPEG, QUORIO_TIFF_JPEG2000}) {
            save([&](const char* name) { IO_SaveTIFImage(FIO, image, name, compression); });
        }
        const std::string words =
            FFolder.Write("words", R"(<page><word x="5" y="9" w="60" h="18">Invoice</word></page>)");
        save([&](const char* name) {
            IO_MakeSearchablePDF(FIO, FFolder.Path("0").c_str(), words.c_str(), name, "Title\n\n\n\n\n1");
        });
        return files;
    }

    /// A page of a file, as pixels; empty when the load fails.
    Pixels LoadFile(const std::string& fileName, int page, int resolution) const {
        const quorio_image image = IO_LoadPDFImage(FIO, fileName.c_str(), page, resolution);
        if (image == 0) return {};
        TDIB loaded;
        loaded.SetHandle(image);
        return ValuesOf(loaded);
    }

private:
    quorio_instance FIO = IO_Init("", "");
    ScratchFolder FFolder;
};

/// Renders a page, saves it in every format and reads each back: gives the pixels of them all.
std::vector<Pixels> RoundTrips(int resolution) {
    const Host host;
    EXPECT_EQ(host.Load("no document", resolution).Handle(), 0);
    EXPECT_STRNE(quorio_last_error(), "");
    const TDIB page = host.Load(DrawnPDF(), resolution);
    std::vector<Pixels> pictures{ValuesOf(page)};
    for (const std::string& file : host.SaveInAllFormats(page)) {
        pictures.push_back(ValuesOf(host.Load(file, resolution)));
        EXPECT_STREQ(quorio_last_error(), "");
    }
    return pictures;
}

/// Eight threads at once give what one gives alone. The main thread renders first or last: first, it leaves the
/// graphics library's pools of freed objects filled for the threads to take from.
void ExpectEightLikeOne(bool mainFirst) {
    constexpr int kThreads = 8;
    const auto resolutionOf = [](int thread) { return 72 + 20 * thread; };

    std::array<std::vector<Pixels>, kThreads> expected;
    if (mainFirst) {
        for (int i = 0; i < kThreads; ++i) expected[i] = RoundTrips(resolutionOf(i));
    }
    std::array<std::vector<Pixels>, kThreads> results;
    std::array<int, kThreads> changes{};  ///< rounds after the first whose results differ from it
    {
        const Soak soak;
        std::latch start(kThreads);
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                for (int round = 0; soak.GoesOn(round); ++round) {
                    std::vector<Pixels> result = RoundTrips(resolutionOf(i));
                    if (round == 0) {
                        results[i] = std::move(result);
                    } else {
                        changes[i] += result != results[i];
                    }
                }
            });
        }
    }
    for (int i = 0; i < kThreads; ++i) {
        if (!mainFirst) expected[i] = RoundTrips(resolutionOf(i));
        EXPECT_TRUE(results[i] == expected[i]) << i;
        EXPECT_EQ(changes[i], 0) << i;
    }
}

// The threads come first, so that they also race to fill the tables that are built on first use.
TEST(Threads, EightAtOnceGetTheResultsOfOne) {
    ExpectEightLikeOne(/*mainFirst=*/false);
}

TEST(Threads, EightAtOnceAfterTheMainThreadGetItsResults) {
    ExpectEightLikeOne(/*mainFirst=*/true);
}

/// Two pages of text in a face of their own each, so that their fonts and glyph masks are kept with the document, and
/// a picture that both show, whose decoded image is kept too.
std::string BookPDF(std::string_view words) {
    const auto page = [&](int contents, std::string_view face) {
        return "<</Type/Page/Parent 2 0 R/MediaBox[0 0 120 40]/Contents " + std::to_string(contents) +
               " 0 R/Resources<</XObject<</P 7 0 R>>/Font<</F<</Type/Font/Subtype/Type1/BaseFont/" + std::string(face) +
               ">>>>>>>>";
    };
    const auto text = [&](int size) {
        return StreamText("q 30 0 0 10 85 25 cm /P Do Q BT /F " + std::to_string(size) + " Tf 4 12 Td (" +
                          std::string(words) + ") Tj ET");
    };
    std::string samples;
    for (size_t i = 0; i < 6 * 2; ++i) samples += static_cast<char>(words[i % words.size()] * 37);
    return PDFText({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 2/Kids[3 0 R 4 0 R]>>",
                    page(5, "Times-Roman"), page(6, "Helvetica-Bold"), text(14), text(17),
                    StreamText(samples,
                               "/Type/XObject/Subtype/Image/Width 2/Height 2/BitsPerComponent 8"
                               "/ColorSpace/DeviceRGB")});
}

// Threads that load page after page of the same few files from disk share the documents that are kept between calls.
TEST(Threads, EightAtOnceOnTheSameFilesGetTheirPages) {
    constexpr int kThreads = 8, kFiles = 3, kRounds = 6;
    const ScratchFolder folder;
    std::vector<std::string> names;
    for (const std::string_view words : {"Invoice 17", "Total due", "Paid, thank you"}) {
        names.push_back(folder.Write("book" + std::to_string(names.size()) + ".pdf", BookPDF(words)));
    }
    const auto pageOf = [](int file, int page) { return 72 + 24 * file + 12 * page; };  // resolutions differ too
    std::vector<std::array<Pixels, 2>> expected(kFiles);
    {
        const Host host;
        for (int file = 0; file < kFiles; ++file) {
            for (int page = 0; page < 2; ++page) {
                expected[file][page] = host.LoadFile(names[file], page, pageOf(file, page));
                ASSERT_FALSE(expected[file][page].empty()) << quorio_last_error();
            }
        }
    }
    std::array<int, kThreads> mismatches{};
    {
        const Soak soak;
        std::latch start(kThreads);
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                const Host host;
                start.arrive_and_wait();
                for (int round = 0; soak.GoesOn(round, kRounds); ++round) {
                    const int file = (i + round) % kFiles, page = (i + round / kFiles) % 2;
                    mismatches[i] += host.LoadFile(names[file], page, pageOf(file, page)) != expected[file][page];
                }
            });
        }
    }
    for (int i = 0; i < kThreads; ++i) EXPECT_EQ(mismatches[i], 0) << i;
}

/// Each file whole, cut in half, and with a few bytes of its second half changed.
std::vector<std::string> WithDamagedCopies(const std::vector<std::string>& files) {
    std::mt19937 chance(1);
    std::vector<std::string> all;
    for (std::string file : files) {
        const size_t half = file.size() / 2;
        all.push_back(file);
        all.push_back(file.substr(0, half));
        for (int i = 0; i < 8; ++i) file[half + chance() % half] = '\xFF';
        all.push_back(file);
    }
    return all;
}

// A sanitizer's allocator keeps its own count, and the C library's then reads 0.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming): the sanitizer chooses the name
extern "C" [[gnu::weak]] size_t __sanitizer_get_current_allocated_bytes();

int64_t HeapBytesInUse() {
    if (&__sanitizer_get_current_allocated_bytes != nullptr) {
        return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
    }
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<int64_t>(heap.uordblks + heap.hblkhd);
}

TEST(Endurance, LoadsOfSoundAndDamagedFilesKeepNoMemoryAndPrintNothing) {
    constexpr int kLoads = 2000;
    constexpr int kWarmUpLoads = 500;
    // What caches and the allocator's bookkeeping may still add. It is a fraction of what a block as small as 24
    // bytes, lost in each failing load, would come to.
    constexpr int64_t kAllocatorSlack = 8 << 10;

    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const Host host;
    std::vector<std::string> files = host.SaveInAllFormats(RandomImage(40, 30, pf24bit));
    files.push_back(DrawnPDF());
    files = WithDamagedCopies(files);

    int failures = 0;
    const auto load = [&](int count) {
        failures = 0;
        for (int i = 0; i < count; ++i) failures += host.Load(files[i % files.size()], i % 2 * 36).Handle() == 0;
    };
    load(kWarmUpLoads);
    const int64_t before = HeapBytesInUse();
    load(kLoads);
    const int64_t growth = HeapBytesInUse() - before;

    EXPECT_EQ(::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(failures, kLoads / 3);
    EXPECT_LT(failures, kLoads * 2 / 3);
    if (before == 0) GTEST_SKIP() << "The allocator keeps no count of the heap, so its growth goes unmeasured";
    EXPECT_LT(growth, kAllocatorSlack);
}

}  // namespace
}  // namespace quorio
