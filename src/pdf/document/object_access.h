// Raw access to a document's indirect objects by number, for tools and for diagnosis. A number that is not in the
// table gives an empty result. Reading an entry decodes it, as any use does; the objects given or made belong to the
// document's store. Only GetObjectAsStream throws, `ELimitError` "A stream is too large when it is decoded" for a
// stream whose filters would make more than a stream may hold.

#pragma once

#include <string>
#include <string_view>

namespace quorio::pdf {

class TPDFDocument;
class TPDFIndRef;
class TPDFObject;

/// The object in PDF syntax.
std::string GetObjectSource(TPDFDocument& document, int objNum);
/// The decoded data of a stream.
std::string GetObjectAsStream(TPDFDocument& document, int objNum);
bool GetObjectDecodeError(TPDFDocument& document, int objNum);
/// `object` must belong to the document's store; the old one stays there. The page tree forgets its page numbers,
/// since the object may have been a node of it.
void ReplaceObj(TPDFDocument& document, int objNum, TPDFObject* object);
/// Replaces the object by what the text spells, with stream data if it has some, unless that is null or nothing.
void SetObjectSource(TPDFDocument& document, int objNum, std::string_view newObjectSource);
/// Replaces the data of an object that is a stream.
void SetObjectAsStream(TPDFDocument& document, int objNum, std::string data, bool compress);

/// A new null object; gives its number.
int CreateNewObject(TPDFDocument& document);

/// A new stream of `data` as it is, with the dictionary that the text spells, if any. Gives its number.
int NewStream(TPDFDocument& document, std::string_view dictionaryText, std::string data);
TPDFIndRef* NewPostScriptXObject(TPDFDocument& document, std::string postScript);

/// A line such as "12 0 obj" for each entry.
std::string IndObjects(TPDFDocument& document);
/// A line for each entry with its state and, once it has been decoded, the beginning of its text.
std::u16string IndObjSummary(TPDFDocument& document);

}  // namespace quorio::pdf
