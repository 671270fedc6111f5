// The configurations of optional content (ISO 32000, 8.11.4.3). Each gives all groups a base state, lists those that
// differ from it and those that the user may not switch, and says in which order a viewer presents them.
//
// Configuration 1 is the default one; the alternatives follow from 2. What is given belongs to the document's store.
// Nothing here throws.

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf/objects/structure.h"

namespace quorio::pdf {

class TPDFDocument;

inline constexpr int kDefaultConfigID = 1;

int GetOptionalContentConfigCount(TPDFDocument& document);
/// Null when there is no such configuration.
TPDFDictionary* GetOptionalContentConfigDict(TPDFDocument& document, int configID);

/// Unchanged keeps what the configuration before this one said; None is the answer for a missing configuration.
enum class OCGState { None, On, Off, Unchanged };

OCGState GetOptionalContentConfigState(TPDFDocument& document, int configID, TPDFIndRef* group);
/// Unchanged can be had only where it is the base state.
bool SetOptionalContentConfigState(TPDFDocument& document, int configID, TPDFIndRef* group, OCGState newState);

bool GetOptionalContentConfigLocked(TPDFDocument& document, int configID, TPDFIndRef* group);
bool SetOptionalContentConfigLocked(TPDFDocument& document, int configID, TPDFIndRef* group, bool locked);

enum class OCGOrderItemType { Other, Group, Label };

/// One line of the tree that a viewer presents.
struct TPDFOCGConfigOrderItem {
    OCGOrderItemType ItemType = OCGOrderItemType::Other;
    TPDFIndRef* ItemOCG = nullptr;
    std::u16string ItemLabel;  ///< of a group, its name
    int ItemLevel = 0;         ///< 1 at the top
};
using TPDFOCGConfigOrderItems = std::vector<TPDFOCGConfigOrderItem>;

/// The lines of that tree from top to bottom.
TPDFOCGConfigOrderItems BuildOptionalContentConfigOrderArray(TPDFDocument& document, int configID);
int GetOptionalContentConfigOrderCount(TPDFDocument& document, int configID);
/// Counted from 1; an item of level 0 when there is no such line.
TPDFOCGConfigOrderItem GetOptionalContentConfigOrderItem(TPDFDocument& document, int configID, int itemIndex);

/// The array under `key`, made if the key is absent. Null when something else is there, or there is no holder.
TPDFArray* OpenList(TPDFDictionary* holder, std::string_view key);
/// Sees to it that the list holds the group, or that it does not.
void SetListed(TPDFArray& list, TPDFIndRef* group, bool listed);

}  // namespace quorio::pdf
