#include "pdf/document/document_info.h"

#include "base/text.h"
#include "pdf/document/document.h"
#include "pdf/document/features/metadata.h"
#include "pdf/document/features/xmp_packet.h"
#include "pdf/objects/text_strings.h"

namespace quorio::pdf {

std::string GetRawInfo(TPDFDocument& document, std::string_view key) {
    TPDFObject* value = Find(document.Trailer()->Get("Info"), key);
    const auto* stream = As<TPDFStream>(value);
    return stream != nullptr ? stream->GetDecodedStream() : std::string(StringOf(value));
}

std::u16string GetInfo(TPDFDocument& document, std::string_view key) {
    return DecodeTextString(GetRawInfo(document, key));
}

void SetRawInfo(TPDFDocument& document, std::string_view key, std::string_view value) {
    TPDFDictionary* info = document.InfoDict();
    if (auto* text = info->Get<TPDFString>(key)) return text->SetTo(std::string(value));
    // The stream stays in the file, and must not keep the old value there.
    if (auto* stream = info->Get<TPDFStream>(key)) stream->SetTo({}, false);
    info->AddString(key, value);
}

void SetInfo(TPDFDocument& document, std::string_view key, std::u16string_view value) {
    const InfoEntry entry{key, value};
    SetInfos(document, {&entry, 1});
}

void SetInfos(TPDFDocument& document, std::span<const InfoEntry> entries) {
    for (const auto& [key, value] : entries) {
        if (key != "dc:subject" && key != "xmpMM:subject") SetRawInfo(document, key, EncodeTextString(value));
        XMP(document).SetInfo(key, value);
    }
    UpdateXMP(document);
}

void RemoveInfo(TPDFDocument& document, std::string_view key) {
    if (document.Security().Encrypted() != TPDFEncrypted::peDecrypted) return;
    TPDFDictionary* info = document.InfoDict();
    if (auto* stream = info->Get<TPDFStream>(key)) stream->SetTo({}, false);
    info->DeleteEntryByKeyName(key);
    // The packet kept for the document loses the property all the same, but a document that stores no packet is not
    // given one by a removal.
    const bool removed = XMP(document).RemoveInfo(key);
    if (removed && document.RootDict()->GetRaw("Metadata") != nullptr) UpdateXMP(document);
}

std::string GetDocID(TPDFDocument& document, int part, IDFormat format) {
    const std::string_view bytes = StringOf(document.GetID()->GetItem(part));
    if (format == IDFormat::Bytes) return std::string(bytes);
    std::string digits;
    for (const unsigned char byte : bytes) digits += IntToHex(byte, 2);
    return digits;
}

bool IsTaggedPDF(TPDFDocument& document) {
    return BooleanOf(Find(document.RootDict()->Get("MarkInfo"), "Marked")).value_or(false);
}

}  // namespace quorio::pdf
