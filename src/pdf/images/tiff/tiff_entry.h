// The entries of a TIFF directory: a tag, and a list of values that lies in the entry if it fits and else anywhere in
// the file. An entry is a view of the file, and converts a value only when it is asked for it. Whatever reads the
// file throws `EReadError` where the bytes that it asks for lie beyond the file's end.

#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/byte_reader.h"
#include "pdf/images/tiff/tiff_page.h"

namespace quorio::pdf {

/// The bytes of a file and their order; the reader borrows the bytes. Reading beyond them throws `EReadError`.
struct TiffSource {
    ByteReader Bytes;
    bool LowByteFirst = false;

    uint64_t UIntAt(size_t offset, size_t size) const;
};

class TTIFFEntry {
public:
    static constexpr size_t kSize = 12;

    /// The entry keeps a pointer to the source, which must outlive it, and so must the source's bytes.
    TTIFFEntry(const TiffSource& source, size_t offset);

    TiffTag Tag() const { return FTag; }

    /// The number of values, as claimed.
    size_t Length() const { return FLength; }

    bool HoldsIntegers() const;
    bool HoldsReals() const;
    bool HoldsBytes() const { return FType == TiffType::Undefined || FType == TiffType::Ascii; }

    /// Each is for an entry that holds that kind. A value beyond `Length` is 0.
    int64_t Integer(size_t index) const;
    double Real(size_t index) const;
    std::string_view Bytes() const;  ///< a view of the source's bytes

private:
    uint64_t RawValue(size_t index, size_t size) const;

    const TiffSource* FSource;
    TiffTag FTag;
    TiffType FType;
    size_t FLength;
    size_t FValuesOffset;
};

}  // namespace quorio::pdf
