// Finds the cross-reference data of a PDF file and reports it entry by entry; it builds no table of its own.
//
// "startxref" at the end of the file names the newest section, a table or a stream. Its trailer may name an older one
// (/Prev), and in a hybrid file a table's trailer names a stream with further entries (/XRefStm). Sections are reported
// newest first, so the first entry of an object number is the one that counts.
//
//     TPDFXRefReader reader(stream);
//     reader.OnXRefItem = [&](int objNum, const XRefEntry& entry) { ... };
//     const bool isSound = reader.ReadXRef(reader.FindXRefPos());
//
// Damaged data gives 0 or false, and so does a stream section that would decode beyond the limit. What the source
// and the events throw is passed on.

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "base/stream.h"
#include "base/walk_guard.h"
#include "pdf/objects/xref/file_window.h"
#include "pdf/objects/xref/xref_entry.h"

namespace quorio::pdf {

/// Receives a trailer, or the dictionary of a cross-reference stream, in PDF syntax; the text lasts for the call.
using TPDFXRefTrailerEvent = std::function<void(std::string_view trailer)>;
/// Receives the position of a section that is about to be read, and negated that of one that failed.
using TPDFXRefReadEvent = std::function<void(int64_t position)>;

class TPDFXRefReader {
public:
    /// The source, a stream or bytes, must outlive the reader.
    explicit TPDFXRefReader(Stream& source) : FFile(source) {}
    explicit TPDFXRefReader(std::string_view source) : FMemory(source), FFile(*FMemory) {}
    TPDFXRefReader(const TPDFXRefReader&) = delete;
    TPDFXRefReader& operator=(const TPDFXRefReader&) = delete;

    /// The number after the last "startxref"; 0 when there is none.
    int64_t FindXRefPos();
    /// Whether objects follow the last end mark: an update that lost its end, whose objects only a rebuild finds.
    bool HasObjectsAfterEnd();

    /// Reports the section at `start` and all that it links to. False when one on the chain of /Prev links cannot be
    /// read, or the chain runs in a circle.
    bool ReadXRef(int64_t start);

    /// Added to every position: the distance of the file's header from the start of the source.
    int64_t Offset() const { return FFile.Offset(); }
    void SetOffset(int64_t offset) { FFile.SetOffset(offset); }

    /// These accumulate over all calls.
    bool HasXRefStream() const { return FHasXRefStream; }
    bool IsHybrid() const { return FHybrid; }
    int SubsectionCount() const { return FSubsectionCount; }
    int PrevCount() const { return FPrevCount; }

    /// The last /Prev of a table, -1 at first. A table that names the same one again fails the reading.
    int64_t LastStartPos() const { return FLastStartPos; }
    void SetLastStartPos(int64_t position) { FLastStartPos = position; }

    TPDFXRefItemEvent OnXRefItem = [](int, const XRefEntry&) {};
    TPDFXRefTrailerEvent OnXRefTrailer = [](std::string_view) {};
    TPDFXRefReadEvent OnXRefRead = [](int64_t) {};

private:
    struct Links;

    std::optional<Links> ReadSection(int64_t position);
    void ReadHybridSections(std::optional<int64_t> position, VisitedSet<int64_t>& visited);

    std::optional<ViewStream> FMemory;
    FileWindow FFile;
    bool FHasXRefStream = false;
    bool FHybrid = false;
    int FSubsectionCount = 0;
    int FPrevCount = 0;
    int64_t FLastStartPos = -1;
};

}  // namespace quorio::pdf
