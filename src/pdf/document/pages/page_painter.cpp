#include "pdf/document/pages/page_painter.h"

#include "pdf/document/document.h"

namespace quorio::pdf {
namespace {

/// Keeps a painter's buffer and the current layer the same, whichever of them changes.
class PagePainter final : public DocumentFeature {
public:
    explicit PagePainter(TPDFDocument& document) : FPages(document.PageTree()) {
        LoadLayer(LayerChange::Selected);
        FPages.OnLayerChange = [this](LayerChange change) { LoadLayer(change); };
    }
    ~PagePainter() override { FPages.OnLayerChange = nullptr; }
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;

    bool HoldsObjects() const override { return false; }
    TPDFPainter& Painter() { return FPainter; }

private:
    void LoadLayer(LayerChange change) {
        FPainter.OnChange = nullptr;  // clearing must not empty the layer
        FPainter.PDFPrecNum = FPages.Structure().PDFPrecNum;
        if (change == LayerChange::Selected) FPainter.Clear();
        FPainter.SetSource(FPages.CanDraw() ? FPages.ExtractContent() : std::string());
        FPainter.ChangeAll();
        FPainter.OnChange = [this](std::string_view text, size_t unchanged) { FPages.WriteContent(text, unchanged); };
    }

    TPDFPageTree& FPages;
    TPDFPainter FPainter;
};

}  // namespace

TPDFPainter& Painter(TPDFPageTree& pages) {
    return pages.Document().Feature<PagePainter>().Painter();
}

}  // namespace quorio::pdf
