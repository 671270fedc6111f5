#include "pdf/document/features/form.h"

#include "pdf/document/document.h"
#include "pdf/document/pages/resources.h"

namespace quorio::pdf {

void TPDFForm::AddFont(std::string_view name, TPDFIndRef* font) {
    UseResource(FDictionary->EnsureDictionary("DR"), "Font", name, font);
}

std::optional<TPDFForm> AcroForm(TPDFDocument& document) {
    TPDFDictionary& catalogue = *document.RootDict();
    if (!catalogue.Get<TPDFDictionary>("AcroForm") && catalogue.Get<TPDFDictionary>("Acroform")) {
        catalogue.RenameKey("Acroform", "AcroForm");
    }
    auto* dictionary = catalogue.Get<TPDFDictionary>("AcroForm");
    return dictionary != nullptr ? std::optional(TPDFForm(*dictionary)) : std::nullopt;
}

bool HasFormData(TPDFDocument& document) {
    return AcroForm(document).has_value();
}

TPDFForm NewAcroForm(TPDFDocument& document) {
    if (const auto present = AcroForm(document)) return *present;
    TPDFDictionary* dictionary = document.Structure().NewDictionary();
    dictionary->AddArray("Fields");
    document.RootDict()->Add("AcroForm", document.NewObjRef(dictionary));
    return TPDFForm(*dictionary);
}

}  // namespace quorio::pdf
