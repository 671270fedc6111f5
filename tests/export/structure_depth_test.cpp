// Files whose structure nests or leads back into itself without end, through the calls that a host makes: each comes
// back with its pages, a count or an error text, on a thread with as small a stack as a host may give.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/limits.h"
#include "quorio/quorio.h"
#include "support/images.h"
#include "support/pdf_text.h"
#include "support/scratch_folder.h"
#include "support/small_stack.h"

namespace quorio {
namespace {

using namespace testing;

std::string Ref(size_t number) {
    return std::to_string(number) + " 0 R";
}

std::string Repeat(std::string_view text, size_t times) {
    std::string repeated;
    repeated.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i) repeated += text;
    return repeated;
}

constexpr std::string_view kCatalogue = "<</Type/Catalog/Pages 2 0 R>>";
constexpr std::string_view kPage = "<</Type/Page/Parent 2 0 R/MediaBox[0 0 8 8]>>";

/// The catalogue, the page tree and its one page, objects 1 to 3, with more entries in the catalogue and the page.
std::vector<std::string> OnePage(std::string_view catalogueEntries = "", std::string_view pageEntries = "") {
    return {"<</Type/Catalog/Pages 2 0 R " + std::string(catalogueEntries) + ">>",
            "<</Type/Pages/Count 1/Kids[3 0 R]>>",
            "<</Type/Page/Parent 2 0 R/MediaBox[0 0 8 8] " + std::string(pageEntries) + ">>"};
}

/// A file written object by object, with cross-reference sections where the test puts them.
class FileText {
public:
    /// Writes object `number`, and gives its offset.
    size_t Object(size_t number, std::string_view body) {
        const size_t offset = FText.size();
        FText += std::to_string(number) + " 0 obj\n" + std::string(body) + "\nendobj\n";
        return offset;
    }
    /// A table of the objects at `offsets`, numbered from `first`, with that trailer; gives its offset.
    size_t Table(size_t first, const std::vector<size_t>& offsets, std::string_view trailer) {
        const size_t offset = FText.size();
        FText += "xref\n" + std::to_string(first) + " " + std::to_string(offsets.size()) + "\n";
        for (const size_t at : offsets) FText += at == 0 ? XRefLine(0, 65535, 'f') : XRefLine(at);
        FText += "trailer\n" + std::string(trailer) + "\n";
        return offset;
    }
    size_t Size() const { return FText.size(); }
    std::string Ending(size_t start) const { return FText + FileEnding(start); }

private:
    std::string FText = "%PDF-1.7\n";
};

/// One entry of a cross-reference stream of widths 1 4 2.
std::string StreamEntry(int type, size_t field2, size_t field3) {
    std::string entry(1, static_cast<char>(type));
    for (int shift = 24; shift >= 0; shift -= 8) entry += static_cast<char>((field2 >> shift) & 0xFF);
    entry += static_cast<char>((field3 >> 8) & 0xFF);
    entry += static_cast<char>(field3 & 0xFF);
    return entry;
}

/// How one directory of a TIFF of one-pixel pages links to the others, by their indexes.
struct DirectoryLinks {
    std::optional<size_t> Next;
    std::optional<size_t> SubDirectory;
    std::optional<size_t> Exif;
};

/// A little-endian TIFF whose directories, each of a white pixel, follow one another in the file and link as told.
std::string TiffText(const std::vector<DirectoryLinks>& links) {
    constexpr size_t kHeader = 8;
    constexpr size_t kPlainEntries = 8;
    const auto entryCount = [](const DirectoryLinks& link) {
        return kPlainEntries + (link.SubDirectory ? 1 : 0) + (link.Exif ? 1 : 0);
    };
    std::vector<size_t> offsets;
    for (size_t at = kHeader; const DirectoryLinks& link : links) {
        offsets.push_back(at);
        at += 2 + entryCount(link) * 12 + 4 + 2;
    }
    std::string text = "II*";
    const auto put = [&](uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) text += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    text += '\0';
    put(links.empty() ? 0 : offsets[0], 4);
    for (size_t i = 0; i < links.size(); ++i) {
        const DirectoryLinks& link = links[i];
        const size_t pixel = offsets[i] + 2 + entryCount(link) * 12 + 4;
        const auto entry = [&](int tag, int type, uint32_t value) {
            put(tag, 2);
            put(type, 2);
            put(1, 4);
            put(value, 4);
        };
        constexpr int kShort = 3;
        constexpr int kLong = 4;
        put(entryCount(link), 2);
        entry(256, kShort, 1);
        entry(257, kShort, 1);
        entry(258, kShort, 1);
        entry(259, kShort, 1);
        entry(262, kShort, 0);
        entry(273, kLong, static_cast<uint32_t>(pixel));
        entry(278, kShort, 1);
        entry(279, kLong, 1);
        if (link.SubDirectory) entry(330, kLong, static_cast<uint32_t>(offsets[*link.SubDirectory]));
        if (link.Exif) entry(34665, kLong, static_cast<uint32_t>(offsets[*link.Exif]));
        put(link.Next ? offsets[*link.Next] : 0, 4);
        put(0, 2);
    }
    return text;
}

std::vector<DirectoryLinks> TiffChain(size_t pages) {
    std::vector<DirectoryLinks> links(pages);
    for (size_t i = 0; i + 1 < pages; ++i) links[i].Next = i + 1;
    return links;
}

/// A file and what the library makes of it: the pages that it counts, or nothing when it refuses the file.
struct HostileFile {
    std::string Name;
    std::string File;
    std::optional<int> Pages;
    /// Where the kids hold more than the tree claims, a page is added after those.
    std::optional<int> PagesOnceAdded = std::nullopt;
};

std::vector<HostileFile> HostilePDFs() {
    constexpr size_t kLong = 20000;
    const std::string pages = "<</Type/Pages/Count 1/Kids[3 0 R]>>";
    std::vector<HostileFile> files;
    {
        std::vector<std::string> objects{std::string(kCatalogue)};
        for (size_t i = 2; i < kLong; ++i) objects.push_back("<</Type/Pages/Count 1/Kids[" + Ref(i + 1) + "]>>");
        objects.push_back("<</Type/Page/Parent " + Ref(kLong - 1) + "/MediaBox[0 0 8 8]>>");
        files.push_back({"a page beneath 20,000 nodes", PDFText(objects), 1});
    }
    files.push_back(
        {"a node that is its own kid",
         PDFText({std::string(kCatalogue), "<</Type/Pages/Count 1/Kids[3 0 R 2 0 R]>>", std::string(kPage)}), 1});
    files.push_back({"two nodes that are each other's kids",
                     PDFText({std::string(kCatalogue), "<</Type/Pages/Count 1/Kids[3 0 R 4 0 R]>>", std::string(kPage),
                              "<</Type/Pages/Count 0/Parent 2 0 R/Kids[2 0 R]>>"}),
                     1});
    {
        // Each node lists the next twice: 2^58 leaves, if they were all counted.
        std::vector<std::string> objects{std::string(kCatalogue)};
        for (size_t i = 2; i < 60; ++i) {
            objects.push_back("<</Type/Pages/Count 1/Kids[" + Ref(i + 1) + " " + Ref(i + 1) + "]>>");
        }
        objects.push_back("<</Type/Page/MediaBox[0 0 8 8]>>");
        files.push_back({"nodes that share their kids", PDFText(objects), 1, 3});
    }
    {
        std::vector<std::string> objects = OnePage("/Outlines 4 0 R");
        objects.push_back("<</Type/Outlines/First 5 0 R/Count 1>>");
        for (size_t i = 5; i < kLong; ++i) {
            objects.push_back("<</Title(a)/Parent " + Ref(i - 1) + "/First " + Ref(i + 1) + "/Dest[3 0 R/Fit]>>");
        }
        objects.push_back("<</Title(a)/Dest[3 0 R/Fit]>>");
        files.push_back({"outlines 20,000 deep", PDFText(objects), 1});
    }
    {
        std::vector<std::string> objects = OnePage("/Outlines 4 0 R");
        objects.push_back("<</Type/Outlines/First 5 0 R/Count 1>>");
        for (size_t i = 5; i < 5 * kLong; ++i) {
            objects.push_back("<</Title(a)/Parent 4 0 R/Next " + Ref(i + 1) + "/Prev " + Ref(i - 1) + ">>");
        }
        objects.push_back("<</Title(a)/Parent 4 0 R>>");
        files.push_back({"100,000 outlines side by side", PDFText(objects), 1});
    }
    {
        std::vector<std::string> objects = OnePage("/Outlines 4 0 R");
        objects.push_back("<</Type/Outlines/First 5 0 R/Count 1>>");
        objects.push_back("<</Title(a)/Parent 4 0 R/First 6 0 R/Next 5 0 R>>");
        objects.push_back("<</Title(b)/Parent 5 0 R/First 5 0 R/Next 4 0 R>>");
        files.push_back({"outlines that lead back", PDFText(objects), 1});
    }
    {
        std::vector<std::string> objects = OnePage("/Names<</Dests 4 0 R/EmbeddedFiles 4 0 R>>/PageLabels 4 0 R");
        for (size_t i = 4; i < kLong; ++i) objects.push_back("<</Kids[" + Ref(i + 1) + "]>>");
        objects.push_back("<</Names[(a)[3 0 R/Fit]]/Nums[0<</S/r>>]>>");
        files.push_back({"name and number trees 20,000 deep", PDFText(objects), 1});
    }
    {
        std::vector<std::string> objects = OnePage("/Names<</Dests 4 0 R>>/PageLabels 5 0 R");
        objects.push_back("<</Kids[4 0 R 6 0 R]>>");
        objects.push_back("<</Kids[5 0 R 7 0 R]>>");
        objects.push_back("<</Names[(a)[3 0 R/Fit]]>>");
        objects.push_back("<</Nums[0<</S/r>>]>>");
        files.push_back({"name and number trees that hold themselves", PDFText(objects), 1});
    }
    {
        std::vector<std::string> objects{
            "<</Type/Catalog/Pages 2 0 R/AcroForm<</Fields[4 0 R]>>/StructTreeRoot 4 0 R>>", pages,
            "<</Type/Page/Parent 2 0 R/MediaBox[0 0 8 8]/Annots[" + Ref(kLong) + "]>>"};
        for (size_t i = 4; i < kLong; ++i) {
            objects.push_back("<</T(a)/Kids[" + Ref(i + 1) + "]/K[" + Ref(i + 1) + "]/P " + Ref(i - 1) + "/Parent " +
                              Ref(i - 1) + ">>");
        }
        objects.push_back("<</Type/Annot/Subtype/Widget/FT/Tx/Rect[0 0 4 4]/P 3 0 R/Parent " + Ref(kLong - 1) + ">>");
        files.push_back({"form fields and structure 20,000 deep", PDFText(objects), 1});
    }
    {
        std::vector<std::string> objects{std::string(kCatalogue)};
        for (size_t i = 2; i < kLong; ++i) objects.push_back(Ref(i + 1));
        objects.push_back("<</Type/Pages/Count 1/Kids[" + Ref(kLong + 1) + "]>>");
        objects.push_back("<</Type/Page/Parent 2 0 R/MediaBox[0 0 8 8]>>");
        files.push_back({"a chain of 20,000 references", PDFText(objects), std::nullopt});
    }
    files.push_back({"references in a circle", PDFText({std::string(kCatalogue), "3 0 R", "2 0 R"}), std::nullopt});
    files.push_back(
        {"a reference to a reference", PDFText({std::string(kCatalogue), "4 0 R", std::string(kPage), pages}), 1});
    const auto withLength = [&](std::string_view length, const std::vector<std::string>& more) {
        std::vector<std::string> objects = OnePage("", "/Contents 4 0 R");
        objects.push_back("<</Length " + std::string(length) + ">>\nstream\n0 0 4 4 re f\nendstream");
        objects.insert(objects.end(), more.begin(), more.end());
        return PDFText(objects);
    };
    files.push_back({"a length through references", withLength("5 0 R", {"6 0 R", "12"}), 1});
    files.push_back({"a length in a circle", withLength("5 0 R", {"6 0 R", "5 0 R"}), 1});
    files.push_back({"a length that is its own stream", withLength("4 0 R", {}), 1});
    {
        FileText file;
        const std::vector<size_t> offsets{0, file.Object(1, kCatalogue), file.Object(2, pages), file.Object(3, kPage)};
        size_t previous = file.Table(0, offsets, "<</Size 4/Root 1 0 R>>");
        for (size_t i = 0; i < kLong; ++i) {
            previous = file.Table(0, {0}, "<</Size 4/Root 1 0 R/Prev " + std::to_string(previous) + ">>");
        }
        files.push_back({"20,000 updates", file.Ending(previous), 1});
    }
    {
        FileText file;
        const std::vector<size_t> offsets{0, file.Object(1, kCatalogue), file.Object(2, pages), file.Object(3, kPage)};
        const size_t start = file.Size();
        const std::string at = std::to_string(start);
        file.Table(0, offsets, "<</Size 4/Root 1 0 R/Prev " + at + "/XRefStm " + at + ">>");
        files.push_back({"an update that is its own predecessor", file.Ending(start), 1});
    }
    {
        // The page tree is in an object stream that lies in another, and so on. None of them can be read so, but the
        // last is found where it lies.
        FileText file;
        std::string entries = StreamEntry(0, 0, 65535) + StreamEntry(1, file.Object(1, kCatalogue), 0);
        for (size_t i = 2; i < kLong; ++i) entries += StreamEntry(2, i + 1, 0);
        const std::string members =
            "2 0 3 " + std::to_string(pages.size() + 1) + " " + pages + " " + std::string(kPage);
        entries += StreamEntry(1, file.Object(kLong, StreamText(members, "/Type/ObjStm/N 2/First 8")), 0);
        const size_t start = file.Size();
        file.Object(kLong + 1,
                    StreamText(entries, "/Type/XRef/W[1 4 2]/Size " + std::to_string(kLong + 1) + "/Root 1 0 R"));
        files.push_back({"20,000 object streams, each in the next", file.Ending(start), 1});
    }
    {
        FileText file;
        std::string entries = StreamEntry(0, 0, 65535) + StreamEntry(1, file.Object(1, kCatalogue), 0);
        entries += StreamEntry(2, 4, 0) + StreamEntry(2, 4, 1) + StreamEntry(2, 4, 2);
        const size_t start = file.Size();
        file.Object(5, StreamText(entries, "/Type/XRef/W[1 4 2]/Size 6/Root 1 0 R/Prev " + std::to_string(start)));
        files.push_back({"an object stream in itself", file.Ending(start), std::nullopt});
    }
    // The deepest nesting that is read, within the page and in its content, and far deeper.
    for (const size_t depth : {size_t{kMaxNestingDepth} - 1, size_t{100000}}) {
        const std::string n = " " + std::to_string(depth) + " deep";
        const std::optional<int> onePage = 1;
        files.push_back(
            {"arrays" + n, PDFText(OnePage("", "/Deep" + Repeat("[(a)", depth) + Repeat("]", depth))), onePage});
        files.push_back({"dictionaries" + n,
                         PDFText(OnePage("", "/Deep" + Repeat("<</A", depth) + " 1" + Repeat(">>", depth))), onePage});
        files.push_back({"arrays never closed" + n, PDFText(OnePage("", "/Deep" + Repeat("[", depth))), onePage});
        std::vector<std::string> content = OnePage("", "/Contents 4 0 R");
        content.push_back(StreamText("0 0 4 4 re f " + Repeat("[", depth + 1) + Repeat("]", depth + 1) + " " +
                                     Repeat("<</A ", depth + 1) + "1" + Repeat(">>", depth + 1) + " BDC EMC " +
                                     Repeat("[<<", depth) + " 4 4 4 4 re f"));
        files.push_back({"content operands" + n, PDFText(content), onePage});
    }
    return files;
}

/// The page that `IO_LoadPDFImageFromBuffer` gives, or the error text.
struct Loaded {
    std::vector<std::vector<int>> Pixels;
    std::string Error;
};

Loaded LoadPage(quorio_instance io, std::string_view file, int page, int resolution) {
    const quorio_image handle = IO_LoadPDFImageFromBuffer(io, file.data(), std::ssize(file), page, resolution);
    if (handle == 0) return {{}, quorio_last_error()};
    TDIB image;
    image.SetHandle(handle);
    return {ValuesOf(image), ""};
}

// However deeply a file nests its pages, outlines, trees, references, cross-references and objects, and wherever it
// leads back into itself, it is counted, drawn and added to on a thread with a small stack; or it is refused, with a
// text, and left as it was. What is cut off is taken as missing, and what is left is kept: a page added to the file is
// found again as its last.
TEST(FileStructure, PDFsThatNestOrLeadBackWithoutEndAreReadAndAddedTo) {
    const ScratchFolder folder;
    TDIB added = RandomImage(3, 2, pf1bit);
    added.SetXResolution(72);
    added.SetYResolution(72);
    for (const HostileFile& hostile : HostilePDFs()) {
        const quorio_instance io = IO_Init("", "");
        const std::string name = folder.Write("hostile.pdf", hostile.File);
        RunOnSmallStack([&] {
            SCOPED_TRACE(hostile.Name);  // on the thread that runs the checks
            const int count = IO_CountPDFImagesFromBuffer(io, hostile.File.data(), std::ssize(hostile.File));
            const Loaded first = LoadPage(io, hostile.File, 0, 72);
            IO_SavePDFImage(io, added.Handle(), name.c_str(), 80);
            const std::string saveError = quorio_last_error();
            if (!hostile.Pages) {
                EXPECT_EQ(count, 0);
                EXPECT_NE(first.Error, "");
                EXPECT_NE(saveError, "");
                EXPECT_EQ(ReadFile(name), hostile.File);
                return;
            }
            EXPECT_EQ(count, *hostile.Pages) << quorio_last_error();
            EXPECT_EQ(first.Pixels.size(), 8U) << first.Error;
            ASSERT_EQ(saveError, "");
            const std::string grown = ReadFile(name);
            const int grownCount = IO_CountPDFImagesFromBuffer(io, grown.data(), std::ssize(grown));
            EXPECT_EQ(grownCount, hostile.PagesOnceAdded.value_or(*hostile.Pages + 1));
            // The file's only image is the one added, on a page of its size.
            EXPECT_EQ(LoadPage(io, grown, 0, 0).Pixels, ValuesOf(added));
            const Loaded last = LoadPage(io, grown, grownCount - 1, 72);
            ASSERT_EQ(last.Pixels.size(), 2U) << last.Error;
            EXPECT_EQ(last.Pixels[0].size(), 3U);
        });
        IO_Done(io);
    }
}

// A TIFF file's chain of pages may be long, lead back into itself, or have directories that point at themselves as
// their own sub-directories; each page is still counted once, read, added to and made searchable, in time that grows
// with the file.
TEST(FileStructure, TiffFilesWhoseDirectoriesLeadBackOrGoOnAreReadAndAddedTo) {
    const ScratchFolder folder;
    const TDIB added = RandomImage(3, 2, pf1bit);
    const auto looped = [](size_t pages, size_t from, size_t to) {
        std::vector<DirectoryLinks> links = TiffChain(pages);
        links[from].Next = to;
        return links;
    };
    std::vector<DirectoryLinks> pointingAtThemselves = TiffChain(2);
    pointingAtThemselves[0].SubDirectory = 0;
    pointingAtThemselves[1].Exif = 1;
    std::vector<DirectoryLinks> deeplyNested(5000);
    for (size_t i = 0; i + 1 < deeplyNested.size(); ++i) deeplyNested[i].SubDirectory = deeplyNested[i].Exif = i + 1;
    struct Tiff {
        std::string Name;
        std::vector<DirectoryLinks> Links;
        int Pages;
        bool Appends;  ///< or refuses to, for a chain that leads back and has no end to add to
    };
    const std::vector<Tiff> tiffs{
        {"5,000 pages", TiffChain(5000), 5000, true},
        {"a chain that leads back to its start", looped(3, 2, 0), 3, false},
        {"a page that is its own next", looped(3, 0, 0), 1, false},
        {"pages that are their own sub-directories", pointingAtThemselves, 2, true},
        {"sub-directories 5,000 deep", deeplyNested, 1, true},
    };
    for (const Tiff& tiff : tiffs) {
        const std::string file = TiffText(tiff.Links);
        const std::string name = folder.Write("hostile.tif", file);
        const std::string words =
            folder.Write("words.xml", "<document><page><w x='0' y='0' w='1' h='1'>a</w></page></document>");
        const quorio_instance io = IO_Init("", "");
        RunOnSmallStack([&] {
            SCOPED_TRACE(tiff.Name);
            EXPECT_EQ(IO_CountTIFImagesFromBuffer(io, file.data(), std::ssize(file)), tiff.Pages);
            for (const int page : {0, tiff.Pages - 1}) {
                const quorio_image image = IO_LoadTIFImageFromBuffer(io, file.data(), std::ssize(file), page);
                EXPECT_NE(image, 0) << "page " << page << ": " << quorio_last_error();
                IO_FreeImage(io, image);
            }
            const std::string searchable = folder.Path("searchable.pdf");
            IO_MakeSearchablePDF(io, name.c_str(), words.c_str(), searchable.c_str(), "");
            EXPECT_STREQ(quorio_last_error(), "");
            EXPECT_EQ(IO_CountPDFImages(io, searchable.c_str()), tiff.Pages);
            std::remove(searchable.c_str());

            IO_SaveTIFImage(io, added.Handle(), name.c_str(), 4);
            if (!tiff.Appends) {
                EXPECT_NE(std::string(quorio_last_error()), "");
                EXPECT_EQ(ReadFile(name), file);
                return;
            }
            EXPECT_STREQ(quorio_last_error(), "");
            EXPECT_EQ(IO_CountTIFImages(io, name.c_str()), tiff.Pages + 1);
            TDIB last;
            last.SetHandle(IO_LoadTIFImage(io, name.c_str(), tiff.Pages));
            EXPECT_EQ(ValuesOf(last), ValuesOf(added));
        });
        IO_Done(io);
    }
}

// The words of a page nest as deeply as XML is read, and then a little deeper: the one is drawn, the other refused.
TEST(FileStructure, WordsFilesNestedAsDeeplyAsAreReadAndDeeper) {
    const ScratchFolder folder;
    const std::string scan = folder.Path("scan.tif");
    const TDIB page = RandomImage(40, 20, pf1bit);
    const quorio_instance io = IO_Init("", "");
    IO_SaveTIFImage(io, page.Handle(), scan.c_str(), 4);
    // The document, the page and the word hold the nested elements, whose innermost holds the text.
    for (const auto& [depth, error] : {std::pair<size_t, std::string>{kMaxNestingDepth - 4, ""},
                                       {kMaxNestingDepth - 3, "The XML is nested too deeply"},
                                       {100000, "The XML is nested too deeply"}}) {
        SCOPED_TRACE(depth);
        const std::string words =
            folder.Write("words.xml", "<document><page><w x='1' y='1' w='10' h='5'>" + Repeat("<c>", depth) + "a" +
                                          Repeat("</c>", depth) + "</w></page></document>");
        const std::string output = folder.Path("searchable.pdf");
        std::string failure;
        RunOnSmallStack([&] {
            IO_MakeSearchablePDF(io, scan.c_str(), words.c_str(), output.c_str(), "");
            failure = quorio_last_error();  // the error text is the calling thread's
        });
        EXPECT_EQ(failure.substr(0, error.size()), error);
        EXPECT_EQ(error.empty(), std::filesystem::exists(output));
        std::filesystem::remove(output);
    }
    IO_Done(io);
}

}  // namespace
}  // namespace quorio
