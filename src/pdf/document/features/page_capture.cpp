#include "pdf/document/features/page_capture.h"

#include <algorithm>
#include <array>
#include <deque>

#include "pdf/document/document.h"
#include "pdf/document/object_text.h"
#include "pdf/document/pages/page_editing.h"
#include "pdf/document/pages/shared_layers.h"
#include "pdf/objects/rectangle.h"
#include "pdf/objects/text_utilities.h"

namespace quorio::pdf {
namespace {

struct CapturedPages final : DocumentFeature {
    bool HoldsObjects() const override { return !List.empty(); }

    std::deque<TPDFCapturedPage> List;
};

/// A new array of the box's numbers; null when the page has no such box.
TPDFArray* CopyOfBox(TPDFPageTree& pages, CaptureBox box) {
    constexpr std::array<std::string_view, 5> kKeys{"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};
    const size_t index = static_cast<size_t>(box) < kKeys.size() ? static_cast<size_t>(box) : 0;
    if (TPDFObject* value = FindInherited(pages.ThisPage(), kKeys[index])) {
        return pages.Structure().NewDoubleArray(NumbersOf(value));
    }
    if (box == CaptureBox::CropBox) return CopyOfBox(pages, CaptureBox::MediaBox);
    return index == 0 ? pages.Structure().NewDoubleArray({0, 0, kDefaultPageWidth, kDefaultPageHeight}) : nullptr;
}

/// Joins the layers and leaves the page empty. A stream that another page shows too keeps its data.
std::string TakeContent(TPDFPageTree& pages) {
    const std::vector<TPDFStream*> layers = pages.Layers();
    std::string content = "q\n";
    for (const TPDFStream* layer : layers) content += layer->GetDecodedStream() + '\n';
    content += "Q\n";

    TPDFStructure& store = pages.Structure();
    pages.ThisPage()->AddArray("Contents")->Add(store.MakeIndirect(store.NewStream(std::string(), false)));
    const LayerUses uses = CountLayerUses(pages.Document());
    for (TPDFStream* layer : layers) {
        if (!uses.contains(layer)) layer->SetTo({}, false);
    }
    pages.SetPage(pages.Page());
    return content;
}

TPDFStream* NewFormOfPage(TPDFPageTree& pages, TPDFArray* box) {
    TPDFStructure& store = pages.Structure();
    const TPDFDictionary& page = *pages.ThisPage();
    TPDFObject* resources = page.Get<TPDFDictionary>("Resources") != nullptr
                                ? page.GetRaw("Resources")
                                : store.Decode("<</ProcSet[/PDF/Text/ImageB/ImageC/ImageI]>>");
    TPDFStream* form = store.NewStream(TakeContent(pages), true);
    TPDFDictionary& entries = *form->Dictionary();
    entries.AddName("Type", "XObject");
    entries.AddName("Subtype", "Form");
    entries.AddNumber("FormType", 1);
    entries.Add("BBox", box);
    entries.Add("Resources", resources);
    entries.AddArray("Filter")->AddName("FlateDecode");
    if (const TPDFObject* group = page.Get("Group")) entries.Add("Group", CopyObject(store, *group));
    return form;
}

}  // namespace

const TPDFCapturedPage* CapturePage(TPDFDocument& document, CaptureBox box) {
    TPDFPageTree& pages = document.PageTree();
    TPDFArray* corners = pages.ThisPage() != nullptr ? CopyOfBox(pages, box) : nullptr;
    const TPDFRectangle area(corners);
    if (!area.IsRectangle()) return nullptr;

    CloneResources(pages, true);
    const TPDFCapturedPage capture{.XObject = document.NewObjRef(NewFormOfPage(pages, corners)),
                                   .XObjectName = "Quor_PDFXO" + NewUniqueID(),
                                   .OriginalWidth = area.Width(),
                                   .OriginalHeight = area.Height(),
                                   .XOffset = area.Left(),
                                   .YOffset = area.Bottom()};
    return &document.Feature<CapturedPages>().List.emplace_back(capture);
}

bool HasCapturedPage(TPDFDocument& document, const TPDFCapturedPage* capture) {
    const auto& list = document.Feature<CapturedPages>().List;
    return std::any_of(list.begin(), list.end(), [&](const TPDFCapturedPage& own) { return &own == capture; });
}

}  // namespace quorio::pdf
