// Optional content groups (ISO 32000, 8.11): the parts of a document that a viewer can show or hide. A group is named
// by a reference to its dictionary.
//
// Three things decide whether one is shown: the lists of a configuration (optional_content_configs.h), the group's
// own *usage*, which says for events such as "View" and "Print" whether it should be on, and the default
// configuration's *automatic states*, which list the groups whose usage a viewer is to heed at each event.
//
// What is given belongs to the document's store. A setter makes the dictionaries and arrays that its entry goes into.
// Nothing here throws.

#pragma once

#include <string>
#include <string_view>

#include "pdf/render/optional_content.h"

namespace quorio::pdf {

class TPDFDocument;

/// A new group, visible and printable.
TPDFIndRef* NewOCG(TPDFDocument& document, std::u16string_view groupName);
/// Takes the group out of the list of groups and that of hidden ones. False when there is no list of groups.
bool DeleteOCG(TPDFDocument& document, TPDFIndRef* group);

int OCGCount(TPDFDocument& document);
/// Counted from 1; null when there is no such group.
TPDFIndRef* OCGRef(TPDFDocument& document, int index);

std::u16string OCGName(TPDFIndRef* group);
/// False for a group that has no name to replace.
bool SetOCGName(TPDFIndRef* group, std::u16string_view newName);

/// False when there is no default configuration; the group's usage is set all the same.
bool SetOCGVisible(TPDFDocument& document, TPDFIndRef* group, bool visible);
bool GetOCGVisible(TPDFDocument& document, TPDFIndRef* group);

enum class OCGPrinting { Never, Always, AsViewed };

/// True when the group's usage says so, also in a document without a default configuration for its automatic state.
bool SetOCGPrintable(TPDFDocument& document, TPDFIndRef* group, OCGPrinting printable);
bool GetOCGPrintable(TPDFIndRef* group);
/// GetOCGPrintable for the event "Print", else GetOCGVisible.
bool GetOCGState(TPDFDocument& document, TPDFIndRef* group, std::string_view event);

/// Every group with its state, for the renderer.
TEngineOCGStateList GetViewOCGList(TPDFDocument& document);
TEngineOCGStateList GetPrintOCGList(TPDFDocument& document);

/// `state` is "ON" or "OFF". These three give false when a missing or mistyped entry is in their way.
bool SetOCGUsage(TPDFIndRef* group, std::string_view event, std::string_view state);
bool RemoveOCGUsage(TPDFIndRef* group, std::string_view event);
bool SetOCGAutoState(TPDFDocument& document, TPDFIndRef* group, std::string_view event, bool include);

}  // namespace quorio::pdf
