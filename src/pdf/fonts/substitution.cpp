/*
 * Turns the name and descriptor of a font that is not embedded into a face name and a style, and
 * sorts names into the fourteen standard fonts. Both jobs clean the name and look it up in one
 * table of aliases. SubstituteFontByName then brings the name into the form "Family,Style", cuts
 * the style off, looks for an installed family and falls back on one of three general faces. The
 * descriptor comes last and can add bold, italic and narrowness, but never takes bold or italic
 * away.
 */
#include "pdf/fonts/substitution.h"

#include <algorithm>

#include "base/text.h"

namespace quorio::pdf {
namespace {

using platform::FontStyle;
using platform::TFont;

constexpr size_t kSubsetTagLength = std::string_view("ABCDEF+").size();

struct StandardAliases {
    std::string_view Substitute;
    std::string_view Aliases;  ///< each ended by "*"; the tail of one matches too
};

// Row n - 1 belongs to the StandardFontIndex of value n, so the rows must stay in the order of
// that enumeration. The "*" after each alias keeps "Courier" from matching "Courier-Bold".
constexpr StandardAliases kStandardFontAliases[kStandardFontCount] = {
    {"CourierNew", "Courier*CourierNew*CourierNewPS*"},
    {"CourierNew,Bold",
     "Courier-Bold*Courier,Bold*CourierNew-Bold*CourierNew,Bold*CourierNewPS,Bold*CourierNewPS,BoldMT,Bold*"
     "CourierNewPS-Bold*"},
    {"CourierNew,BoldItalic",
     "Courier-BoldOblique*Courier,BoldItalic*CourierNew-BoldItalic*CourierNew,BoldItalic*CourierNewPS-BoldItalic*"},
    {"CourierNew,Italic",
     "Courier-Oblique*Courier,Italic*CourierNew-Italic*CourierNew,Italic*CourierNewPS-Italic*"
     "CourierNewPS,ItalicMT,Italic*"},
    {"Arial", "Helvetica*Arial*ArialMT*HelveticaNeue-Roman*HelveticaNeue-UltraLight*"},
    {"Arial,Bold", "Helvetica-Bold*Arial,BoldMT,Bold*Helvetica,Bold*Arial-Bold*Arial,Bold*HelveticaNeue,Bold*"},
    {"Arial,BoldItalic",
     "Helvetica-BoldOblique*Helvetica-BoldItalic*Helvetica,BoldItalic*Arial-BoldItalic*Arial,BoldItalic*"},
    {"Arial,Italic", "Helvetica-Oblique*Helvetica-Italic*Helvetica,Italic*Arial-Italic*Arial,Italic*"},
    {"TimesNewRoman", "Times-Roman*TimesNewRoman*TimesNewRomanPS*"},
    {"TimesNewRoman,Bold",
     "Times-Bold*TimesNewRoman-Bold*TimesNewRoman,Bold*TimesNewRomanPS-Bold*TimesNewRomanPS,Bold*"},
    {"TimesNewRoman,Italic", "Times-Italic*TimesNewRoman-Italic*TimesNewRoman,Italic*TimesNewRomanPS-Italic*"},
    {"TimesNewRoman,BoldItalic",
     "Times-BoldItalic*TimesNewRoman-BoldItalic*TimesNewRoman,BoldItalic*TimesNewRomanPS-BoldItalic*"},
    {"Symbol", "Symbol*"},
    {"ZapfDingbats", "ZapfDingbats*"},
};

constexpr std::pair<std::string_view, std::string_view> kStyleSuffixes[] = {
    {"-Bold", ",Bold"},      {"-Medium", ",Bold"},           {"-Italic", ",Italic"},          {"-It", ",Italic"},
    {"-Oblique", ",Italic"}, {"-BoldItalic", ",BoldItalic"}, {"-BoldOblique", ",BoldItalic"},
};

// Both a test and an edit: the name is shortened only when the result is true, so callers can
// chain cuts.
bool CutSuffix(std::string& name, std::string_view suffix) {
    if (!name.ends_with(suffix)) return false;
    name.resize(name.size() - suffix.size());
    return true;
}

// The row for bold Arial lists "Arial-Bold" but not "Arial-BoldMT", which is found only once the
// mark is cut.
std::string WithoutVendorMark(std::string_view fontName) {
    constexpr std::string_view kInnerMark = "MT-";
    std::string name(fontName);
    CutSuffix(name, "MT");
    if (const size_t mark = name.find(kInnerMark); mark != std::string::npos) name.erase(mark, kInnerMark.size());
    return name;
}

// Rows are tried from the last, so a tail that several rows share goes to the one furthest down:
// "Italic" gives TimesBoldItalic, not TimesItalic. An empty name would search for "*" alone, which
// every row contains, hence the test for it.
StandardFontIndex LastRowWith(const std::string& name) {
    for (int row = kStandardFontCount; row > 0 && !name.empty(); --row) {
        if (Contains(kStandardFontAliases[row - 1].Aliases, name + "*")) return static_cast<StandardFontIndex>(row);
    }
    return StandardFontIndex::None;
}

/// The name without the vendor's mark and without a subset tag of capitals.
std::string BareName(std::string_view fontName) {
    std::string name = WithoutVendorMark(fontName);
    const auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
    // HasSubsetTag looks only for a "+" in the seventh place. Here the six characters before it
    // must be capitals too, so "Family+Two" is not taken for a tagged name.
    if (HasSubsetTag(name) && std::all_of(name.begin(), name.begin() + kSubsetTagLength - 1, isCapital)) {
        name.erase(0, kSubsetTagLength);
    }
    return name;
}

/// The name in the form "Family,Style", without hyphens.
std::string NormalisedName(std::string_view fontName) {
    // "ABCDEF+Arial-BoldMT" becomes "Arial-Bold" here, is found in the sixth row and leaves as
    // "Arial,Bold". A name outside the table, such as "Garamond-BoldItalic", gets its comma from
    // the suffixes below.
    std::string name = BareName(fontName);
    if (const auto standard = LastRowWith(name); standard != StandardFontIndex::None) {
        name = StandardFontSubstitute(standard);
    }
    name = name.substr(0, name.find('+'));
    // The suffixes are known by their hyphens, so this must come before the hyphens are removed.
    // At most one pair applies, since "-BoldItalic" does not end in "-Italic".
    for (const auto& [suffix, replacement] : kStyleSuffixes) {
        if (name.ends_with(suffix)) name = ReplaceAll(name, suffix, replacement);
    }
    return ReplaceAll(ReplaceAll(name, ",Bold,Bold", ",Bold"), "-", "");
}

FontStyle CutStyle(std::string& name) {
    // The members are set in order, each cutting the name as it goes. Neither cut touches
    // ",BoldItalic", because no comma stands before its "Italic"; that is left for the next line.
    const FontStyle style{.Bold = CutSuffix(name, ",Bold"), .Italic = CutSuffix(name, ",Italic")};
    return CutSuffix(name, ",BoldItalic") ? FontStyle{true, true} : style;
}

// NormalisedName has removed the hyphens from the name looked for, so an installed "Times New
// Roman" can equal "TimesNewRoman" only in this form.
std::string CompactForm(std::string family) {
    std::erase_if(family, [](char c) { return c == ' ' || c == '-'; });
    return family;
}

/// Looks for an installed family of that name and makes it the face.
bool TakeFamily(std::string name, FontStyle style, TFont& font) {
    // Takes the first match in the order of the installed list, and leaves `font` untouched when
    // there is none. Comparing first letters spares most families the compact copy.
    const auto takeFirst = [&](const auto& matches) {
        for (const std::string& family : platform::GetInstalledFontFamilies(platform::FontCharset::Default)) {
            if (family[0] != name[0] || !matches(family, CompactForm(family))) continue;
            font.Name = family;
            font.Style = style;
            return true;
        }
        return false;
    };
    const auto hasStyleInName = [&](const std::string&, const std::string& compact) {
        return (style.Bold && compact == name + "Bold") || (style.Italic && compact == name + "Italic");
    };
    const auto isNamed = [&](const std::string& family, const std::string& compact) {
        return family == name || compact == name;
    };
    const auto isNamedOrItsItalic = [&](const std::string& family, const std::string& compact) {
        return isNamed(family, compact) || family + "Italic" == name;
    };

    // A family that carries the style in its own name is preferred: bold "Foo" takes "Foo Bold"
    // before plain "Foo".
    if (takeFirst(hasStyleInName)) return true;
    if (takeFirst(isNamedOrItsItalic)) {
        if (font.Name + "Italic" == name) font.Style.Italic = true;
        return true;
    }
    // The lambdas hold `name` by reference, so this last pass compares the shortened name:
    // "FooRegular" now finds "Foo".
    return CutSuffix(name, "Regular") && takeFirst(isNamed);
}

bool HasAnyOf(std::string_view lowerName, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return Contains(lowerName, word); });
}

