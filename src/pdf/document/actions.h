// The makings of destinations and actions (ISO 32000, 12.3.2 and 12.6), which outline items, links and the catalogue
// share. A destination is an array that names a page and how to show it; an action is a dictionary whose /S says
// what it does.
//
// What these make belongs to the document's store, and so does what they find: it lives until the store is cleared.
// Only the readers of stored bytes throw, `ELimitError` "A stream is too large when it is decoded" for a stream whose
// filters would make more than a stream may hold.

#pragma once

#include <string>
#include <string_view>

#include "pdf/document/document.h"

namespace quorio::pdf {

/// The numbers are those that callers pass; any other gives a destination of the page alone.
enum class DestinationType { PageOnly, XYZ, Fit, FitH, FitV, FitR, FitB, FitBH, FitBV };

/// How a page is shown. Each type uses only some of the edges, which are in points.
struct DestinationView {
    DestinationType Type = DestinationType::PageOnly;
    int Zoom = 0;  ///< in percent; 0 keeps the viewer's
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

inline constexpr int kZoomFitPage = -1;
inline constexpr int kZoomFitWidth = -2;
inline constexpr int kMaxZoom = 1600;

/// The view for a zoom that is a percentage or one of the two fitting modes.
DestinationView ViewForZoom(int zoom, double left, double top);

/// `targetPage` is a reference to a page or, for another file, a page index.
TPDFArray* CreateDestination(TPDFStructure& store, TPDFObject* targetPage, const DestinationView& view);

/// A direct dictionary with /Type /Action and that /S.
TPDFDictionary* NewAction(TPDFStructure& store, std::string_view kind);
/// The /S of an action; empty for what is none.
std::string_view ActionKind(TPDFObject* action);
/// The /D of a GoTo action, if it is an array.
TPDFArray* GoToDestination(TPDFObject* action);

/// A string of the bytes, or a reference to a new stream of them.
TPDFObject* NewStoredValue(TPDFStructure& store, std::string bytes, TPDFStorageMode mode);
/// The bytes of the string, or the decoded data of the stream, that `value` is or refers to; empty for null.
std::string StoredBytes(TPDFObject* value);

/// A JavaScript action whose script is stored as the document's settings say.
TPDFDictionary* NewJavaScriptAction(TPDFDocument& document, std::u16string_view script);
/// A script that the action has already keeps its form of storage, and is changed where it stands: an action that
/// shares its /JS stream with another changes both.
void SetActionScript(TPDFDocument& document, TPDFDictionary& action, std::u16string_view script);
std::u16string ActionScript(TPDFObject* action);

/// A Windows path in the form that is the same on all systems: C:\docs\a.pdf becomes /C/docs/a.pdf.
std::string ToPDFFileName(std::string_view fileName);

}  // namespace quorio::pdf
