/*
 * Drives the exported calls that save, load, count and combine image files, and reads what they
 * leave on disk or give back. A call here reports failure through the text in quorio_last_error,
 * which the next call replaces or clears, so a test must look at it before it calls anything else.
 * The fixture supplies an instance, a scratch folder and a 9 by 5 image of 24 bits. Tests write
 * their input files with the library's own saves or as hand-made PDF text, load them again, and
 * compare pixels, file bytes or the error text.
 */
#include "base/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "base/scope_exit.h"
#include "base/shared_store.h"
#include "base/unicode.h"
#include "codecs/jpeg.h"
#include "exchange/kept_documents.h"
#include "platform/dialogs/dialogs.h"
#include "quorio/quorio.h"
#include "support/failures.h"
#include "support/images.h"
#include "support/jpeg2000_files.h"
#include "support/pdf_text.h"
#include "support/scratch_folder.h"

namespace quorio {
namespace {

using namespace testing;

class FileExports : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the scratch folder and its files still
    // exist when the instance is closed.
    ~FileExports() override { IO_Done(io); }

    /// Frees the image.
    static std::vector<std::vector<int>> Taken(quorio_image handle) {
        // SetHandle makes the local image the owner, so the handle is dead once this returns. The
        // result has one inner vector per row: its size is the height, 5 for the fixture's image.
        TDIB image;
        image.SetHandle(handle);
        return ValuesOf(image);
    }

    // The argument is evaluated before the body, so the text read here is the one left by the call
    // that was passed in. A result of 0 with no text does not count as a refusal.
    static bool Refused(int result) { return result == 0 && *quorio_last_error() != '\0'; }

