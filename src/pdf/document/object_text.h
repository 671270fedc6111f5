// An indirect object as it stands in a file: "12 0 obj", the object, the data if it is a stream, "endobj".
//
// Damaged text is no error: nothing here throws.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pdf/objects/structure.h"

namespace quorio::pdf {

/// What follows the header of object `id` at `position`, or a few bytes beside it; nothing when it is not there. The
/// view is into `file`.
std::optional<std::string_view> AfterObjectHeader(std::string_view file, size_t position, TPDFObjectId id);

/// How far the /Length of a stream is believed.
enum class StreamLengths {
    /// Wherever "endstream" stands where it says.
    Believed,
    /// Only as far as the first "endstream" that begins a line. Where a file's offsets led astray its lengths are
    /// no better, and a length that ran through the objects behind its own would take them for its data.
    Doubted,
};

/// The object at the start of `text`, not marked as changed. A dictionary that is followed by stream data gives a
/// stream; its /Length is believed only when "endstream" stands where it says, and as far as `lengths` allows, and is
/// set right otherwise.
TPDFObject* ParseObjectWithStream(TPDFStructure& store, std::string_view text,
                                  StreamLengths lengths = StreamLengths::Believed);

/// Sets the change flags of the stream, its dictionary and its /Length, which storing data raises together.
void SetStreamChanged(TPDFStream& stream, bool hasChanged);

/// Appends the object from its header to "endobj".
void AppendIndirectObject(std::string& text, TPDFObjectId id, const TPDFObject& object);

/// Raises the number of decimals that a store writes, for as long as it lives, and keeps the store, which must outlive
/// it. The usual four are enough for what we draw, but would spoil the font matrices and functions that other writers
/// have put into a file.
class ExactNumbers {
public:
    explicit ExactNumbers(TPDFStructure& store);
    ~ExactNumbers() { FStore.PDFPrecNum = FUsualDecimals; }
    ExactNumbers(const ExactNumbers&) = delete;
    ExactNumbers& operator=(const ExactNumbers&) = delete;

private:
    TPDFStructure& FStore;
    int FUsualDecimals;
};

/// A copy in `store` of the object and all its direct children. References keep their numbers.
TPDFObject* CopyObject(TPDFStructure& store, const TPDFObject& object);

}  // namespace quorio::pdf
