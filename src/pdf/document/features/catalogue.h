// The settings in a document's catalogue (ISO 32000, 7.7.2): how a viewer opens the document, entries of the caller's
// own, associated files and usage rights.
//
// What these give belongs to the document's store. Each may make the catalogue, GetInfoKeys the information dictionary,
// and a setter the dictionary that its entry goes into, such as /ViewerPreferences. Only the readers of scripts and
// stored values throw, `ELimitError` "A stream is too large when it is decoded" for a stream that would decode to more
// than a stream may hold, and the two that select a page, as a selection does (pages/page_tree.h).

#pragma once

#include <string>
#include <string_view>

#include "pdf/document/actions.h"
#include "pdf/document/document.h"

namespace quorio::pdf {

/// What a viewer shows beside the pages.
enum class TPDFPageMode { pmUseNone, pmUseOutlines, pmUseThumbs, pmFullScreen, pmUseOC, pmUseAttachments };

/// False for a value outside the enumeration.
bool SetPageMode(TPDFDocument& document, TPDFPageMode newMode);
TPDFPageMode GetPageMode(TPDFDocument& document);

/// How a viewer arranges the pages; plNone leaves that to it.
enum class TPDFPageLayout {
    plSinglePage,
    plOneColumn,
    plTwoColumnLeft,
    plTwoColumnRight,
    plTwoPageLeft,
    plTwoPageRight,
    plNone,
};

void SetPageLayout(TPDFDocument& document, TPDFPageLayout newLayout);
TPDFPageLayout GetPageLayout(TPDFDocument& document);

void SetBoolViewerPreferences(TPDFDocument& document, std::string_view key, bool value);
void SetNameViewerPreferences(TPDFDocument& document, std::string_view key, std::string_view value);
void SetNumberViewerPreferences(TPDFDocument& document, std::string_view key, int value);
TPDFObject* GetViewerPreferences(TPDFDocument& document, std::string_view key);

/// What the relative addresses of the document's links start from.
void SetBaseURL(TPDFDocument& document, std::string_view newBaseURL);
std::string GetBaseURL(TPDFDocument& document);

/// Opening the document runs a command of the viewer, such as "Print".
void SetOpenActionMenu(TPDFDocument& document, std::string_view menuItem);
/// Opening it shows the top of that page, which is selected; `zoom` is as for ViewForZoom. False without such a page.
bool SetOpenActionDestination(TPDFDocument& document, int page, int zoom);
/// The same with any view of the page, which is selected too.
bool SetOpenActionDestinationFull(TPDFDocument& document, int page, const DestinationView& view);
TPDFArray* GetOpenActionDestination(TPDFDocument& document);
void SetOpenActionJavaScript(TPDFDocument& document, std::u16string_view javaScript);
std::u16string GetOpenActionJavaScript(TPDFDocument& document);
void RemoveOpenAction(TPDFDocument& document);

/// The bytes of a string or the data of a stream; empty for anything else.
std::string GetRawCatalogInfo(TPDFDocument& document, std::string_view key);
std::u16string GetCatalogInfo(TPDFDocument& document, std::string_view key);
/// An empty value takes the entry out. Both do nothing to an encrypted document.
void SetRawCatalogInfo(TPDFDocument& document, std::string_view key, std::string value, TPDFStorageMode mode);
void SetCatalogInfo(TPDFDocument& document, std::string_view key, std::u16string_view value, TPDFStorageMode mode);

/// The keys that are not standard ones, each in double quotes and followed by a comma.
std::string GetCatalogKeys(TPDFDocument& document);
/// The same for the information dictionary, without the last comma.
std::string GetInfoKeys(TPDFDocument& document);

/// False when the document has no permissions dictionary.
bool RemoveUsageRights(TPDFDocument& document);
/// Lists a file specification among the document's associated files.
void AddAF(TPDFDocument& document, TPDFIndRef* target);

TPDFIndRef* GetPagesRef(TPDFDocument& document);
/// The root of a name tree such as "Dests", or null.
TPDFDictionary* GetCatalogNameTree(TPDFDocument& document, std::string_view key);
/// The same, made empty when there is none, or when /Names holds something else under that key.
TPDFDictionary* EnsureCatalogNameTree(TPDFDocument& document, std::string_view key);
TPDFIndRef* NewEmptyDictRef(TPDFDocument& document);

/// Whether the document is encrypted and that password is not blank.
bool HasOwnerPassword(TPDFDocument& document);
bool HasUserPassword(TPDFDocument& document);
/// Whether it is encrypted and a password has been accepted.
bool CanDecrypt(TPDFDocument& document);

}  // namespace quorio::pdf
