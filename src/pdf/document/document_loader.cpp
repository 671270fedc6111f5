// Loading reads the header, the cross-reference data and the trailer, tries the password and opens the page tree.
// A file that yields no page tree that way is tried in two more: with its offsets counted from its first byte rather
// than from its header, and then without its cross-reference data.

#include <algorithm>

#include "base/errors.h"
#include "base/files.h"
#include "base/text.h"
#include "base/unicode.h"
#include "pdf/document/document.h"
#include "pdf/document/object_text.h"
#include "pdf/document/raw_analyser.h"
#include "pdf/objects/file_header.h"
#include "pdf/objects/object_stream_index.h"
#include "pdf/objects/xref/xref_reader.h"

namespace quorio::pdf {

using enum TEngineLoadResult;

namespace {

constexpr std::string_view kMark = "%PDF-";
constexpr std::string_view kVersionOfDamagedHeader = "1.7";

/// Two numbers and a point between them, as in 1.4.
bool IsSoundVersion(std::string_view version) {
    const size_t point = version.find('.');
    const auto isNumber = [](std::string_view text) { return !text.empty() && std::ranges::all_of(text, IsDigit); };
    return point != std::string_view::npos && isNumber(version.substr(0, point)) && isNumber(version.substr(point + 1));
}

/// Mends a table that was numbered from 1 although it begins with the head of the free list.
void RenumberFromZero(std::vector<TPDFXRefEntry>& places, std::string_view file, const TPDFDictionary& trailer) {
    if (places.empty() || places[0].ObjNum != 2 || trailer.IntValue("Size") != std::ssize(places) + 1) return;
    if (!file.substr(std::min<size_t>(places[0].ObjPos, file.size())).starts_with("1 0 obj")) return;
    for (TPDFXRefEntry& place : places) --place.ObjNum;
}

void AddPlace(std::vector<TPDFXRefEntry>& places, int objNum, const XRefEntry& entry) {
    if (objNum < 1 || entry.N <= 0) return;
    if (entry.T == kXRefInUse) {
        places.push_back({.ObjNum = objNum, .GenNum = entry.G, .ObjPos = entry.N});
    } else if (entry.T == kXRefCompressed && entry.N <= kMaxObjectNumber) {
        places.push_back({.ObjNum = objNum, .ObjStrNum = static_cast<int>(entry.N), .ObjStrIndex = entry.G});
    }
}

void AddMembers(std::vector<TPDFXRefEntry>& places, TPDFIndObj& container) {
    const auto* stream = As<TPDFStream>(container.Obj());
    if (stream == nullptr || stream->Dictionary()->DictType() != "ObjStm") return;
    try {
        int index = 0;
        for (const auto& member : ReadObjectStreamIndex(*stream->Dictionary(), stream->GetDecodedStream())) {
            places.push_back({.ObjNum = member.first, .ObjStrNum = container.ObjNum(), .ObjStrIndex = index++});
        }
    } catch (const ELimitError&) {
        // The rest of the file may still be of use.
    }
}

/// The places of a scanned table and of the members of its object streams, the newest first.
std::vector<TPDFXRefEntry> PlacesWithMembers(const ObjectTable& objects) {
    const std::vector<TPDFIndObj*> entries = objects.Entries();
    std::vector<TPDFXRefEntry> places;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (!(*entry)->IsFromFile()) continue;
        places.push_back((*entry)->Place());
        AddMembers(places, **entry);
    }
    return places;
}

/// What a PDF that gave no page tree lacks. Such a file is most often one that was cut short, which the missing
/// marker of its end shows; a host that sees only a code would look for a fault in opening it.
std::string DescribeUnreadable(std::string_view source, bool hasHeader) {
    if (!hasHeader) return "the file holds no PDF that can be read";
    const size_t end = source.find_last_not_of(std::string_view(" \t\r\n\0", 5));
    const bool isWhole = end != std::string_view::npos && source.substr(0, end + 1).ends_with("%%EOF");
    return isWhole ? "no pages can be found in the file"
                   : "no pages can be found in the file; it does not end with %%EOF, so it may have been cut short";
}

}  // namespace

class DocumentLoader {
public:
    DocumentLoader(TPDFDocument& document, std::u16string_view password) : FDocument(document), FPassword(password) {}

    TEngineLoadResult LoadDocument() {
        const std::optional<size_t> header = ReadHeader();
        FHasHeader = header.has_value();
        if (!header) return lrError;
        TEngineLoadResult result = Attempt(&DocumentLoader::ReadCrossReference, *header);
        if (result == lrError && *header > 0) result = Attempt(&DocumentLoader::ReadCrossReference, 0);
        return result == lrError ? Repair(*header) : result;
    }

