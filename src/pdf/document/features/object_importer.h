// Copies objects from one document into another, and with them, once each, whatever they refer to.
//
// A reference is given its new number at once, and the object behind it is copied later from a list, so neither a
// cycle nor a long chain of references does any harm. Streams are copied as they are stored, so the one failure is
// that of reading back a source object that was recoded into the data store: `EOSError` or `EReadError` when its file
// has failed (object_table.h). Finish reads every scheduled object of the source.

#pragma once

#include <unordered_map>
#include <vector>

#include "pdf/document/document.h"

namespace quorio::pdf {

/// The importer keeps both documents, which must outlive it; the copies belong to the target's store.
class ObjectImporter {
public:
    ObjectImporter(TPDFDocument& target, TPDFDocument& source) : FTarget(target), FSource(source) {}

    /// Lets an object of the target stand for one of the source, which is then not copied. The first choice holds.
    void Substitute(int sourceNumber, int targetNumber) { FNewNumbers.emplace(sourceNumber, targetNumber); }
    /// References to that object become null, unless it has been given a substitute.
    void Exclude(int sourceNumber) { Substitute(sourceNumber, kExcluded); }
    /// The object's number in the target; 0 when it has none so far.
    int NewNumber(int sourceNumber) const;

    /// Copies an object under the target's next number, unless it has one already; gives the number. That is 0 for an
    /// object that the source lacks. The number is taken at once, by a null object that Finish replaces.
    int Schedule(int sourceNumber);
    /// A copy of the value for the target. A reference to nothing becomes null.
    TPDFObject* Import(const TPDFObject* value);
    /// Copies what has been scheduled; until then those objects are null.
    void Finish();

private:
    static constexpr int kExcluded = 0;

    TPDFObject* Translate(const TPDFIndRef& reference);
    void TranslateReferencesIn(TPDFObject* copy);

    TPDFDocument& FTarget;
    TPDFDocument& FSource;
    std::unordered_map<int, int> FNewNumbers;
    /// By their numbers in the source.
    std::vector<int> FScheduled;
};

}  // namespace quorio::pdf
