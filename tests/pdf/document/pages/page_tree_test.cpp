/*
 * Loads a small nested PDF and checks how its page tree is walked, extended, repaired, compressed
 * and edited. Page 1 is selected after loading, and most calls work on the selected page, so the
 * tests change the selection with care. Results are read both through the page tree and from the
 * numbered objects beneath it, which shows whether a change landed in the right object. Damaged
 * variants are made by replacing a piece of the same file text.
 */
#include "pdf/document/pages/page_tree.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "pdf/document/document.h"
#include "pdf/document/pages/resources.h"
#include "support/pdf_text.h"

namespace quorio::pdf {
namespace {

using quorio::testing::PDFText;
using quorio::testing::StreamText;
using ::testing::ElementsAre;

/// Three pages, 10, 20 and 30 points wide; the first two lie under a node of their own.
std::string NestedFile() {
    // Objects are numbered from 1 in this order: 2 is the root, 3 the inner node, 4 to 6 the
    // pages, 7 and 8 the streams "A" and "B" (hex 42). Page 1 inherits its box, whose corners are
    // swapped, and page 2 has no content. Page 3 also names object 99, which does not exist.
    return PDFText({"<< /Pages 2 0 R >>",
                    "<< /Type /Pages /Count 3 /Kids [3 0 R 6 0 R] /Resources << /Font << /Old 7 0 R >> >> >>",
                    "<< /Parent 2 0 R /Count 2 /Kids [4 0 R 5 0 R] /MediaBox [10 99 0 0] >>",
                    "<< /Type /Page /Parent 3 0 R /Contents 7 0 R >>",
                    "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 20 99] >>",
                    "<< /Parent 2 0 R /MediaBox [0 0 30 99] /Contents [8 0 R 99 0 R] >>", StreamText("A"),
                    StreamText("42>", "/Filter /ASCIIHexDecode")});
}

class PageTree : public ::testing::Test {
protected:
    void SetUp() override { Load(NestedFile()); }
    void Load(std::string file) { ASSERT_EQ(document.LoadFromString(std::move(file)), TEngineLoadResult::lrOkay); }

    /// 0 for a page that is not found.
    std::vector<double> Widths() {
        // Leaves the last page selected, so a test that asks for the current page must do so
        // before calling this.
        std::vector<double> widths;
        for (int page = 1; page <= pages.PageCount(); ++page) {
            pages.SetPage(page);
            widths.push_back(pages.PageWidth());
        }
        return widths;
    }

