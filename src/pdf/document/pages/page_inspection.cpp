#include "pdf/document/pages/page_inspection.h"

#include "base/text.h"
#include "base/walk_guard.h"
#include "pdf/document/document.h"
#include "pdf/document/pages/page_walk.h"
#include "pdf/document/pages/resources.h"

namespace quorio::pdf {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUnknownColor = "-1,-1,-1,-1";

std::string Quoted(std::string_view text) {
    return '"' + std::string(text) + '"';
}

/// The four last fields for a tint transform; empty when it has none.
std::string FullTintFields(TPDFObject* function) {
    constexpr int kFields = 4;
    if (Is<TPDFStream>(function)) return std::string(kUnknownColor);
    const auto* color = Find<TPDFArray>(function, "C1");
    const int count = color != nullptr ? color->Count() : 0;
    if (count != 1 && count != 3 && count != kFields) return {};
    std::string fields;
    for (int i = 0; i < kFields; ++i) {
        if (i > 0) fields += ',';
        if (const auto* component = color->Get<TPDFNumeric>(i)) fields += Trim(component->Output());
    }
    return fields;
}

class ColorSpaceLister {
public:
    void ListResourceColorSpaces(TPDFDictionary* resources) {
        if (!Enter(resources)) return;
        for (const TPDFEntry& entry : EntriesOf(resources, "ColorSpace")) {
            DescribeColorSpace("Resource," + Quoted(entry.Key->Name()), ResolveAs<TPDFArray>(entry.Value));
        }
        for (const TPDFEntry& entry : EntriesOf(resources, "XObject")) {
            auto* xObject = ResolveAs<TPDFStream>(entry.Value);
            if (xObject != nullptr) ListXObject("XObject," + Quoted(entry.Key->Name()), *xObject);
        }
        Leave(resources);
    }

    std::string Listing;

private:
    /// What is shared is listed once for every way to it, and a small file can have very many ways.
    static constexpr int kMostVisits = 100'000;

    static std::vector<TPDFEntry> EntriesOf(TPDFObject* holder, std::string_view key) {
        const auto* dictionary = Find<TPDFDictionary>(holder, key);
        return dictionary != nullptr ? dictionary->Entries() : std::vector<TPDFEntry>();
    }

    bool Enter(const TPDFObject* object) {
        if (object == nullptr || FDepth == kMaxNestingDepth || FVisits == kMostVisits || !FOpen.Enter(object))
            return false;
        ++FDepth;
        ++FVisits;
        return true;
    }

    void Leave(const TPDFObject* object) {
        FOpen.Leave(object);
        --FDepth;
    }

    void AddLine(std::string_view prefix, std::initializer_list<std::string_view> fields) {
        Listing += prefix;
        for (const std::string_view field : fields) Listing.append(",").append(field);
        Listing += kLineEnd;
    }

    void ListXObject(const std::string& prefix, TPDFStream& xObject) {
        std::string subtype(xObject.Dictionary()->NameValue("Subtype"));
        if (subtype.empty()) subtype = "Unknown";
        ListResourceColorSpaces(Find<TPDFDictionary>(&xObject, "Resources"));
        ListSpaceOf(prefix, subtype, &xObject);
        ListSpaceOf(prefix, subtype + "SMask", Find<TPDFStream>(&xObject, "SMask"));
    }

    void ListSpaceOf(const std::string& prefix, std::string_view kind, TPDFStream* stream) {
        TPDFObject* space = Find(stream, "ColorSpace");
        if (Is<TPDFName>(space)) AddLine(prefix, {kind, "", Quoted(NameOf(space)), kUnknownColor});
        DescribeColorSpace(prefix, As<TPDFArray>(space));
    }

    void DescribeColorSpace(const std::string& prefix, const TPDFArray* space) {
        if (!Enter(space)) return;
        const std::string_view family = space->NameAt(0);
        if (family == "ICCBased") AddLine(prefix, {family, ",,0,0,0"});
        if (family == "Separation" || family == "Indexed") DescribeTints(prefix, *space);
        if (family == "DeviceN") DescribeColorants(prefix, *space);
        Leave(space);
    }

    void DescribeTints(const std::string& prefix, const TPDFArray& space) {
        const auto* alternate = space.Get<TPDFArray>(2);
        const std::string color = FullTintFields(space.Get(3));
        if (color.empty()) return;
        AddLine(prefix, {space.NameAt(0), Quoted(space.NameAt(1)),
                         alternate != nullptr ? alternate->NameAt(0) : space.NameAt(2), color});
    }

    void DescribeColorants(const std::string& prefix, const TPDFArray& space) {
        for (TPDFObject* item : space.Items()) {
            if (const auto* names = ResolveAs<TPDFArray>(item)) {
                for (TPDFObject* colorant : names->Items()) {
                    const std::string_view name = NameOf(colorant);
                    if (!name.empty() && name != "None") AddLine(prefix, {"DeviceN", name, "Colorant", kUnknownColor});
                }
            }
            for (const TPDFEntry& entry : EntriesOf(ResolveAs<TPDFDictionary>(item), "Colorants")) {
                DescribeColorSpace(prefix, ResolveAs<TPDFArray>(entry.Value));
            }
        }
    }

    VisitedSet<> FOpen;
    int FDepth = 0;
    int FVisits = 0;
};

/// Private data may point back at its page, whose content is not its to take along.
bool IsPartOfDocument(const TPDFDictionary& dictionary) {
    const std::string_view type = dictionary.NameValue("Type");
    return type == "Page" || type == "Pages" || type == "Catalog";
}

void EmptyStreamsBeneath(TPDFDictionary& root) {
    VisitedSet visited;
    for (std::vector<TPDFObject*> pending{&root}; !pending.empty();) {
        TPDFObject* object = Resolve(pending.back());
        pending.pop_back();
        if (!visited.Enter(object)) continue;
        if (auto* stream = As<TPDFStream>(object)) stream->SetTo("", false);
        const auto* dictionary = As<TPDFDictionary>(object);
        if (dictionary == nullptr || IsPartOfDocument(*dictionary)) continue;
        for (const TPDFEntry& entry : dictionary->Entries()) pending.push_back(entry.Value);
    }
}

}  // namespace

std::string FindColorSpaces(TPDFPageTree& pages) {
    ColorSpaceLister lister;
    lister.ListResourceColorSpaces(Resources(pages));
    return std::move(lister.Listing);
}

std::string GetResourceList(TPDFDocument& document) {
    std::string list;
    VisitedSet<std::string> listed;
    for (const PageSlot& slot : AllPageSlots(document.PageTree().PagesDict())) {
        const auto* resources = Find<TPDFDictionary>(slot.Page, "Resources");
        if (resources == nullptr) continue;
        for (const TPDFEntry& entry : resources->Entries()) {
            if (listed.Enter(LowerCase(entry.Key->Name()))) list.append(entry.Key->Name()).append(kLineEnd);
        }
    }
    return list;
}

bool RemovePieceInfo(TPDFPageTree& pages) {
    TPDFDictionary* page = pages.ThisPage();
    auto* pieceInfo = page != nullptr ? As<TPDFDictionary>(page->GetRaw("PieceInfo")) : nullptr;
    if (pieceInfo == nullptr) return false;
    EmptyStreamsBeneath(*pieceInfo);
    page->DeleteEntryByKeyName("PieceInfo");
    return true;
}

}  // namespace quorio::pdf
