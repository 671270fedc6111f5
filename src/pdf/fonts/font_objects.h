// How the font code reaches a font's objects. The owner of a document may have its own way to follow references, and
// may keep its streams enciphered except while one of them is being read.
//
// A reader holds only its callbacks, so what they capture must outlive it; the objects that it gives are the
// document's, and last as long as its store. Every function that is handed a reader runs those callbacks, and passes on
// what they throw; that is said here once for all the font code. A decoded stream that would pass the size limit throws
// `ELimitError` "A stream is too large when it is decoded".

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "pdf/fonts/encodings.h"
#include "pdf/objects/structure.h"

namespace quorio::pdf {

/// Every reader follows references, accepts null, and takes a value of the wrong kind for an absent one.
struct FontObjectReader {
    TPDFFindObjectEvent OnFindObject;
    TPDFCryptStreamEvent OnDecrypt;
    TPDFCryptStreamEvent OnEncrypt;

    /// A dictionary's value as it stands, which is what `UseStream` needs.
    static TPDFObject* Entry(const TPDFDictionary* dictionary, std::string_view key) {
        return dictionary ? dictionary->GetRaw(key) : nullptr;
    }

    template <class T>
    T* Get(TPDFObject* object) const {
        return ResolveAs<T>(object, OnFindObject);
    }
    template <class T>
    T* Get(const TPDFDictionary* dictionary, std::string_view key) const {
        return Get<T>(Entry(dictionary, key));
    }

    std::optional<double> Number(TPDFObject* object) const { return NumberOf(Get<TPDFNumeric>(object)); }
    std::optional<int> Integer(TPDFObject* object) const { return IntegerOf(Get<TPDFNumeric>(object)); }
    std::optional<int> Integer(const TPDFDictionary* dictionary, std::string_view key) const {
        return Integer(Entry(dictionary, key));
    }
    std::string Name(const TPDFDictionary* dictionary, std::string_view key) const {
        return std::string(NameOf(Get<TPDFName>(dictionary, key)));
    }
    std::string String(const TPDFDictionary* dictionary, std::string_view key) const {
        return std::string(StringOf(Get<TPDFString>(dictionary, key)));
    }

    /// Calls `use` on the deciphered stream; false when the object is no stream. A stream reached through a reference
    /// is deciphered for the call and enciphered again after it, also when `use` throws, which is passed on.
    bool UseStream(TPDFObject* object, const std::function<void(const TPDFStream&)>& use) const;
    /// Nothing when the object is no stream. Shares the decoding with other documents as `DecodedFontStream` does.
    std::optional<std::string> DecodedStream(TPDFObject* object) const;
};

/// Applies a Differences array, in which a number sets the code and each name after it takes the next code. Codes
/// outside 0 to 255 are passed over; the other names stay.
void ApplyDifferences(TPDFCharsetNames& names, const TPDFArray* differences, const FontObjectReader& objects = {});

}  // namespace quorio::pdf
