/*
 * Writes a document as a whole file or as an update behind an existing one. Each public function
 * picks where the bytes go and ends in Save, which prepares the document and runs a DocumentWriter
 * once. The writer sends objects through a small buffer, notes the offset of each, and builds the
 * cross-reference data from these notes at the end. Errors travel as exceptions up to Succeeds,
 * which turns them into false and a message.
 */
#include "pdf/document/document_writer.h"

#include <algorithm>
#include <unordered_set>

#include "base/errors.h"
#include "base/files.h"
#include "base/stream_transaction.h"
#include "base/unicode.h"
#include "pdf/document/document.h"
#include "pdf/document/object_text.h"
#include "pdf/document/xref_writer.h"

namespace quorio::pdf {
namespace {

/// Four high bytes, which tell programs that move files that this one is no text.
constexpr std::string_view kBinaryComment = "%\xE2\xE3\xCF\xD3\n";

/// Small objects are gathered up to this size, since a stream has no buffer of its own.
constexpr size_t kWriteSize = size_t{64} * 1024;

// Good for one save: FWritten gathers entries and is not cleared. FScratch owns the trailer copy,
// which therefore lives as long as the writer. Nothing else may move the output's position
// meanwhile, since offsets are taken from it.
class DocumentWriter {
public:
    /// Offsets are counted from the place `origin` in the output.
    DocumentWriter(TPDFDocument& document, Stream& output, int64_t origin)
        : FDocument(document), FOutput(output), FOrigin(origin) {}

    void WriteWhole() {
        WriteHeader();
        const std::vector<TPDFIndObj*> entries = FDocument.Objects().Entries();
        std::unordered_set<int> objectStreams;
        // The numbers are gathered before anything is written, because a container may come
        // earlier in the list than the objects it holds. Those objects are written one by one, so
        // their container can be left out.
        for (const TPDFIndObj* entry : entries) objectStreams.insert(entry->Place().ObjStrNum);
        for (TPDFIndObj* entry : entries) {
            // An update may have freed an object stream and given its number to something else.
            const bool isUnpacked =
                objectStreams.contains(entry->ObjNum()) && NameOf(Find(entry->Obj(), "Type")) == "ObjStm";
            if (!isUnpacked) WriteObject(*entry);
        }
        // Taken from the object table and not from what was written, as skipped object streams
        // leave gaps in the numbers.
        const int maxObjNum = FDocument.Objects().MaxObjNum();
        WriteTable(FullXRefTable(SortedObjects(), maxObjNum), *TrailerCopy(maxObjNum));
    }

    void WriteUpdate() {
        const SourceLayout& layout = FDocument.Layout();
        // The update follows the form of the loaded file. A hybrid file, which has a classic table
        // besides its stream, gets a classic one.
        const bool asStream = layout.HasXRefStream && !layout.IsHybrid;
        if (asStream || !FDocument.Source().ends_with('\n')) Write("\n");

        const TPDFDictionary* blankPage = FDocument.PageTree().UntouchedBlankPage();
        for (TPDFIndObj* entry : FDocument.Objects().Entries()) {
            if (entry->HasChanged() && entry->Obj() != blankPage) WriteObject(*entry);
        }

        // A cross-reference stream is an object itself and takes the next free number. With 20 as
        // the highest, the stream becomes 21 and /Size 22; a classic table leaves /Size at 21.
        const int maxObjNum = FDocument.Objects().MaxObjNum() + (asStream ? 1 : 0);
        TPDFDictionary* trailer = TrailerCopy(maxObjNum);
        // Readers follow /Prev to the older table for every object that the update does not
        // repeat.
        trailer->AddNumber("Prev", static_cast<double>(layout.XRefPos));
        if (asStream) {
            WriteXRefStream(maxObjNum, *trailer);
        } else {
            WriteTable(XRefTable(SortedObjects()), *trailer);
        }
    }

private:
    void WriteHeader() {
        Write("%PDF-" + FDocument.Version() + '\n');
        Write(kBinaryComment);
        const std::string& comments = FDocument.HeaderComments();
        Write(comments);
        // Ends the last comment line, or the first object would begin inside it and be read as
        // part of the comment.
        if (!comments.empty() && !comments.ends_with('\n')) Write("\n");
    }

