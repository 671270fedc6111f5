// Random access to the objects of a PDF file without loading the document.
//
// Opening reads only the header and the cross-reference data. An object is parsed when it is asked for, from the bytes
// between its offset and the next object's, or from its object stream. A missing object is an empty source and a null
// pointer; a damaged one keeps its text as the source, and parses, as any text that is no object does, into the null
// object. The reader deciphers nothing itself. The objects of its own store resolve their references through
// GetCachedObject; those parsed into another store do not: use `Follow`.
//
// The trailers and the objects that the reader gives are borrowed from its store, or from the store that was passed
// in, and live as long as that. Reading throws only what the stream throws, `ELimitError` for an object stream that
// would decode beyond the limit (see filters.h), and what OnObjStreamDecrypt throws.

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/stream.h"
#include "base/walk_guard.h"
#include "pdf/objects/file_header.h"
#include "pdf/objects/object_stream.h"
#include "pdf/objects/structure.h"
#include "pdf/objects/xref/file_window.h"
#include "pdf/objects/xref/xref_entry.h"

namespace quorio::pdf {

enum class TDirectPDFErrorCode { ecNone, ecBadHeader, ecBadTrailer };

/// Deciphers the raw bytes of an object stream in place.
using TObjStreamDecryptEvent = std::function<void(int objNum, TPDFStream& stream)>;

class TDirectPDFReader {
public:
    /// The stream must outlive the reader, which moves its position at will. A file that is no PDF ends in
    /// `ErrorCode`, not in an exception.
    explicit TDirectPDFReader(Stream& input);

    TDirectPDFErrorCode ErrorCode() const { return FErrorCode; }
    const std::string& Version() const { return FHeader.Version; }
    /// False for a lone table of several subsections, which may leave object numbers out.
    bool AllObjectsValid() const { return FHasXRefStream || FXRefSubsectionCount < 2 || FXRefPrevCount != 0; }

    /// The store of the trailers and the cached objects.
    TPDFStructure& Structure() { return FStructure; }
    /// The newest trailer; null unless the file was opened.
    TPDFDictionary* TrailerDict() const { return FTrailerDict; }
    /// The newest trailer that could be read, even if an older section is damaged.
    TPDFDictionary* GetPreviousTrailer() const { return FTrailers.empty() ? nullptr : FTrailers.front(); }
    bool IsEncrypted() const { return FTrailerDict && FTrailerDict->Has("Encrypt"); }

    /// The dictionary, or the reference, that the newest trailer to have one gives under `name`.
    TPDFDictionary* FindDict(std::string_view name);
    TPDFIndRef* FindDictRef(std::string_view name) const;

    /// The highest object number.
    int GetObjectCount() const { return FMaxObjNum; }
    /// The highest number of an object that the file holds; free numbers above it do not count.
    int HighestNumberInUse() const;
    /// Whether the object lies in an object stream.
    bool IsCompact(int objNum) const { return Entry(objNum).T == kXRefCompressed; }
    int GetGenNum(int objNum) const { return IsCompact(objNum) ? 0 : Entry(objNum).G; }
    /// The offset as the file gives it; -1 for a number out of range or a compact object.
    int64_t GetObjectPosition(int objNum) const;

    /// The object's text after "obj", with whatever follows it up to the next object.
    std::string GetObjectSource(int objNum);
    std::string GetObjectSourceFromStream(int streamObjNum, int objNum, int index);
    /// The stream data within an object's source, a part of `source`; nothing when the object is no stream.
    std::optional<std::string_view> IsStream(std::string_view source);

    /// Parses the object anew, into `structure` or else the reader's own store, and caches nothing.
    TPDFObject* GetRawObject(int objNum, TPDFStructure* structure);
    /// The reader's one instance of the object, parsed on first use and kept until the reader is destroyed.
    TPDFObject* GetCachedObject(int objNum);
    /// GetRawObject when a store is given, else GetCachedObject.
    TPDFObject* GetObject(int objNum, TPDFStructure* structure = nullptr);
    /// The cached object that `value` refers to, or `value` itself when it is no reference.
    TPDFObject* Follow(TPDFObject* value);

    /// Turns the newest trailer into that of an update to be appended: new size and identifier, no old links.
    /// Throws `Exception` "The secure random generator is not available" when no identifier can be made.
    void FixTrailer();
    /// Takes /Encrypt out of every trailer.
    void ForgetEncryption();

    /// Called when FixTrailer gives the file its first identifier.
    std::function<void()> OnIDChange;
    /// Called, when the file is encrypted, with a copy of each object stream before its objects are read.
    TObjStreamDecryptEvent OnObjStreamDecrypt;

private:
    bool ReadCrossReference();
    bool ReadXRefAt(int64_t start, int64_t offset);
    void XRefItem(int objNum, XRefEntry entry);
    bool CountsFromHeader();
    void RenumberTableFromZero();
    bool IsInTable(int objNum) const { return objNum > 0 && objNum <= GetObjectCount(); }
    XRefEntry Entry(int objNum) const;
    ObjectStream ReadObjectStream(int objNum);
    std::optional<std::string_view> StreamData(std::string_view source, const TPDFDecoded& decoded);
    void RenewID();

    Stream& FStream;
    FileWindow FFile;
    TDirectPDFErrorCode FErrorCode = TDirectPDFErrorCode::ecNone;
    FileHeader FHeader;
    int64_t FLastXRefPos = 0;
    bool FHasXRefStream = false;
    int FXRefSubsectionCount = 0;
    int FXRefPrevCount = 0;

    /// By object number. A map, since a damaged file may name one huge number and few others.
    std::unordered_map<int, XRefEntry> FEntries;
    int FMaxObjNum = 0;
    std::vector<int64_t> FObjectPositions;  ///< sorted; those of outdated objects too, which bound their neighbours

    TPDFStructure FStructure;
    std::vector<TPDFDictionary*> FTrailers;  ///< newest first
    TPDFDictionary* FTrailerDict = nullptr;
    std::unordered_map<int, TPDFObject*> FObjectCache;
    std::unordered_map<int, ObjectStream> FObjectStreams;

    /// An object may need others (its /Length, its object stream), and a damaged file may close the circle.
    VisitedSet<int> FObjectsBeingRead;
    int FReadingDepth = 0;
};

}  // namespace quorio::pdf
