// The interactive form of a document (ISO 32000, 12.7): the list of its fields, and the fonts that they share.
// A field is named by a reference to its dictionary; pages/resources.h puts one on a page. Nothing here throws.

#pragma once

#include <optional>
#include <string_view>

#include "pdf/objects/structure.h"

namespace quorio::pdf {

class TPDFDocument;

/// A view of the /AcroForm dictionary. It keeps nothing but the dictionary, which belongs to the document's store, so
/// it is never out of date.
class TPDFForm {
public:
    explicit TPDFForm(TPDFDictionary& dictionary) : FDictionary(&dictionary) {}

    /// Each of these four is null when the form lacks it.
    TPDFArray* Fields() const { return FDictionary->Get<TPDFArray>("Fields"); }
    TPDFArray* CalculationOrder() const { return FDictionary->Get<TPDFArray>("CO"); }
    TPDFDictionary* DefaultResources() const { return FDictionary->Get<TPDFDictionary>("DR"); }
    TPDFDictionary* GetFormFontDict() const { return Find<TPDFDictionary>(DefaultResources(), "Font"); }
    /// Made when the form lacks it.
    TPDFDictionary& EnsureFormFontDict() { return *FDictionary->EnsureDictionary("DR")->EnsureDictionary("Font"); }

    /// Lets the fields use a font under that name.
    void AddFont(std::string_view name, TPDFIndRef* font);

    /// Whether a viewer has to draw the fields anew from their values.
    bool NeedAppearances() const { return FDictionary->BoolValue("NeedAppearances"); }
    void SetNeedAppearances(bool need) { FDictionary->AddBoolean("NeedAppearances", need); }

private:
    TPDFDictionary* FDictionary;
};

/// The document's form, if it has one. A key that is misspelt "Acroform" is put right in the catalogue.
std::optional<TPDFForm> AcroForm(TPDFDocument& document);
bool HasFormData(TPDFDocument& document);
/// The document's form; one without fields is added if it has none.
TPDFForm NewAcroForm(TPDFDocument& document);

}  // namespace quorio::pdf
