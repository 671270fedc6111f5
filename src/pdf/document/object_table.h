// The indirect objects of a document, by number.
//
// An entry of a loaded file starts as a mere position, in the file or in one of its object streams. Its object is
// parsed and deciphered when it is first asked for, and is plain in memory from then on. An entry that cannot be read
// holds the null object. Numbers are never used twice: a new object gets one above all others, or the lowest unused
// one when none is left above.
//
// The table owns its entries; an entry keeps its address, even after Remove, until the table is loaded again. Decoding
// does not throw: damage gives the null object. The one exception is an entry that was recoded into the data store:
// reading it back passes on what `DataStore::GetData` throws, for a store whose file has failed.

#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/document/data_store.h"
#include "pdf/document/object_text.h"
#include "pdf/objects/object_stream.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {

class DocumentSecurity;
class ObjectTable;

/// Where a file keeps one of its objects.
struct TPDFXRefEntry {
    int ObjNum = 0;
    int GenNum = 0;
    int64_t ObjPos = 0;
    /// The object stream that holds the object, or 0, and the index in it.
    int ObjStrNum = 0;
    int ObjStrIndex = 0;

    bool Compact() const { return ObjStrNum > 0; }
};

/// One entry of the table. It keeps a reference to its table, which owns it.
class TPDFIndObj {
public:
    TPDFIndObj(ObjectTable& table, const TPDFXRefEntry& place) : FTable(table), FPlace(place) {}
    TPDFIndObj(const TPDFIndObj&) = delete;
    TPDFIndObj& operator=(const TPDFIndObj&) = delete;

    int ObjNum() const { return FPlace.ObjNum; }
    /// That of the cross-reference entry until the object is decoded, then that of the header it was found under.
    int GenNum() const { return FPlace.GenNum; }
    const TPDFXRefEntry& Place() const { return FPlace; }
    bool IsFromFile() const;

    /// The object, decoded and deciphered on first use; it belongs to the store, until Recode. Null only while it is
    /// being decoded, or too many others are.
    TPDFObject* Obj();
    /// Puts another object of the table's store under this number, marked as changed and as plain; null does
    /// nothing. The old one stays in the store.
    void Replace(TPDFObject* object);

    /// The text that the object is decoded from, beginning with "12 0 obj"; empty for one that was made in memory.
    std::string Source();
    /// The object as it is now, from "12 0 obj" to "endobj", not enciphered.
    std::string Output();
    /// Keeps the object as text, in the data store if there is one and the text is long, and frees it with its direct
    /// children. The caller knows that nothing points into the object; TPDFDocument::Compact sees to that.
    void Recode();

    /// Whether an incremental update has to hold the object.
    bool HasChanged() const;
    void SetHasChanged(bool hasChanged);

    bool IsDecoded() const { return FObj != nullptr; }
    bool IsDecrypted() const { return FDecrypted; }
    bool IsRecoded() const { return FRecoded; }
    bool HasDecodeError() const { return FDecodeError; }
    /// Declares that the object is not enciphered, whatever the document's encryption.
    void MarkDecrypted() { FDecrypted = true; }

private:
    void Decode();
    TPDFObject* Parse();
    void Decrypt();
    std::string_view MemberText();

    ObjectTable& FTable;
    TPDFXRefEntry FPlace;
    TPDFObject* FObj = nullptr;
    /// The text of a recoded object, unless the data store has it.
    std::string FNewSource;
    bool FIsBeingDecoded = false;
    bool FDecrypted = false;
    bool FRecoded = false;
    bool FChangedBeforeRecoding = false;
    bool FDecodeError = false;
};

/// The table keeps references to the store and the security of its document, which must outlive it.
class ObjectTable {
public:
    ObjectTable(TPDFStructure& structure, const DocumentSecurity& security)
        : FStructure(structure), FSecurity(security) {}
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    /// Starts again with the objects of `file`, which must outlive them. Of several places for one number the first
    /// counts; numbers that the format does not allow are ignored. `lengths` tells how far the /Length of a stream is
    /// believed, doubted for a table rebuilt without the file's cross-references; an object that its place did not
    /// lead to has its length doubted in any case.
    void Load(std::string_view file, const std::vector<TPDFXRefEntry>& places,
              StreamLengths lengths = StreamLengths::Believed);
    void Clear() { Load({}, {}); }

    /// The entry of that number, whatever its generation, or null. An entry keeps its address.
    TPDFIndObj* FindObj(int objNum) const;
    /// The object of that number, or null.
    TPDFObject* Obj(int objNum) const;
    /// Enters `object` under the next number.
    TPDFIndObj& RegisterIndObj(TPDFObject* object);
    /// Leaves numbers free, so that the next object gets no lower one than `objNum`.
    void SkipNumbersBelow(int objNum);
    /// Takes an entry out of the table; its number stays free. The entry lives on until the next Load.
    void Remove(int objNum);

    /// The entries as they are now: those of the file in its order, then the new ones.
    std::vector<TPDFIndObj*> Entries() const { return FOrder; }
    int ObjCount() const { return static_cast<int>(FOrder.size()); }
    /// The highest number in use so far; 0 for an empty table.
    int MaxObjNum() const { return FMaxObjNum; }
    bool ObjectsChanged() const;
    /// Decodes every entry.
    void CheckObjects() const;

    /// Where recoded objects go, once it is given a file name.
    DataStore& Store() { return FStore; }

private:
    friend class TPDFIndObj;

    TPDFIndObj& Append(const TPDFXRefEntry& place);
    int NextNumber();
    int64_t NextPosition(int64_t position) const;
    const ObjectStream* UnpackedStream(int objNum);
    /// Where FindBody found an object.
    struct FoundBody {
        /// What follows the header of the object.
        std::string_view Text;
        /// That header's generation.
        int GenNum;
        /// Whether it stands where the entry says, or a few bytes beside.
        bool IsAtPlace;
    };
    std::optional<FoundBody> FindBody(TPDFObjectId id, int64_t position);

    TPDFStructure& FStructure;
    const DocumentSecurity& FSecurity;
    std::string_view FFile;
    StreamLengths FLengths = StreamLengths::Believed;
    std::deque<TPDFIndObj> FEntries;
    std::vector<TPDFIndObj*> FOrder;
    /// By number. A map, since a damaged file may name one huge number and few others.
    std::unordered_map<int, TPDFIndObj*> FByNumber;
    int FMaxObjNum = 0;
    int FLowestUnused = 1;
    std::unordered_map<int, std::optional<ObjectStream>> FObjectStreams;
    /// The last header of a number in the file, and the last of the generation that its entry gives.
    struct NewestHeaders {
        TPDFXRefEntry Any;
        std::optional<TPDFXRefEntry> OfEntryGeneration;
    };
    /// By number, once an entry has led to the wrong object.
    std::optional<std::unordered_map<int, NewestHeaders>> FHeaders;
    int FDecodingDepth = 0;
    DataStore FStore;
};

}  // namespace quorio::pdf
