/*
 * Checks links, page scripts, file names made relative, and named destinations. Cases change a
 * document in memory and read the raw dictionaries back. Some then save it and have qpdf and
 * pdfinfo read the file, so that the result is also judged by programs that share no code with the
 * writer. Those cases need both tools to be installed.
 */
#include "pdf/document/pages/links.h"

#include "base/unicode.h"
#include "pdf/document/document_writer.h"
#include "pdf/document/features/catalogue.h"
#include "pdf/document/features/named_destinations.h"
#include "support/loaded_document.h"
#include "support/run_tool.h"
#include "support/scratch_folder.h"

namespace quorio::testing {
namespace {

using namespace pdf;

// The numbers are left, top, width and height: the rectangle written for them is [100 700 150
// 680], as 100 + 50 = 150 and 700 - 20 = 680. The flag gives the border a width of 1.
constexpr LinkArea kArea{{100, 700, 50, 20}, true};

// A failed qpdf check is recorded without ending the test, so the output of pdfinfo is still
// returned for the caller to compare.
std::string PdfInfo(TPDFDocument& document, const std::string& option) {
    const ScratchFolder folder;
    const std::string file = folder.Write("a.pdf", SaveToString(document));
    EXPECT_EQ(RunTool({"qpdf", "--check", file}).ExitCode, 0);
    return RunTool({"pdfinfo", option, file}).Output;
}

TEST(Links, EachKindHasItsTarget) {
    LoadedDocument document("", "/Annots 4 0 R", {"[]", "[3 0 R/Fit]"});
    TPDFPageTree& pages = document.PageTree();
    const auto* list = ResolveAs<TPDFArray>(document.Ref(4));
    // Reads the link added last, so it may be called only once the list has an entry.
    const auto last = [&](std::string_view key) { return list->Get<TPDFDictionary>(list->Count() - 1)->GetRaw(key); };

    // Page 2 does not exist and the next call has no destination; neither may leave a link without
    // a target behind.
    AddLinkToPage(pages, kArea, 2, 0);
    AddLinkToDestination(pages, kArea, nullptr);
    EXPECT_EQ(list->Count(), 0);
    AddLinkToWeb(pages, kArea, "https://example.org/");
    EXPECT_EQ(Syntax(last("Rect")) + Syntax(last("Border")), "[ 100 700 150 680 ][ 0 0 1 ]");
    AddLinkToPage(pages, kArea, 1, 500);
    EXPECT_EQ(Syntax(Find(last("A"), "D")), "[ 3 0 R /XYZ 0 500 0 ]");
    // Pages of another file cannot be referred to as objects, so the page is written as a number
    // counted from zero: page 3 becomes 2.
    AddLinkToFile(pages, kArea, {u"b.pdf", true}, 3, 500);
    EXPECT_EQ(Syntax(last("A")),
              "<< /Type /Action /S /GoToR /F << /UF (b.pdf) /F (b.pdf) >> /NewWindow true /D [ 2 /XYZ 0 500 0 ] >>");
    // The zoom is given in percent and stored as a factor, so 150 becomes 1.5.
    AddLinkToFileEx(pages, kArea, {u"b.pdf"}, 4, {DestinationType::XYZ, 150, 10, 700});
    EXPECT_EQ(Syntax(Find(last("A"), "D")), "[ 3 /XYZ 10 700 1.5 ]");
    // The view holds left 1, top 2, right 3 and bottom 4, whereas FitR is written as left, bottom,
    // right, top: 1 4 3 2.
    AddLinkToFileEx(pages, kArea, {u"b.pdf"}, 1, {DestinationType::FitR, 0, 1, 2, 3, 4});
    EXPECT_EQ(Syntax(Find(last("A"), "D")), "[ 0 /FitR 1 4 3 2 ]");
    AddLinkToFileDest(pages, kArea, {u"b.pdf"}, u"end");
    EXPECT_EQ(Syntax(Find(last("A"), "D")), "(end)");
    AddLinkToLocalFile(pages, kArea, {u"b.txt"});
    EXPECT_EQ(ActionKind(last("A")), "Launch");
    // A destination that is an object of its own is stored as a reference; the one decoded below
    // has no number and is written in place.
    AddLinkToDestination(pages, kArea, ResolveAs<TPDFArray>(document.Ref(5)));
    EXPECT_EQ(Syntax(last("Dest")), "5 0 R");
    AddLinkToDestination(pages, kArea, As<TPDFArray>(document.Structure().Decode("[3 0 R/FitB]")));
    EXPECT_EQ(Syntax(last("Dest")), "[ 3 0 R /FitB ]");
    EXPECT_TRUE(Contains(PdfInfo(document, "-url"), "https://example.org/"));
}

TEST(Links, ScriptsAreStoredInEveryMode) {
    using enum TPDFStorageMode;
    // AA is a number and Annots a dictionary, both of the wrong type, and the calls below have to
    // work all the same.
    LoadedDocument document("", "/AA 7/Annots<<>>", {});
    TPDFPageTree& pages = document.PageTree();
    for (const TPDFStorageMode mode : {smStream, smString, smCompressedStream}) {
        // Every round sets the same event, so each script has to replace the one before. The
        // letter U+03A9 has no code in PDFDocEncoding, which shows whether the text is kept as
        // Unicode.
        PageActionJavaScript(pages, "O", u"open('\u03A9')", mode);
        TPDFObject* script = Find(Find(Find(pages.ThisPage(), "AA"), "O"), "JS");
        EXPECT_EQ(Is<TPDFString>(script), mode == smString);
        EXPECT_EQ(Find(script, "Filter") != nullptr, mode == smCompressedStream);
        EXPECT_EQ(GetPageJavaScript(pages, "O"), u"open('\u03A9')");
    }
    EXPECT_EQ(GetPageJavaScript(pages, "C"), u"");
    AddLinkToJavaScript(pages, kArea, u"click()", smStream);
    const std::string scripts = PdfInfo(document, "-js");
    EXPECT_TRUE(Contains(scripts, "open('\u03A9')") && Contains(scripts, "click()")) << scripts;
}

TEST(Links, FileNamesAreMadeRelativeByWholeFolders) {
    // Each row holds the name, the base file and the expected result. Drive letters match in
    // either case, and another drive or a base without a folder gives the absolute form. The
    // folders abc and abd share letters but not a folder, so the path goes up one level. The last
    // part of a base counts as a file: /a/b means the folder /a.
    const char16_t* const cases[][3] = {
        {uR"(C:\dir\a.pdf)", u"", u"/C/dir/a.pdf"},
        {uR"(dir\a.pdf)", u"", uR"(dir\a.pdf)"},
        {uR"(C:\dir\a.pdf)", u"y.pdf", u"/C/dir/a.pdf"},
        {uR"(d:\x.pdf)", uR"(C:\y.pdf)", u"/D/x.pdf"},
        {uR"(c:\docs\x.pdf)", uR"(C:\docs\y.pdf)", u"x.pdf"},
        {uR"(C:\docs\abc\x.pdf)", uR"(C:\docs\abd\y.pdf)", u"../abc/x.pdf"},
        {uR"(C:\docs\x.pdf)", uR"(C:\docs\b\y.pdf)", u"../x.pdf"},
        {u"/a/b/c/x.pdf", u"/a/b", u"b/c/x.pdf"},
    };
    for (const auto& [name, base, expected] : cases) {
        EXPECT_EQ(Utf16ToUtf8(ConvertToFileSpecString(name, base)), Utf16ToUtf8(expected));
    }
}

TEST(NamedDestinations, AreFoundInBothPlacesAndThroughLinks) {
    // Node 4 of the name tree is its own child, so a lookup, above all one for an unknown name,
    // must not follow Kids for ever.
    LoadedDocument document("/Dests<</old 5 0 R>>/Names<</Dests 4 0 R>>", "",
                            {"<</Kids[4 0 R]/Names[(wrapped)<</D 5 0 R>>]>>", "[3 0 R/Fit]", "<</Dest(wrapped)>>",
                             "<</A<</S/GoToR/D 5 0 R>> >>", "<</Dest(unknown)/A<</S/GoTo/D 5 0 R>> >>"});
    TPDFObject* dest = Resolve(document.Ref(5));
    // A destination is returned as it is stored: old gives the array itself, and wrapped gives a
    // dictionary with the array under D.
    EXPECT_EQ(GetNamedDestination(document, "old"), dest);
    EXPECT_EQ(Find(GetNamedDestination(document, "wrapped"), "D"), dest);
    EXPECT_EQ(GetNamedDestination(document, "unknown"), nullptr);
    EXPECT_EQ(GetAnnotDest(document, document.Ref(6)), dest);
    EXPECT_EQ(GetAnnotDest(document, document.Ref(7)), dest);
    // The link has an unknown name under Dest and a usable action under A. Dest decides, so the
    // action is not tried.
    EXPECT_EQ(GetAnnotDest(document, document.Ref(8)), nullptr);
    EXPECT_EQ(GetAnnotDest(document, nullptr), nullptr);
}

TEST(NamedDestinations, ANameGoesToTheLastDestinationThatGetsIt) {
    LoadedDocument document("/Names 1", "", {});
    const DestinationView view{DestinationType::FitR, 0, 1, 2, 3, 4};
    TPDFArray* first = CreateDestination(document.Structure(), document.Ref(3), {DestinationType::Fit});
    TPDFArray* second = CreateDestination(document.Structure(), document.Ref(3), view);
    EXPECT_TRUE(NewNamedDestination(document, "here", first));
    // False here means that the name was already taken, not that the call failed: the name now
    // leads to the second destination, and the first has none.
    EXPECT_FALSE(NewNamedDestination(document, "here", second));
    EXPECT_EQ(GetDestName(document, first), "");
    EXPECT_EQ(GetDestName(document, second), "here");

    EXPECT_TRUE(SetOpenActionDestinationFull(document, 1, view));
    // There is no page 2, so the call is refused and the open action set before it stays.
    EXPECT_FALSE(SetOpenActionDestinationFull(document, 2, {}));
    EXPECT_EQ(Syntax(GetOpenActionDestination(document)), "[ 3 0 R /FitR 1 4 3 2 ]");
    const std::string listing = PdfInfo(document, "-dests");
    EXPECT_TRUE(Contains(listing, "FitR") && Contains(listing, "\"here\"")) << listing;
}

}  // namespace
}  // namespace quorio::testing
