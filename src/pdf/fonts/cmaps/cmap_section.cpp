/*
 * Keeps mappings sorted by code and turns them into a compact stream form and back. AddMapping is
 * the one way in, for callers and for LoadFromStream alike, so each stored target has exactly
 * FTargetSize bytes. The typed getters build on GetMappingToByteArray, and DifferenceSize gives
 * writing and reading the same field width.
 */
#include "pdf/fonts/cmaps/cmap_section.h"

#include "base/byte_reader.h"

namespace quorio::pdf {
namespace {

constexpr size_t kHeaderSize = 12;
constexpr size_t kMaxInputSize = 4;
constexpr size_t kMaxTargetSize = 64;
constexpr size_t kMaxMappings = 65535;

}  // namespace

void TVavezuPDFLibraryCMapSection::AddMapping(uint32_t code, std::string_view target) {
    // A multimap puts an equal key behind those already there, so the earliest target stays in
    // front for lower_bound.
    FMappings.emplace(code, target)->second.resize(FTargetSize);
}

std::string_view TVavezuPDFLibraryCMapSection::GetMappingToByteArray(uint32_t code) const {
    const auto found = FMappings.lower_bound(code);
    return found != FMappings.end() && found->first == code ? std::string_view(found->second) : std::string_view();
}

uint16_t TVavezuPDFLibraryCMapSection::GetMappingToWord(uint32_t code) const {
    ByteReader target(GetMappingToByteArray(code));
    return target.Size() <= sizeof(uint16_t) ? static_cast<uint16_t>(target.UIntBE(target.Size())) : 0;
}

std::u16string TVavezuPDFLibraryCMapSection::GetMappingToWideString(uint32_t code) const {
    ByteReader target(GetMappingToByteArray(code));
    std::u16string text;
    // A lone byte becomes a unit of its own, while in a longer target an odd last byte is left
    // out: three bytes give one unit.
    if (target.Size() == 1) text += static_cast<char16_t>(target.U8());
    while (target.Has(sizeof(char16_t))) text += static_cast<char16_t>(target.U16BE());
    return text;
}

int TVavezuPDFLibraryCMapSection::DifferenceSize() const {
    return static_cast<int>(FInputSize == 1 || FInputSize == 2 ? FInputSize : kMaxInputSize);
}

void TVavezuPDFLibraryCMapSection::SaveToStream(Stream& output) const {
    std::string data;
    for (const size_t field : {FInputSize, FTargetSize, FMappings.size()}) AppendU32LE(data, field);
    uint32_t previous = 0;
    for (const auto& mapping : FMappings) {
        // The map is sorted, so no difference is negative: codes 0x20, 0x41, 0x41 are written as
        // 0x20, 0x21, 0.
        AppendLE(data, mapping.first - previous, DifferenceSize());
        previous = mapping.first;
    }
    for (const auto& mapping : FMappings) data += mapping.second;
    output.Write(data);
}

void TVavezuPDFLibraryCMapSection::LoadFromStream(Stream& input) {
    *this = {};
    const std::string headerBytes = input.ReadUpTo(kHeaderSize);
    ByteReader header(headerBytes);
    const size_t inputSize = header.U32LE();
    const size_t targetSize = header.U32LE();
    const size_t count = header.U32LE();
    if (inputSize > kMaxInputSize || targetSize > kMaxTargetSize || count > kMaxMappings) return;

    *this = {inputSize, targetSize};
    // The sizes must be set by now, as DifferenceSize depends on FInputSize. The limits above keep
    // the body within 65535 * (4 + 64) = 4456380 bytes.
    const std::string body = input.ReadUpTo(count * (DifferenceSize() + targetSize));
    ByteReader differences(body);
    ByteReader targets = differences.From(count * DifferenceSize());
    uint32_t code = 0;
    for (size_t i = 0; i < count; ++i) {
        code += static_cast<uint32_t>(differences.UIntLE(DifferenceSize()));
        AddMapping(code, targets.Take(targetSize));
    }
}

}  // namespace quorio::pdf
