// Optional content (ISO 32000, 8.11): parts of a page that belong to groups, or layers, which can be switched off.
// Content names either one group or a membership dictionary, which combines several by a policy.
//
// Deciding reads the document and changes nothing; it throws only what the reader's events throw.

#pragma once

#include <vector>

#include "pdf/render/object_reader.h"

namespace quorio::pdf {

/// A group is known by the object that its reference names. The reference is borrowed from the document; a state
/// without one matches no group.
struct TEngineOCGState {
    const TPDFIndRef* OCGIndRef = nullptr;
    bool Show = true;
};

/// The caller's choices. A group that is not listed is shown.
using TEngineOCGStateList = std::vector<TEngineOCGState>;

/// Visibility expressions are not evaluated. Without groups the content is visible.
bool IsOCMDVisible(const TPDFDictionary& membership, const TEngineOCGStateList& states, const ObjectReader& objects);

/// `condition` is a reference to a group or to a membership dictionary; anything else hides nothing.
bool IsContentVisible(TPDFObject* condition, const TEngineOCGStateList& states, const ObjectReader& objects);

}  // namespace quorio::pdf
