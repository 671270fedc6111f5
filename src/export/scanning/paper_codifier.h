// The sheets of paper that scanning knows: by name, by size, by their index here, and by their TWAIN size code.

#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "image/core/paper_formats.h"

namespace quorio {

using TPaperInfo = TPaperFormat;

struct TPaperCodifier {
    static constexpr std::array<TPaperInfo, 14> Formato{{
        {"A0", 33.11, 46.81},
        {"A1", 23.39, 33.11},
        {"A2", 16.54, 23.39},
        {"A3", 11.69, 16.54},
        {"A4", 8.27, 11.69},
        {"A5", 5.84, 8.27},
        {"A6", 4.13, 5.84},
        {"Letter", 8.5, 11.0},
        {"Legal", 8.5, 14.0},
        {"Executive", 7.25, 10.5},
        {"Ledger", 17.0, 11.0},
        {"Statement", 5.5, 8.5},
        {"B4", 10.11, 13.93},
        {"B5", 7.16, 10.11},
    }};
    static constexpr int TotaleFormati = Formato.size();

    /// Case counts.
    static std::optional<TPaperInfo> NameToInfo(std::string_view name);

    /// The index in `Formato`; 0, which is also that of A0, when there is no such format.
    static int NameToCode(std::string_view name);
    static int SizeToCode(double width, double height);

    /// Throws `ERangeError` "Range check error" for an index outside `Formato`.
    static TPaperInfo CodeToInfo(int code);

    /// A text that lasts as long as the program; empty for an unknown code. Ledger is spelt "LEDEGER".
    static std::string_view TwainCodeToName(int twainCode);

    /// Case is ignored; -1 for an unknown name.
    static int NameToTwainCode(std::string_view name);
};

}  // namespace quorio
