#include "pdf/document/pages/page_tree.h"

#include <algorithm>
#include <cmath>

#include "base/walk_guard.h"
#include "pdf/document/document.h"
#include "pdf/document/object_text.h"

namespace quorio::pdf {
namespace {

constexpr std::string_view kLayerKey = "LC";
constexpr std::string_view kLayerMark = "vARA";

/// Beyond this size a layer is left as it is, and drawing goes on in a new one.
constexpr size_t kMaxReusedLayerSize = 500'000;

TPDFIndRef* NewOwnLayer(TPDFStructure& store) {
    TPDFStream* stream = store.NewStream(std::string(), false);
    stream->Dictionary()->AddName(kLayerKey, kLayerMark);
    return store.MakeIndirect(stream);
}

bool IsPlain(const TPDFStream& stream) {
    return !stream.Dictionary()->Has("Filter");
}

bool IsFlateOnly(const TPDFStream& stream) {
    TPDFObject* filter = stream.Dictionary()->Get("Filter");
    if (const auto* chain = As<TPDFArray>(filter)) return chain->Count() == 1 && chain->NameAt(0) == "FlateDecode";
    return NameOf(filter) == "FlateDecode";
}

/// The parameters of the old filters would garble the new data.
void Rewrite(TPDFStream& layer, std::string content, bool compress) {
    layer.Dictionary()->DeleteEntryByKeyName("DecodeParms");
    layer.SetTo(std::move(content), compress);
}

const TPDFArray* InheritedMediaBox(TPDFDictionary* page) {
    TPDFDictionary* holder = FindInheritedHolder(page, "MediaBox");
    for (VisitedSet<> visited; holder != nullptr && visited.Enter(holder);) {
        if (const auto* box = holder->Get<TPDFArray>("MediaBox")) return box;
        holder = FindInheritedHolder(holder->Get("Parent"), "MediaBox");
    }
    return nullptr;
}

}  // namespace

TPDFStructure& TPDFPageTree::Structure() const {
    return FDocument.Structure();
}

void TPDFPageTree::Open(TPDFDictionary* root, int pageNumber) {
    FIndex = PageIndex(root);
    FIndex.MendCount(FDocument.Objects().MaxObjNum());
    FPage = 0;
    FLayersCombined = false;
    FNoContentOriginal.clear();
    SetPage(pageNumber);
}

void TPDFPageTree::SetPageCount(int pageCount) {
    if (Find<TPDFNumeric>(PagesDict(), "Count") != nullptr) PagesDict()->AddNumber("Count", pageCount);
}

PageSlot TPDFPageTree::InsertionPoint(int startPos) {
    if (startPos == 1 || startPos - 1 == PageCount()) {
        TPDFArray* kids = KidsArray();
        const bool isAtEnd = kids != nullptr && startPos > 1;
        return {.Parent = PagesDict(), .Kids = kids, .Index = isAtEnd ? kids->Count() : 0};
    }
    PageSlot slot = FindPageSlot(startPos - 1);
    ++slot.Index;
    return slot;
}

void TPDFPageTree::NewPages(int startPos, int pageCount, double width, double height) {
    if (startPos == int64_t{PageCount()} + 1) {
        // With a wrong /Count the new number would select an old page, or none.
        FIndex.Recount();
        startPos = static_cast<int>(int64_t{PageCount()} + 1);
    }
    const PageSlot slot = startPos >= 1 && pageCount > 0 ? InsertionPoint(startPos) : PageSlot();
    if (slot.Kids != nullptr) {
        // Pages at the end leave all numbers as they are, which keeps the building of a long document linear.
        if (startPos <= PageCount()) ForgetPages();
        AdjustPageCounts(slot.Parent, pageCount);
        slot.Kids->ReserveItems(pageCount);
        for (int i = 0; i < pageCount; ++i) {
            TPDFDictionary* page = NewPageObject(*slot.Parent, width, height);
            AddProcSet(*page);
            page->AddArray("Contents")->Add(NewOwnLayer(Structure()));
            slot.Kids->Insert(slot.Index + i, ReferenceTo(page));
        }
    }
    SetPage(startPos);
}

void TPDFPageTree::SetPage(int pageNumber) {
    if (pageNumber < 1 || pageNumber > PageCount()) pageNumber = FPage;
    FPageDict = GetPage(pageNumber);
    FPageContent.clear();
    if (FPageDict != nullptr) {
        FPage = pageNumber;
        LoadLayers();
    }
    ActivateLayer(LayerCount(), LayerChange::Selected);
    if (OnPageAccess) OnPageAccess(FPageDict);
}

void TPDFPageTree::LoadLayers() {
    if (FPage == 1 && FNoContentOriginal.empty() && !FPageDict->Has("Contents") && !FPageDict->HasChanged()) {
        FNoContentOriginal = FPageDict->Output();
    }
    TPDFArray* contents = ContentsAsArray();
    if (!TakesDrawing(contents->Get<TPDFStream>(contents->Count() - 1))) contents->Add(NewOwnLayer(Structure()));
    for (int i = 0; i < contents->Count(); ++i) {
        if (contents->Get<TPDFStream>(i) == nullptr) {
            contents->Replace(i, Structure().MakeIndirect(Structure().NewStream(std::string(), false)));
        }
        FPageContent.push_back(contents->Get<TPDFStream>(i));
    }
}

TPDFArray* TPDFPageTree::ContentsAsArray() {
    if (auto* array = FPageDict->Get<TPDFArray>("Contents")) return array;
    auto* single = As<TPDFIndRef>(FPageDict->GetRaw("Contents"));
    TPDFArray* array = FPageDict->AddArray("Contents");
    if (single != nullptr) array->Add(single);
    return array;
}

bool TPDFPageTree::TakesDrawing(const TPDFStream* layer) const {
    return layer != nullptr && (UseUnsafeLayers || IsOwnLayer(layer)) &&
           (FLayersCombined || layer->Stream().size() <= kMaxReusedLayerSize);
}

TPDFPageTree::Size TPDFPageTree::PageSize() {
    if (FPageDict == nullptr) return {};
    const auto sizeOf = [](const TPDFArray& box) {
        return Size{std::abs(box.NumberAt(2) - box.NumberAt(0)), std::abs(box.NumberAt(3) - box.NumberAt(1))};
    };
    if (const TPDFArray* box = InheritedMediaBox(FPageDict)) return sizeOf(*box);

    // The page may have lost its way to the root.
    const auto* rootBox = PagesDict()->Get<TPDFArray>("MediaBox");
    const Size size = rootBox != nullptr ? sizeOf(*rootBox) : Size{kDefaultPageWidth, kDefaultPageHeight};
    FPageDict->AddNumbers("MediaBox", {0, 0, size.Width, size.Height});
    return size;
}

double TPDFPageTree::PageWidth() {
    return PageSize().Width;
}

double TPDFPageTree::PageHeight() {
    return PageSize().Height;
}

void TPDFPageTree::SetPageWidth(double width) {
    if (FPageDict != nullptr) SetPageBoxes(*FPageDict, width, PageHeight());
}

void TPDFPageTree::SetPageHeight(double height) {
    if (FPageDict != nullptr) SetPageBoxes(*FPageDict, PageWidth(), height);
}

TPDFStream* TPDFPageTree::CurrentLayer() const {
    return FLayer >= 1 && FLayer <= LayerCount() ? FPageContent[FLayer - 1] : nullptr;
}

void TPDFPageTree::ActivateLayer(int layer, LayerChange change) {
    FLayer = std::max(std::min(layer, LayerCount()), 1);
    FCanDraw = CurrentLayer() != nullptr;
    if (OnLayerChange) OnLayerChange(change);
}

void TPDFPageTree::SetLayer(int layer) {
    if (FPageContent.empty()) return;
    FLayer = std::clamp(layer, 1, LayerCount());
    FCanDraw = false;
    if (IsPlain(*CurrentLayer()) || IsFlateOnly(*CurrentLayer())) ActivateLayer(FLayer, LayerChange::Selected);
}

int TPDFPageTree::NewLayer() {
    auto* contents = Find<TPDFArray>(FPageDict, "Contents");
    if (contents == nullptr) return 0;
    TPDFIndRef* layer = NewOwnLayer(Structure());
    contents->Add(layer);
    FPageContent.push_back(ResolveAs<TPDFStream>(layer));
    SetLayer(LayerCount());
    return FLayer;
}

bool TPDFPageTree::MoveLayer(int fromPos, int toPos) {
    auto* contents = Find<TPDFArray>(FPageDict, "Contents");
    if (contents == nullptr || std::min(fromPos, toPos) < 1 || std::max(fromPos, toPos) > LayerCount()) return false;
    contents->Move(fromPos - 1, toPos - 1);
    SetPage(FPage);
    return true;
}

bool TPDFPageTree::DeleteLayer() {
    auto* contents = Find<TPDFArray>(FPageDict, "Contents");
    if (contents == nullptr) return false;
    if (TPDFStream* layer = CurrentLayer()) {
        layer->Dictionary()->Clear();
        layer->SetStream({});
        contents->Delete(FLayer - 1);
        FPageContent.erase(FPageContent.begin() + (FLayer - 1));
    }
    ActivateLayer(FLayer >= LayerCount() ? FLayer - 1 : FLayer, LayerChange::Rewritten);
    return true;
}

bool TPDFPageTree::CombineLayers() {
    FLayersCombined = true;
    auto* contents = Find<TPDFArray>(FPageDict, "Contents");
    if (contents == nullptr || FPageContent.empty()) return false;

    std::string text = "q\n";
    for (const TPDFStream* layer : FPageContent) text += ' ' + layer->GetDecodedStream();
    text += "\nQ\n";
    for (TPDFStream* layer : FPageContent) Rewrite(*layer, {}, false);

    FPageContent.resize(1);
    while (contents->Count() > 1) contents->Delete(contents->Count() - 1);
    Rewrite(*FPageContent.front(), std::move(text), false);
    FPageContent.front()->Dictionary()->AddName(kLayerKey, kLayerMark);
    ActivateLayer(1, LayerChange::Rewritten);
    return true;
}

void TPDFPageTree::Compress() {
    for (TPDFStream* layer : FPageContent) {
        // No data is no Flate data either, and some readers complain of it.
        if (!IsFlateOnly(*layer) && !layer->Stream().empty()) Rewrite(*layer, layer->GetDecodedStream(), true);
    }
}

std::string TPDFPageTree::ExtractContent() const {
    const TPDFStream* layer = CurrentLayer();
    return layer != nullptr ? layer->GetDecodedStream() : std::string();
}

void TPDFPageTree::SetContent(std::string content) {
    TPDFStream* layer = CurrentLayer();
    if (layer == nullptr) return;
    Rewrite(*layer, std::move(content), false);
    ActivateLayer(FLayer, LayerChange::Rewritten);
}

void TPDFPageTree::WriteContent(std::string_view text, size_t unchanged) {
    if (!FCanDraw) return;
    TPDFStream& layer = *CurrentLayer();
    if (IsPlain(layer)) {
        const size_t kept = std::min({unchanged, text.size(), layer.Stream().size()});
        layer.ReplaceTail(kept, text.substr(kept));
    } else {
        Rewrite(layer, std::string(text), false);
    }
}

TPDFDictionary* TPDFPageTree::UntouchedBlankPage() {
    TPDFDictionary* page = FNoContentOriginal.empty() ? nullptr : GetPage(1);
    const auto* contents = Find<TPDFArray>(page, "Contents");
    const auto* layer = contents != nullptr && contents->Count() == 1 ? contents->Get<TPDFStream>(0) : nullptr;
    if (layer == nullptr || !layer->Stream().empty()) return nullptr;

    TPDFStructure scratch;
    auto* rest = As<TPDFDictionary>(CopyObject(scratch, *page));
    if (rest == nullptr) return nullptr;
    rest->DeleteEntryByKeyName("Contents");
    return rest->Output() == FNoContentOriginal ? page : nullptr;
}

bool IsOwnLayer(const TPDFStream* stream) {
    return stream != nullptr && stream->Dictionary()->NameValue(kLayerKey) == kLayerMark;
}

void AddProcSet(TPDFDictionary& page) {
    TPDFArray* procSet = page.EnsureDictionary("Resources")->AddArray("ProcSet");
    for (const std::string_view name : {"PDF", "Text", "ImageB", "ImageC", "ImageI"}) procSet->AddName(name);
}

void CompressPage(TPDFDocument& document, int pageNumber) {
    document.PageTree().SetPage(pageNumber);
    document.PageTree().Compress();
}

void Compress(TPDFDocument& document, const std::function<void(int percent)>& onProgress) {
    const int pageCount = document.PageCount();
    for (int done = 0; done < pageCount && document.PageTree().GetPage(done + 1) != nullptr;) {
        CompressPage(document, ++done);
        if (onProgress) onProgress(static_cast<int>(int64_t{100} * done / pageCount));
    }
}

}  // namespace quorio::pdf
