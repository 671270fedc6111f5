// The sheets of paper that an image can be made for, or snapped to.

#pragma once

#include <array>
#include <string_view>

namespace quorio {

/// `Name` is borrowed: in the tables it views a text that lasts as long as the program.
struct TPaperFormat {
    std::string_view Name;
    double Width;   ///< in inches
    double Height;  ///< in inches

    /// Both throw `EIntOverflow` for a resolution at which a side has more pixels than an `int` counts.
    int PixelWidth(int dpi) const;
    int PixelHeight(int dpi) const;
};

inline constexpr std::array<TPaperFormat, 11> kPaperFormats{{
    {"A6", 4.13, 5.84},
    {"A5", 5.84, 8.27},
    {"A4", 8.27, 11.69},
    {"A3", 11.69, 16.54},
    {"A2", 16.54, 23.39},
    {"A1", 23.39, 33.11},
    {"A0", 33.11, 46.81},
    {"Statement", 5.5, 8.5},
    {"Letter", 8.5, 11.0},
    {"Legal", 8.5, 14.0},
    {"Ledger", 11.0, 17.0},
}};

/// The entry of `kPaperFormats` of that name, whatever its case; null when there is none.
const TPaperFormat* FindPaperFormat(std::string_view name);

}  // namespace quorio
