// JavaScript that belongs to a document as a whole (ISO 32000, 12.6.3 and 12.6.4.16). An event script runs when the
// viewer closes, saves or prints the document. A global script, or package, runs when it opens the document, and
// defines what the others call. New scripts are stored as the document's JavaScriptMode says.
//
// Only the readers throw, `ELimitError` "A stream is too large when it is decoded" for a script stored in a stream that
// would decode to more than a stream may hold.

#pragma once

#include <string>
#include <string_view>

namespace quorio::pdf {

class TPDFDocument;

/// `actionType` is the key of the event, such as "WC" for "will close". Replaces the event's action.
void DocJavaScriptAction(TPDFDocument& document, std::string_view actionType, std::u16string_view javaScript);
std::u16string GetDocJavaScript(TPDFDocument& document, std::string_view actionType);

/// A package of that name gets the new text, and keeps its form of storage.
void AddGlobalJavaScript(TPDFDocument& document, std::u16string_view packageName, std::u16string_view javaScript);
std::u16string GetGlobalJavaScript(TPDFDocument& document, std::u16string_view packageName);
/// Wipes the script's text too. False when there is no such package.
bool RemoveGlobalJavaScript(TPDFDocument& document, std::u16string_view packageName);

int GlobalJavaScriptCount(TPDFDocument& document);
/// Counted from 1; empty out of range.
std::u16string GlobalJavaScriptPackageName(TPDFDocument& document, int index);

}  // namespace quorio::pdf