    quorio_instance io = IO_Init("", "");
    const ScratchFolder folder;
    const TDIB image = RandomImage(9, 5, pf24bit);
};

// A host that has let every instance go gets back the memory of the documents kept for the next load of a page, and of
// what documents share, such as glyph masks and font programs.
TEST(Instances, TheLastDoneLetsTheKeptDocumentsAndTheSharedValuesGo) {
    // The pointer passed to Keep is a temporary, so after that statement the test itself holds
    // nothing that would keep the value alive, and Find tells whether the store still has it.
    SharedStore<int> shared(100);
    const auto isShared = [&] { return shared.Find("value") != nullptr; };
    shared.Keep("value", std::make_shared<const int>(1), sizeof(int));
    const ScratchFolder folder;
    // The objects are numbered from 1 in the order of the list, which is what "2 0 R" and "3 0 R"
    // rely on: catalog, page tree, and one blank page of 8 by 8 points.
    const std::string name =
        folder.Write("page.pdf", PDFText({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
                                          "<</Type/Page/Parent 2 0 R/MediaBox[0 0 8 8]>>"}));
    // ASSERT_NE returns from the lambda only, and so needs it to return void; the test itself
    // would go on after a failed load.
    const auto loadPage = [&](quorio_instance io) {
        const quorio_image page = IO_LoadPDFImage(io, name.c_str(), 0, 72);
        ASSERT_NE(page, 0) << quorio_last_error();
        IO_FreeImage(io, page);
    };
    // Asks with the file's present state, so a document kept for another state of the file would
    // not count. The pointer that comes back is dropped at once.
    const auto isKept = [&] {
        FileStream file(name);
        return TakeKeptDocument(file, StateOf(file)) != nullptr;
    };

    // Both instances are open before the first is closed, so closing that one is not the last
    // close. The test does without the fixture because the fixture's own instance would still be
    // open when the second one goes.
    const quorio_instance first = IO_Init("", "");
    const quorio_instance second = IO_Init("", "");
    loadPage(first);
    IO_Done(first);
    EXPECT_TRUE(isKept()) << "another instance may still load the next page";
    EXPECT_TRUE(isShared());
    // Loads again so that a document is there to be let go, whatever the check above did with the
    // one it was given. Otherwise the final check could pass without IO_Done having done anything.
    loadPage(second);
    IO_Done(second);
    EXPECT_FALSE(isKept());
    EXPECT_FALSE(isShared());
}

TEST_F(FileExports, SaveLoadAndMakePDFs) {
    const std::string scan = folder.Path("scan.pdf");
    IO_SavePDFImage(io, image.Handle(), scan.c_str(), 90);
    // The second save appends instead of replacing, so the file has pages 0 and 1: page 1 loads
    // below, and page 2 is refused.
    IO_SavePDFImage(io, image.Handle(), scan.c_str(), 90);
    EXPECT_EQ(Taken(IO_LoadPDFImage(io, scan.c_str(), 1, 0)).size(), 5u);
    EXPECT_TRUE(Refused(IO_LoadPDFImage(io, scan.c_str(), 2, 0)));

    const std::string words = folder.Write("words.xml", "<page/>");
    // The flag ends up as the sixth line of the text passed below: "One", "Two", three empty
    // lines, then the flag. Just "1" turns the output intents on; " 1", with a space before it,
    // does not.
    for (const std::string flag : {"1", " 1"}) {
        const std::string made = folder.Path(flag);
        IO_MakeSearchablePDF(io, scan.c_str(), "missing.xml", made.c_str(), nullptr);
        // FileExists gives false, which is 0, and leaves the error text alone. The line therefore
        // checks two things: no file was made, and the failed call before it left a reason.
        EXPECT_TRUE(Refused(FileExists(made)));
        IO_MakeSearchablePDF(io, scan.c_str(), words.c_str(), made.c_str(), ("One\r\nTwo\n\n\n\n" + flag).c_str());
        // The words hold a single page element, yet both images of the scan become pages.
        EXPECT_EQ(IO_CountPDFImages(io, made.c_str()), 2);
        EXPECT_THAT(ReadFile(made), ::testing::HasSubstr("/Author (Two)"));
        EXPECT_EQ(ReadFile(made).find("/OutputIntents") != std::string::npos, flag == "1");
    }
}

// The document of a file is kept between loads of its pages; each way in which the library adds a page to the file
// shows in the next load all the same.
TEST_F(FileExports, PagesAddedToAFileWhoseDocumentIsKeptLoad) {
    const std::string book = folder.Path("book.pdf"), scan = folder.Path("scan.pdf");
    const std::string words = folder.Write("words.xml", "<page/>");
    // A handle of 0 is not passed on to IO_FreeImage, so that the text of the failed load is still
    // there for the messages of the checks below.
    const auto loads = [&](int page) {
        const quorio_image loaded = IO_LoadPDFImage(io, book.c_str(), page, 72);
        if (loaded != 0) IO_FreeImage(io, loaded);
        return loaded != 0;
    };
    IO_SavePDFImage(io, image.Handle(), scan.c_str(), 90);
    // Each entry adds exactly one page to the book; the second does because the scan it reads has
    // one page. The loop below counts on that.
    const std::function<void()> additions[] = {
        [&] { IO_SavePDFImage(io, image.Handle(), book.c_str(), 90); },
        [&] { IO_MakeSearchablePDF(io, scan.c_str(), words.c_str(), book.c_str(), nullptr); },
    };
    IO_SavePDFImage(io, image.Handle(), book.c_str(), 90);
    // The counter is both the number of pages before the addition and the index of the page added.
    // With pages at 1, additions[0] runs and page 1 must load; with pages at 2, additions[1] runs
    // and page 2 must load.
    for (int pages = 1; pages <= static_cast<int>(std::size(additions)); ++pages) {
        // This load is what leaves a kept document from before the addition. Without it the load
        // after the addition would have nothing outdated to trip over.
        ASSERT_TRUE(loads(0)) << quorio_last_error();
        additions[pages - 1]();
        ASSERT_STREQ(quorio_last_error(), "");
        EXPECT_TRUE(loads(pages)) << pages << ": " << quorio_last_error();
    }
}

TEST_F(FileExports, SaveCountAndLoadFromFilesAndBuffers) {
    const std::string tiff = folder.Path("tiff");
    const std::string bmp = folder.Path("bmp");
    const std::string jpeg = folder.Path("jpeg");
    // Saving twice shows the difference between the formats: the TIFF gains a second page, while
    // the BMP is replaced and still counts as one image.
    for (int i = 0; i < 2; ++i) {
        IO_SaveTIFImage(io, image.Handle(), tiff.c_str(), 256 + 8);
        IO_SaveBMPImage(io, image.Handle(), bmp.c_str());
    }
    const std::string pages = ReadFile(tiff);
    const std::string bitmap = ReadFile(bmp);
    // The names have no extension, and the counts go by content: the PDF count takes a TIFF, and
    // the TIFF count takes a BMP. Further down, the PDF load from a buffer likewise takes the
    // TIFF.
    EXPECT_EQ(IO_CountPDFImages(io, tiff.c_str()), 2);
    EXPECT_EQ(IO_CountTIFImages(io, bmp.c_str()), 1);
    EXPECT_EQ(IO_CountTIFImagesFromBuffer(io, bitmap.data(), std::ssize(bitmap)), 1);
    EXPECT_EQ(Taken(IO_LoadTIFImage(io, tiff.c_str(), 1)), ValuesOf(image));
    EXPECT_EQ(Taken(IO_LoadPDFImageFromBuffer(io, pages.data(), std::ssize(pages), 1, 0)), ValuesOf(image));
    EXPECT_EQ(Taken(IO_LoadBMPImageFromBuffer(io, bitmap.data(), std::ssize(bitmap))), ValuesOf(image));

    IO_SaveJPGImage(io, image.Handle(), jpeg.c_str(), 44);
    const std::string photo = ReadFile(jpeg);
    IO_SaveJPGImage(io, image.Handle(), jpeg.c_str(), 256 + 44);
    // Adding 256 to the quality changes no byte of the file: 300 acts as 44. It is not brought
    // down to 100, as 101 and 255 are.
    EXPECT_EQ(ReadFile(jpeg), photo);
    EXPECT_EQ(Taken(IO_LoadJPGImage(io, jpeg.c_str())).size(), 5);

    // Unlike the counts, this load insists on its own format and refuses a JPEG.
    EXPECT_TRUE(Refused(IO_LoadTIFImage(io, jpeg.c_str(), 0)));
    EXPECT_TRUE(Refused(IO_LoadTIFImage(io, tiff.c_str(), 2)));
    EXPECT_TRUE(Refused(IO_LoadBMPImage(io, nullptr)));
    // A size of zero, a null pointer with a size, and a negative size are each refused with a
    // text, whatever the buffer holds.
    EXPECT_TRUE(Refused(IO_LoadTIFImageFromBuffer(io, pages.data(), 0, 0)));
    EXPECT_TRUE(Refused(IO_LoadJPGImageFromBuffer(io, nullptr, 10)));
    EXPECT_TRUE(Refused(IO_CountPDFImagesFromBuffer(io, pages.data(), -1)));

    // JPEG takes no 1-bit images. The refusal must come before the target is touched, since the
    // photo saved earlier has to survive byte for byte.
    IO_SaveJPGImage(io, ImageOf({"#."}).Handle(), jpeg.c_str(), 80);
    EXPECT_THAT(quorio_last_error(), ::testing::StartsWith("Invalid bit depth !"));
    EXPECT_EQ(ReadFile(jpeg), photo);
}

// A failure of an export that reads or writes a file says which file, and what part it played in the call: the
// system's own text comes first, then the part and the file.
TEST_F(FileExports, FailuresNameTheFileAndItsPart) {
    const std::string text = folder.Write("notes.pdf", "Shopping: milk\n");
    const std::string empty = folder.Write("empty", "");
    const std::string cmyk =
        folder.Write("inks.jpg", codecs::EncodeJpeg(codecs::PixelBuffer(2, 2, codecs::PixelLayout::Cmyk32).Rows()));
    // The name mixes valid and invalid UTF-8: a whole two-byte character, a stray FF, a genuine
    // U+FFFD, and E2 82, the start of a three-byte character that never ends. In the error text
    // the invalid bytes appear as \xFF, \xE2 and \x82, while the genuine U+FFFD stays as it is and
    // must not be mistaken for a decoding failure.
    const std::string odd = folder.Path("caf\xC3\xA9\xFF\xEF\xBF\xBD\xE2\x82.tif");
    const std::string oddShown = folder.Path("caf\xC3\xA9\\xFF\xEF\xBF\xBD\\xE2\\x82.tif");
    const std::string nowhere = folder.Path("missing/page.bmp");
    const std::string settings = folder.Path("missing.tsp");
    const TDIB deep = RandomImage(3, 2, pf16bit);
    const TDIB bits = ImageOf({"#."});
    const std::string scan = folder.Path("scan.tif");
    IO_SaveTIFImage(io, image.Handle(), scan.c_str(), 0);
    const std::string words = folder.Write("words.xml", "<page/>");
    const auto quoted = [](const std::string& name) { return "\"" + name + "\""; };
    // The engine calls a PDF that does not load an input file that it could not open; one that the host passed to be
    // written to has been opened already, so the text adds that it holds no PDF.
    const std::string noPDFToAppendTo =
        "PDF parsing error code: 401 (Could not open input file) the file holds no PDF that can be read ";
    struct Case {
        std::function<void()> Call;
        std::string Cause;  // the system's text, which comes first
        std::string About;  // what ends the text
    };
    // The calls capture the locals by reference and run only in the loop below, so the images,
    // names and folder they use must live until then. Cause is matched as a prefix and About as a
    // suffix, so whatever stands between them goes unchecked.
    const std::vector<Case> cases = {
        {[&] { IO_SavePDFImage(io, image.Handle(), text.c_str(), 80); }, noPDFToAppendTo,
         "(the PDF to append to: " + quoted(text) + ")"},
        {[&] { IO_SaveTIFImage(io, image.Handle(), text.c_str(), 0); }, "TIFFOpen: Not a TIFF",
         "(the TIFF to append to: " + quoted(text) + ")"},
        {[&] { IO_LoadPDFImage(io, empty.c_str(), 0, 72); }, "Invalid file format ! ",
         "(the document to load: " + quoted(empty) + ", which is empty)"},
        {[&] { IO_CountTIFImages(io, empty.c_str()); }, "Invalid graphic file type ! ",
         "(the document to count: " + quoted(empty) + ", which is empty)"},
        {[&] { IO_LoadPDFImageFromBuffer(io, "", 0, 0, 72); }, "Invalid file format ! ",
         "(the document to load: an empty buffer)"},
        {[&] { IO_CountPDFImagesFromBuffer(io, "", 0); }, "Invalid graphic file type ! ",
         "(the document to count: an empty buffer)"},
        {[&] { IO_LoadJPGImage(io, cmyk.c_str()); }, "Invalid samples count: 4 (a CMYK JPEG is not read",
         "(the JPEG to load: " + quoted(cmyk) + ")"},
        {[&] { IO_SavePDFImage(io, deep.Handle(), folder.Path("deep.pdf").c_str(), 80); },
         "Invalid bit depth ! (a PDF page takes 1-, 4-, 8- and 24-bit images, not 16-bit ones) ",
         "(the PDF to append to: " + quoted(folder.Path("deep.pdf")) + ")"},
        {[&] { IO_SaveJPGImage(io, bits.Handle(), folder.Path("bits.jpg").c_str(), 80); },
         "Invalid bit depth ! (JPEG takes 8- and 24-bit images, not 1-bit ones) ",
         "(the JPEG to write: " + quoted(folder.Path("bits.jpg")) + ")"},
        {[&] { IO_LoadTIFImage(io, odd.c_str(), 0); }, "Cannot open file " + quoted(oddShown),
         "(the TIFF to load: " + quoted(oddShown) + ")"},
        {[&] { IO_SaveBMPImage(io, image.Handle(), nowhere.c_str()); }, "Cannot create file " + quoted(nowhere),
         "(the BMP to write: " + quoted(nowhere) + ")"},
        {[&] { IO_LoadBMPImageFromBuffer(io, nullptr, 10); }, "Invalid buffer ",
         "(the BMP to load: a buffer of 10 bytes)"},
        {[&] { IO_LoadTIFImageFromBuffer(io, "II*", -1, 0); }, "Invalid buffer ",
         "(the TIFF to load: a buffer of -1 bytes)"},
        {[&] { IO_DebugBuffer(io, nullptr, 3); }, "Invalid buffer ", "(the bytes to dump: a buffer of 3 bytes)"},
        {[&] { IO_ScanImageTSPFile(io, settings.c_str()); }, "Cannot open file " + quoted(settings),
         "(the scan parameters: " + quoted(settings) + ")"},
        {[&] { IO_MakeSearchablePDF(io, scan.c_str(), words.c_str(), text.c_str(), nullptr); }, noPDFToAppendTo,
         "(the PDF to append to: " + quoted(text) + ")"},
        {[&] { IO_MakeSearchablePDF(io, empty.c_str(), words.c_str(), folder.Path("made.pdf").c_str(), nullptr); },
         "Invalid graphic file type ! ", "(the images: " + quoted(empty) + ", which is empty)"},
        {[&] { IO_MakeSearchablePDF(io, scan.c_str(), empty.c_str(), folder.Path("made.pdf").c_str(), nullptr); },
         "Invalid XML: No document element found ", "(page 1 of the words: " + quoted(empty) + ", which is empty)"},
        {[&] { IO_MakeSearchablePDF(io, scan.c_str(), settings.c_str(), folder.Path("made.pdf").c_str(), nullptr); },
         "Cannot open file " + quoted(settings), "(the words: " + quoted(settings) + ")"},
        {[&] { IO_MakeSearchablePDF(io, odd.c_str(), words.c_str(), folder.Path("made.pdf").c_str(), nullptr); },
         "Cannot open file " + quoted(oddShown), "(the images: " + quoted(oddShown) + ")"},
    };
    for (const Case& bad : cases) {
        bad.Call();
        // Copied at once, because later calls may replace the text.
        const std::string error = quorio_last_error();
        EXPECT_THAT(error, ::testing::StartsWith(bad.Cause));
        EXPECT_THAT(error, ::testing::EndsWith(bad.About));
        EXPECT_THAT(error, ::testing::Not(::testing::HasSubstr("  "))) << "one space before what it was about";
        // UTF-16 has no place for a stray byte such as FF, so a text that holds one does not come
        // back equal from the round trip.
        EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(error)), error) << "not UTF-8: " << error;
    }
    // Neither the page refused for its bit depth nor the four failed attempts at a searchable PDF
    // may leave a file behind.
    EXPECT_FALSE(FileExists(folder.Path("deep.pdf")));
    EXPECT_FALSE(FileExists(folder.Path("made.pdf")));
}

