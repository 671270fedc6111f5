// The pages of a document, numbered from 1, of which one is selected for drawing and editing.
//
// The content streams of the selected page are its *layers*, also numbered from 1. We draw only into layers of our
// own, marked /LC /vARA, so selecting a page adds an empty one unless the last is ours. To read a page without
// changing it, use GetPage.
//
// The class is a small core: resources.h registers what drawing uses, and the other headers of this folder hold
// further families of operations. One that edits /Kids itself calls ForgetPages afterwards.
//
// The tree keeps a reference to its document, whose member it is. The pages, nodes and layers that it gives belong to
// the document's store; the list of layers lasts until the next selection or change of layers. Every selection changes
// the page it selects, as above: a single /Contents becomes an array, and an item of it that is no stream becomes an
// empty one. It runs both callbacks, and passes on what they throw. Whatever decodes a layer (CombineLayers, Compress,
// ExtractContent) throws `ELimitError` "A stream is too large when it is decoded" for one that would decode to more
// than a stream may hold; once the document has a painter (page_painter.h), so does every selection and every change of
// a layer but WriteContent, since the painter reads the current layer again. Nothing else throws.

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/document/pages/page_index.h"

namespace quorio::pdf {

class TPDFDocument;

/// Why whoever draws has to read the current layer again.
enum class LayerChange {
    Selected,  ///< it is another layer, or the same one selected anew: drawing starts afresh
    Rewritten  ///< its content was replaced: fonts, colours and other settings stay
};

class TPDFPageTree {
public:
    explicit TPDFPageTree(TPDFDocument& document) : FDocument(document) {}
    TPDFPageTree(const TPDFPageTree&) = delete;
    TPDFPageTree& operator=(const TPDFPageTree&) = delete;

    TPDFDocument& Document() const { return FDocument; }
    TPDFStructure& Structure() const;

    /// Starts again over another root, or none, and selects that page. A root /Count that is missing, negative or
    /// higher than the table has objects becomes the number of pages beneath it.
    void Open(TPDFDictionary* root, int pageNumber = 1);
    /// The root node and its /Kids; either may be null.
    TPDFDictionary* PagesDict() const { return FIndex.Root(); }
    TPDFArray* KidsArray() const { return Find<TPDFArray>(PagesDict(), "Kids"); }

    int PageCount() const { return FIndex.PageCount(); }
    /// Writes the root's /Count, if it has one.
    void SetPageCount(int pageCount);
    /// Null when there is no such page. These three leave the selection alone.
    TPDFDictionary* GetPage(int pageNumber) { return FIndex.Find(pageNumber).Page; }
    PageSlot FindPageSlot(int pageNumber) { return FIndex.Find(pageNumber); }
    /// The number of the page that is referred to, or 0.
    int FindPage(const TPDFIndRef* pageRef) { return pageRef != nullptr ? FIndex.NumberOf(pageRef->Target()) : 0; }
    /// Drops what is known about page numbers.
    void ForgetPages() { FIndex = PageIndex(PagesDict()); }

    /// Inserts empty pages so that the first becomes page `startPos`, and selects that one. Pages appended at the end
    /// first make the root's /Count agree with its kids.
    void NewPages(int startPos, int pageCount, double width, double height);

    /// The selected page; ThisPage is null after a selection that found none.
    int Page() const { return FPage; }
    TPDFDictionary* ThisPage() const { return FPageDict; }
    /// Selects a page and its last layer. A number out of range selects the current page again.
    void SetPage(int pageNumber);

    /// The size of the selected page's /MediaBox in points; 0 without a page. A page that has none gets one.
    double PageWidth();
    double PageHeight();
    /// Each gives the page a /MediaBox and a /CropBox of its own that start at the origin.
    void SetPageWidth(double width);
    void SetPageHeight(double height);

    const std::vector<TPDFStream*>& Layers() const { return FPageContent; }
    int LayerCount() const { return static_cast<int>(FPageContent.size()); }
    int Layer() const { return FLayer; }
    /// Null when the page has no layer.
    TPDFStream* CurrentLayer() const;
    /// Selects the nearest layer that exists.
    void SetLayer(int layer);
    /// Whether there is a current layer, and it is plain or Flate-compressed.
    bool CanDraw() const { return FCanDraw; }

    /// Adds an empty layer on top, selects it and gives its number; 0 without a page.
    int NewLayer();
    bool MoveLayer(int fromPos, int toPos);
    /// Removes the current layer, and empties its stream and dictionary, which other pages may share.
    bool DeleteLayer();
    /// Joins all layers into one of our own, between "q" and "Q". The others are emptied, also for the pages that
    /// share them.
    bool CombineLayers();
    /// Stores every layer Flate-compressed.
    void Compress();

    /// The decoded data of the current layer.
    std::string ExtractContent() const;
    void SetContent(std::string content);
    /// For whoever draws: the current layer becomes `text`, of which it already holds the first `unchanged` bytes.
    /// Costs only what is new, and is not reported to OnLayerChange. Does nothing unless CanDraw.
    void WriteContent(std::string_view text, size_t unchanged);

    /// The first page while it has no content but the empty layer that selecting it added, and is otherwise as it
    /// was; else null. An incremental update leaves it out.
    TPDFDictionary* UntouchedBlankPage();

    /// Draw into the last layer of a page even when it is not ours.
    bool UseUnsafeLayers = false;
    /// Called at the end of every selection, with null when the page was not found.
    std::function<void(TPDFDictionary* page)> OnPageAccess;
    /// The painter's line to the page tree; nobody else sets it.
    std::function<void(LayerChange change)> OnLayerChange;

private:
    struct Size {
        double Width = 0;
        double Height = 0;
    };

    Size PageSize();
    PageSlot InsertionPoint(int startPos);
    void LoadLayers();
    TPDFArray* ContentsAsArray();
    bool TakesDrawing(const TPDFStream* layer) const;
    void ActivateLayer(int layer, LayerChange change);

    TPDFDocument& FDocument;
    PageIndex FIndex;
    int FPage = 0;
    TPDFDictionary* FPageDict = nullptr;
    std::vector<TPDFStream*> FPageContent;
    int FLayer = 0;
    bool FCanDraw = false;
    bool FLayersCombined = false;
    /// The text of the first page when it was found without content.
    std::string FNoContentOriginal;
};

/// Whether the stream carries the mark of our own layers.
bool IsOwnLayer(const TPDFStream* stream);

/// Gives the page's resources the /ProcSet that every page of ours has.
void AddProcSet(TPDFDictionary& page);

/// Selects a page and compresses its layers.
void CompressPage(TPDFDocument& document, int pageNumber);
/// Does so for every page, and reports the percentage done after each.
void Compress(TPDFDocument& document, const std::function<void(int percent)>& onProgress = {});

}  // namespace quorio::pdf