/// The general face for a name that no installed family answers. Words of the name outweigh the descriptor's flags,
/// which writers set carelessly.
std::string GeneralFace(std::string_view lowerName, int flags) {
    const bool isSansByName = Contains(lowerName, "sans");
    const bool isSerifByName = (Contains(lowerName, "serif") && !isSansByName) || Contains(lowerName, "times");
    // "Monotype" is a foundry, not a kind of face.
    const bool isFixedByName = (Contains(lowerName, "mono") && !Contains(lowerName, "monotype")) ||
                               HasAnyOf(lowerName, {"courier", "typewriter"});
    // One telling word silences the flags altogether: "opensans" with the serif flag still gives
    // Arial. Among words, a typewriter one outweighs "sans".
    const bool isNamed = isSansByName || isSerifByName || isFixedByName;
    if (isSerifByName || (!isNamed && (flags & kSerifFlag))) return "Times New Roman";
    if (isFixedByName || (!isNamed && (flags & kFixedPitchFlag))) return "Courier New";
    return "Arial";
}

}  // namespace

bool HasSubsetTag(std::string_view fontName) {
    return fontName.size() > kSubsetTagLength && fontName[kSubsetTagLength - 1] == '+';
}

std::string_view WithoutSubsetTag(std::string_view fontName) {
    return fontName.substr(HasSubsetTag(fontName) ? kSubsetTagLength : 0);
}

