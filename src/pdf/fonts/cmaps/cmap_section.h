// Explicit mappings from codes of one size to byte strings of one size: how a font that is being written remembers
// the bytes that show each character.

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/stream.h"

namespace quorio::pdf {

class TVavezuPDFLibraryCMapSection {
public:
    TVavezuPDFLibraryCMapSection() = default;
    TVavezuPDFLibraryCMapSection(size_t inputSize, size_t targetSize)
        : FInputSize(inputSize), FTargetSize(targetSize) {}

    size_t InputSize() const { return FInputSize; }
    size_t TargetSize() const { return FTargetSize; }

    /// A code may be added again, but its first target stays the one that is found. A target is cut, or filled up
    /// with zeros, to the section's target size.
    void AddMapping(uint32_t code, std::string_view target);
    bool ContainsCode(uint32_t code) const { return FMappings.contains(code); }

    /// The target as it is, as a number of one or two bytes, or as UTF-16 text; empty or 0 for an absent code.
    std::string_view GetMappingToByteArray(uint32_t code) const;
    uint16_t GetMappingToWord(uint32_t code) const;
    std::u16string GetMappingToWideString(uint32_t code) const;

    /// Sizes, count, codes as differences, targets; little-endian. Passes on what `output` throws.
    void SaveToStream(Stream& output) const;

    /// A header with impossible sizes leaves the section empty; data that ends too soon throws `EReadError`, and
    /// leaves the mappings read until then. Passes on what `input` throws.
    void LoadFromStream(Stream& input);

private:
    int DifferenceSize() const;

    size_t FInputSize = 0;
    size_t FTargetSize = 0;
    std::multimap<uint32_t, std::string> FMappings;
};

}  // namespace quorio::pdf
