/*
 * Decodes directory entries of a TIFF file on demand. The constructor reads the tag, type and
 * count and settles where the values lie; the accessors then fetch single values through
 * `TiffSource::UIntAt`, which applies the byte order. Callers pick the accessor with the `Holds`
 * methods, since `Integer` and `Real` do not check the type themselves.
 */
#include "pdf/images/tiff/tiff_entry.h"

#include <array>
#include <bit>

namespace quorio::pdf {
namespace {

using enum TiffType;

constexpr size_t kTypeOffset = 2;
constexpr size_t kLengthOffset = 4;
constexpr size_t kValueOffset = 8;
constexpr size_t kLongSize = 4;

/// 0 for a type that the format does not have.
size_t SizeOf(TiffType type) {
    constexpr std::array<uint8_t, 13> kSizes{0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    const auto code = static_cast<size_t>(type);
    return code < kSizes.size() ? kSizes[code] : 0;
}

template <class Part>
double Quotient(uint64_t numerator, uint64_t denominator) {
    // The cast to `Part` restores the sign: 0xFFFFFFFF over 2 is -0.5 with `int32_t`. A zero
    // denominator yields 0.
    return denominator != 0 ? static_cast<double>(static_cast<Part>(numerator)) / static_cast<Part>(denominator) : 0;
}

}  // namespace

uint64_t TiffSource::UIntAt(size_t offset, size_t size) const {
    ByteReader number = Bytes.Sub(offset, size);
    return LowByteFirst ? number.UIntLE(size) : number.UIntBE(size);
}

TTIFFEntry::TTIFFEntry(const TiffSource& source, size_t offset)
    : FSource(&source),
      FTag(static_cast<TiffTag>(source.UIntAt(offset, sizeof FTag))),
      FType(static_cast<TiffType>(source.UIntAt(offset + kTypeOffset, sizeof FType))),
      FLength(source.UIntAt(offset + kLengthOffset, kLongSize)),
      FValuesOffset(offset + kValueOffset) {
    // Values that do not fit in four bytes leave their offset in the field instead. Two shorts
    // fill it exactly; three take 6 bytes and lie elsewhere.
    if (FLength * SizeOf(FType) > kLongSize) FValuesOffset = source.UIntAt(FValuesOffset, kLongSize);
}

bool TTIFFEntry::HoldsIntegers() const {
    // An empty list of a known type passes as integers and as reals alike.
    if (FLength == 0) return SizeOf(FType) != 0;
    return FType == Byte || FType == Short || FType == Long || FType == SignedByte || FType == SignedShort ||
           FType == SignedLong;
}

bool TTIFFEntry::HoldsReals() const {
    if (FLength == 0) return SizeOf(FType) != 0;
    return FType == Rational || FType == SignedRational || FType == Float || FType == Double;
}

uint64_t TTIFFEntry::RawValue(size_t index, size_t size) const {
    return FSource->UIntAt(FValuesOffset + index * size, size);
}

int64_t TTIFFEntry::Integer(size_t index) const {
    if (index >= FLength) return 0;
    // The raw value is zero-extended, so the signed types are narrowed first: a signed byte 0xFF
    // becomes -1, not 255.
    const uint64_t value = RawValue(index, SizeOf(FType));
    switch (FType) {
        case SignedByte: return static_cast<int8_t>(value);
        case SignedShort: return static_cast<int16_t>(value);
        case SignedLong: return static_cast<int32_t>(value);
        default: return static_cast<int64_t>(value);
    }
}

double TTIFFEntry::Real(size_t index) const {
    if (index >= FLength) return 0;
    if (FType == Float) return std::bit_cast<float>(static_cast<uint32_t>(RawValue(index, sizeof(float))));
    if (FType == Double) return std::bit_cast<double>(RawValue(index, sizeof(double)));
    // A rational is two longs, so value 1 is made of longs 2 and 3.
    const uint64_t numerator = RawValue(2 * index, kLongSize);
    const uint64_t denominator = RawValue(2 * index + 1, kLongSize);
    return FType == Rational ? Quotient<uint32_t>(numerator, denominator) : Quotient<int32_t>(numerator, denominator);
}

std::string_view TTIFFEntry::Bytes() const {
    // The terminator of a text is not part of the view. The length test keeps an empty text from
    // wrapping below zero.
    const size_t terminator = FType == Ascii && FLength > 0 ? 1 : 0;
    return FSource->Bytes.Sub(FValuesOffset, FLength - terminator).Data();
}

}  // namespace quorio::pdf
