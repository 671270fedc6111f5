#include "pdf/objects/structure.h"

#include <algorithm>
#include <unordered_set>

#include "base/text.h"
#include "pdf/objects/parser.h"
#include "pdf/objects/string_list.h"

namespace quorio::pdf {
namespace {

/// The names that exist once in a store.
const std::unordered_set<std::string_view>& SharedNames() {
    static const std::unordered_set<std::string_view> kNames = {
        "MediaBox",    "Length",    "CropBox",  "Type",      "Subtype", "Name",     "Pages",           "Page",
        "Parent",      "Font",      "Contents", "BaseFont",  "PDF",     "Text",     "ImageB",          "ImageC",
        "ImageI",      "Resources", "ProcSet",  "ExtGState", "Type1",   "TrueType", "WinAnsiEncoding", "Filter",
        "FlateDecode", "Annot",     "URI",      "Goto",      "XYZ",     "vARA",     "VavezUZO"};
    return kNames;
}

}  // namespace

template <class T, class... Arguments>
T* TPDFStructure::Make(Arguments&&... arguments) {
    return static_cast<T*>(AddObject(std::make_unique<T>(this, std::forward<Arguments>(arguments)...)));
}

TPDFNull* TPDFStructure::NewNull() {
    return Make<TPDFNull>();
}

TPDFBoolean* TPDFStructure::NewBoolean(bool value) {
    auto* boolean = Make<TPDFBoolean>();
    boolean->SetTo(value);
    return boolean;
}

TPDFNumeric* TPDFStructure::NewNumeric(double value) {
    auto* number = Make<TPDFNumeric>();
    number->SetTo(value);
    return number;
}

TPDFName* TPDFStructure::NewName(std::string_view name) {
    // Not through SetTo: a new name leaves FindName's index valid.
    auto* object = Make<TPDFName>();
    object->FValue = name;
    object->SetChanged();
    return object;
}

TPDFName* TPDFStructure::NewCommonName(std::string_view name) {
    const auto made = FSharedNames.find(name);
    if (made != FSharedNames.end() && made->second->Name() == name) return made->second;

    TPDFName* object = NewName(name);
    object->FCommon = true;
    if (const auto listed = SharedNames().find(name); listed != SharedNames().end()) FSharedNames[*listed] = object;
    return object;
}

TPDFString* TPDFStructure::NewString(std::string_view bytes, TPDFStringMode mode) {
    auto* string = Make<TPDFString>();
    string->SetTo(std::string(bytes));
    string->StringMode = mode;
    return string;
}

TPDFString* TPDFStructure::NewTextString(std::u16string_view text, int options) {
    auto* string = Make<TPDFString>();
    string->SetToTextString(text, options);
    return string;
}

TPDFArray* TPDFStructure::NewArray(const std::vector<TPDFObject*>& items) {
    auto* array = Make<TPDFArray>();
    array->ReserveItems(static_cast<int>(items.size()));
    for (TPDFObject* item : items) array->Add(item);
    return array;
}

TPDFArray* TPDFStructure::NewIntArray(const std::vector<int>& values) {
    return NewDoubleArray(std::vector<double>(values.begin(), values.end()));
}

TPDFArray* TPDFStructure::NewDoubleArray(const std::vector<double>& values) {
    std::vector<TPDFObject*> numbers;
    numbers.reserve(values.size());
    for (const double value : values) numbers.push_back(NewNumeric(value));
    return NewArray(numbers);
}

TPDFDictionary* TPDFStructure::NewDictionary() {
    return Make<TPDFDictionary>();
}

TPDFDictionary* TPDFStructure::NewDictionary(std::string_view type, std::string_view subtype) {
    TPDFDictionary* dictionary = NewDictionary();
    dictionary->AddName("Type", type);
    if (!subtype.empty()) dictionary->AddName("Subtype", subtype);
    return dictionary;
}

TPDFIndRef* TPDFStructure::NewIndirectRef(int objNum, int genNum) {
    auto* ref = Make<TPDFIndRef>();
    ref->ObjNum = objNum;
    ref->GenNum = genNum;
    return ref;
}

TPDFStream* TPDFStructure::NewStream(std::string content, bool compress) {
    auto* stream = Make<TPDFStream>();
    stream->SetTo(std::move(content), compress);
    return stream;
}

TPDFStream* TPDFStructure::NewStream(const std::vector<uint8_t>& content, bool compress) {
    return NewStream(std::string(content.begin(), content.end()), compress);
}

TPDFStream* TPDFStructure::NewTextStream(std::u16string_view text, bool compress) {
    auto* stream = Make<TPDFStream>();
    stream->SetToTextString(text, compress);
    return stream;
}

TPDFStream* TPDFStructure::NewStreamWithDict(std::string rawContent, TPDFDictionary* dictionary) {
    return Make<TPDFStream>(std::move(rawContent), dictionary);
}

TPDFIndRef* TPDFStructure::MakeIndirect(TPDFObject* object) {
    if (object == nullptr || !OnNewIndObj) return nullptr;
    const TPDFObjectId id = OnNewIndObj(*object);
    return NewIndirectRef(id.ObjNum, id.GenNum);
}

TPDFDecoded TPDFStructure::DecodeWithLength(std::string_view source, size_t startPos) {
    const bool isInside = startPos >= 1 && startPos <= source.size();
    return ParseObject(*this, isInside ? source.substr(startPos - 1) : std::string_view());
}

TPDFObject* TPDFStructure::AddObject(std::unique_ptr<TPDFObject> object) {
    object->FSlot = static_cast<uint32_t>(FObjects.size());
    return FObjects.emplace_back(std::move(object)).get();
}

bool TPDFStructure::IsRegistered(const TPDFObject* object) const {
    return object != nullptr && object->FSlot < FObjects.size() && FObjects[object->FSlot].get() == object;
}

void TPDFStructure::RemoveObject(const TPDFObject* object) {
    if (!IsRegistered(object) || object->FHolders > 0) return;
    if (const auto* name = As<TPDFName>(object)) {
        if (name->IsCommon()) return;
        ForgetNameIndex();
    }
    std::unique_ptr<TPDFObject>& slot = FObjects[object->FSlot];
    slot->ReleaseChildren();
    slot.reset();
    if (++FVacantSlots > FObjects.size() / 2) CloseVacantSlots();
}

void TPDFStructure::CloseVacantSlots() {
    if (FVacantSlots == 0) return;
    std::erase(FObjects, nullptr);
    for (uint32_t slot = 0; slot < FObjects.size(); ++slot) FObjects[slot]->FSlot = slot;
    FVacantSlots = 0;
    ForgetNameIndex();
}

void TPDFStructure::Clear() {
    ForgetNameIndex();
    FSharedNames.clear();
    FObjects.clear();
    FVacantSlots = 0;
    OldFormat = true;
    PDFPrecNum = kDefaultDecimals;
}

void TPDFStructure::ReserveObjects(int count) {
    const size_t needed = FObjects.size() + static_cast<size_t>(std::max(count, 0));
    if (needed > FObjects.capacity()) FObjects.reserve(std::max(needed, 2 * FObjects.capacity()));
}

TPDFObject* TPDFStructure::GetObject(int index) {
    if (index < 0 || index >= ObjectCount()) return nullptr;
    CloseVacantSlots();
    return FObjects[static_cast<size_t>(index)].get();
}

TPDFName* TPDFStructure::FindName(std::string_view name) {
    for (; FIndexedSlots < FObjects.size(); ++FIndexedSlots) {
        if (auto* object = As<TPDFName>(FObjects[FIndexedSlots].get())) FNameIndex.try_emplace(object->Name(), object);
    }
    const auto found = FNameIndex.find(name);
    return found != FNameIndex.end() ? found->second : nullptr;
}

void TPDFStructure::ForgetNameIndex() {
    if (FIndexedSlots > 0) FNameIndex.clear();
    FIndexedSlots = 0;
}

void TPDFStructure::ShiftIndRef(int offset, bool zeroGen) {
    for (const auto& object : FObjects) {
        auto* ref = As<TPDFIndRef>(object.get());
        if (ref == nullptr) continue;
        ref->ShiftIndRef(offset);
        if (zeroGen) ref->GenNum = 0;
    }
}

void TPDFStructure::ReplaceIndRef(const TVavezUZOStringList& addedObjects, int offset) {
    std::unordered_map<std::string, int> numbers;
    for (int i = 0; i < addedObjects.Count(); ++i) numbers.try_emplace(UpperCase(addedObjects.Get(i)), offset + i);

    for (const auto& object : FObjects) {
        auto* ref = As<TPDFIndRef>(object.get());
        if (ref == nullptr) continue;
        const auto found = numbers.find(ref->Output());
        ref->ObjNum = found != numbers.end() ? found->second : 0;
        ref->GenNum = 0;
    }
}

}  // namespace quorio::pdf