// A subset tag is not removed here, so "ABCDEF+Arial" matches nothing; a caller with a tagged name
// has to strip it first.
StandardFontIndex MatchStandardFontAlias(std::string_view fontName) {
    return LastRowWith(WithoutVendorMark(fontName));
}

StandardFontIndex MatchPostScriptStandardFont(std::string_view fontName) {
    const std::string name = BareName(fontName);
    const StandardFontIndex font = LastRowWith(name);
    // `None` has to leave here, as GetStandardFontMetrics throws for it.
    if (font == StandardFontIndex::None || font == StandardFontIndex::Symbol ||
        font == StandardFontIndex::ZapfDingbats) {
        return StandardFontIndex::None;
    }
    const std::string_view ownName = GetStandardFontMetrics(font).Name;
    const std::string_view family = ownName.substr(0, ownName.find('-'));
    // "Helvetica,Bold" and "Helvetica-Bold" both give "Helvetica". Comparing families also drops
    // names that matched only as a tail, such as "Bold", which the table puts under Times.
    const std::string_view named = std::string_view(name).substr(0, name.find_first_of(",-"));
    const bool isCourierNew = family == "Courier" && (named == "CourierNew" || named == "CourierNewPS");
    return named == family || isCourierNew ? font : StandardFontIndex::None;
}

std::string_view StandardFontSubstitute(StandardFontIndex font) {
    return font == StandardFontIndex::None ? "" : kStandardFontAliases[static_cast<int>(font) - 1].Substitute;
}

void SubstituteFontByName(std::string_view fontName, const FaceDescription& description, TFont& font) {
    constexpr double kBoldWeight = 600;
    constexpr std::string_view kGeneralSans = "Arial";
    constexpr std::string_view kNarrowSans = "Arial Narrow";

    std::string name = NormalisedName(fontName);
    FontStyle style = CutStyle(name);
    // Taken after the style is cut, so it holds only the words left in the family name.
    const std::string lowerName = LowerCase(name);
    if (!TakeFamily(name, style, font)) {
        font.Name = GeneralFace(lowerName, description.Flags);
        font.Style = {.Bold = style.Bold || HasAnyOf(lowerName, {"bold", "heavy"}) || lowerName.ends_with("demi"),
                      .Italic = style.Italic || HasAnyOf(lowerName, {"italic", "oblique"})};
    }
    font.Style.Bold |= (description.Flags & kForceBoldFlag) != 0 || description.Weight >= kBoldWeight;
    font.Style.Italic |= (description.Flags & kItalicFlag) != 0;
    const bool isNarrow = description.IsNarrow || HasAnyOf(lowerName, {"narrow", "condensed"});
    // A condensed "Univers-Condensed" of weight 700 with no flags and no installed family ends as
    // Arial by GeneralFace, bold by its weight, and here as Arial Narrow.
    if (isNarrow && font.Name == kGeneralSans) font.Name = kNarrowSans;
}

}  // namespace quorio::pdf
