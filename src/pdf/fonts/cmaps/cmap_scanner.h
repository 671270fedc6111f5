// The syntax of CMap text.
//
// A CMap is a PostScript program in form, but all that matters in it are blocks of entries:
//
//     2 beginbfrange   <20> <7E> <0020>   <80> <81> [<20AC> <00660069>]   endbfrange
//
// The scanner hands out those entries, and leaves it to its callers how strict to be about them.

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorio::pdf {

enum class CMapBlock {
    Codespace,  ///< codespacerange
    Text,       ///< bfchar and bfrange
    CID,        ///< cidchar and cidrange
};

/// A range of codes with its target. A single code is a range of one, and so is each item of an array target.
struct CMapEntry {
    CMapBlock Kind = CMapBlock::Codespace;
    std::optional<uint32_t> First;  ///< nothing for a token that is no number
    std::optional<uint32_t> Last;
    std::string_view Target;        ///< the token as it is written
    bool IsSingleByte = false;      ///< the first code is written as two hexadecimal digits
    int CodeLength = 0;             ///< the bytes that the first code is written in; 0 when it is not hexadecimal
    bool HasOneCodeLength = false;  ///< both codes are written with the same number of digits
    bool IsAnnounced = false;       ///< it follows "begincmap" and is within the count that its block begins with
};

struct CMapHeader {
    std::string_view Type;    ///< the value of /CMapType
    std::string_view Parent;  ///< the name before "usecmap", without its slash
};

/// Calls `visit` for each entry up to "endcmap", and passes on what it throws. The views of the entries and of the
/// header point into `text`. Text that breaks the syntax is passed over; nothing else throws.
CMapHeader ScanCMap(std::string_view text, const std::function<void(const CMapEntry&)>& visit);

bool IsHexToken(std::string_view token);

/// The low 32 bits of a token like "<00FF>" or "255"; nothing for anything else.
std::optional<uint32_t> ParseCode(std::string_view token);

/// One unit for each four digits of a hexadecimal token; digits that are left over are ignored.
std::optional<std::u16string> ParseHexUnits(std::string_view token);

}  // namespace quorio::pdf
