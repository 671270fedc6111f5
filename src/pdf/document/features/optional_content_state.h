// Whether a group of optional content (ISO 32000-1, 8.11) is shown or printed when the document is opened.

#pragma once

#include <string_view>

namespace quorio::pdf {

class TPDFDocument;
class TPDFIndRef;

/// For "Print" the group's own usage decides. For any other event it is the default configuration, in which a group
/// that is off is on all the same when the event sets its state automatically.
bool GetOCGState(TPDFDocument& document, TPDFIndRef* group, std::string_view event);

inline bool GetOCGVisible(TPDFDocument& document, TPDFIndRef* group) {
    return GetOCGState(document, group, "View");
}

inline bool GetOCGPrintable(TPDFDocument& document, TPDFIndRef* group) {
    return GetOCGState(document, group, "Print");
}

}  // namespace quorio::pdf
