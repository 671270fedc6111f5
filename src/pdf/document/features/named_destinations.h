// Destinations that links and outline items call by name (ISO 32000, 12.3.2.3). Old files keep the names in the
// catalogue's /Dests dictionary, newer ones in a name tree, which is where we add ours. CreateDestination is in
// pdf/document/actions.h.
//
// What is given belongs to the document's store. Nothing here throws.

#pragma once

#include <string>
#include <string_view>

#include "pdf/document/document.h"

namespace quorio::pdf {

/// A destination, or a dictionary that holds one under /D; null for an unknown name.
TPDFObject* GetNamedDestination(TPDFDocument& document, std::string_view destName);
/// Makes `dest` indirect and gives it the name, adding the name tree if there is none. False for null, and when it took
/// the name from another destination.
bool NewNamedDestination(TPDFDocument& document, std::string_view destName, TPDFArray* dest);
/// The first name that the tree has for this very array; empty when there is none.
std::string GetDestName(TPDFDocument& document, const TPDFArray* dest);

/// Where a link annotation leads, in this file or another; null when no array says so.
TPDFArray* GetAnnotDest(TPDFDocument& document, TPDFIndRef* annotRef);

}  // namespace quorio::pdf
