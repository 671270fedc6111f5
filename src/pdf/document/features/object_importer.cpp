/*
 * Copies in two phases: Schedule takes a target number for a source object and lists it, and
 * Finish fills the numbers in. Import sends the references it meets through Translate to Schedule,
 * so copying one object may list more. FNewNumbers holds a source number once, which is why cycles
 * end.
 */
#include "pdf/document/features/object_importer.h"

#include "pdf/document/object_text.h"

namespace quorio::pdf {

int ObjectImporter::NewNumber(int sourceNumber) const {
    const auto found = FNewNumbers.find(sourceNumber);
    return found != FNewNumbers.end() ? found->second : kExcluded;
}

int ObjectImporter::Schedule(int sourceNumber) {
    // An excluded or substituted number is already in the map, so it is not copied.
    if (!FNewNumbers.contains(sourceNumber) && FSource.Objects().FindObj(sourceNumber) != nullptr) {
        Substitute(sourceNumber, FTarget.Objects().RegisterIndObj(FTarget.Structure().NewNull()).ObjNum());
        FScheduled.push_back(sourceNumber);
    }
    return NewNumber(sourceNumber);
}

TPDFObject* ObjectImporter::Import(const TPDFObject* value) {
    if (value == nullptr) return FTarget.Structure().NewNull();
    if (const auto* reference = As<TPDFIndRef>(value)) return Translate(*reference);
    TPDFObject* copy = CopyObject(FTarget.Structure(), *value);
    TranslateReferencesIn(copy);
    return copy;
}

void ObjectImporter::Finish() {
    while (!FScheduled.empty()) {
        const int sourceNumber = FScheduled.back();
        // Taken off before Import, which may push more numbers onto the same list.
        FScheduled.pop_back();
        TPDFObject* copy = Import(FSource.Objects().Obj(sourceNumber));
        // Replacing the placeholder keeps the number, so references made earlier stay right.
        FTarget.Objects().FindObj(NewNumber(sourceNumber))->Replace(copy);
    }
}

TPDFObject* ObjectImporter::Translate(const TPDFIndRef& reference) {
    const int number = Schedule(reference.ObjNum);
    if (number == kExcluded) return FTarget.Structure().NewNull();
    return FTarget.Structure().NewIndirectRef(number);
}

/// The copy has just been parsed, so it is a tree, and no deeper than the parser allows.
void ObjectImporter::TranslateReferencesIn(TPDFObject* copy) {
    if (auto* array = As<TPDFArray>(copy)) {
        for (int i = 0; i < array->Count(); ++i) {
            TPDFObject* item = array->GetItem(i);
            TranslateReferencesIn(item);
            // Only the container can swap the reference for a new one. Do this once per reference:
            // its new number counts in the target and would be mistaken for a source number.
            if (const auto* reference = As<TPDFIndRef>(item)) array->Replace(i, Translate(*reference));
        }
    } else if (const auto* stream = As<TPDFStream>(copy)) {
        TranslateReferencesIn(stream->Dictionary());
    } else if (auto* dictionary = As<TPDFDictionary>(copy)) {
        for (int i = 0; i < dictionary->Count(); ++i) {
            const auto [key, value] = dictionary->GetEntry(i);
            TranslateReferencesIn(value);
            if (const auto* reference = As<TPDFIndRef>(value)) dictionary->SetEntry({key, Translate(*reference)});
        }
    }
}

}  // namespace quorio::pdf