    void WriteObject(TPDFIndObj& entry) {
        const StandardSecurityHandler* handler = FDocument.Security().HandlerFor(entry.ObjNum());
        // Decoding may correct the generation of a damaged entry.
        const std::string text = handler != nullptr ? EncryptedOutput(entry, *handler) : entry.Output();
        // Offset is read before Write, so it points at the first byte of the object.
        FWritten.push_back({.ObjNum = entry.ObjNum(), .GenNum = entry.GenNum(), .ObjPos = Offset()});
        Write(text);
    }

    /// Enciphers a copy, so that the document stays plain whatever becomes of the save.
    static std::string EncryptedOutput(TPDFIndObj& entry, const StandardSecurityHandler& handler) {
        TPDFStructure scratch;
        scratch.PDFPrecNum = entry.Obj()->Owner()->PDFPrecNum;
        // Declared after scratch, so that it is destroyed before the structure it was built on.
        std::optional<ExactNumbers> exact;
        if (entry.IsFromFile()) exact.emplace(scratch);
        TPDFObject* copy = CopyObject(scratch, *entry.Obj());
        // Gets the same numbers as the object's heading below, since RC4 and AES-128 derive the
        // key of each object from them.
        handler.EncryptObject(copy, entry.ObjNum(), entry.GenNum());
        std::string text;
        AppendIndirectObject(text, {entry.ObjNum(), entry.GenNum()}, *copy);
        return text;
    }

    // Sorts FWritten in place, so it is called once the last entry has been added.
    const WrittenObjects& SortedObjects() {
        std::sort(FWritten.begin(), FWritten.end(),
                  [](const TPDFXRefEntry& left, const TPDFXRefEntry& right) { return left.ObjNum < right.ObjNum; });
        return FWritten;
    }

    TPDFDictionary* TrailerCopy(int maxObjNum) {
        TPDFDictionary* trailer = FScratch.NewDictionary();
        // /Size and /Prev go into this copy and leave the document's own trailer alone.
        trailer->Assign(FDocument.Trailer());
        trailer->AddNumber("Size", maxObjNum + 1);
        return trailer;
    }

    void WriteTable(std::string_view table, const TPDFDictionary& trailer) {
        const int64_t start = Offset();
        Write(table);
        Write("trailer\n" + trailer.Output());
        WriteEnd(start);
    }

    void WriteXRefStream(int objNum, TPDFDictionary& trailer) {
        const int64_t start = Offset();
        // The stream lists itself, so its entry has to be there before the data is built. It goes
        // straight to the buffer without a handler, because cross-reference streams are never
        // enciphered.
        FWritten.push_back({.ObjNum = objNum, .ObjPos = start});
        AppendIndirectObject(FPending, {objNum, 0}, *NewXRefStream(SortedObjects(), trailer));
        WriteEnd(start);
    }

    void WriteEnd(int64_t xrefPos) {
        Write("startxref\n" + std::to_string(xrefPos) + "\n%%EOF\n");
        Flush();
    }

    // Text still in the buffer counts as written. With the output at 5000, 200 bytes pending and
    // an origin of 1000, the next byte has offset 4200.
    int64_t Offset() const { return FOutput.Position() + std::ssize(FPending) - FOrigin; }

    // A text that would overfill the buffer is written directly, after a flush that keeps the
    // order. With 60,000 bytes pending, 6,000 more exceed 65,536, so both go out and the buffer
    // stays empty.
    void Write(std::string_view text) {
        if (FPending.size() + text.size() <= kWriteSize) {
            FPending += text;
        } else {
            Flush();
            FOutput.Write(text);
        }
    }

    void Flush() {
        FOutput.Write(FPending);
        FPending.clear();
    }

