// The outline of a document, the bookmarks that a viewer shows beside the pages (ISO 32000, 12.3.3).
//
// Each item is a dictionary, linked to its parent, its siblings and its first and last child, and is named here by a
// reference to it. Its /Count tells how many items lie beneath it, and is negative while the item is closed. Nothing
// is cached. A null item, or one that is no dictionary, reads as empty and ignores changes. The items belong to the
// document's store. Nothing here throws.
//
// Where an item leads is the subject of outline_targets.h.

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorio::pdf {

class TPDFDocument;
class TPDFIndRef;

/// A new last child of `parent`, or for null a new top-level item, that leads to a height on a page.
/// Null when the parent is no dictionary.
TPDFIndRef* NewOutline(TPDFDocument& document, TPDFIndRef* parent, std::u16string_view title, int destPage,
                       double destPosition);
/// The same for an item that leads nowhere.
TPDFIndRef* NewStaticOutline(TPDFDocument& document, TPDFIndRef* parent, std::u16string_view title);

/// The items of all levels, each before its children, and each once even if the links run in a circle.
std::vector<TPDFIndRef*> AllOutlines(TPDFDocument& document);
int OutlineCount(TPDFDocument& document);
/// The item at that place of AllOutlines, counted from 1, or null.
TPDFIndRef* GetOutlineFromIndex(TPDFDocument& document, int index);
/// The children of `parent`, or for null the top-level items; each once.
std::vector<TPDFIndRef*> ChildOutlines(TPDFDocument& document, TPDFIndRef* parent);

TPDFIndRef* FirstOutline(TPDFDocument& document);
TPDFIndRef* FirstChildOutline(TPDFIndRef* item);
TPDFIndRef* NextOutline(TPDFIndRef* item);
TPDFIndRef* PrevOutline(TPDFIndRef* item);
/// Null for a top-level item.
TPDFIndRef* ParentOutline(TPDFDocument& document, TPDFIndRef* item);

/// Puts the item, with its children, before or behind the sibling. False, and nothing changes, when either is
/// missing, or the sibling is the item itself or lies beneath it.
bool MoveOutline(TPDFIndRef* item, TPDFIndRef* sibling, bool before);
/// Takes the item and all beneath it out of the outline.
bool RemoveOutline(TPDFIndRef* item);

void OpenOutline(TPDFIndRef* item);
void CloseOutline(TPDFIndRef* item);

std::u16string OutlineTitle(TPDFIndRef* item);
void SetOutlineTitle(TPDFIndRef* item, std::u16string_view newTitle);

/// Components run from 0 to 1.
void SetOutlineColor(TPDFIndRef* item, double red, double green, double blue);
/// `colorComponent` is 0 for red, 1 for green and 2 for blue.
double GetOutlineColor(TPDFIndRef* item, int colorComponent);

void SetOutlineStyle(TPDFIndRef* item, bool italic, bool bold);
bool OutlineIsItalic(TPDFIndRef* item);
bool OutlineIsBold(TPDFIndRef* item);

}  // namespace quorio::pdf
