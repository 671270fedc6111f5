// A document that is open for direct access: its catalogue, and the page count that the root of the page tree claims.
// No page is visited, so counting takes the same few objects however long the document is.

#pragma once

#include <unordered_map>

#include "pdf/objects/direct/info.h"
#include "pdf/objects/direct/reader.h"

namespace quorio::pdf {

class TDirectPDFDocument {
public:
    /// The reader must outlive the document.
    explicit TDirectPDFDocument(TDirectPDFReader& reader);

    /// Each is null when the document has none.
    TPDFDictionary* RootDict() const { return FRootDict; }
    TPDFDictionary* InfoDict() const { return FReader.FindDict("Info"); }
    TPDFDictionary* AcroFormDict();

    /// The /Count of the page tree; 1 when it cannot be read.
    int PageCount();

    /// The object that replaces `objNum`, else the reader's. With a store, a copy made there; but a replaced stream
    /// is not copied.
    TPDFObject* GetObject(int objNum, TPDFStructure* structure = nullptr);
    /// The reader's object, whether replaced or not.
    TPDFObject* FindObject(const TPDFIndRef& reference) { return FReader.GetCachedObject(reference.ObjNum); }
    TPDFObject* DirectFindObject(const TPDFIndRef& reference) { return GetObject(reference.ObjNum); }

    /// Replaces every object by its deciphered self and removes /Encrypt.
    void PartialDecrypt(const TDirectPDFInfo& info);
    /// Gives the trailer a new /ID.
    void SetFileID();

private:
    TPDFObject* Follow(TPDFObject* value);

    TDirectPDFReader& FReader;
    TPDFDictionary* FRootDict;
    std::unordered_map<int, TPDFObject*> FNewObjects;
};

}  // namespace quorio::pdf