    /// Whether the file has the mark of a PDF, wherever it stands.
    bool HasHeader() const { return FHasHeader; }

private:
    /// The scan cannot see into object streams, whose pages and fonts the next save would then lose. They can be read
    /// only once a first table has yielded the key, so such a file is opened twice.
    TEngineLoadResult Repair(size_t origin) {
        const std::string_view file = FDocument.Source().substr(origin);
        FScanned = TEngineRawAnalyser(file).Objects();
        const TEngineLoadResult result = Attempt(&DocumentLoader::Rebuild, origin);
        if (result != lrError && result != lrOkay) return result;
        if (file.find("/ObjStm") == std::string_view::npos) return result;

        std::vector<TPDFXRefEntry> places = PlacesWithMembers(FDocument.Objects());
        // Opening may have taken the encryption dictionary out of the table.
        places.insert(places.end(), FScanned.begin(), FScanned.end());
        FScanned = std::move(places);
        return Attempt(&DocumentLoader::Rebuild, origin);
    }

    /// Sets the version and gives the header's place.
    std::optional<size_t> ReadHeader() {
        const std::string_view source = FDocument.Source();
        size_t start = 0;
        std::optional<FileHeader> header = ParseFileHeader(source);
        if (!header) {
            start = std::min(source.find(kMark), source.size());
            header = ParseFileHeader(source.substr(start));
        }
        // A mark whose version was damaged still tells where the offsets count from. A save writes the version
        // again, so it must be one that other readers take; 1.7 admits all that such a file is likely to hold.
        if (start < source.size() && !(header && IsSoundVersion(header->Version))) {
            header = FileHeader{std::string(kVersionOfDamagedHeader), header ? header->Position : 0};
        }
        if (!header) return std::nullopt;
        FDocument.SetVersion(header->Version);
        return start + std::max(header->Position, 0);
    }

    TEngineLoadResult Attempt(bool (DocumentLoader::*buildTable)(), size_t origin) {
        FDocument.DropObjects();
        FDocument.FLayout.Origin = static_cast<int64_t>(origin);
        FFile = FDocument.Source().substr(origin);
        if (!(this->*buildTable)()) return lrError;
        const bool isOpen = FDocument.Security().Open(FPassword);
        if (IsKeyLost(isOpen)) return lrKeyLost;
        if (!isOpen) return lrWrongPassword;

        if (FDocument.FLayout.Repaired) MendRoot();
        TPDFDictionary* pages = FDocument.PagesDict();
        if (pages == nullptr) return lrError;
        FDocument.PageTree().Open(pages);
        DropLinearization();
        return lrOkay;
    }

    bool ReadCrossReference() {
        std::vector<TPDFXRefEntry> places;
        std::string newestTrailer;
        TPDFXRefReader reader(FFile);
        reader.OnXRefItem = [&](int objNum, const XRefEntry& entry) { AddPlace(places, objNum, entry); };
        reader.OnXRefTrailer = [&](std::string_view text) {
            if (newestTrailer.empty()) newestTrailer = text;
        };
        const int64_t start = reader.FindXRefPos();
        const bool isSound = reader.ReadXRef(start) && !reader.HasObjectsAfterEnd();
        if (!newestTrailer.empty()) FLinkedTrailer = newestTrailer;
        if (!isSound || !TakeTrailer(FDocument.Structure().Decode(newestTrailer))) return false;

        SourceLayout& layout = FDocument.FLayout;
        layout.XRefPos = start;
        layout.HasXRefStream = reader.HasXRefStream();
        layout.IsHybrid = reader.IsHybrid();
        RenumberFromZero(places, FFile, *FDocument.Trailer());
        FDocument.Objects().Load(FFile, places);
        return true;
    }

    bool Rebuild() {
        const TEngineRawAnalyser analyser(FFile);
        TPDFStructure& store = FDocument.Structure();
        FDocument.Objects().Load(FFile, FScanned, StreamLengths::Doubted);
        const std::vector<TScannedTrailer> trailers = analyser.Trailers(store);
        const auto rooted = std::ranges::find_if(
            trailers, [](const TScannedTrailer& trailer) { return trailer.Dictionary->Has("Root"); });
        // Without a trailer the catalogue may still be found, once the key is known that its object stream needs. A
        // trailer that lost its catalogue still tells the encryption and the information dictionary.
        bool isWhole = true;
        if (!TakeTrailer(rooted != trailers.end() ? rooted->Dictionary : nullptr) &&
            !TakeTrailer(store.Decode(FLinkedTrailer)) && !TakeTrailer(XRefStreamDictionary())) {
            isWhole = false;
            if (!TakeTrailer(trailers.empty() ? nullptr : trailers.front().Dictionary)) {
                TakeTrailer(store.NewDictionary());
            }
        }
        isWhole = isWhole && (rooted == trailers.end() || rooted->IsWhole);
        RecoverEncryption(trailers, isWhole);
        FDocument.FLayout.Repaired = true;
        return true;
    }

