#include "pdf/document/features/document_scripts.h"

#include "pdf/document/actions.h"
#include "pdf/document/features/catalogue.h"
#include "pdf/document/features/key_trees.h"
#include "pdf/objects/text_strings.h"

namespace quorio::pdf {
namespace {

constexpr std::string_view kTreeKey = "JavaScript";

TPDFNameTree Packages(TPDFDocument& document) {
    return TPDFNameTree(GetCatalogNameTree(document, kTreeKey));
}

}  // namespace

void DocJavaScriptAction(TPDFDocument& document, std::string_view actionType, std::u16string_view javaScript) {
    TPDFDictionary* events = document.RootDict()->EnsureDictionary("AA");
    events->DeleteEntryByKeyName(actionType);
    events->Add(actionType, NewJavaScriptAction(document, javaScript));
}

std::u16string GetDocJavaScript(TPDFDocument& document, std::string_view actionType) {
    return ActionScript(Find(document.RootDict()->Get("AA"), actionType));
}

void AddGlobalJavaScript(TPDFDocument& document, std::u16string_view packageName, std::u16string_view javaScript) {
    TPDFNameTree packages(EnsureCatalogNameTree(document, kTreeKey));
    const std::string key = EncodeTextString(packageName);
    if (!packages.HasKey(key)) {
        TPDFDictionary* action = NewJavaScriptAction(document, javaScript);
        action->DeleteEntryByKeyName("Type");
        packages.AddKey(key, document.NewObjRef(action));
    } else if (auto* action = As<TPDFDictionary>(packages.Lookup(key))) {
        SetActionScript(document, *action, javaScript);
    }
}

std::u16string GetGlobalJavaScript(TPDFDocument& document, std::u16string_view packageName) {
    return ActionScript(Packages(document).Lookup(EncodeTextString(packageName)));
}

bool RemoveGlobalJavaScript(TPDFDocument& document, std::u16string_view packageName) {
    TPDFNameTree packages = Packages(document);
    const std::string key = EncodeTextString(packageName);
    if (!packages.HasKey(key)) return false;
    TPDFObject* script = Find(packages.Lookup(key), "JS");
    if (auto* text = As<TPDFString>(script)) text->SetTo({});
    if (auto* stream = As<TPDFStream>(script)) stream->SetTo({}, false);
    packages.DeleteKey(key);
    return true;
}

int GlobalJavaScriptCount(TPDFDocument& document) {
    return Packages(document).KeyCount();
}

std::u16string GlobalJavaScriptPackageName(TPDFDocument& document, int index) {
    return DecodeTextString(Packages(document).KeyName(index));
}

}  // namespace quorio::pdf
