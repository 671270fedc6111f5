#include <gtest/gtest.h>

#include "base/files.h"
#include "base/text.h"
#include "exchange/image_files.h"
#include "pdf/document/document.h"
#include "support/failures.h"
#include "support/pdf_text.h"
#include "support/run_tool.h"
#include "support/scratch_folder.h"

namespace quorio {
namespace {

using testing::PDFText;
using testing::StreamText;

int Count(const std::string& file) {
    ViewStream stream(file);
    return CountPagesFromStream(stream, false);
}

/// The pages that loading finds, or -1 when the file does not load.
int LoadedPages(const std::string& file) {
    pdf::TPDFDocument document;
    if (document.LoadFromString(file) != pdf::TEngineLoadResult::lrOkay) return -1;
    const int pages = document.PageCount();
    return pages > 0 && document.PageTree().GetPage(pages) == nullptr ? -2 : pages;
}

std::string TwoPages(std::string_view countEntry = "/Count 2") {
    return PDFText({"<< /Type /Catalog /Pages 2 0 R >>",
                    "<< /Type /Pages " + std::string(countEntry) + " /Kids [3 0 R 4 0 R] >>",
                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>",
                    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 200] >>", "9999999999"});
}

/// Encrypted with AES-256 and carrying an attachment, which is how many a damaged file reaches us.
std::string EncryptedWithAttachment(const std::string& objectStreams) {
    const testing::ScratchFolder folder;
    const std::string input = folder.Write("in.pdf", TwoPages());
    const std::string attachment = folder.Write("note.txt", "attached");
    const std::string output = folder.Path("out.pdf");
    const auto done =
        testing::RunTool({"qpdf", input, "--add-attachment", attachment, "--", "--object-streams=" + objectStreams,
                          "--encrypt", "", "owner", "256", "--", output});
    EXPECT_EQ(done.Output, "");
    return ReadFile(output);
}

TEST(PDFPageCount, IsWhatThePageTreeClaims) {
    const std::pair<const char*, int> cases[] = {
        {"<< /Count 7 >>", 7}, {"<< /Count 3 0 R >>", 8}, {"<< /Count 3.6 >>", 4}, {"<< /Count 0 >>", 0}};
    for (const auto& [root, count] : cases)
        EXPECT_EQ(Count(PDFText({"<< /Pages 2 0 R >>", root, "8", "", "", "", "", "", ""})), count) << root;
}

TEST(PDFPageCount, AgreesWithLoadingWhereThePageTreeIsDamaged) {
    const std::string sound = TwoPages();
    const size_t table = sound.rfind("xref\n0 ");
    const std::string encrypted = EncryptedWithAttachment("disable");
    const size_t link = encrypted.rfind("startxref\n") + 10;
    const std::string compact = EncryptedWithAttachment("generate");
    const size_t compactLink = compact.rfind("startxref\n") + 10;
    // Its table lists four numbers more than the file uses, all of them free.
    std::string freeTail =
        ReplaceAll(ReplaceAll(TwoPages("/Count 7"), "xref\n0 6\n", "xref\n0 10\n"), "/Size 6", "/Size 10");
    for (int free = 0; free < 4; ++free) freeTail.insert(freeTail.rfind("trailer"), testing::XRefLine(0, 0, 'f'));
    const size_t catalogue = sound.find("1 0 obj");
    const std::string zeros(2000, '0');
    const std::pair<const char*, std::string> cases[] = {
        {"sound", sound},
        {"a catalogue whose header is padded with zeros", testing::WithInserted(sound, catalogue, zeros, catalogue)},
        {"an offset at the zeros that pad a header", testing::WithInserted(sound, catalogue, zeros, catalogue + 1)},
        {"a chain of sections that loops", ReplaceAll(sound, "/Size", "/Prev " + std::to_string(table) + " /Size")},
        {"no keyword before the table", std::string(sound).replace(table, 4, "    ")},
        {"encrypted, with a misplaced last section", std::string(encrypted).insert(link, "1")},
        {"encrypted, with a misplaced stream of cross-references", std::string(compact).insert(compactLink, "1")},
        {"an update that lost its end",
         TwoPages("/Count 1") + "2 0 obj << /Type /Pages /Count 2 /Kids [3 0 R 4 0 R] >> endobj\n"},
        {"a count beyond the objects", TwoPages("/Count 9999999999")},
        {"a count beyond the objects, by reference", TwoPages("/Count 5 0 R")},
        {"a count beyond the objects in use", freeTail},
        {"no count", TwoPages("")},
        {"a negative count", TwoPages("/Count -2")},
    };
    for (const auto& [name, file] : cases) {
        EXPECT_EQ(Count(file), 2) << name;
        EXPECT_EQ(LoadedPages(file), 2) << name;
    }
}

TEST(PDFPageCount, FindsNoPageWhereNoneLoads) {
    for (const std::string catalogue : {"<< /Pages 2 0 R >>", "<< /Pages << /Count 7 >> >>"}) {
        const std::string file = PDFText({catalogue, "<< /Type /Pages >>"});
        EXPECT_EQ(LoadedPages(file), 0) << catalogue;
        EXPECT_EQ(Count(file), 0) << catalogue;
    }
    const std::string file = PDFText({"<< /Pages 2 0 R >>", "null"});
    EXPECT_EQ(LoadedPages(file), -1);
    EXPECT_EQ(testing::ErrorOf([&] { Count(file); }),
              "PDF parsing error code: 401 (Could not open input file) no pages can be found in the file");
}

// A download that broke off keeps the start of the file: here the catalogue, and part of the first page's content,
// without the page tree that was written after it and without any cross-reference table. Counting and loading it
// fail with the codes of their own readings, and then say the same of the file.
TEST(PDFPageCount, CountingAndLoadingACutFileTellOfOneFault) {
    const std::string content = StreamText(std::string(2000, ' ') + "0 0 100 100 re f");
    const std::string whole =
        PDFText({"<< /Type /Catalog /Pages 3 0 R >>", content, "<< /Type /Pages /Count 1 /Kids [4 0 R] >>",
                 "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 100 100] /Contents 2 0 R >>"});
    const std::string cutShort =
        " no pages can be found in the file; it does not end with %%EOF, so it may have been cut short";
    for (const std::string& cut : {whole.substr(0, whole.find("re f")), std::string("%PDF-1.4\n")}) {
        EXPECT_EQ(testing::ErrorOf([&] { Count(cut); }),
                  "PDF parsing error code: 409 (Invalid file structure, file is damaged)" + cutShort);
        TDIB page;
        ViewStream stream(cut);
        EXPECT_EQ(testing::ErrorOf([&] { LoadFromStream(page, stream, {.RenderingResolution = 72}); }),
                  "PDF parsing error code: 401 (Could not open input file)" + cutShort);
    }
}

TEST(PDFPageCount, FailsWithTheEnginesCode) {
    const std::pair<std::string, std::string> cases[] = {
        {"%PDF-1.4\nand nothing more",
         "409 (Invalid file structure, file is damaged) no pages can be found in the file; it does not end with %%EOF, "
         "so it may have been cut short"},
        {PDFText({"<< >>"}, "/Encrypt << /V 1 >>"), "404 (Invalid password) "},
        {PDFText({"<< >>"}, "/Encrypt << /V 0 >>"), "0 (Unexpected error) "},
    };
    for (const auto& failure : cases) {
        EXPECT_EQ(testing::ErrorOf([&] { Count(failure.first); }), "PDF parsing error code: " + failure.second);
    }
}

}  // namespace
}  // namespace quorio
