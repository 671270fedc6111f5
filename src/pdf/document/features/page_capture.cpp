/*
 * Moves the selected page's content into a form XObject and keeps the result in a feature of the
 * document. CapturePage settles the box before it changes anything, then has NewFormOfPage build
 * the form, for which TakeContent joins the layers and puts an empty stream in their place. The
 * replaced streams collect in Taken, still with their data. They are emptied in BeforeSave, since
 * only then is it settled which pages still show them.
 */
#include "pdf/document/features/page_capture.h"

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "pdf/document/document.h"
#include "pdf/document/object_text.h"
#include "pdf/document/pages/page_editing.h"
#include "pdf/document/pages/shared_layers.h"
#include "pdf/objects/rectangle.h"
#include "pdf/objects/text_utilities.h"

namespace quorio::pdf {
namespace {

struct CapturedPages final : DocumentFeature {
    /// Counting which pages show a layer takes a walk over all of them; it is done once for all the captures.
    void BeforeSave() override {
        if (Taken.empty()) return;
        const LayerUses uses = CountLayerUses(Document);
        // A stream may be the layer of several pages, and emptying it would blank those that were
        // not captured. Hence the check against the uses before the data goes.
        for (TPDFStream* layer : Taken) {
            if (!uses.contains(layer)) layer->SetTo({}, false);
        }
        Taken.clear();
    }
    bool HoldsObjects() const override { return !List.empty() || !Taken.empty(); }

    explicit CapturedPages(TPDFDocument& document) : Document(document) {}

    TPDFDocument& Document;
    // A deque, because callers hold pointers to its elements, and adding at the end of a deque
    // leaves the others where they are.
    std::deque<TPDFCapturedPage> List;
    /// The layers of captured pages, whose data is dropped unless another page still shows them.
    std::vector<TPDFStream*> Taken;
};

/// A new array of the box's numbers; null when the page has no such box.
TPDFArray* CopyOfBox(TPDFPageTree& pages, CaptureBox box) {
    constexpr std::array<std::string_view, 5> kKeys{"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};
    // A value outside the enumeration falls back to index 0: 7, for instance, looks up MediaBox.
    const size_t index = static_cast<size_t>(box) < kKeys.size() ? static_cast<size_t>(box) : 0;
    if (TPDFObject* value = FindInherited(pages.ThisPage(), kKeys[index])) {
        return pages.Structure().NewDoubleArray(NumbersOf(value));
    }
    if (box == CaptureBox::CropBox) return CopyOfBox(pages, CaptureBox::MediaBox);
    // Only a media box has a default size. A missing bleed, trim or art box gives null, which
    // makes CapturePage give up.
    return index == 0 ? pages.Structure().NewDoubleArray({0, 0, kDefaultPageWidth, kDefaultPageHeight}) : nullptr;
}

/// Joins the layers and leaves the page empty. Its streams keep their data for now, since other pages may show them.
std::string TakeContent(TPDFPageTree& pages, std::vector<TPDFStream*>& taken) {
    const std::vector<TPDFStream*> layers = pages.Layers();
    std::string content = "q\n";
    // All layers are decoded before Contents is replaced, so one that throws leaves the page's
    // content in place. The line break keeps the last token of a layer from running into the first
    // of the next, and the q and Q around the whole confine its changes of graphics state.
    for (const TPDFStream* layer : layers) content += layer->GetDecodedStream() + '\n';
    content += "Q\n";

    TPDFStructure& store = pages.Structure();
    pages.ThisPage()->AddArray("Contents")->Add(store.MakeIndirect(store.NewStream(std::string(), false)));
    taken.insert(taken.end(), layers.begin(), layers.end());
    // Selecting the page again makes the page tree read the new Contents instead of the layers it
    // had.
    pages.SetPage(pages.Page());
    return content;
}

TPDFStream* NewFormOfPage(TPDFPageTree& pages, TPDFArray* box, std::vector<TPDFStream*>& taken) {
    TPDFStructure& store = pages.Structure();
    const TPDFDictionary& page = *pages.ThisPage();
    TPDFObject* resources = page.Get<TPDFDictionary>("Resources") != nullptr
                                ? page.GetRaw("Resources")
                                : store.Decode("<</ProcSet[/PDF/Text/ImageB/ImageC/ImageI]>>");
    TPDFStream* form = store.NewStream(TakeContent(pages, taken), true);
    TPDFDictionary& entries = *form->Dictionary();
    entries.AddName("Type", "XObject");
    entries.AddName("Subtype", "Form");
    entries.AddNumber("FormType", 1);
    entries.Add("BBox", box);
    entries.Add("Resources", resources);
    entries.AddArray("Filter")->AddName("FlateDecode");
    // The transparency group goes along as a copy, so that the form blends as the page did.
    if (const TPDFObject* group = page.Get("Group")) entries.Add("Group", CopyObject(store, *group));
    return form;
}

}  // namespace

const TPDFCapturedPage* CapturePage(TPDFDocument& document, CaptureBox box) {
    TPDFPageTree& pages = document.PageTree();
    TPDFArray* corners = pages.ThisPage() != nullptr ? CopyOfBox(pages, box) : nullptr;
    const TPDFRectangle area(corners);
    if (!area.IsRectangle()) return nullptr;

    CapturedPages& captured = document.Feature<CapturedPages>();
    CloneResources(pages, true);
    // The box gives both size and offset: [10 20 210 320] yields a width of 200, a height of 300
    // and offsets of 10 and 20.
    const TPDFCapturedPage capture{.XObject = document.NewObjRef(NewFormOfPage(pages, corners, captured.Taken)),
                                   .XObjectName = "Quor_PDFXO" + NewUniqueID(),
                                   .OriginalWidth = area.Width(),
                                   .OriginalHeight = area.Height(),
                                   .XOffset = area.Left(),
                                   .YOffset = area.Bottom()};
    return &captured.List.emplace_back(capture);
}

bool HasCapturedPage(TPDFDocument& document, const TPDFCapturedPage* capture) {
    const auto& list = document.Feature<CapturedPages>().List;
    // Compares addresses alone and never reads through the pointer, so a stale or foreign one just
    // gives false.
    return std::any_of(list.begin(), list.end(), [&](const TPDFCapturedPage& own) { return &own == capture; });
}

}  // namespace quorio::pdf