    /// A trailer lost with the end of the file takes the encryption with it, and every string and stream would be
    /// read as if plain. The encryption dictionary is then taken from another trailer or, when no trailer survived
    /// whole to tell that the file is plain, found among the objects. The identifier that the key is made from
    /// survives only in a trailer. A whole trailer says all there is, even within a file that holds others.
    void RecoverEncryption(const std::vector<TScannedTrailer>& trailers, bool isTrailerWhole) {
        FIsRecovered = FIDLost = false;
        if (isTrailerWhole) return;
        TPDFDictionary& trailer = *FDocument.Trailer();
        if (!trailer.Has("Encrypt")) {
            TPDFObject* encryption = nullptr;
            for (const TScannedTrailer& other : trailers) {
                if ((encryption = other.Dictionary->GetRaw("Encrypt")) != nullptr) break;
            }
            // An encrypted file writes no trailer without its encryption.
            if (encryption == nullptr && std::ranges::none_of(trailers, &TScannedTrailer::IsWhole)) {
                encryption = EncryptionDictionaryReference();
            }
            if (encryption == nullptr) return;
            trailer.Add("Encrypt", CopyObject(FDocument.Structure(), *encryption));
            FIsRecovered = true;
        }
        for (const TScannedTrailer& other : trailers) {
            if (trailer.Has("ID")) break;
            if (TPDFObject* id = other.Dictionary->GetRaw("ID")) {
                trailer.Add("ID", CopyObject(FDocument.Structure(), *id));
            }
        }
        FIDLost = !trailer.Has("ID");
    }

    /// The newest object that is a dictionary of the standard security handler, even one cut short.
    TPDFObject* EncryptionDictionaryReference() {
        constexpr std::string_view kHandler = "/Standard";
        if (!Contains(FFile, kHandler)) return nullptr;
        for (TPDFIndObj* entry : NewestFirst()) {
            // The encryption dictionary is never a member of an object stream, whose data it would decipher.
            if (entry->Place().Compact() || !Mentions(*entry, kHandler)) continue;
            const auto* dictionary = As<TPDFDictionary>(entry->Obj());
            if (dictionary && dictionary->NameValue("Filter") == "Standard") {
                return FDocument.Structure().NewIndirectRef(entry->ObjNum(), entry->GenNum());
            }
        }
        return nullptr;
    }

    /// Whether recovered encryption cannot be undone with any password: its dictionary is incomplete, or the key
    /// rests on the lost identifier. Without one only an AES-256 key can be made, or that of a file that never had one.
    bool IsKeyLost(bool isOpen) const {
        if (!FIsRecovered && !FIDLost) return false;
        const StandardSecurityHandler* handler = FDocument.Security().Handler();
        if (handler == nullptr) {
            // Another handler's files stay as they are, as when nothing was lost, and so does a dictionary that the
            // trailer itself names.
            const auto* dictionary = FDocument.Trailer()->Get<TPDFDictionary>("Encrypt");
            return FIsRecovered && dictionary != nullptr && dictionary->NameValue("Filter") == "Standard";
        }
        return !isOpen && FIDLost && handler->Encryption().Algorithm != TPDFEncryptionAlgorithm::eaAES256;
    }

    /// For a file whose "startxref" leads nowhere: the dictionary of its newest cross-reference stream that names a
    /// catalogue.
    TPDFDictionary* XRefStreamDictionary() {
        for (TPDFIndObj* entry : NewestFirst()) {
            // Members of object streams are not looked at before the key is known, without which their stream would
            // be read undeciphered. Cross-reference streams are never members.
            if (entry->Place().Compact() || !Mentions(*entry, "/XRef")) continue;
            const auto* stream = As<TPDFStream>(entry->Obj());
            if (stream && stream->Dictionary()->DictType() == "XRef" && stream->Dictionary()->Has("Root")) {
                return As<TPDFDictionary>(FDocument.Structure().Decode(stream->Dictionary()->Output()));
            }
        }
        return nullptr;
    }

