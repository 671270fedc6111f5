// The object store of one document: it makes every object, from values or from PDF syntax, and owns it.
//
// Objects live until the store is cleared or destroyed, so a pointer to one may be kept for as long as the
// document is open. The only exceptions are asked for by name: RemoveObject and Purge free an object that no
// container holds, and TPDFStream::SetDict the dictionary it replaces.
//
// The store knows nothing of object numbers. Its owner resolves references and numbers new objects through
// the two events, which the store keeps and calls whenever an object asks; what they capture must outlive the
// store's use, and what they throw is passed on. Nothing else here throws. A store and its objects are used by one
// thread at a time.

#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "pdf/objects/array.h"
#include "pdf/objects/dictionary.h"
#include "pdf/objects/object.h"
#include "pdf/objects/stream.h"

namespace quorio::pdf {

class TVavezUZOStringList;

/// Gives the indirect object of those numbers, or null.
using TIndObjLookupEvent = std::function<TPDFObject*(int objNum, int genNum)>;
/// Enters the object into the document as a new indirect object, and gives its numbers.
using TNewIndObjEvent = std::function<TPDFObjectId(TPDFObject& object)>;

/// What the parser made of a text.
struct TPDFDecoded {
    /// Never null: a text that holds no object gives a new TPDFNull.
    TPDFObject* Object = nullptr;
    /// The number of bytes read, with the white space and comments before the object.
    size_t Length = 0;
};

class TPDFStructure {
public:
    static constexpr int kDefaultDecimals = 4;

    TPDFStructure() = default;
    TPDFStructure(const TPDFStructure&) = delete;
    TPDFStructure& operator=(const TPDFStructure&) = delete;

    TPDFNull* NewNull();
    TPDFBoolean* NewBoolean(bool value);
    TPDFNumeric* NewNumeric(double value);
    TPDFName* NewName(std::string_view name);
    /// A name that is never freed alone. The most usual ones exist once in a store: do not change them.
    TPDFName* NewCommonName(std::string_view name);
    TPDFString* NewString(std::string_view bytes, TPDFStringMode mode = TPDFStringMode::smLiteral);
    /// `options` are kTextForceUnicode and kTextAsHex.
    TPDFString* NewTextString(std::u16string_view text, int options = 0);
    TPDFArray* NewArray(const std::vector<TPDFObject*>& items = {});
    TPDFArray* NewIntArray(const std::vector<int>& values);
    TPDFArray* NewDoubleArray(const std::vector<double>& values);
    TPDFDictionary* NewDictionary();
    /// A dictionary that begins with /Type and, when one is given, /Subtype.
    TPDFDictionary* NewDictionary(std::string_view type, std::string_view subtype = {});
    TPDFIndRef* NewIndirectRef(int objNum, int genNum = 0);
    /// A stream of `content`, with /Length and /Filter set.
    TPDFStream* NewStream(std::string content, bool compress);
    TPDFStream* NewStream(const std::vector<uint8_t>& content, bool compress);
    TPDFStream* NewTextStream(std::u16string_view text, bool compress);
    /// A stream over bytes that are encoded already; the dictionary is taken as it is.
    TPDFStream* NewStreamWithDict(std::string rawContent, TPDFDictionary* dictionary);

    /// Makes `object` a new indirect object through OnNewIndObj and gives a reference to it; null without
    /// that event, or for a null object.
    TPDFIndRef* MakeIndirect(TPDFObject* object);

    /// Parses the object at the start of `source`; see parser.h. Never null. Of a stream it reads the dictionary.
    TPDFObject* Decode(std::string_view source) { return DecodeWithLength(source).Object; }
    /// Parses the object at `startPos`, which counts from 1.
    TPDFDecoded DecodeWithLength(std::string_view source, size_t startPos = 1);

    /// Takes over an object that was constructed with this store as its owner.
    TPDFObject* AddObject(std::unique_ptr<TPDFObject> object);
    /// Frees `object`, unless it is not of this store, is a common name, or is held by a container. A container that
    /// is freed lets go of its children, which stay in the store; one that nothing else holds may then be freed too.
    void RemoveObject(const TPDFObject* object);
    /// Frees every object and restores the default settings; the events stay.
    void Clear();
    /// Makes room for `count` more objects.
    void ReserveObjects(int count);

    int ObjectCount() const { return static_cast<int>(FObjects.size() - FVacantSlots); }
    /// The objects in the order in which they were made; null when `index` is out of range. Closes the gaps that
    /// freed objects left, so an index counts only the objects that live.
    TPDFObject* GetObject(int index);
    /// The oldest name object with that text, or null. The index that it builds is kept for later calls, and
    /// dropped when a name changes or is freed, and when the gaps that freed objects left are closed.
    TPDFName* FindName(std::string_view name);

    /// Adds `offset` to the object number of every reference in the store, and with `zeroGen` sets their
    /// generations to 0. The references are not marked changed.
    void ShiftIndRef(int offset, bool zeroGen);
    /// Renumbers every reference to `offset` plus the index of its text ("7 0 R") in `addedObjects`; one that
    /// is not listed becomes "0 0 R".
    void ReplaceIndRef(const TVavezUZOStringList& addedObjects, int offset);

    TIndObjLookupEvent OnIndObjLookup;
    TNewIndObjEvent OnNewIndObj;
    /// Whether even a dictionary of one entry or none is written on several lines.
    bool OldFormat = true;
    /// The number of decimals with which numbers are written.
    int PDFPrecNum = kDefaultDecimals;

private:
    friend class TPDFName;

    template <class T, class... Arguments>
    T* Make(Arguments&&... arguments);
    bool IsRegistered(const TPDFObject* object) const;
    void CloseVacantSlots();
    void ForgetNameIndex();

    /// Removal leaves a slot vacant; the gaps are closed in bulk.
    std::vector<std::unique_ptr<TPDFObject>> FObjects;
    size_t FVacantSlots = 0;
    std::unordered_map<std::string_view, TPDFName*> FSharedNames;
    /// FindName's index, which covers the first FIndexedSlots slots.
    std::unordered_map<std::string_view, TPDFName*> FNameIndex;
    size_t FIndexedSlots = 0;
};

}  // namespace quorio::pdf