// A save that the system refuses says why first, in the system's words, for every format: neither the PDF engine's
// code nor the name of a step of the TIFF library comes before the reason. That the target was empty explains
// no failure of a save, so it is not said.
TEST_F(FileExports, AFailedSaveGivesTheSystemsReasonFirst) {
    const std::string aFolder = folder.Path("folder");
    std::filesystem::create_directory(aFolder);
    const std::string empty = folder.Write("empty", "");
    const std::string notYet = folder.Path("new");
    // This room is far above what the saves need, so those cases fail because of the target alone.
    // The 64 bytes of kFull are too few for the image: as a BMP it has 5 rows of 27 bytes, padded
    // to 28, which makes 140 bytes before any header.
    constexpr size_t kAmple = size_t{1} << 30;
    constexpr size_t kFull = 64;
    struct Case {
        std::string Target;
        size_t DiskRoom;
        std::string Reason;
    };
    const std::vector<Case> cases = {
        {aFolder, kAmple, "Cannot create file \"" + aFolder + "\": Is a directory"},
        {"", kAmple, "Cannot create file \"\": No such file or directory"},
        {empty, kFull, "Cannot write file \"" + empty + "\": File too large"},
        {notYet, kFull, "Cannot write file \"" + notYet + "\": File too large"},
    };
    // Each entry pairs a save with the words by which its error text must name the target. All of
    // them run against every failing target.
    const std::pair<std::string, std::function<void(const char*)>> saves[] = {
        {"the PDF to append to", [&](const char* name) { IO_SavePDFImage(io, image.Handle(), name, 80); }},
        {"the TIFF to append to", [&](const char* name) { IO_SaveTIFImage(io, image.Handle(), name, 0); }},
        {"the BMP to write", [&](const char* name) { IO_SaveBMPImage(io, image.Handle(), name); }},
        {"the JPEG to write", [&](const char* name) { IO_SaveJPGImage(io, image.Handle(), name, 80); }},
    };
    for (const Case& failing : cases) {
        for (const auto& [role, save] : saves) {
            {
                // The limit ends with this inner scope, so it covers the save and not the checks
                // that follow.
                const FullDisk disk(failing.DiskRoom);
                save(failing.Target.c_str());
            }
            // The whole text is compared, not just its ends, so anything put before the reason, or
            // a remark that the target was empty, fails the test.
            EXPECT_EQ(quorio_last_error(), failing.Reason + " (" + role + ": \"" + failing.Target + "\")");
        }
        // Runs after all four saves have failed on the target. The file that was empty must still
        // be there and empty; the others must read as "none", which for the folder relies on
        // FileExists being false for a directory.
        EXPECT_EQ(FileExists(failing.Target) ? ReadFile(failing.Target) : "none",
                  failing.Target == empty ? "" : "none");
    }
}

