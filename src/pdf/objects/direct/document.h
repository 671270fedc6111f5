// A document that is open for direct access: its catalogue, and the page count that the root of the page tree claims.
// No page is visited, so counting takes the same few objects however long the document is, unless the claim is more
// than the file has room for: then the pages are counted one by one.
//
// The objects that it gives, and those that replace the reader's, are borrowed from the reader's store or from the
// store that is passed in. It reads through the reader, and throws what that throws (see reader.h).

#pragma once

#include <optional>
#include <unordered_map>

#include "pdf/objects/direct/info.h"
#include "pdf/objects/direct/reader.h"

namespace quorio::pdf {

class TDirectPDFDocument {
public:
    /// The reader must outlive the document. Reads the catalogue at once.
    explicit TDirectPDFDocument(TDirectPDFReader& reader);

    /// The /Count of the page tree; 1 when it cannot be read.
    int PageCount() { return KnownPageCount().value_or(1); }
    /// The /Count of the page tree, or the number of its pages when it claims more than the file has objects. Nothing
    /// without a page tree or a /Count.
    std::optional<int> KnownPageCount();

    /// The object that replaces `objNum`, else the reader's. With a store, a copy made there; but a replaced stream
    /// is not copied.
    TPDFObject* GetObject(int objNum, TPDFStructure* structure = nullptr);
    /// The reader's object, whether replaced or not.
    TPDFObject* FindObject(const TPDFIndRef& reference) { return FReader.GetCachedObject(reference.ObjNum); }
    TPDFObject* DirectFindObject(const TPDFIndRef& reference) { return GetObject(reference.ObjNum); }

    /// Replaces every object by its deciphered self and removes /Encrypt from every trailer. The reader's cached
    /// objects are deciphered in place; `info` holds the key, and its ciphers throw as ciphers.h says.
    void PartialDecrypt(const TDirectPDFInfo& info);
    /// Gives the trailer a new /ID; throws `Exception` "The secure random generator is not available" when it cannot.
    void SetFileID();

private:
    TPDFObject* Follow(TPDFObject* value);
    int CountPageLeaves(TPDFDictionary& root);

    TDirectPDFReader& FReader;
    TPDFDictionary* FRootDict;
    std::unordered_map<int, TPDFObject*> FNewObjects;
};

}  // namespace quorio::pdf
