#include "pdf/document/object_table.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "base/walk_guard.h"
#include "pdf/document/document_security.h"
#include "pdf/document/object_text.h"
#include "pdf/document/raw_analyser.h"
#include "pdf/objects/xref/xref_entry.h"

namespace quorio::pdf {
namespace {

/// The position of an object that was made in memory; it sorts behind those of the file.
constexpr int64_t kNotInFile = INT64_MAX;

/// Shorter texts are not worth a visit to the data store.
constexpr size_t kMaxUnspooledSize = 1024;

std::vector<const TPDFObject*> DirectChildren(const TPDFObject* object) {
    if (const auto* array = As<TPDFArray>(object)) return {array->Items().begin(), array->Items().end()};
    if (const auto* stream = As<TPDFStream>(object)) return {stream->Dictionary()};
    std::vector<const TPDFObject*> children;
    if (const auto* dictionary = As<TPDFDictionary>(object)) {
        for (const TPDFEntry& entry : dictionary->Entries()) children.insert(children.end(), {entry.Key, entry.Value});
    }
    return children;
}

/// Frees the object with those of its descendants that nothing else holds.
void FreeTree(TPDFStructure& store, const TPDFObject* root) {
    VisitedSet<> freed;
    std::vector<const TPDFObject*> pending{root};
    while (!pending.empty()) {
        const TPDFObject* object = pending.back();
        pending.pop_back();
        if (object == nullptr || freed.Contains(object) || (object != root && object->IsIndirect())) continue;

        const std::vector<const TPDFObject*> children = DirectChildren(object);
        const int countBefore = store.ObjectCount();
        store.RemoveObject(object);
        if (store.ObjectCount() == countBefore) continue;
        freed.Enter(object);
        pending.insert(pending.end(), children.begin(), children.end());
    }
}

}  // namespace

bool TPDFIndObj::IsFromFile() const {
    return FPlace.ObjPos != kNotInFile;
}

TPDFObject* TPDFIndObj::Obj() {
    if (FObj == nullptr) Decode();
    if (FObj != nullptr && !FDecrypted) Decrypt();
    return FObj;
}

void TPDFIndObj::Decode() {
    if (FIsBeingDecoded || FTable.FDecodingDepth >= kMaxObjectReadingDepth) return;
    const DepthGuard level(FTable.FDecodingDepth, kMaxObjectReadingDepth);
    FIsBeingDecoded = true;
    const ScopeExit done([this] { FIsBeingDecoded = false; });

    TPDFObject* object = Parse();
    if (object == nullptr) {
        FDecodeError = true;
        object = FTable.FStructure.NewNull();
    }
    FObj = object;
    FObj->Own(ObjNum(), GenNum());
    FObj->SetChanged(FChangedBeforeRecoding);
    // The members of an object stream were deciphered with it.
    if (FPlace.Compact()) FDecrypted = true;
}

TPDFObject* TPDFIndObj::Parse() {
    TPDFStructure& store = FTable.FStructure;
    if (FPlace.Compact() && !FRecoded) {
        const std::string_view text = MemberText();
        return text.empty() ? nullptr : store.Decode(std::string(text) + '\n');
    }
    const TPDFObjectId id{ObjNum(), GenNum()};
    if (FRecoded) {
        const std::string recoded = Source();
        const auto body = AfterObjectHeader(recoded, 0, id);
        return body ? ParseObjectWithStream(store, *body) : nullptr;
    }
    const auto found = FTable.FindBody(id, FPlace.ObjPos);
    if (!found) return nullptr;
    // The header tells the generation that the references use and that the object was enciphered with.
    FPlace.GenNum = found->GenNum;
    return ParseObjectWithStream(store, found->Text, found->IsAtPlace ? FTable.FLengths : StreamLengths::Doubted);
}

std::string_view TPDFIndObj::MemberText() {
    const ObjectStream* container = FTable.UnpackedStream(FPlace.ObjStrNum);
    return container != nullptr ? container->Source(ObjNum(), FPlace.ObjStrIndex) : std::string_view();
}

void TPDFIndObj::Decrypt() {
    const StandardSecurityHandler* handler = FTable.FSecurity.HandlerFor(ObjNum());
    if (handler == nullptr) return;
    const bool hadChanged = HasChanged();
    FDecrypted = true;
    handler->DecryptObject(FObj, ObjNum(), GenNum());
    SetHasChanged(hadChanged);
}

void TPDFIndObj::Replace(TPDFObject* object) {
    if (object == nullptr) return;
    FObj = object;
    FObj->Own(ObjNum(), GenNum());
    FObj->SetChanged();
    FDecrypted = true;
    FDecodeError = false;
}

std::string TPDFIndObj::Source() {
    if (FRecoded) return FNewSource.empty() ? FTable.FStore.GetData(ObjNum()) : FNewSource;
    if (FPlace.Compact()) {
        const std::string_view text = MemberText();
        return std::to_string(ObjNum()) + " 0 obj\r" + std::string(text.empty() ? "null\rendobj" : text);
    }
    if (FPlace.ObjPos <= 0 || FPlace.ObjPos >= std::ssize(FTable.FFile)) return {};
    constexpr std::string_view kEnd = "endobj";
    const std::string_view text =
        FTable.FFile.substr(FPlace.ObjPos, FTable.NextPosition(FPlace.ObjPos) - FPlace.ObjPos);
    const size_t end = text.rfind(kEnd);
    return std::string(end != std::string_view::npos ? text.substr(0, end + kEnd.size()) : text);
}

std::string TPDFIndObj::Output() {
    std::string text;
    const TPDFObject* object = Obj();
    if (object == nullptr) return text;
    std::optional<ExactNumbers> exact;
    if (IsFromFile()) exact.emplace(FTable.FStructure);
    AppendIndirectObject(text, {ObjNum(), GenNum()}, *object);
    return text;
}

void TPDFIndObj::Recode() {
    if (!IsDecoded()) return;
    const ExactNumbers exact(FTable.FStructure);
    std::string text = Output();
    const bool isSpooled = text.size() > kMaxUnspooledSize && FTable.FStore.StoreData(ObjNum(), text);
    FNewSource = isSpooled ? std::string() : std::move(text);
    FRecoded = true;
    FChangedBeforeRecoding = HasChanged();
    FreeTree(FTable.FStructure, std::exchange(FObj, nullptr));
}

bool TPDFIndObj::HasChanged() const {
    if (FObj == nullptr) return FChangedBeforeRecoding;
    const auto* stream = As<TPDFStream>(FObj);
    return FObj->HasChanged() || (stream != nullptr && stream->Dictionary()->HasChanged());
}

void TPDFIndObj::SetHasChanged(bool hasChanged) {
    if (auto* stream = As<TPDFStream>(FObj)) {
        SetStreamChanged(*stream, hasChanged);
    } else if (FObj != nullptr) {
        FObj->SetChanged(hasChanged);
    }
}

void ObjectTable::Load(std::string_view file, const std::vector<TPDFXRefEntry>& places, StreamLengths lengths) {
    FFile = file;
    FLengths = lengths;
    FOrder.clear();
    FByNumber.clear();
    FMaxObjNum = 0;
    FLowestUnused = 1;
    FEntries.clear();
    FObjectStreams.clear();
    FHeaders.reset();

    FOrder.reserve(places.size());
    for (const TPDFXRefEntry& place : places) {
        const bool isAllowed = place.ObjNum >= 1 && place.ObjNum <= kMaxObjectNumber && place.GenNum >= 0;
        if (isAllowed && FindObj(place.ObjNum) == nullptr) Append(place);
    }
    std::stable_sort(FOrder.begin(), FOrder.end(), [](const TPDFIndObj* left, const TPDFIndObj* right) {
        return left->Place().ObjPos < right->Place().ObjPos;
    });
}

TPDFIndObj& ObjectTable::Append(const TPDFXRefEntry& place) {
    TPDFIndObj& entry = FEntries.emplace_back(*this, place);
    FMaxObjNum = std::max(FMaxObjNum, place.ObjNum);
    FByNumber[place.ObjNum] = &entry;
    FOrder.push_back(&entry);
    return entry;
}

TPDFIndObj* ObjectTable::FindObj(int objNum) const {
    const auto found = FByNumber.find(objNum);
    return found != FByNumber.end() ? found->second : nullptr;
}

TPDFObject* ObjectTable::Obj(int objNum) const {
    TPDFIndObj* entry = FindObj(objNum);
    return entry != nullptr ? entry->Obj() : nullptr;
}

TPDFIndObj& ObjectTable::RegisterIndObj(TPDFObject* object) {
    TPDFIndObj& entry = Append({.ObjNum = NextNumber(), .ObjPos = kNotInFile});
    entry.Replace(object);
    return entry;
}

void ObjectTable::Remove(int objNum) {
    const auto found = FByNumber.find(objNum);
    if (found == FByNumber.end() || found->second == nullptr) return;
    std::erase(FOrder, found->second);
    found->second = nullptr;  // what still refers to it must not find another object
}

/// The number above all others. Beyond the highest that readers allow, which a damaged file may have used, the lowest
/// that was never used.
int ObjectTable::NextNumber() {
    if (FMaxObjNum < kMaxObjectNumber) return FMaxObjNum + 1;
    while (FByNumber.contains(FLowestUnused)) ++FLowestUnused;
    return FLowestUnused;
}

bool ObjectTable::ObjectsChanged() const {
    return std::any_of(FOrder.begin(), FOrder.end(), [](const TPDFIndObj* entry) { return entry->HasChanged(); });
}

void ObjectTable::CheckObjects() const {
    for (TPDFIndObj* entry : FOrder) entry->Obj();
}

/// Where the next object of the file begins, or the file ends.
int64_t ObjectTable::NextPosition(int64_t position) const {
    const auto next = std::partition_point(FOrder.begin(), FOrder.end(),
                                           [&](const TPDFIndObj* entry) { return entry->Place().ObjPos <= position; });
    return next != FOrder.end() ? (*next)->Place().ObjPos : std::ssize(FFile);
}

const ObjectStream* ObjectTable::UnpackedStream(int objNum) {
    if (const auto known = FObjectStreams.find(objNum); known != FObjectStreams.end()) {
        return known->second ? &*known->second : nullptr;
    }
    // The empty slot ends the search of a stream that needs one of its own members to be decoded.
    std::optional<ObjectStream>& slot = FObjectStreams[objNum];
    const ScopeExit forgetFailure([&] {
        if (!slot) FObjectStreams.erase(objNum);
    });
    const auto* stream = As<TPDFStream>(Obj(objNum));
    if (stream == nullptr) return nullptr;
    try {
        slot = ObjectStream(*stream);
    } catch (const ELimitError&) {
        slot = ObjectStream();
    }
    return &*slot;
}

/// An entry that leads to another object, or gives another generation, is mended as a rebuild of the table would
/// mend it: the object is the newest of its number, preferably of the entry's generation.
std::optional<ObjectTable::FoundBody> ObjectTable::FindBody(TPDFObjectId id, int64_t position) {
    if (position >= 0) {
        if (const auto body = AfterObjectHeader(FFile, static_cast<size_t>(position), id)) {
            return FoundBody{*body, id.GenNum, true};
        }
    }
    if (!FHeaders) {
        // Only the numbers of the table are kept, two headers at most each: a hostile file may hold millions.
        FHeaders.emplace();
        TEngineRawAnalyser(FFile).VisitObjects([&](const TPDFXRefEntry& header) {
            const TPDFIndObj* entry = FindObj(header.ObjNum);
            if (entry == nullptr || !entry->IsFromFile() || entry->Place().Compact()) return;
            NewestHeaders& newest = (*FHeaders)[header.ObjNum];
            newest.Any = header;
            if (header.GenNum == entry->GenNum()) newest.OfEntryGeneration = header;
        });
    }
    const auto found = FHeaders->find(id.ObjNum);
    if (found == FHeaders->end()) return std::nullopt;
    const TPDFXRefEntry& header = found->second.OfEntryGeneration.value_or(found->second.Any);
    const auto body = AfterObjectHeader(FFile, static_cast<size_t>(header.ObjPos), {id.ObjNum, header.GenNum});
    return body ? std::optional(FoundBody{*body, header.GenNum, false}) : std::nullopt;
}

void ObjectTable::SkipNumbersBelow(int objNum) {
    FMaxObjNum = std::max(FMaxObjNum, objNum - 1);
}

}  // namespace quorio::pdf
