#include "pdf/document/features/embedded_files.h"

#include "base/unicode.h"
#include "pdf/document/features/catalogue.h"
#include "pdf/document/features/key_trees.h"
#include "pdf/objects/dates.h"
#include "pdf/objects/text_strings.h"
#include "pdf/objects/wide_files.h"

namespace quorio::pdf {
namespace {

using enum EmbeddedFileTag;

constexpr std::string_view kTreeKey = "EmbeddedFiles";
constexpr std::u16string_view kInvoiceFileName = u"ZUGFeRD-invoice.xml";

/// The file at one index, as far as it exists.
struct Attachment {
    Attachment(TPDFDocument& document, int index)
        : Tree(GetCatalogNameTree(document, kTreeKey)), Key(Tree.KeyName(index)) {
        if (index >= 1 && index <= Tree.KeyCount()) Value = Tree.FindKey(Key);
    }

    TPDFStream* Data() const { return Find<TPDFStream>(Find(Value, "EF"), "F"); }
    TPDFObject* Parameter(std::string_view key) const { return Find(Find(Data(), "Params"), key); }

    TPDFNameTree Tree;
    std::string Key;
    /// The file specification, or as a rule a reference to it.
    TPDFObject* Value = nullptr;
};

TPDFStream* NewFileStream(TPDFStructure& store, FileStream& file, std::string_view mimeType) {
    std::string content = file.ReadToEnd();
    const auto size = static_cast<double>(content.size());
    const FileTimes times = file.Times();
    TPDFStream* stream = store.NewStream(std::move(content), true);
    TPDFDictionary* parameters = stream->Dictionary()->AddDictionary("Params");
    parameters->AddNumber("Size", size);
    parameters->AddString("CreationDate", DateTimeToPDFDate(UnixTimeToDateTime(times.Created), true));
    parameters->AddString("ModDate", DateTimeToPDFDate(UnixTimeToDateTime(times.Modified), true));
    stream->Dictionary()->AddName("Subtype", mimeType);
    return stream;
}

/// False when `value` is no string.
bool ReplaceText(TPDFObject* value, std::u16string_view text) {
    auto* string = As<TPDFString>(value);
    if (string != nullptr) string->SetToTextString(text);
    return string != nullptr;
}

bool ReplaceMIMEType(TPDFStream* data, std::u16string_view mimeType) {
    if (Find<TPDFName>(data, "Subtype") == nullptr) return false;
    data->Dictionary()->AddName("Subtype", EncodeTextString(mimeType));
    return true;
}

}  // namespace

TPDFIndRef* MakeEmbeddedFileSpec(TPDFDocument& document, std::u16string_view fileName,
                                 const EmbeddingOptions& options) {
    if (!WideFileExists(fileName) || !CanOpenFile(fileName, WideFileMode::Read)) return nullptr;
    FileStream file = OpenWideFileStream(fileName, WideFileMode::Read);
    TPDFStream* data = NewFileStream(document.Structure(), file, options.MIMEType);

    TPDFDictionary* specification = document.Structure().NewDictionary("Filespec");
    TPDFIndRef* reference = document.NewObjRef(specification);
    if (!options.AFRelationship.empty()) specification->AddName("AFRelationship", options.AFRelationship);
    const std::u16string_view name = options.IsZugferd ? kInvoiceFileName : WideExtractFileName(fileName);
    specification->AddText("UF", name);
    specification->AddString("F", WideToAnsi(name));
    specification->AddDictionary("EF")->Add("F", document.NewObjRef(data));
    return reference;
}

bool AttachFile(TPDFDocument& document, std::string_view title, TPDFIndRef* embeddedFile) {
    if (embeddedFile == nullptr) return false;
    TPDFNameTree tree(EnsureCatalogNameTree(document, kTreeKey));
    if (tree.HasKey(title)) return false;
    tree.AddKey(title, embeddedFile);
    return true;
}

bool RemoveEmbeddedFile(TPDFDocument& document, int index) {
    Attachment file(document, index);
    if (file.Value == nullptr) return false;
    TPDFStream* data = file.Data();
    file.Tree.DeleteKey(file.Key);
    if (data != nullptr) data->SetTo({}, false);
    return true;
}

int EmbeddedFileCount(TPDFDocument& document) {
    return TPDFNameTree(GetCatalogNameTree(document, kTreeKey)).KeyCount();
}

TPDFIndRef* GetEmbeddedFile(TPDFDocument& document, int index) {
    return As<TPDFIndRef>(Attachment(document, index).Value);
}

TPDFStream* GetEmbeddedFileStream(TPDFDocument& document, int index) {
    return Attachment(document, index).Data();
}

std::string GetEmbeddedFileContentToString(TPDFDocument& document, int index) {
    const TPDFStream* data = GetEmbeddedFileStream(document, index);
    return data != nullptr ? data->GetDecodedStream() : std::string();
}

std::u16string GetEmbeddedFileStrProperty(TPDFDocument& document, int index, EmbeddedFileTag tag) {
    const Attachment file(document, index);
    switch (tag) {
        case FileName:
            if (TPDFObject* unicodeName = Find(file.Value, "UF")) return TextOf(unicodeName);
            return DecodeCodePage(StringOf(Find(file.Value, "F")));
        case MIMEType: return DecodeTextString(NameOf(Find(file.Data(), "Subtype")));
        case CreationDate: return TextOf(file.Parameter("CreationDate"));
        case ModDate: return TextOf(file.Parameter("ModDate"));
        case Title: return DecodeTextString(file.Key);
        case Description: return TextOf(Find(file.Value, "Desc"));
        default: return {};
    }
}

int GetEmbeddedFileIntProperty(TPDFDocument& document, int index, EmbeddedFileTag tag) {
    return tag == Size || tag == Title ? IntegerOf(Attachment(document, index).Parameter("Size")).value_or(0) : 0;
}

bool SetEmbeddedFileStrProperty(TPDFDocument& document, int index, EmbeddedFileTag tag, std::u16string_view newValue) {
    const Attachment file(document, index);
    if (file.Value == nullptr) return false;
    const bool differs = newValue != GetEmbeddedFileStrProperty(document, index, tag);
    switch (tag) {
        case FileName:
            if (differs) SetEmbeddedFileName(document, index, newValue);
            return differs;
        case Description:
            if (differs) SetEmbeddedDescription(document, index, newValue);
            return differs;
        case Title: return SetEmbeddedTitle(document, index, newValue);
        case MIMEType: return ReplaceMIMEType(file.Data(), newValue);
        case CreationDate: return ReplaceText(file.Parameter("CreationDate"), newValue);
        case ModDate: return ReplaceText(file.Parameter("ModDate"), newValue);
        default: return false;
    }
}

void SetEmbeddedFileName(TPDFDocument& document, int index, std::u16string_view newFileName) {
    const Attachment file(document, index);
    if (auto* name = Find<TPDFString>(file.Value, "F")) name->SetTo(WideToLatin1String(newFileName));
    ReplaceText(Find(file.Value, "UF"), newFileName);
}

bool SetEmbeddedTitle(TPDFDocument& document, int index, std::u16string_view newTitle) {
    Attachment file(document, index);
    const std::string key = EncodeTextString(newTitle);
    const bool isTaken = file.Tree.HasKey(key) || file.Tree.HasKey(EncodeTextString(newTitle, true));
    if (file.Value == nullptr || isTaken) return false;
    file.Tree.AddKey(key, file.Value);
    file.Tree.DeleteKey(file.Key);
    return true;
}

void SetEmbeddedDescription(TPDFDocument& document, int index, std::u16string_view newDescription) {
    auto* specification = ResolveAs<TPDFDictionary>(Attachment(document, index).Value);
    if (specification == nullptr) return;
    if (TPDFObject* description = specification->Get("Desc")) {
        ReplaceText(description, newDescription);
    } else {
        specification->AddText("Desc", newDescription);
    }
}

}  // namespace quorio::pdf