    TPDFDocument document;
    TPDFPageTree& pages = document.PageTree();
};

TEST_F(PageTree, CompressesTheContentOfAPageOrOfAll) {
    const auto streamOf = [&](int objNum) {
        return As<TPDFStream>(document.Structure().NewIndirectRef(objNum)->Obj());
    };
    const auto filterOf = [&](int objNum) { return streamOf(objNum)->Dictionary()->StringValue("Filter"); };
    // Page 2 has no content, so neither stream may change.
    CompressPage(document, 2);
    EXPECT_EQ(filterOf(7) + "|" + filterOf(8), "|ASCIIHexDecode");
    CompressPage(document, 1);
    EXPECT_EQ(filterOf(7), "FlateDecode");

    Load(NestedFile());
    std::vector<int> progress;
    // One report for each of the three pages. Object 8 loses its hex filter for Flate, yet both
    // streams must still decode to the same text.
    Compress(document, [&](int percent) { progress.push_back(percent); });
    EXPECT_THAT(progress, ElementsAre(33, 66, 100));
    EXPECT_EQ(filterOf(7) + "|" + filterOf(8), "FlateDecode|FlateDecode");
    EXPECT_EQ(streamOf(7)->GetDecodedStream() + streamOf(8)->GetDecodedStream(), "AB");
}

TEST_F(PageTree, InsertsPagesAtTheStartInTheMiddleAndAtTheEnd) {
    EXPECT_EQ(pages.FindPage(document.Structure().NewIndirectRef(6)), 3);
    // The widths go from 10 20 30 to 10 15 15 20 30, then 5 is put in front, and page 7 lies just
    // behind the six pages there are by then.
    pages.NewPages(2, 2, 15, 99);
    EXPECT_EQ(pages.Page(), 2);
    pages.NewPages(1, 1, 5, 99);
    pages.NewPages(7, 1, 40, 99);
    EXPECT_TRUE(pages.CanDraw() && pages.LayerCount() == 1);
    EXPECT_THAT(Widths(), ElementsAre(5, 10, 15, 15, 20, 30, 40));
    EXPECT_EQ(pages.FindPage(document.Structure().NewIndirectRef(6)), 6);
    // Object 3 is an inner node and not a page, hence 0.
    EXPECT_EQ(pages.FindPage(document.Structure().NewIndirectRef(3)), 0);
}

TEST_F(PageTree, AppendsBehindTheTrueLastPageWhateverTheCount) {
    // The root claims too few pages, too many, or has no count at all; the new page must become
    // page 4 each time.
    for (const char* count : {"/Count 2 /Kids [3", "/Count 9 /Kids [3", "/Other 3 /Kids [3"}) {
        Load(ReplaceAll(NestedFile(), "/Count 3 /Kids [3", count));
        pages.NewPages(pages.PageCount() + 1, 1, 40, 99);
        EXPECT_EQ(pages.Page(), 4);
        EXPECT_THAT(Widths(), ElementsAre(10, 20, 30, 40)) << count;
    }
}

TEST_F(PageTree, SurvivesDamagedTrees) {
    // A missing first kid still counts as a page and gets the default width of 612 points.
    Load(ReplaceAll(NestedFile(), "[4 0 R 5 0 R]", "[0 0 R 5 0 R]"));
    EXPECT_THAT(Widths(), ElementsAre(612, 20, 30));
    // The inner node now has the root as its kid. The walk must not go round for ever: pages 1 and
    // 2 are not found, while page 3 still is.
    Load(ReplaceAll(NestedFile(), "[4 0 R 5 0 R]", "[2 0 R 5 0 R]"));
    EXPECT_THAT(Widths(), ElementsAre(0, 0, 30));
    // The largest int serves as count and as page number, so a sum that goes one beyond it would
    // overflow.
    Load(ReplaceAll(NestedFile(), "/Count 3", "/Count 2147483647"));
    EXPECT_EQ(pages.GetPage(2147483647), nullptr);
    EXPECT_EQ(pages.FindPage(document.Structure().NewIndirectRef(1)), 0);
}

TEST_F(PageTree, ResizesThePageButNotItsAncestors) {
    // Page 1 inherits its box from object 3. The new width goes into boxes of the page itself,
    // with the inherited height of 99, and the node keeps its own numbers.
    pages.SetPageWidth(77);
    EXPECT_THAT(pages.ThisPage()->NumbersValue("CropBox"), ElementsAre(0, 0, 77, 99));
    EXPECT_THAT(NumbersOf(Find(document.Objects().Obj(3), "MediaBox")), ElementsAre(10, 99, 0, 0));
}

TEST_F(PageTree, DrawsIntoALayerOfItsOwnUntilThatIsFull) {
    pages.WriteContent("B ET", 0);
    // The text is the whole new content of the layer, and the number is how many leading
    // characters it shares with the old: "B ET" and "B C" share "B ".
    pages.WriteContent("B C", 2);
    pages.SetPage(1);
    // One layer is the page's own "A", the other holds what was drawn. Selecting the page again
    // continues that layer and opens no third one.
    EXPECT_EQ(pages.LayerCount(), 2);
    EXPECT_EQ(pages.ExtractContent(), "B C");

    pages.Compress();
    // The layer was just compressed, so the write has to leave it as plain text again.
    pages.WriteContent("B C D", 3);
    EXPECT_EQ(pages.CurrentLayer()->Stream(), "B C D");
    // A layer this long is not continued: the next selection of the page opens a new one.
    pages.SetContent(std::string(500'001, ' '));
    pages.SetPage(1);
    EXPECT_EQ(pages.LayerCount(), 3);
}

TEST_F(PageTree, EditsLayersAndTellsThePainter) {
    pages.SetPage(3);
    // The two entries of the page, one of them the missing object 99, and a fresh layer to draw
    // into.
    ASSERT_EQ(pages.LayerCount(), 3);
    pages.SetContent("C");
    pages.SetLayer(1);
    // Layer 1 cannot be drawn into here, so this text is dropped; the combined content below does
    // not contain it.
    pages.WriteContent("lost", 0);
    EXPECT_FALSE(pages.CanDraw());

    pages.SetLayer(2);
    std::vector<std::string> seen;
    // The callback reads the content while the change is reported, so it must already see the new
    // selection. Two calls are expected, because the refused move to layer 3 of 2 reports nothing.
    pages.OnLayerChange = [&](LayerChange) { seen.push_back(pages.ExtractContent()); };
    EXPECT_TRUE(pages.DeleteLayer());
    EXPECT_FALSE(pages.MoveLayer(1, 3));
    EXPECT_TRUE(pages.CombineLayers());
    // The callback refers to a local list, which is gone before the document is.
    pages.OnLayerChange = nullptr;
    EXPECT_THAT(seen, ElementsAre("B", "q\n B C\nQ\n"));
    EXPECT_EQ(Find<TPDFArray>(pages.ThisPage(), "Contents")->Count(), 1);
}

TEST_F(PageTree, ExtendsInheritedResourcesAndListsFieldsOnce) {
    TPDFStructure& store = document.Structure();
    UseFont(pages, "New", store.NewIndirectRef(7));
    // The same name again replaces the reference. The inherited font /Old must survive when the
    // page gets a font of its own.
    UseFont(pages, "New", store.NewIndirectRef(8));
    EXPECT_EQ(Find(Resources(pages), "Font")->Output(), "<<\n/Old 7 0 R\n/New 8 0 R\n>>\n");

    TPDFIndRef* field = document.NewObjRef(store.Decode("<< /Kids [8 0 R] >>"));
    for (TPDFIndRef* widget : {field, field, store.NewIndirectRef(8), store.NewIndirectRef(7)}) UseField(pages, widget);
    // Takes away the field and also its kid, object 8; the unrelated object 7 stays.
    ReleaseField(pages, field);
    EXPECT_EQ(pages.ThisPage()->Get("Annots")->Output(), "[ 7 0 R ]");

    // The same from a page that is named, not selected.
    pages.SetPage(3);
    UseField(pages, field);
    UseField(pages, store.NewIndirectRef(8));
    pages.SetPage(1);
    TPDFIndRef* third = store.NewIndirectRef(6);
    // Page 1 is selected while page 3 is changed, so the list of page 1 has to stay as it was.
    ReleaseFieldFromPage(field, third);
    EXPECT_EQ(Find(third, "Annots")->Output(), "[ ]");
    EXPECT_EQ(pages.ThisPage()->Get("Annots")->Output(), "[ 7 0 R ]");
    // Neither a null field nor a page that does not exist may cause a failure.
    ReleaseFieldFromPage(nullptr, third);
    ReleaseFieldFromPage(field, store.NewIndirectRef(99));
}

}  // namespace
}  // namespace quorio::pdf
