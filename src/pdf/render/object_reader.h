// How rendering reads a document's objects: as the font code does, through the owner's events where there are any.
//
// A reader leaves every object as it found it: a stream that the owner deciphers to be read is enciphered again after.
// It passes on whatever the owner's `OnFindObject` throws, and the stream readers also what `OnDecrypt` and `OnEncrypt`
// throw; `DecodedStream` throws `ELimitError` for a stream that would decode to more than a stream may hold. Nothing
// else fails. The objects that it gives belong to the document, for as long as the owner keeps them.
//
// `DecodedStream` keeps what it decodes from a stream whose filters take no parameters in the process's store of font
// programs (pdf/fonts/shared_programs.h), by the stream's bytes: page content and forms go there as fonts do.

#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "pdf/canvas/xform.h"
#include "pdf/fonts/font_objects.h"

namespace quorio::pdf {

struct ObjectReader : FontObjectReader {
    /// What `object` is or refers to.
    TPDFObject* FindObject(TPDFObject* object) const { return Resolve(object, OnFindObject); }

    /// The value from the dictionary or else from the nearest one up its Parent chain; null when that runs in a circle.
    TPDFObject* GetInheritedValue(const TPDFDictionary* dictionary, std::string_view key) const;

    /// Empty unless the object is an array of nothing but numbers.
    std::vector<double> Numbers(TPDFObject* array) const;

    /// The box between the corners that an array begins with. `Top` is the smaller y, as on a device.
    std::optional<BoxF> Box(TPDFObject* array) const;

    /// The identity for anything but six numbers.
    TPDFXForm Matrix(TPDFObject* array) const;

    /// The entry, as it stands, of a category such as "Font". The operand is a name with its slash and escapes.
    TPDFObject* Resource(const TPDFDictionary* resources, std::string_view category, std::string_view operand) const;
};

}  // namespace quorio::pdf
