// How a caller asks for an installed font: by family name, style and Windows character set.
//
// Documents name the fonts of the machines they were made on. So the usual Windows families ("Arial", "Times New
// Roman", "MS Mincho") count as installed wherever a free TrueType face can stand in for them.

#pragma once

#include <string>
#include <vector>

namespace quorio::platform {

/// The scripts that a face must cover, under their Windows numbers.
enum class FontCharset {
    Ansi = 0,
    Default = 1,
    Symbol = 2,
    ShiftJis = 128,
    Hangul = 129,
    Johab = 130,
    Gb2312 = 134,
    Big5 = 136,
    Greek = 161,
    Turkish = 162,
    Vietnamese = 163,
    Hebrew = 177,
    Arabic = 178,
    Baltic = 186,
    Russian = 204,
    Thai = 222,
    EastEurope = 238,
    Oem = 255,
};

struct FontStyle {
    bool Bold = false;
    bool Italic = false;

    bool operator==(const FontStyle&) const = default;
};

struct TFont {
    std::string Name = "Arial";
    FontStyle Style;
    FontCharset Charset = FontCharset::Default;

    bool operator==(const TFont&) const = default;
};

/// The names of the families that cover a character set, in UTF-8 and in byte order; all of them for `Default`,
/// `Symbol` and a number that names no set. The list is made on the first call for its number and then kept,
/// unchanged, for the life of the process: each number that a caller brings keeps a list of its own.
const std::vector<std::string>& GetInstalledFontFamilies(FontCharset charset);

/// Whether that list holds exactly this name.
bool IsFontFamilyInstalled(const std::string& name, FontCharset charset = FontCharset::Default);

}  // namespace quorio::platform
