// Where an outline item leads: to a destination (/Dest) or through an action (/A). Setting one takes the other out.
// Pages count from 1. A null item, or one that is no dictionary, reads as empty and ignores changes. What is given
// belongs to the document's store. Only GetOutlineJS throws, `ELimitError` "A stream is too large when it is decoded"
// for a script stored in a stream that would decode to more than a stream may hold.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf/document/actions.h"

namespace quorio::pdf {

/// `zoom` is as for ViewForZoom. A page that does not exist yet is written as its index.
void SetOutlineDest(TPDFDocument& document, TPDFIndRef* item, int destPage, double destPosition, int zoom);
void SetOutlineDestFull(TPDFDocument& document, TPDFIndRef* item, int destPage, const DestinationView& view);
/// This one alone leaves an action in place.
void SetOutlineNamedDest(TPDFIndRef* item, std::string_view destName);
TPDFObject* GetOutlineDest(TPDFIndRef* item);

/// The page of the destination or of the GoTo action; 0 for none. A page index becomes a reference once it can.
int GetOutlinePage(TPDFDocument& document, TPDFIndRef* item);
/// The index of a page, from 0; also 0 for what is no page.
int GetPageFromRef(TPDFDocument& document, const TPDFIndRef* pageRef);

/// Leads to a page of another PDF file. `openPage` is written as it is.
void SetOutlineRemoteDestination(TPDFIndRef* item, std::string_view fileName, int openPage, const DestinationView& view,
                                 bool newWindow);
void SetOutlineOpenFile(TPDFIndRef* item, std::string_view fileName);
/// The first file that the chain of actions opens.
std::string GetOutlineOpenFile(TPDFIndRef* item);

void SetOutlineWebLink(TPDFIndRef* item, std::string_view link);
/// The first address that the chain of actions opens.
std::string GetOutlineWebLink(TPDFIndRef* item);

/// An action that is there already gets the script and keeps its kind.
void SetOutlineJS(TPDFDocument& document, TPDFIndRef* item, std::u16string_view javaScript);
std::u16string GetOutlineJS(TPDFIndRef* item);

TPDFDictionary* GetOutlineAction(TPDFIndRef* item);
/// Gives the item its own copy of its action, and of the dictionaries that the action refers to directly.
void CloneOutlineAction(TPDFIndRef* item);

/// Takes out a destination or GoTo action that leads to one of those pages.
void UnlinkOutlineFromPageList(TPDFIndRef* item, const std::vector<TPDFIndRef*>& deletedPageRefs);

}  // namespace quorio::pdf