    /// A rebuilt file whose trailer names no catalogue, or lost its trailer, takes the newest catalogue found.
    void MendRoot() {
        const auto* root = FDocument.Trailer()->Get<TPDFDictionary>("Root");
        if (root && root->Has("Pages")) return;
        for (TPDFIndObj* entry : NewestFirst()) {
            if (!Mentions(*entry, "/Catalog")) continue;
            const auto* dictionary = As<TPDFDictionary>(entry->Obj());
            if (dictionary && dictionary->DictType() == "Catalog" && dictionary->Has("Pages")) {
                FDocument.Trailer()->Add("Root",
                                         FDocument.Structure().NewIndirectRef(entry->ObjNum(), entry->GenNum()));
                return;
            }
        }
    }

    /// The entries, those further on in the file first; a member of an object stream stands where its stream does.
    std::vector<TPDFIndObj*> NewestFirst() const {
        const ObjectTable& objects = FDocument.Objects();
        const auto position = [&](const TPDFIndObj* entry) {
            if (!entry->Place().Compact()) return entry->Place().ObjPos;
            const TPDFIndObj* container = objects.FindObj(entry->Place().ObjStrNum);
            return container != nullptr ? container->Place().ObjPos : int64_t{-1};
        };
        std::vector<TPDFIndObj*> entries = objects.Entries();
        std::ranges::stable_sort(entries, std::ranges::greater(), position);
        return entries;
    }

    /// Whether the start of the object's text holds the word, as a dictionary's /Type would.
    bool Mentions(TPDFIndObj& entry, std::string_view word) const {
        constexpr size_t kDictionaryReach = 4096;
        if (entry.Place().Compact()) return Contains(entry.Source().substr(0, kDictionaryReach), word);
        return Contains(FFile.substr(std::min<size_t>(entry.Place().ObjPos, FFile.size()), kDictionaryReach), word);
    }

    /// Keeps what describes the document, and drops what describes one cross-reference section.
    bool TakeTrailer(TPDFObject* object) {
        auto* trailer = As<TPDFDictionary>(object);
        if (trailer == nullptr) return false;
        for (const std::string_view key :
             {"Prev", "XRefStm", "Type", "W", "Index", "Length", "Filter", "DecodeParms"}) {
            trailer->DeleteEntryByKeyName(key);
        }
        FDocument.FTrailer = trailer;
        return true;
    }

    /// The offsets in the linearization dictionary, the first object of the file, would be wrong after a save.
    void DropLinearization() {
        constexpr std::string_view kKey = "Linearized";
        const std::string_view start = FFile.substr(0, kHeaderSearchSize);
        if (start.find(kKey) == std::string_view::npos) return;
        const std::vector<TPDFXRefEntry> headers = TEngineRawAnalyser(start).Objects();
        auto* first = headers.empty() ? nullptr : As<TPDFDictionary>(FDocument.Objects().Obj(headers.back().ObjNum));
        if (first == nullptr || !first->Has(kKey)) return;
        FDocument.FLayout.Linearized = true;
        first->RemoveKeys();
    }

    TPDFDocument& FDocument;
    std::u16string_view FPassword;
    /// The source from the place where its offsets count from.
    std::string_view FFile;
    /// The trailer that "startxref" leads to; it may be of use even when its table is not.
    std::string FLinkedTrailer;
    /// The objects found without the cross-reference data, the newest first.
    std::vector<TPDFXRefEntry> FScanned;
    /// Whether the encryption dictionary was recovered from what the damage left, and whether a trailer cut short
    /// kept no identifier of the file.
    bool FIsRecovered = false;
    bool FIDLost = false;
    bool FHasHeader = false;
};

TEngineLoadResult TPDFDocument::LoadFromString(std::string source, std::u16string_view password) {
    // The password may be the one that the document is about to forget.
    const std::u16string ownPassword(password);
    ResetDocument();
    FSource = std::move(source);
    SourceFileSize = std::ssize(FSource);

    TEngineLoadResult result = lrError;
    LastLoadProblem.clear();
    DocumentLoader loader(*this, ownPassword);
    try {
        result = loader.LoadDocument();
        if (result == lrError) LastLoadProblem = DescribeUnreadable(FSource, loader.HasHeader());
    } catch (const std::exception&) {
        result = lrError;
    }
    if (result != lrOkay) ResetDocument();
    return result;
}

TEngineLoadResult TPDFDocument::LoadFromStream(Stream& input, std::u16string_view password) {
    std::string source;
    try {
        input.Seek(0);
        source = input.ReadToEnd();
    } catch (const std::exception&) {
        ResetDocument();
        return lrError;
    }
    return LoadFromString(std::move(source), password);
}

TEngineLoadResult TPDFDocument::LoadFromFile(std::u16string_view fileName, std::u16string_view password) {
    FileStream file(Utf16ToUtf8(fileName));
    return LoadFromStream(file, password);
}

}  // namespace quorio::pdf
