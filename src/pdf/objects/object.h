// The values of a PDF file: their common base, the simple kinds, and references.
//
// Every object belongs to a store (TPDFStructure), which makes it and frees it; everybody else holds plain
// pointers. Files are full of missing and mistyped entries, so a null pointer and an object of the wrong kind
// both mean "absent", and the helpers at the end of this header accept either:
//
//     if (auto* font = ResolveAs<TPDFDictionary>(item)) ...
//     const double width = NumberOf(item).value_or(1.0);
//
// Following a reference asks the `lookup` that a function is given, or else the store's OnIndObjLookup, and passes on
// what that throws: the table of a loaded document parses and deciphers an object when it is first asked for, and may
// fail there. Apart from that and the decoding of streams (stream.h), nothing in the model throws. An object that a
// function returns, or that a container holds, is borrowed from its store, and lives as long as this header and
// structure.h say.
//
// Include "pdf/objects/structure.h" to get the whole model.

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorio::pdf {

class TPDFStructure;

/// The nine kinds of object, each with its type letter.
enum class TPDFKind : char {
    Boolean = 'B',
    Numeric = 'n',
    String = 's',
    Name = 'N',
    Array = 'A',
    Dictionary = 'D',
    Stream = 'S',
    IndRef = 'I',
    Null = '0',
};

/// The two numbers that name an indirect object.
struct TPDFObjectId {
    int ObjNum = 0;
    int GenNum = 0;

    bool operator==(const TPDFObjectId&) const = default;
};

class TPDFObject {
public:
    TPDFObject(const TPDFObject&) = delete;
    TPDFObject& operator=(const TPDFObject&) = delete;
    virtual ~TPDFObject() = default;

    TPDFKind SpyType() const { return FKind; }
    /// The store that made the object; null only for a simple value that was built without one.
    TPDFStructure* Owner() const { return FOwner; }

    /// Makes this the indirect object of those numbers. The store is not told: its owner keeps the table of numbers.
    void Own(int objNum, int genNum);
    bool IsIndirect() const { return FIsIndirect; }
    int IndObjNum() const { return FId.ObjNum; }
    int IndGenNum() const { return FId.GenNum; }

    /// Whether the object was modified since it was parsed. Arrays and dictionaries ask their children too.
    virtual bool HasChanged() const { return FChanged; }
    void SetChanged(bool hasChanged = true) { FChanged = hasChanged; }

    /// The object in PDF syntax.
    std::string Output() const;
    /// Appends the object in PDF syntax to `text`.
    virtual void AppendTo(std::string& text) const = 0;

    /// Asks the store to free the object, which it does unless something still holds it. Children are not
    /// freed: they stay in the store, and pointers to them stay valid.
    virtual void Purge();
    /// Adds `offset` to the object number of every reference in this object.
    virtual void ShiftIndRef(int /*offset*/) {}
    /// Whether `object` itself is an item, a key or a value of this object.
    virtual bool HasChild(const TPDFObject* /*object*/) const { return false; }

protected:
    TPDFObject(TPDFStructure* owner, TPDFKind kind) : FOwner(owner), FKind(kind) {}

    /// Containers report the children they take and drop, so that the store knows without a search whether
    /// an object is still in use. Both accept null.
    static void Hold(const TPDFObject* child);
    static void Release(const TPDFObject* child);
    static bool IsShared(const TPDFObject& child) { return child.FHolders > 1; }
    /// Drops every child; the store calls this before it frees a single object.
    virtual void ReleaseChildren() {}

    /// Marks a container while its children are visited, so that one that holds itself is entered only once.
    class Visit {
    public:
        explicit Visit(const TPDFObject& container)
            : FContainer(container), FIsRepeat(std::exchange(container.FIsBeingVisited, true)) {}
        Visit(const Visit&) = delete;
        Visit& operator=(const Visit&) = delete;
        ~Visit() { FContainer.FIsBeingVisited = FIsRepeat; }

        bool IsRepeat() const { return FIsRepeat; }

    private:
        const TPDFObject& FContainer;
        bool FIsRepeat;
    };

private:
    friend class TPDFStructure;

    TPDFStructure* FOwner;
    TPDFObjectId FId;
    uint32_t FSlot = 0;
    mutable uint32_t FHolders = 0;
    TPDFKind FKind;
    bool FIsIndirect = false;
    bool FChanged = false;
    mutable bool FIsBeingVisited = false;
};

class TPDFNull final : public TPDFObject {
public:
    static constexpr TPDFKind kKind = TPDFKind::Null;

    explicit TPDFNull(TPDFStructure* owner = nullptr) : TPDFObject(owner, kKind) {}
    void AppendTo(std::string& text) const override;
};

class TPDFBoolean final : public TPDFObject {
public:
    static constexpr TPDFKind kKind = TPDFKind::Boolean;

    explicit TPDFBoolean(TPDFStructure* owner = nullptr) : TPDFObject(owner, kKind) {}
    bool AsBoolean() const { return FValue; }
    /// Unlike the other setters this one does not mark the object changed.
    void SetTo(bool value) { FValue = value; }
    void AppendTo(std::string& text) const override;

private:
    bool FValue = false;
};

class TPDFNumeric final : public TPDFObject {
public:
    static constexpr TPDFKind kKind = TPDFKind::Numeric;

    explicit TPDFNumeric(TPDFStructure* owner = nullptr) : TPDFObject(owner, kKind) {}
    double AsDouble() const { return FValue; }
    /// The low 32 bits of AsInt64(), so that permission flags read the same whether written signed or not.
    int AsInteger() const { return static_cast<int>(AsInt64()); }
    /// The nearest integer, ties to even; 0 when it does not fit.
    int64_t AsInt64() const;
    void SetTo(double value);
    void AppendTo(std::string& text) const override;

private:
    double FValue = 0;
};

/// How a string is written: (literal) or <686578>.
enum class TPDFStringMode { smLiteral, smHex };

/// The options of SetToTextString and NewTextString; they may be added up.
inline constexpr int kTextForceUnicode = 1;
inline constexpr int kTextAsHex = 2;

class TPDFString final : public TPDFObject {
public:
    static constexpr TPDFKind kKind = TPDFKind::String;

    explicit TPDFString(TPDFStructure* owner = nullptr) : TPDFObject(owner, kKind) {}
    /// The bytes, without delimiters and escapes.
    const std::string& AsString() const { return FValue; }
    /// The bytes read as a text string: PDFDocEncoding or UTF-16.
    std::u16string AsTextString() const;
    void SetTo(std::string value);
    /// Stores `value` as a text string and sets the mode. Unknown options leave both as they are.
    void SetToTextString(std::u16string_view value, int options = 0);
    void AppendTo(std::string& text) const override;

    TPDFStringMode StringMode = TPDFStringMode::smLiteral;

private:
    std::string FValue;
};

class TPDFName final : public TPDFObject {
public:
    static constexpr TPDFKind kKind = TPDFKind::Name;

    explicit TPDFName(TPDFStructure* owner = nullptr) : TPDFObject(owner, kKind) {}
    /// The name without its slash, escapes resolved.
    const std::string& Name() const { return FValue; }
    /// A common name may be shared by many dictionaries, and lives as long as the store.
    bool IsCommon() const { return FCommon; }
    void SetTo(std::string value);
    void AppendTo(std::string& text) const override;

private:
    friend class TPDFStructure;

    bool FCommon = false;
    std::string FValue;
};

/// A reference to an indirect object: "12 0 R".
class TPDFIndRef final : public TPDFObject {
public:
    static constexpr TPDFKind kKind = TPDFKind::IndRef;

    explicit TPDFIndRef(TPDFStructure* owner = nullptr) : TPDFObject(owner, kKind) {}
    /// The object referred to, from the store's OnIndObjLookup; null when there is none, or the reference was built
    /// without a store.
    TPDFObject* Obj() const;
    TPDFObjectId Target() const { return {ObjNum, GenNum}; }
    /// Refers to what `source` refers to; null changes nothing.
    void CopyRef(const TPDFIndRef* source);
    void ShiftIndRef(int offset) override;
    void AppendTo(std::string& text) const override;

    int ObjNum = 0;
    int GenNum = 0;
};

/// Resolves a reference in place of its store; an empty one means "ask the store".
using TPDFFindObjectEvent = std::function<TPDFObject*(TPDFIndRef& ref)>;

/// `object` when it is a T, else null. References are not followed.
template <class T>
T* As(TPDFObject* object) {
    return object != nullptr && object->SpyType() == T::kKind ? static_cast<T*>(object) : nullptr;
}

template <class T>
const T* As(const TPDFObject* object) {
    return object != nullptr && object->SpyType() == T::kKind ? static_cast<const T*>(object) : nullptr;
}

template <class T>
bool Is(const TPDFObject* object) {
    return As<T>(object) != nullptr;
}

/// Follows references until an object of another kind is reached; null when they lead nowhere or in a circle.
TPDFObject* Resolve(TPDFObject* object, const TPDFFindObjectEvent& lookup = {});

/// What `object` is or refers to when that is a T, else null.
template <class T>
T* ResolveAs(TPDFObject* object, const TPDFFindObjectEvent& lookup = {}) {
    return As<T>(Resolve(object, lookup));
}

/// The value that `object` is or refers to; nothing (an empty text) when that is absent or of another kind. A view
/// is borrowed from the name or string object, until that is set anew or freed.
std::optional<double> NumberOf(TPDFObject* object);
std::optional<int> IntegerOf(TPDFObject* object);
std::optional<bool> BooleanOf(TPDFObject* object);
std::string_view NameOf(TPDFObject* object);
std::string_view StringOf(TPDFObject* object);
std::u16string TextOf(TPDFObject* object);

}  // namespace quorio::pdf
