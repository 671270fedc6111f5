// What a document says about itself: the entries of its information dictionary, such as "Title", and its identifier.
//
// Each of these may make what it reads: a missing information dictionary, catalogue or identifier is added, and the
// XMP packet that the setters keep in step is read from the file on first use. A value stored as a stream, and the
// stored packet, are decoded; one that would decode to more than a stream may hold throws `ELimitError` "A stream is
// too large when it is decoded". GetDocID makes an identifier where there is none, and throws as document.h says of
// random names. Nothing else throws.

#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quorio::pdf {

class TPDFDocument;

/// The bytes of a string or the data of a stream; empty for anything else.
std::string GetRawInfo(TPDFDocument& document, std::string_view key);
std::u16string GetInfo(TPDFDocument& document, std::string_view key);

/// Stores a string in the information dictionary only. A value that was a stream is emptied, since the file keeps
/// it, and replaced by the string.
void SetRawInfo(TPDFDocument& document, std::string_view key, std::string_view value);
/// Stores a text there and in the XMP metadata, and writes the packet to the catalogue's /Metadata unless the caller
/// has supplied one of their own. The keys "dc:subject" and "xmpMM:subject" exist only in the latter.
void SetInfo(TPDFDocument& document, std::string_view key, std::u16string_view value);

struct InfoEntry {
    std::string_view Key;
    std::u16string_view Value;
};
/// As `SetInfo` of each in turn, with the XMP metadata written out once, at the end.
void SetInfos(TPDFDocument& document, std::span<const InfoEntry> entries);
/// Takes an entry out of the information dictionary. Does nothing to an encrypted document.
void RemoveInfo(TPDFDocument& document, std::string_view key);

enum class IDFormat { Bytes, Hexadecimal };

/// Part 0 of the identifier names the document for good, part 1 this edition. Any other is empty.
std::string GetDocID(TPDFDocument& document, int part, IDFormat format = IDFormat::Bytes);

bool IsTaggedPDF(TPDFDocument& document);

}  // namespace quorio::pdf