// Values beyond their range are not refused: each is taken as the nearest one in it, as the header says.
TEST_F(FileExports, ValuesBeyondTheirRangeAreTakenAsTheNearestInIt) {
    // The file is named after the quality, so two different settings never share a file, and the
    // bytes of both can be compared.
    const auto jpeg = [&](int quality) {
        const std::string name = folder.Path("q" + std::to_string(quality));
        IO_SaveJPGImage(io, image.Handle(), name.c_str(), quality);
        return ReadFile(name);
    };
    const TDIB bits = RandomImage(40, 20, pf1bit);
    const auto grey = [&](int percent) { return Taken(IO_GetScaleToGrayImage(io, bits.Handle(), percent)); };
    const std::string scan = folder.Path("scan.pdf");
    IO_SavePDFImage(io, image.Handle(), scan.c_str(), 90);
    // A resolution of 0 asks for the image in the page as it was stored, and a negative one is
    // expected to act the same.
    const auto embedded = [&](int resolution) { return Taken(IO_LoadPDFImage(io, scan.c_str(), 0, resolution)); };

    // The cases are functions, not finished results, so that each runs inside the loop and the
    // error text checked there is from its own last call.
    const std::vector<std::pair<std::function<bool()>, std::string>> cases = {
        {[&] { return jpeg(0) == jpeg(1); }, "quality 0"},
        {[&] { return jpeg(101) == jpeg(100) && jpeg(255) == jpeg(100); }, "quality 101 and 255"},
        {[&] { return grey(0) == grey(1) && grey(-50) == grey(1); }, "0 and -50 percent"},
        {[&] { return grey(1000) == grey(100) && grey(1000).size() == 20; }, "1000 percent"},
        {[&] { return embedded(-300) == embedded(0) && !embedded(0).empty(); }, "resolution -300"},
    };
    for (const auto& [holds, what] : cases) {
        EXPECT_TRUE(holds()) << what;
        EXPECT_STREQ(quorio_last_error(), "") << what;
    }
    // Without these two, the equalities above would also hold if the setting had no effect at all.
    EXPECT_NE(jpeg(1), jpeg(100));
    EXPECT_NE(grey(1), grey(100));
}

