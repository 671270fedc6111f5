// The XMP metadata of a document and its PDF/A mode (ISO 19005).
//
// The document keeps one packet that follows the information dictionary and is written to the catalogue's /Metadata
// whenever it changes, until the caller supplies a packet of their own. An encrypted document's /Metadata is never
// touched.
//
// The stored packet is read on the first call of XMP, UpdateXMP, SetMetadata, SetZugferdMode or SetPDFAMode, and by
// every GetMetadata: one that would decode to more than a stream may hold throws `ELimitError` "A stream is too large
// when it is decoded" there, and so does an information entry stored as such a stream. A loaded file that has no
// packet, or one that cannot be parsed, starts from a packet that says what its information entries say, so the next
// update writes one that agrees with them. Nothing else throws.

#pragma once

#include <string>
#include <string_view>

namespace quorio::pdf {

class TPDFDocument;
class TVavezuPDFLibraryXMP;

/// The document's packet, which starts as that of the loaded file, and lives until the document is loaded again, made
/// blank or destroyed. Call UpdateXMP after changing it.
TVavezuPDFLibraryXMP& XMP(TPDFDocument& document);
void UpdateXMP(TPDFDocument& document);

/// After a `custom` packet, only another custom one is taken.
void SetMetadata(TPDFDocument& document, std::string newXMP, bool custom);
/// The stored packet; empty when there is none.
std::string GetMetadata(TPDFDocument& document);
/// Gives the selected page a packet of its own; nothing without a selected page.
void SetPageMetadata(TPDFDocument& document, std::string newXMP);

/// Declares the document to be a ZUGFeRD invoice.
void SetZugferdMode(TPDFDocument& document);

inline constexpr int kPDFA1b = 2;
inline constexpr int kPDFA2b = 201;
inline constexpr int kPDFA2u = 202;
inline constexpr int kPDFA3b = 301;
/// The one mode that a loaded document can be given; it keeps the output intent that it has.
inline constexpr int kPDFA3bLoaded = 302;
inline constexpr int kPDFA3u = 303;

/// Makes the metadata claim one of the modes above. False, and nothing changes, for any other number.
bool SetPDFAMode(TPDFDocument& document, int newMode);
/// 0 unless SetPDFAMode has succeeded, whatever a loaded file claims.
int PDFAMode(const TPDFDocument& document);

enum class TEnginePDFAFeature {
    pfEncryption,
    pfCMYKColor,
    pfSeparationColor,
    pfEmbeddedFiles,
    pfShading,
    pfUnembeddedFonts,
};

/// Whether the document's mode allows the feature.
bool PDFAModeFeature(const TPDFDocument& document, TEnginePDFAFeature feature);

/// Says whether the document is tagged.
void SetMarkInfo(TPDFDocument& document, bool marked);
/// Makes sRGB the document's only output intent.
void AddOutputIntent(TPDFDocument& document);

}  // namespace quorio::pdf
