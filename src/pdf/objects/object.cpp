/*
 * Writes, changes and reads back the simple values and references. Output() gathers what the
 * AppendTo of the object's kind writes, and setters such as TPDFNumeric::SetTo mark the object
 * changed. NumberOf, TextOf and the other readers at the end go through Resolve, which follows
 * references until it meets another kind, so their callers need not know whether a value was
 * direct.
 */
#include "pdf/objects/object.h"

#include "pdf/objects/numbers.h"
#include "pdf/objects/structure.h"
#include "pdf/objects/syntax.h"
#include "pdf/objects/text_strings.h"

namespace quorio::pdf {
namespace {

// Real files chain two or three references at most; a longer chain is taken for a circle.
constexpr int kMaxReferenceChain = 64;

}  // namespace

void TPDFObject::Own(int objNum, int genNum) {
    FId = {objNum, genNum};
    FIsIndirect = true;
}

std::string TPDFObject::Output() const {
    std::string text;
    AppendTo(text);
    return text;
}

// The store may free the object during this call, so the caller must not touch it afterwards.
// Without a store nothing happens.
void TPDFObject::Purge() {
    if (FOwner != nullptr) FOwner->RemoveObject(this);
}

void TPDFObject::Hold(const TPDFObject* child) {
    if (child != nullptr) ++child->FHolders;
}

// Has to match an earlier Hold of the same child: FHolders is unsigned, so one Release too many
// turns 0 into 4294967295 and the child looks shared.
void TPDFObject::Release(const TPDFObject* child) {
    if (child != nullptr) --child->FHolders;
}

void TPDFNull::AppendTo(std::string& text) const {
    text += "null";
}

void TPDFBoolean::AppendTo(std::string& text) const {
    text += FValue ? "true" : "false";
}

int64_t TPDFNumeric::AsInt64() const {
    return RoundNearest(FValue);
}

void TPDFNumeric::SetTo(double value) {
    FValue = value;
    SetChanged();
}

void TPDFNumeric::AppendTo(std::string& text) const {
    text += FormatPDFReal(FValue, Owner() != nullptr ? Owner()->PDFPrecNum : TPDFStructure::kDefaultDecimals);
}

std::u16string TPDFString::AsTextString() const {
    return DecodeTextString(FValue);
}

void TPDFString::SetTo(std::string value) {
    FValue = std::move(value);
    SetChanged();
}

void TPDFString::SetToTextString(std::u16string_view value, int options) {
    // Clearing the two known bits leaves 0 unless another bit is set: 3 means Unicode in hex,
    // while 4 skips both assignments.
    if ((options & ~(kTextForceUnicode | kTextAsHex)) == 0) {
        FValue = EncodeTextString(value, (options & kTextForceUnicode) != 0);
        StringMode = (options & kTextAsHex) != 0 ? TPDFStringMode::smHex : TPDFStringMode::smLiteral;
    }
    SetChanged();
}

void TPDFString::AppendTo(std::string& text) const {
    text += StringMode == TPDFStringMode::smHex ? FormatHexString(FValue) : FormatLiteralString(FValue);
}

void TPDFName::SetTo(std::string value) {
    // Called while FValue still holds the old name. A common name can be shared, so a new value
    // shows in every dictionary that uses it.
    if (Owner() != nullptr) Owner()->ForgetNameIndex();
    FValue = std::move(value);
    SetChanged();
}

void TPDFName::AppendTo(std::string& text) const {
    text += FormatName(FValue);
}

TPDFObject* TPDFIndRef::Obj() const {
    if (Owner() == nullptr || !Owner()->OnIndObjLookup) return nullptr;
    return Owner()->OnIndObjLookup(ObjNum, GenNum);
}

void TPDFIndRef::CopyRef(const TPDFIndRef* source) {
    if (source == nullptr) return;
    ObjNum = source->ObjNum;
    GenNum = source->GenNum;
    SetChanged();
}

// A number from a file may be close to the limit; it then wraps to one that names no object.
void TPDFIndRef::ShiftIndRef(int offset) {
    // The sum is made in 64 bits because int overflow is undefined: 2147483647 + 1 becomes
    // -2147483648.
    ObjNum = static_cast<int>(int64_t{ObjNum} + offset);
}

void TPDFIndRef::AppendTo(std::string& text) const {
    text += std::to_string(ObjNum);
    text += ' ';
    text += std::to_string(GenNum);
    text += " R";
}

TPDFObject* Resolve(TPDFObject* object, const TPDFFindObjectEvent& lookup) {
    // Null and direct objects leave on the first pass. The object a chain ends in needs a pass of
    // its own, so 63 references still resolve and 64 give null.
    for (int followed = 0; followed < kMaxReferenceChain; ++followed) {
        auto* ref = As<TPDFIndRef>(object);
        if (ref == nullptr) return object;
        object = lookup ? lookup(*ref) : ref->Obj();
    }
    return nullptr;
}

std::optional<double> NumberOf(TPDFObject* object) {
    const auto* number = ResolveAs<TPDFNumeric>(object);
    return number != nullptr ? std::optional(number->AsDouble()) : std::nullopt;
}

std::optional<int> IntegerOf(TPDFObject* object) {
    const auto* number = ResolveAs<TPDFNumeric>(object);
    return number != nullptr ? std::optional(number->AsInteger()) : std::nullopt;
}

std::optional<bool> BooleanOf(TPDFObject* object) {
    const auto* boolean = ResolveAs<TPDFBoolean>(object);
    return boolean != nullptr ? std::optional(boolean->AsBoolean()) : std::nullopt;
}

std::string_view NameOf(TPDFObject* object) {
    const auto* name = ResolveAs<TPDFName>(object);
    return name != nullptr ? name->Name() : std::string_view();
}

std::string_view StringOf(TPDFObject* object) {
    const auto* string = ResolveAs<TPDFString>(object);
    return string != nullptr ? string->AsString() : std::string_view();
}

std::u16string TextOf(TPDFObject* object) {
    return DecodeTextString(StringOf(object));
}

}  // namespace quorio::pdf
