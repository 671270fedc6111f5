#include "pdf/objects/direct/reader.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "pdf/objects/security/encryption_dictionary.h"
#include "pdf/objects/stream_extent.h"
#include "pdf/objects/xref/xref_reader.h"

namespace quorio::pdf {
namespace {

/// What follows "12 0 obj". When the offsets are a little early, the text begins with the end of an "endobj".
std::string_view AfterObjectHeader(std::string_view text) {
    constexpr std::string_view kKeyword = "obj";
    size_t keyword = text.find(kKeyword);
    if (keyword != std::string_view::npos && text.substr(0, keyword).ends_with('d')) {
        keyword = text.find(kKeyword, keyword + kKeyword.size());
    }
    return keyword == std::string_view::npos ? std::string_view() : text.substr(keyword + kKeyword.size());
}

bool HasObjectHeaderAt(FileWindow& file, int64_t position, int objNum, int genNum) {
    const std::string header = std::to_string(objNum) + ' ' + std::to_string(genNum) + " obj";
    return file.Read(position, std::ssize(header)) == header;
}

}  // namespace

TDirectPDFReader::TDirectPDFReader(Stream& input) : FStream(input), FFile(input) {
    FStructure.OnIndObjLookup = [this](int objNum, int /*genNum*/) { return GetCachedObject(objNum); };
    const std::optional<FileHeader> header = ParseFileHeader(FFile.Read(0, kHeaderSearchSize));
    if (!header) {
        FErrorCode = TDirectPDFErrorCode::ecBadHeader;
        return;
    }
    FHeader = *header;
    if (ReadCrossReference()) FTrailerDict = GetPreviousTrailer();
    if (!FTrailerDict) FErrorCode = TDirectPDFErrorCode::ecBadTrailer;
}

bool TDirectPDFReader::ReadCrossReference() {
    TPDFXRefReader finder(FStream);
    FLastXRefPos = finder.FindXRefPos();
    // Without a rebuild an unfinished update would be counted as the revision before it.
    if (FLastXRefPos == 0 || finder.HasObjectsAfterEnd()) return false;

    bool isRead = ReadXRefAt(FLastXRefPos, 0);
    if (FHeader.Position > 0 && CountsFromHeader()) {
        FFile.SetOffset(FHeader.Position);
        isRead = ReadXRefAt(FLastXRefPos, FHeader.Position);
    }
    RenumberTableFromZero();
    // Most files list their objects in order, or in a few ordered runs, which a merge sort takes best.
    std::stable_sort(FObjectPositions.begin(), FObjectPositions.end());
    return isRead;
}

bool TDirectPDFReader::ReadXRefAt(int64_t start, int64_t offset) {
    FEntries.clear();
    FMaxObjNum = 0;
    FObjectPositions.clear();
    FTrailers.clear();

    TPDFXRefReader reader(FStream);
    reader.SetOffset(offset);
    reader.OnXRefItem = [this](int objNum, const XRefEntry& entry) { XRefItem(objNum, entry); };
    reader.OnXRefTrailer = [this](std::string_view text) {
        if (auto* trailer = As<TPDFDictionary>(FStructure.Decode(text))) FTrailers.push_back(trailer);
    };
    const bool isRead = reader.ReadXRef(start);
    FHasXRefStream = reader.HasXRefStream();
    FXRefSubsectionCount = reader.SubsectionCount();
    FXRefPrevCount = reader.PrevCount();
    return isRead;
}

void TDirectPDFReader::XRefItem(int objNum, XRefEntry entry) {
    if (objNum < 1 || objNum > kMaxObjectNumber) return;
    FMaxObjNum = std::max(FMaxObjNum, objNum);
    if (entry.T == kXRefInUse) {
        if (entry.N > FFile.End()) entry = {0, 0, kXRefInUse};
        if (entry.N > 0) FObjectPositions.push_back(entry.N);
    }
    if (const auto [known, isNew] = FEntries.try_emplace(objNum, entry); !isNew && known->second.T == '\0') {
        known->second = entry;
    }
}

/// Whether foreign bytes were put before a finished file. If they are few, its sections are found all the same.
bool TDirectPDFReader::CountsFromHeader() {
    const std::pair<const int, XRefEntry>* first = nullptr;
    for (const auto& numbered : FEntries) {
        const bool isEarlier = !first || numbered.first < first->first;
        if (numbered.first >= 1 && numbered.second.T == kXRefInUse && isEarlier) first = &numbered;
    }
    if (!first) return GetObjectCount() == 0;
    return HasObjectHeaderAt(FFile, first->second.N + FHeader.Position, first->first, first->second.G);
}

/// Mends a table that was numbered from 1 although it begins with the head of the free list.
void TDirectPDFReader::RenumberTableFromZero() {
    if (!IsInTable(2) || Entry(1).N != 0 || Entry(1).G != kFreeListGeneration) return;
    if (!HasObjectHeaderAt(FFile, Entry(2).N, 1, 0)) return;
    std::unordered_map<int, XRefEntry> renumbered;
    for (const auto& [objNum, entry] : FEntries) {
        if (objNum > 1) renumbered.emplace(objNum - 1, entry);
    }
    FEntries = std::move(renumbered);
}

TPDFDictionary* TDirectPDFReader::FindDict(std::string_view name) {
    if (!FTrailerDict) return nullptr;
    for (const TPDFDictionary* trailer : FTrailers) {
        if (TPDFObject* value = Follow(trailer->GetRaw(name))) return As<TPDFDictionary>(value);
    }
    return nullptr;
}

TPDFIndRef* TDirectPDFReader::FindDictRef(std::string_view name) const {
    if (!FTrailerDict) return nullptr;
    for (const TPDFDictionary* trailer : FTrailers) {
        if (TPDFObject* value = trailer->GetRaw(name)) return As<TPDFIndRef>(value);
    }
    return nullptr;
}

int64_t TDirectPDFReader::GetObjectPosition(int objNum) const {
    return IsInTable(objNum) && !IsCompact(objNum) ? Entry(objNum).N : -1;
}

int TDirectPDFReader::HighestNumberInUse() const {
    int highest = 0;
    for (const auto& [objNum, entry] : FEntries) {
        if (entry.T == kXRefInUse || entry.T == kXRefCompressed) highest = std::max(highest, objNum);
    }
    return highest;
}

XRefEntry TDirectPDFReader::Entry(int objNum) const {
    const auto found = FEntries.find(objNum);
    return found != FEntries.end() ? found->second : XRefEntry{};
}

std::string TDirectPDFReader::GetObjectSource(int objNum) {
    const XRefEntry entry = Entry(objNum);
    if (entry.T == kXRefFree || entry.N <= 0) return {};
    if (entry.T == kXRefCompressed) {
        return entry.N <= kMaxObjectNumber ? GetObjectSourceFromStream(static_cast<int>(entry.N), objNum, entry.G) : "";
    }
    const auto next = std::upper_bound(FObjectPositions.begin(), FObjectPositions.end(), entry.N);
    const bool isBounded = next != FObjectPositions.end() && *next - entry.N > 1;
    return std::string(AfterObjectHeader(FFile.Read(entry.N, (isBounded ? *next : FFile.End()) - entry.N)));
}

std::string TDirectPDFReader::GetObjectSourceFromStream(int streamObjNum, int objNum, int index) {
    auto known = FObjectStreams.find(streamObjNum);
    if (known == FObjectStreams.end()) {
        if (FObjectsBeingRead.Contains(streamObjNum)) return {};
        known = FObjectStreams.emplace(streamObjNum, ReadObjectStream(streamObjNum)).first;
    }
    return std::string(known->second.Source(objNum, index));
}

/// Works on a copy, so that the cached instance stays as it is in the file.
ObjectStream TDirectPDFReader::ReadObjectStream(int objNum) {
    TPDFStructure scratch;
    auto* stream = As<TPDFStream>(GetRawObject(objNum, &scratch));
    if (!stream) return {};
    if (IsEncrypted() && OnObjStreamDecrypt) OnObjStreamDecrypt(objNum, *stream);
    return ObjectStream(*stream);
}

std::optional<std::string_view> TDirectPDFReader::IsStream(std::string_view source) {
    TPDFStructure scratch;
    return StreamData(source, scratch.DecodeWithLength(source));
}

std::optional<std::string_view> TDirectPDFReader::StreamData(std::string_view source, const TPDFDecoded& decoded) {
    const auto* dictionary = As<TPDFDictionary>(decoded.Object);
    if (!dictionary || !dictionary->Has("Length")) return std::nullopt;
    const std::optional<std::string_view> rest = AfterStreamKeyword(source.substr(decoded.Length));
    const auto* length = rest ? As<TPDFNumeric>(Follow(dictionary->GetRaw("Length"))) : nullptr;
    return length ? CutStreamData(*rest, length->AsInt64()) : std::nullopt;
}

TPDFObject* TDirectPDFReader::GetRawObject(int objNum, TPDFStructure* structure) {
    if (FReadingDepth >= kMaxObjectReadingDepth || !FObjectsBeingRead.Enter(objNum)) return nullptr;
    const DepthGuard level(FReadingDepth, kMaxObjectReadingDepth);
    const ScopeExit leave([&] { FObjectsBeingRead.Leave(objNum); });

    const std::string source = GetObjectSource(objNum);
    if (source.empty()) return nullptr;
    TPDFStructure& store = structure ? *structure : FStructure;
    const TPDFDecoded decoded = store.DecodeWithLength(source);
    if (const std::optional<std::string_view> data = StreamData(source, decoded)) {
        return store.NewStreamWithDict(std::string(*data), As<TPDFDictionary>(decoded.Object));
    }
    return decoded.Object;
}

TPDFObject* TDirectPDFReader::GetCachedObject(int objNum) {
    if (const auto cached = FObjectCache.find(objNum); cached != FObjectCache.end()) return cached->second;
    TPDFObject* object = GetRawObject(objNum, nullptr);
    if (object) FObjectCache.emplace(objNum, object);
    return object;
}

TPDFObject* TDirectPDFReader::GetObject(int objNum, TPDFStructure* structure) {
    return structure ? GetRawObject(objNum, structure) : GetCachedObject(objNum);
}

TPDFObject* TDirectPDFReader::Follow(TPDFObject* value) {
    const auto* reference = As<TPDFIndRef>(value);
    return reference ? GetCachedObject(reference->ObjNum) : value;
}

void TDirectPDFReader::FixTrailer() {
    if (!FTrailerDict) return;
    FTrailerDict->PurgeKey("Size");
    FTrailerDict->AddNumber("Size", GetObjectCount() + 1);
    for (const std::string_view key : {"Info", "Root"}) {
        if (TPDFIndRef* reference = FindDictRef(key)) FTrailerDict->Add(key, reference);
    }
    RenewID();
    for (const std::string_view key : {"Prev", "DecodeParms", "Filter", "Length", "Type", "W", "Index"}) {
        FTrailerDict->PurgeKey(key);
    }
}

/// The first string names the document for good, the second this edition of it.
void TDirectPDFReader::RenewID() {
    TPDFString* identifier = FStructure.NewString(NewFileID(), TPDFStringMode::smHex);
    if (!FTrailerDict->Has("ID")) {
        FTrailerDict->Add("ID", FStructure.NewArray({identifier, identifier}));
        if (OnIDChange) OnIDChange();
    } else if (auto* id = As<TPDFArray>(Follow(FTrailerDict->GetRaw("ID"))); id && Is<TPDFString>(id->GetItem(1))) {
        id->Replace(1, identifier);
    }
}

void TDirectPDFReader::ForgetEncryption() {
    for (TPDFDictionary* trailer : FTrailers) trailer->DeleteEntryByKeyName("Encrypt");
}

}  // namespace quorio::pdf
