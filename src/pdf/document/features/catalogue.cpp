#include "pdf/document/features/catalogue.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/index_of.h"
#include "pdf/document/actions.h"
#include "pdf/document/pages/page_settings.h"
#include "pdf/objects/text_strings.h"

namespace quorio::pdf {
namespace {

using Names = std::span<const std::string_view>;

/// Both in the order of their enumerations.
constexpr std::array<std::string_view, 6> kPageModes{"UseNone",    "UseOutlines", "UseThumbs",
                                                     "FullScreen", "UseOC",       "UseAttachments"};
constexpr std::array<std::string_view, 6> kPageLayouts{"SinglePage",     "OneColumn",   "TwoColumnLeft",
                                                       "TwoColumnRight", "TwoPageLeft", "TwoPageRight"};

constexpr std::array<std::string_view, 25> kStandardCatalogKeys{
    "Type",       "Version",      "Pages",          "PageLabels", "Names",      "Dests",      "ViewerPreferences",
    "PageLayout", "PageMode",     "Outlines",       "Threads",    "OpenAction", "AA",         "URI",
    "AcroForm",   "Metadata",     "StructTreeRoot", "MarkInfo",   "Lang",       "SpiderInfo", "OutputIntents",
    "PieceInfo",  "OCProperties", "Perms",          "Legal"};
constexpr std::array<std::string_view, 8> kStandardInfoKeys{"Author",  "Title",    "Subject",      "Keywords",
                                                            "Creator", "Producer", "CreationDate", "ModDate"};

/// Replaces the entry by the name of `choice`, or by nothing when that has none.
template <class Choice>
bool WriteChoice(TPDFDocument& document, std::string_view key, Names names, Choice choice) {
    const auto index = static_cast<size_t>(choice);
    document.RootDict()->DeleteEntryByKeyName(key);
    if (index < names.size()) document.RootDict()->AddName(key, names[index]);
    return index < names.size();
}

template <class Choice>
Choice ReadChoice(TPDFDocument& document, std::string_view key, Names names, Choice fallback) {
    const std::string_view value = document.RootDict()->NameValue(key);
    const int index = IndexWhere(names, [&](std::string_view name) { return name == value; });
    return index < 0 ? fallback : static_cast<Choice>(index);
}

TPDFDictionary& PreferencesWithout(TPDFDocument& document, std::string_view key) {
    TPDFDictionary& preferences = *document.RootDict()->EnsureDictionary("ViewerPreferences");
    preferences.DeleteEntryByKeyName(key);
    return preferences;
}

void ReplaceOpenAction(TPDFDocument& document, TPDFDictionary* action) {
    RemoveOpenAction(document);
    document.RootDict()->Add("OpenAction", action);
}

/// A view from the corner of the selected page that is at the top left once the page is turned.
DestinationView ViewOfTop(TPDFPageTree& pages, int zoom) {
    const int rotation = zoom == kZoomFitWidth ? 0 : PageRotation(pages);
    return ViewForZoom(zoom, rotation == 180 || rotation == 270 ? pages.PageWidth() : 0,
                       rotation == 90 || rotation == 180 ? 0 : pages.PageHeight());
}

std::string CustomKeys(const TPDFDictionary& dictionary, Names standardKeys) {
    std::string list;
    for (const TPDFEntry& entry : dictionary.Entries()) {
        const std::string& key = entry.Key->Name();
        if (std::find(standardKeys.begin(), standardKeys.end(), key) == standardKeys.end()) list += '"' + key + "\",";
    }
    return list;
}

bool IsEncrypted(TPDFDocument& document) {
    return document.Security().Encrypted() == TPDFEncrypted::peEncrypted;
}

}  // namespace

bool SetPageMode(TPDFDocument& document, TPDFPageMode newMode) {
    return WriteChoice(document, "PageMode", kPageModes, newMode);
}

TPDFPageMode GetPageMode(TPDFDocument& document) {
    return ReadChoice(document, "PageMode", kPageModes, TPDFPageMode::pmUseNone);
}

void SetPageLayout(TPDFDocument& document, TPDFPageLayout newLayout) {
    WriteChoice(document, "PageLayout", kPageLayouts, newLayout);
}

TPDFPageLayout GetPageLayout(TPDFDocument& document) {
    return ReadChoice(document, "PageLayout", kPageLayouts, TPDFPageLayout::plNone);
}

void SetBoolViewerPreferences(TPDFDocument& document, std::string_view key, bool value) {
    PreferencesWithout(document, key).AddBoolean(key, value);
}

void SetNameViewerPreferences(TPDFDocument& document, std::string_view key, std::string_view value) {
    PreferencesWithout(document, key).AddName(key, value);
}

void SetNumberViewerPreferences(TPDFDocument& document, std::string_view key, int value) {
    PreferencesWithout(document, key).AddNumber(key, value);
}

TPDFObject* GetViewerPreferences(TPDFDocument& document, std::string_view key) {
    return Find(document.RootDict()->Get("ViewerPreferences"), key);
}

void SetBaseURL(TPDFDocument& document, std::string_view newBaseURL) {
    document.RootDict()->EnsureDictionary("URI")->AddString("Base", newBaseURL);
}

std::string GetBaseURL(TPDFDocument& document) {
    return std::string(StringOf(Find(document.RootDict()->Get("URI"), "Base")));
}

void SetOpenActionMenu(TPDFDocument& document, std::string_view menuItem) {
    TPDFDictionary* action = NewAction(document.Structure(), "Named");
    action->AddName("N", menuItem);
    ReplaceOpenAction(document, action);
}

bool SetOpenActionDestination(TPDFDocument& document, int page, int zoom) {
    TPDFPageTree& pages = document.PageTree();
    if (pages.GetPage(page) == nullptr) return false;
    pages.SetPage(page);
    return SetOpenActionDestinationFull(document, page, ViewOfTop(pages, zoom));
}

bool SetOpenActionDestinationFull(TPDFDocument& document, int page, const DestinationView& view) {
    TPDFPageTree& pages = document.PageTree();
    TPDFIndRef* pageRef = ReferenceTo(pages.GetPage(page));
    if (pageRef == nullptr) return false;
    pages.SetPage(page);
    TPDFDictionary* action = NewAction(document.Structure(), "GoTo");
    action->Add("D", CreateDestination(document.Structure(), pageRef, view));
    ReplaceOpenAction(document, action);
    return true;
}

TPDFArray* GetOpenActionDestination(TPDFDocument& document) {
    TPDFObject* action = document.RootDict()->Get("OpenAction");
    return Is<TPDFArray>(action) ? As<TPDFArray>(action) : GoToDestination(action);
}

void SetOpenActionJavaScript(TPDFDocument& document, std::u16string_view javaScript) {
    ReplaceOpenAction(document, NewJavaScriptAction(document, javaScript));
}

std::u16string GetOpenActionJavaScript(TPDFDocument& document) {
    return ActionScript(document.RootDict()->Get("OpenAction"));
}

void RemoveOpenAction(TPDFDocument& document) {
    document.RootDict()->DeleteEntryByKeyName("OpenAction");
}

std::string GetRawCatalogInfo(TPDFDocument& document, std::string_view key) {
    return StoredBytes(document.RootDict()->Get(key));
}

std::u16string GetCatalogInfo(TPDFDocument& document, std::string_view key) {
    return DecodeTextString(GetRawCatalogInfo(document, key));
}

void SetRawCatalogInfo(TPDFDocument& document, std::string_view key, std::string value, TPDFStorageMode mode) {
    if (document.Security().Encrypted() != TPDFEncrypted::peDecrypted) return;
    TPDFDictionary& catalogue = *document.RootDict();
    auto* stream = catalogue.Get<TPDFStream>(key);
    if (value.empty()) {
        catalogue.DeleteEntryByKeyName(key);
    } else if (stream != nullptr && mode != TPDFStorageMode::smString) {
        stream->SetTo(std::move(value), mode == TPDFStorageMode::smCompressedStream);
    } else {
        if (stream != nullptr) stream->SetTo({}, false);
        catalogue.Add(key, NewStoredValue(document.Structure(), std::move(value), mode));
    }
}

void SetCatalogInfo(TPDFDocument& document, std::string_view key, std::u16string_view value, TPDFStorageMode mode) {
    SetRawCatalogInfo(document, key, EncodeTextString(value), mode);
}

std::string GetCatalogKeys(TPDFDocument& document) {
    return CustomKeys(*document.RootDict(), kStandardCatalogKeys);
}

std::string GetInfoKeys(TPDFDocument& document) {
    std::string list = CustomKeys(*document.InfoDict(), kStandardInfoKeys);
    if (!list.empty()) list.pop_back();
    return list;
}

bool RemoveUsageRights(TPDFDocument& document) {
    auto* permissions = document.RootDict()->Get<TPDFDictionary>("Perms");
    if (permissions == nullptr) return false;
    permissions->DeleteEntryByKeyName("UR");
    permissions->DeleteEntryByKeyName("UR3");
    if (permissions->Count() == 0) document.RootDict()->DeleteEntryByKeyName("Perms");
    return true;
}

void AddAF(TPDFDocument& document, TPDFIndRef* target) {
    if (target != nullptr) document.RootDict()->EnsureArray("AF")->Add(target);
}

TPDFIndRef* GetPagesRef(TPDFDocument& document) {
    return As<TPDFIndRef>(document.RootDict()->GetRaw("Pages"));
}

TPDFDictionary* GetCatalogNameTree(TPDFDocument& document, std::string_view key) {
    return Find<TPDFDictionary>(document.RootDict()->Get("Names"), key);
}

TPDFDictionary* EnsureCatalogNameTree(TPDFDocument& document, std::string_view key) {
    if (TPDFDictionary* root = GetCatalogNameTree(document, key)) return root;
    TPDFDictionary* root = document.RootDict()->EnsureDictionary("Names")->AddDictionary(key);
    root->AddArray("Names");
    return root;
}

TPDFIndRef* NewEmptyDictRef(TPDFDocument& document) {
    return document.NewObjRef(document.Structure().NewDictionary());
}

bool HasOwnerPassword(TPDFDocument& document) {
    return IsEncrypted(document) && !document.Security().OwnerPasswordBlank();
}

bool HasUserPassword(TPDFDocument& document) {
    return IsEncrypted(document) && !document.Security().UserPasswordBlank();
}

bool CanDecrypt(TPDFDocument& document) {
    return IsEncrypted(document) && (document.Security().IsUserPassword() || document.Security().IsOwnerPassword());
}

}  // namespace quorio::pdf
