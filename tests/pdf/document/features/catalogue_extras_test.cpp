/*
 * Tests features that hang off the document catalogue or its information: scripts, page labels,
 * attached files, settings, metadata and raw objects. Each test builds a LoadedDocument from raw
 * PDF text, whose extra objects are numbered from 4, changes it through free functions and reads
 * the result back through the matching getters. Several tests also hand the document to pdfinfo,
 * pdfdetach or qpdf, so that a mistake shared by the writing and reading code would still show.
 */
#include "base/unicode.h"
#include "pdf/document/document_info.h"
#include "pdf/document/features/catalogue.h"
#include "pdf/document/features/document_fonts.h"
#include "pdf/document/features/document_scripts.h"
#include "pdf/document/features/embedded_files.h"
#include "pdf/document/features/html_fonts.h"
#include "pdf/document/features/metadata.h"
#include "pdf/document/features/page_labels.h"
#include "pdf/document/object_access.h"
#include "pdf/document/pages/page_settings.h"
#include "support/judged_document.h"
#include "support/loaded_document.h"

namespace quorio::pdf {
namespace {

using namespace quorio::testing;

TEST(DocumentScripts, AreAddedReplacedAndWiped) {
    // /AA should be a dictionary; the number 7 checks that adding an action copes with an entry of
    // the wrong type.
    LoadedDocument document("/AA 7", "", {});
    DocJavaScriptAction(document, "WC", u"closing()");
    AddGlobalJavaScript(document, u"lib", u"old()");
    // The mode changes between the two versions of "lib", so a script is replaced by one added
    // under another storage mode.
    document.Settings.JavaScriptMode = TPDFStorageMode::smCompressedStream;
    AddGlobalJavaScript(document, u"lib", u"fresh()");
    AddGlobalJavaScript(document, u"Ω", u"omega()");
    EXPECT_EQ(GetDocJavaScript(document, "WC"), u"closing()");
    EXPECT_EQ(GetGlobalJavaScript(document, u"Ω"), u"omega()");
    EXPECT_EQ(GlobalJavaScriptCount(document), 2);
    // Packages count from 1 in name order, and "lib" sorts before "Ω"; index 0 gives an empty
    // name.
    EXPECT_EQ(GlobalJavaScriptPackageName(document, 1), u"lib");
    EXPECT_EQ(GlobalJavaScriptPackageName(document, 0), u"");
    const std::string seen = JudgedDocument(document).Run({"pdfinfo", "-js"});
    for (const char* script : {"closing()", "fresh()", "omega()"}) EXPECT_TRUE(Contains(seen, script)) << seen;

    // The text has to be in the saved bytes first, or its absence after the removal would prove
    // nothing.
    EXPECT_TRUE(Contains(SaveToString(document), "fresh"));
    EXPECT_TRUE(RemoveGlobalJavaScript(document, u"lib"));
    EXPECT_FALSE(RemoveGlobalJavaScript(document, u"lib"));
    EXPECT_FALSE(Contains(SaveToString(document), "fresh"));
}

TEST(PageLabels, NumberEachRangeInItsStyle) {
    LoadedDocument document("", "", {});
    EXPECT_EQ(GetPageLabel(document, 12), u"12");
    AddPageLabelEntry(document, 5, "A", 0, u"");
    // A second entry for the same page replaces the first: page 7 reads P-3, not C. A start of 0
    // counts as 1, so pages 5, 6 and 7 get 1, 2 and 3.
    AddPageLabelEntry(document, 5, "D", 0, u"P-");
    AddPageLabelEntry(document, 2, "r", 3, u"");
    // Without a style there is no number, so each page of this range is labelled with the prefix
    // alone.
    AddPageLabelEntry(document, 10, "", 0, u"Cover");
    AddPageLabelEntry(document, 20, "A", 26, u"");
    AddPageLabelEntry(document, 30, "R", 1999, u"");
    // Page 41 is one past INT32_MAX, so the sum must not overflow 32 bits. Repeating a letter that
    // many times would give an enormous label, so digits come back instead.
    AddPageLabelEntry(document, 40, "a", INT32_MAX, u"");
    // Page 1 lies before the first range and has no label. Page 3 is the second of a range
    // starting at 3, hence iv. Letters double after Z: page 20 is number 26, so page 22 is 28, or
    // BB.
    const std::pair<int, std::u16string> cases[] = {{0, u""},    {1, u""},         {3, u"iv"},
                                                    {7, u"P-3"}, {11, u"Cover"},   {20, u"Z"},
                                                    {22, u"BB"}, {30, u"MCMXCIX"}, {41, u"2147483648"}};
    for (const auto& [page, label] : cases) EXPECT_EQ(GetPageLabel(document, page), label) << page;

    AddPageLabelEntry(document, 1, "D", 0, u"Front");
    EXPECT_TRUE(Contains(JudgedDocument(document).Run({"qpdf", "--json", "--json-key=pagelabels"}), "Front"));
    ClearPageLabels(document);
    EXPECT_EQ(GetPageLabel(document, 3), u"3");
}

TEST(CatalogueTrees, ThatRunInACircleAreEmpty) {
    // Object 4 is its own only child and serves as all three trees, so a walk without a check for
    // repeats would never end.
    LoadedDocument document("/PageLabels 4 0 R/Names<</JavaScript 4 0 R/EmbeddedFiles 4 0 R>>", "",
                            {"<</Kids[4 0 R]>>"});
    // The label is empty rather than "1": plain page numbers are for documents without a label
    // tree.
    EXPECT_EQ(GetPageLabel(document, 1), u"");
    EXPECT_EQ(GlobalJavaScriptCount(document), 0);
    EXPECT_FALSE(RemoveEmbeddedFile(document, 1));
    EXPECT_FALSE(SetEmbeddedFileStrProperty(document, 1, EmbeddedFileTag::Description, u"none"));
}

TEST(EmbeddedFiles, AreSeenChangedAndRemoved) {
    using enum EmbeddedFileTag;
    ScratchFolder folder;
    LoadedDocument document("", "", {});
    const std::u16string path = Utf8ToUtf16(folder.Write("notes.txt", "0123456789"));
    // A path with no file behind it gives null, not a specification for an empty file.
    EXPECT_EQ(MakeEmbeddedFileSpec(document, path + u"x", {}), nullptr);
    TPDFIndRef* notes = MakeEmbeddedFileSpec(document, path, {.MIMEType = "text/plain"});
    ASSERT_TRUE(AttachFile(document, "a", notes));
    EXPECT_FALSE(AttachFile(document, "a", notes));
    ASSERT_TRUE(AttachFile(document, "b", MakeEmbeddedFileSpec(document, path, {"text/xml", "Alternative", true})));
    const JudgedDocument judged(document);
    // The second attachment comes from the same path, yet its options have it listed under a fixed
    // invoice name.
    EXPECT_EQ(judged.Run({"pdfdetach", "-list"}), "2 embedded files\n1: notes.txt\n2: ZUGFeRD-invoice.xml\n");
    EXPECT_EQ(judged.Run({"qpdf", "--show-attachment=a"}), "0123456789");
    EXPECT_EQ(GetEmbeddedFileIntProperty(document, 1, Size), 10);
    EXPECT_TRUE(GetEmbeddedFileStrProperty(document, 1, CreationDate).starts_with(u"D:2"));

    for (const auto tag : {FileName, MIMEType, CreationDate, ModDate, Description}) {
        // The date fields take this text too: the setter stores what it is given without checking
        // that it is a date.
        EXPECT_TRUE(SetEmbeddedFileStrProperty(document, 1, tag, u"été"));
        EXPECT_EQ(GetEmbeddedFileStrProperty(document, 1, tag), u"été");
    }
    // The title is the name that the file is attached under. "a" is its present name and "b"
    // belongs to the other file, so both are refused; "c" is free.
    EXPECT_FALSE(SetEmbeddedFileStrProperty(document, 1, Title, u"a"));
    EXPECT_FALSE(SetEmbeddedFileStrProperty(document, 1, Title, u"b"));
    EXPECT_TRUE(SetEmbeddedFileStrProperty(document, 1, Title, u"c"));
    // Files are numbered in name order, so the one renamed from "a" to "c" now follows "b" and has
    // moved from 1 to 2.
    EXPECT_EQ(GetEmbeddedFile(document, 2), notes);

    // The pointer is taken before the removal because afterwards no index leads to this stream; it
    // shows that the contents are emptied, not just unlinked.
    const TPDFStream* data = GetEmbeddedFileStream(document, 2);
    EXPECT_TRUE(RemoveEmbeddedFile(document, 2));
    EXPECT_EQ(data->Stream(), "");
    EXPECT_EQ(EmbeddedFileCount(document), 1);
    EXPECT_EQ(GetEmbeddedFileContentToString(document, 1), "0123456789");
}

TEST(DocumentSettings, ReachTheirEntries) {
    // The preferences are an indirect object, so the new entry must land in object 4 beside
    // FitWindow.
    LoadedDocument document("/ViewerPreferences 4 0 R", "/Tabs(text)", {"<</FitWindow true>>"});
    SetNumberViewerPreferences(document, "NumCopies", 2);
    EXPECT_EQ(IntegerOf(Find(document.Ref(4), "NumCopies")), 2);
    SetBaseURL(document, "https://example.org/");
    EXPECT_EQ(GetBaseURL(document), "https://example.org/");
    EXPECT_FALSE(SetTabOrderMode(document.PageTree(), "S"));
    document.CreateBlank();
    EXPECT_TRUE(SetTabOrderMode(document.PageTree(), "S"));
    EXPECT_EQ(GetTabOrderMode(document.PageTree()), "S");
    SetRawInfo(document, "Title", "secret");
    RemoveInfo(document, "Title");
    EXPECT_EQ(GetRawInfo(document, "Title"), "");

    SetHTMLOption(document, "EquivalentTag", "B=Strong");
    // Text without an equals sign is no tag pair and leaves the list alone; the accepted pair is
    // kept in lower case.
    SetHTMLOption(document, "EquivalentTag", "none");
    EXPECT_EQ(HTMLEquivalentTags(document), std::vector<std::string>{"b=strong"});
    TPDFFont* font = NewCJKFont(document, 1);
    ASSERT_NE(font, nullptr);
    SetHTMLFont(document, HTMLFontStyle::Normal, font);
    // Only the normal style has a font, and bold italic falls back to it; a style outside the
    // range gets none.
    EXPECT_EQ(GetHTMLFont(document, HTMLFontStyle::BoldItalic), font);
    EXPECT_EQ(GetHTMLFont(document, HTMLFontStyle{5}), nullptr);
}

// A removed entry leaves the packet that mirrors it, but a document whose packet never had it gets no packet for it.
TEST(DocumentSettings, RemovedEntriesLeaveTheirPacketAndAddNone) {
    LoadedDocument bare("", "", {});
    // The raw setter writes the entry without making a packet, unlike SetInfo below, so a packet
    // found after the removal would come from RemoveInfo.
    SetRawInfo(bare, "Title", "Report");
    RemoveInfo(bare, "Title");
    EXPECT_EQ(bare.RootDict()->GetRaw("Metadata"), nullptr);
    SetInfo(bare, "Author", u"Ann");  // a packet stored later has no empty title either
    EXPECT_FALSE(Contains(GetMetadata(bare), "dc:title")) << GetMetadata(bare);

    LoadedDocument mirrored("", "", {});
    SetInfo(mirrored, "Title", u"Report");
    SetInfo(mirrored, "Author", u"Ann");
    // The title must be in the packet beforehand, or the check after the removal would pass for
    // nothing.
    ASSERT_TRUE(Contains(GetMetadata(mirrored), "<dc:title"));
    RemoveInfo(mirrored, "Title");
    const std::string packet = GetMetadata(mirrored);
    EXPECT_FALSE(Contains(packet, "dc:title") || Contains(packet, "Report")) << packet;
    EXPECT_TRUE(Contains(packet, ">Ann<")) << packet;
}

TEST(RawObjects, AreReplacedFromText) {
    LoadedDocument document("", "", {});
    const int number = CreateNewObject(document);
    // The stated length of 99 is wrong for three bytes of data; the text up to endstream is what
    // counts.
    SetObjectSource(document, number, "<</Length 99>>\nstream\nabc\nendstream");
    // Storing null does not wipe the stream: "abc" still reads back.
    SetObjectSource(document, number, "null");
    EXPECT_EQ(GetObjectAsStream(document, number), "abc");
    // qpdf undoes the filters before printing, so the plain text must come back however the stream
    // is stored.
    SetObjectAsStream(document, number, "packed", true);
    EXPECT_EQ(
        JudgedDocument(document).Run({"qpdf", "--filtered-stream-data", "--show-object=" + std::to_string(number)}),
        "packed");
}

}  // namespace
}  // namespace quorio::pdf