TEST_F(FileExports, DamagedHighThroughputJpeg2000FailsAndTheProcessLives) {
    const std::string codestream = HighThroughputCodestream(true);
    // Object 4 draws object 5, the picture. Its matrix stretches the unit square to 8 by 8 points,
    // so a decoded picture would cover the whole page.
    const std::string document = PDFText({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 8 8] /Contents 4 0 R /Resources << /XObject << /I 5 0 R >> >> >>",
        StreamText("q 8 0 0 8 0 0 cm /I Do Q"),
        StreamText(codestream,
                   "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray "
                   "/BitsPerComponent 8 /Filter /JPXDecode"),
    });
    const auto load = [&](const std::string& file, int resolution) {
        return IO_LoadPDFImageFromBuffer(io, file.data(), std::ssize(file), 0, resolution);
    };
    // The same data is tried bare and inside a JP2 file, and with both resolutions, because each
    // of the four must be refused with the same reason.
    for (const std::string& file : {codestream, HighThroughputJp2File(codestream)}) {
        for (const int resolution : {0, 72}) {
            EXPECT_TRUE(Refused(load(file, resolution))) << resolution;
            EXPECT_THAT(quorio_last_error(), ::testing::StartsWith("High-throughput JPEG 2000 is not supported"));
        }
    }
    // With resolution 0 the picture itself is asked for, so its failure is the failure of the
    // call. The bracket that ends the expected text shows that the part played by the input
    // follows the reason directly.
    EXPECT_TRUE(Refused(load(document, 0)));
    EXPECT_THAT(quorio_last_error(), ::testing::StartsWith("High-throughput JPEG 2000 is not supported ("));
    // A page is drawn without the pictures that cannot be decoded.
    TDIB page;
    page.SetHandle(load(document, 72));
    // At 72 pixels per inch the 8 points make 8 pixels, so the page comes out as 8 rows of 8 blank
    // ones.
    EXPECT_EQ(PictureOf(page), Picture(8, "........"));
}

