#include "pdf/document/features/optional_content_state.h"

#include "pdf/document/document.h"

namespace quorio::pdf {
namespace {

bool IsListed(const TPDFArray* list, const TPDFIndRef& group) {
    if (list == nullptr) return false;
    for (const TPDFObject* item : list->Items()) {
        const auto* reference = As<TPDFIndRef>(item);
        if (reference != nullptr && reference->Target() == group.Target()) return true;
    }
    return false;
}

bool IsAutomatic(const TPDFArray& applications, std::string_view groupName, std::string_view event) {
    for (TPDFObject* application : applications.Items()) {
        const auto* groups = Find<TPDFArray>(application, "OCGs");
        if (groups == nullptr || NameOf(Find(application, "Event")) != event) continue;
        for (TPDFObject* group : groups->Items()) {
            if (DictionaryOf(group) != nullptr && StringOf(Find(group, "Name")) == groupName) return true;
        }
    }
    return false;
}

}  // namespace

bool GetOCGState(TPDFDocument& document, TPDFIndRef* group, std::string_view event) {
    if (group == nullptr) return true;
    if (event == "Print") return NameOf(Find(Find(Find(group, "Usage"), "Print"), "PrintState")) != "OFF";

    auto* config = Find<TPDFDictionary>(document.RootDict()->Get("OCProperties"), "D");
    if (config == nullptr) return true;
    const bool isOn = config->NameValue("BaseState") == "OFF" ? IsListed(config->Get<TPDFArray>("ON"), *group)
                                                              : !IsListed(config->Get<TPDFArray>("OFF"), *group);
    if (!config->Has("AS")) config->AddArray("AS");
    const auto* applications = config->Get<TPDFArray>("AS");
    return isOn || (applications != nullptr && IsAutomatic(*applications, StringOf(Find(group, "Name")), event));
}

}  // namespace quorio::pdf