    TPDFDocument& FDocument;
    Stream& FOutput;
    int64_t FOrigin;
    std::string FPending;
    WrittenObjects FWritten;
    TPDFStructure FScratch;
};

void RequireUpdatable(TPDFDocument& document) {
    if (document.Layout().XRefPos < 0) throw Exception("Only a sound file that was loaded can be updated");
    if (document.Security().HasChanged()) throw Exception("An update cannot change the encryption of a file");
}

void Save(TPDFDocument& document, Stream& output, SaveMode mode) {
    // Comes before PrepareForSave, so a refused update has not touched the objects.
    if (mode == SaveMode::Append) RequireUpdatable(document);
    const int selectedPage = document.PageTree().Page();
    document.PrepareForSave();
    if (mode == SaveMode::Append) {
        DocumentWriter(document, output, document.Layout().Origin).WriteUpdate();
    } else {
        // The position before writing becomes the origin, so a file written behind other data
        // still counts its offsets from its own header.
        DocumentWriter(document, output, output.Position()).WriteWhole();
    }
    document.SourceFileSize = output.Position();
    document.PageTree().SetPage(selectedPage);
}

// Clears the reason of an earlier failure first. Only exceptions derived from std::exception are
// turned into a result; others pass through.
template <class Action>
bool Succeeds(TPDFDocument& document, Action action) {
    document.LastSaveError.clear();
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        document.LastSaveError = error.what();
        return false;
    }
}

}  // namespace

bool SaveToStream(TPDFDocument& document, Stream& output, SaveMode mode) {
    return Succeeds(document, [&] { Save(document, output, mode); });
}

std::string SaveToString(TPDFDocument& document) {
    MemoryStream output;
    return SaveToStream(document, output) ? output.TakeData() : std::string();
}

bool SaveToFile(TPDFDocument& document, std::u16string_view fileName) {
    return SaveToFile(document, Utf16ToUtf8(fileName));
}

bool SaveToFile(TPDFDocument& document, const std::string& fileName) {
    return Succeeds(document,
                    [&] { ReplaceFile(fileName, [&](Stream& output) { Save(document, output, SaveMode::Full); }); });
}

bool SaveToFile(TPDFDocument& document, const SaveLock& lock) {
    return Succeeds(document,
                    [&] { ReplaceFile(lock, [&](Stream& output) { Save(document, output, SaveMode::Full); }); });
}

bool AppendToFile(TPDFDocument& document, std::u16string_view fileName) {
    return Succeeds(document, [&] {
        const std::string name = Utf16ToUtf8(fileName);
        SaveLock lock(name, FileMode::Update);
        // An update needs the file it continues, so a file that the lock found missing is an
        // error. The file has to hold the bytes the document was loaded from, as /Prev and the
        // offsets go by them.
        if (lock.IsNew() || lock.File() == nullptr) {
            throw EOSError("Cannot open file \"" + name + "\"", lock.IsNew() ? ENOENT : EINVAL);
        }
        FileStream& file = *lock.File();
        file.SeekToEnd();
        StreamTransaction update(file);
        Save(document, update, SaveMode::Append);
        // The data is synced before the commit. An exception from Save or Sync skips Commit, and
        // the transaction ends without keeping the update.
        file.Sync();
        update.Commit();
    });
}

std::string AppendToString(TPDFDocument& document, AppendMode mode, std::string_view input) {
    // Even UpdateAlone starts with the source in the output, because the offsets must count it. It
    // is cut off at the end: 1,000 bytes of source and 1,400 of output return the last 400.
    const std::string_view before = mode == AppendMode::InputAndUpdate ? input : document.Source();
    MemoryStream output{std::string(before)};
    output.SeekToEnd();
    if (!SaveToStream(document, output, SaveMode::Append)) return {};
    return mode == AppendMode::UpdateAlone ? output.Data().substr(before.size()) : output.TakeData();
}

}  // namespace quorio::pdf