TEST_F(FileExports, DebugBufferShowsTheBytesAndDumpsThemPrivately) {
    namespace fs = std::filesystem;
    std::vector<std::string> messages;
    platform::SetMessageBoxHook([&](const std::string& text) { messages.push_back(text); });
    // Must be read before TMPDIR changes, or the restore would put back the scratch folder.
    const std::string usualFolder = TemporaryFolder();
    setenv("TMPDIR", folder.Path().c_str(), 1);
    // Runs however the test is left, and before the messages and the usual folder are destroyed,
    // since those were declared earlier. The hook refers to the messages, so it must not outlive
    // them.
    const ScopeExit restore([&] {
        platform::SetMessageBoxHook({});
        setenv("TMPDIR", usualFolder.c_str(), 1);
    });
    const std::string dump = folder.Path("dump.dat");
    // A link stands where the dump will go. The dump has to replace the link, because writing
    // through it would overwrite the file it points to.
    fs::create_symlink(folder.Write("victim", "mine"), dump);

    EXPECT_EQ(IO_DebugBuffer(io, "\7\11", 2), 2);
    EXPECT_THAT(messages,
                ::testing::ElementsAre("Passed buffer size is 2 bytes", "First and last buffer bytes are 7 9  ... 9 ",
                                       "Buffer saved in " + dump));
    EXPECT_EQ(ReadFile(dump), "\7\11");
    EXPECT_EQ(ReadFile(folder.Path("victim")), "mine");
    // symlink_status does not follow links, so a link left in place would be seen here. The dump
    // must be readable and writable by its owner only.
    EXPECT_EQ(fs::symlink_status(dump).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    IO_DebugBuffer(io, "\1\2\3\4\5\xFF", 6);
    // Each call shows three messages, so the second call's are at 3 to 5, and 4 is its middle one.
    // Of six bytes it lists the first four and the last four, which overlap, and FF shows as 255,
    // not as -1.
    EXPECT_EQ(messages.at(4), "First and last buffer bytes are 1 2 3 4  ... 3 4 5 255 ");
    EXPECT_TRUE(Refused(IO_DebugBuffer(io, nullptr, 3)));
}

}  // namespace
}  // namespace quorio
