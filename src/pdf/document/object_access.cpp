#include "pdf/document/object_access.h"

#include <algorithm>

#include "pdf/document/document.h"
#include "pdf/document/object_text.h"
#include "pdf/objects/text_strings.h"

namespace quorio::pdf {
namespace {

/// The beginning of the object's text, on one line.
std::string Summary(TPDFIndObj& entry) {
    constexpr size_t kMaxLength = 80;
    const std::string text = entry.Output();
    std::string summary = text.substr(text.find('\n') + 1, kMaxLength);
    std::replace(summary.begin(), summary.end(), '\n', ' ');
    return summary.substr(0, summary.find('\0'));
}

}  // namespace

std::string GetObjectSource(TPDFDocument& document, int objNum) {
    const TPDFObject* object = document.Objects().Obj(objNum);
    return object != nullptr ? object->Output() : std::string();
}

std::string GetObjectAsStream(TPDFDocument& document, int objNum) {
    const auto* stream = As<TPDFStream>(document.Objects().Obj(objNum));
    return stream != nullptr ? stream->GetDecodedStream() : std::string();
}

bool GetObjectDecodeError(TPDFDocument& document, int objNum) {
    TPDFIndObj* entry = document.Objects().FindObj(objNum);
    return entry != nullptr && entry->Obj() != nullptr && entry->HasDecodeError();
}

void ReplaceObj(TPDFDocument& document, int objNum, TPDFObject* object) {
    TPDFIndObj* entry = document.Objects().FindObj(objNum);
    if (entry == nullptr) return;
    entry->Replace(object);
    document.PageTree().ForgetPages();
}

void SetObjectSource(TPDFDocument& document, int objNum, std::string_view newObjectSource) {
    TPDFObject* object = ParseObjectWithStream(document.Structure(), std::string(newObjectSource) + '\n');
    if (!Is<TPDFNull>(object)) ReplaceObj(document, objNum, object);
}

void SetObjectAsStream(TPDFDocument& document, int objNum, std::string data, bool compress) {
    if (auto* stream = As<TPDFStream>(document.Objects().Obj(objNum))) stream->SetTo(std::move(data), compress);
}

int CreateNewObject(TPDFDocument& document) {
    return document.NewObjRef(document.Structure().NewNull())->ObjNum;
}

int NewStream(TPDFDocument& document, std::string_view dictionaryText, std::string data) {
    TPDFStructure& store = document.Structure();
    TPDFStream* stream = store.NewStreamWithDict({}, As<TPDFDictionary>(store.Decode(dictionaryText)));
    stream->SetStream(std::move(data));
    return document.NewObjRef(stream)->ObjNum;
}

TPDFIndRef* NewPostScriptXObject(TPDFDocument& document, std::string postScript) {
    TPDFStream* stream = document.Structure().NewStream(std::move(postScript), true);
    stream->Dictionary()->AddName("Subtype", "PS");
    return document.NewObjRef(stream);
}

std::string IndObjects(TPDFDocument& document) {
    std::string text;
    for (const TPDFIndObj* entry : document.Objects().Entries()) {
        text += std::to_string(entry->ObjNum()) + ' ' + std::to_string(entry->GenNum()) + " obj\r\n";
    }
    return text;
}

std::u16string IndObjSummary(TPDFDocument& document) {
    std::string text;
    for (TPDFIndObj* entry : document.Objects().Entries()) {
        text += std::to_string(entry->ObjNum()) + ' ';
        text += entry->IsDecoded() ? "Decoded " : "------- ";
        text += entry->IsDecrypted() ? "Decrypted " : "--------  ";
        text += entry->IsRecoded() ? "Recoded " : "------- ";
        if (entry->IsDecoded() || entry->IsRecoded()) text += Summary(*entry);
        text += "\r\n";
    }
    return BytesToUnicode(text);
}

}  // namespace quorio::pdf
