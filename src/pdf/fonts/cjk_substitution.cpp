/*
 * Picks a replacement for a CJK font that is missing. CJKCharsetFromCMapName derives the script
 * from the CMap, or from the character collection where the CMap is an identity one. ChooseCJKFace
 * then names a face, trying the font's name before its PANOSE bytes or flags, and
 * MakeCJKSubstitute looks that face up among the installed fonts and falls back on a general
 * substitution. The tables of name prefixes carry most of the decisions, and the table of Japanese
 * names is read in both directions.
 */
#include "pdf/fonts/cjk_substitution.h"

#include <optional>
#include <span>

#include "base/text.h"
#include "base/unicode.h"
#include "pdf/fonts/cmaps/predefined_cmaps.h"
#include "pdf/fonts/substitution.h"

namespace quorio::pdf {
namespace {

using platform::FontCharset;

// Each script pairs the charset used to ask for installed fonts with its code page. A default
// CJKScript stands for no known script.
constexpr CJKScript kJapanese{FontCharset::ShiftJis, kJapaneseCodePage};
constexpr CJKScript kSimplifiedChinese{FontCharset::Gb2312, kSimplifiedChineseCodePage};
constexpr CJKScript kKorean{FontCharset::Hangul, kKoreanCodePage};
constexpr CJKScript kTraditionalChinese{FontCharset::Big5, kTraditionalChineseCodePage};

// The asterisks make a search match whole names: "*EUC-H*" is found, but "*GBK-EUC-H*" is not, so
// that name goes on to the test for "GB".
constexpr std::string_view kJapaneseCMapNames =
    "*H*V*78-H*78-V*EUC-H*EUC-V*78-EUC-H*78-EUC-V*Ext-H*Ext-V*NWP-H*NWP-V*Add-H*Add-V*Hankaku*Hiragana*Katakana*Roman*"
    "WP-Symbol*";

constexpr std::string_view kMincho = "MS Mincho";
constexpr std::string_view kPMincho = "MS PMincho";
constexpr std::string_view kGothic = "MS Gothic";
constexpr std::string_view kPGothic = "MS PGothic";

/// The face for the fonts whose names begin in a certain way.
struct FaceRule {
    // Compared byte by byte, with case. In kNativeNames it is a whole Japanese name, which
    // InstalledName decodes to look for the face.
    std::string_view Prefix;
    std::string_view Face;
};

// clang-format off
constexpr FaceRule kType1Faces[] = {
    {"HeiseiKakuGo-W5", kGothic}, {"HYGoThic", "Dotum"}, {"STSongStd-Light-Acro", kMincho},
    {"AdobeSongStd-Light", kPMincho}, {"AdobeMingStd-Light", kMincho}, {"KozMinPr6N", kPMincho},
    {"KozGoPr6N", kPGothic}, {"GothicBBB", kPGothic}, {"Ryumin-Light", kMincho}, {"RodinPlus-DB", kPGothic},
    {"MatissePlus-DB", kPMincho}, {"MatissePlus-M", kPMincho}, {"MatissePlus-B", kMincho},
};

// Kept apart from the Type 1 table because the same prefix can lead elsewhere: "MatissePlus-DB"
// gives MS PGothic here and MS PMincho there.
constexpr FaceRule kTrueTypeFaces[] = {
    {"HGPGothicE", kPGothic}, {"HGSSoeiKakupoptai", kPGothic}, {"SimSun", "SimSun"}, {"HYSMyeongJo", "SimSun"},
    {"HGPSoeiKakupoptai", kPMincho}, {"YentiEGP-Medium-SJIS", kPGothic}, {"HGPSoeiPresenceEB", kPMincho},
    {"MS-Mincho", kMincho}, {"MS-PGothic", kPGothic}, {"MS-Gothic", kGothic}, {"Century", kGothic},
    {"Meiryo", kPGothic}, {"RodinPlus-DB", kPGothic}, {"MatissePlus-DB", kPGothic}, {"MatissePlus-M", kPGothic},
    {"MatissePlus-B", kPGothic}, {"HGMaruGothicMPRO", kPMincho}, {"DFKaiShu-SB-Estd-BF", "DFKai-SB"},
    {"PMingLiU", "PMingLiU"},
};
// clang-format on

/// The names that the faces have on a Japanese system, in Shift-JIS.
constexpr FaceRule kNativeNames[] = {
    {"\x82\x6C\x82\x72\x96\xBE\x92\xA9", kMincho},                            // ＭＳ明朝
    {"\x82\x6C\x82\x72 \x96\xBE\x92\xA9", kMincho},                           // ＭＳ 明朝
    {"\x82\x6C\x82\x72\x82\x6F\x96\xBE\x92\xA9", kPMincho},                   // ＭＳＰ明朝
    {"\x82\x6C\x82\x72\x82\x6F \x96\xBE\x92\xA9", kPMincho},                  // ＭＳＰ 明朝
    {"\x82\x6C\x82\x72\x83\x53\x83\x56\x83\x62\x83\x4E", kGothic},            // ＭＳゴシック
    {"\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E", kGothic},           // ＭＳ ゴシック
    {"\x82\x6C\x82\x72\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", kPGothic},   // ＭＳＰゴシック
    {"\x82\x6C\x82\x72\x82\x6F \x83\x53\x83\x56\x83\x62\x83\x4E", kPGothic},  // ＭＳＰ ゴシック
    {"\x8D\xD7\x96\xBE\xE9\x93", "MingLiu"},                                  // 細明體
    {"\x90\x56\x8D\xD7\x96\xBE\xE9\x93", "PMingLiu"},                         // 新細明體
    {"\x95\x57\x9E\xB2\xE9\x93", "DFKai-SB"},                                 // 標楷體
    {"\x91\x76\xE9\x93", "SimSun"},                                           // 宋體
    {"\x90\x56\x91\x76\xE9\x93", "NSimSun"},                                  // 新宋體
};

// The first match wins, so a longer prefix must stand before a shorter one that it begins with.
// Suffixes do no harm: "SimSun,Bold" still matches "SimSun".
std::optional<std::string_view> FaceByPrefix(std::span<const FaceRule> rules, std::string_view fontName) {
    for (const FaceRule& rule : rules) {
        if (fontName.starts_with(rule.Prefix)) return rule.Face;
    }
    return std::nullopt;
}

// A Type 1 font is looked up in its own table alone; the other fonts also try the Shift-JIS names,
// whose bytes are compared undecoded.
std::optional<std::string_view> FaceByName(const MissingCIDFont& font) {
    if (font.Technology == FontTechnology::Type1) return FaceByPrefix(kType1Faces, font.FontName);
    if (font.FontName.starts_with("HGPSoeiKakugothicUB") || font.FontName.starts_with("HGSSoeiKakugothicUB")) {
        constexpr int kBrushFlags = kSerifFlag | kSymbolicFlag | kScriptFlag;
        // All three flags must be set for MS PMincho; serif and script without symbolic still give
        // MS PGothic.
        return (font.Flags & kBrushFlags) == kBrushFlags ? kPMincho : kPGothic;
    }
    const auto face = FaceByPrefix(kTrueTypeFaces, font.FontName);
    return face ? face : FaceByPrefix(kNativeNames, font.FontName);
}

// Reads bytes 0, 1 and 3 of the PANOSE data. Fewer than four bytes, or a family kind other than
// Latin text, give MS Mincho. The bytes 2, 11, x, 0 give MS Gothic, and 2, 2, x, 9 give MS
// PMincho.
std::string_view FaceByPanose(std::string_view panose) {
    constexpr char kLatinText = 2;  // the family kind
    constexpr char kCove = 2;       // serif styles
    constexpr char kNormalSans = 11;
    constexpr char kAny = 0;  // proportions
    constexpr char kMonospaced = 9;
    if (panose.size() < 4 || panose[0] != kLatinText) return kMincho;
    const char serifStyle = panose[1];
    const char proportion = panose[3];
    if (serifStyle == kNormalSans && proportion == kMonospaced) return kPGothic;
    if (serifStyle == kNormalSans && proportion == kAny) return kGothic;
    return serifStyle == kCove && proportion == kMonospaced ? kPMincho : kMincho;
}

std::string_view FaceByFlags(const MissingCIDFont& font) {
    const bool isTrueType = font.Technology == FontTechnology::TrueType;
    const bool isFixed = font.Flags & kFixedPitchFlag;
    if (!(font.Flags & (kSerifFlag | kSymbolicFlag | kScriptFlag))) {
        // The result may point into `font`, so it has to be copied while the font lives, as
        // ChooseCJKFace does.
        return isTrueType && !isFixed && !font.FontName.empty() ? std::string_view(font.FontName) : kMincho;
    }
    // True for a TrueType font without the fixed-pitch flag, and for a font of another technology
    // with it.
    const bool takesProportional = isTrueType != isFixed;
    // The serif flag outweighs the symbolic one: a font with both gets a Mincho face.
    if ((font.Flags & kSymbolicFlag) && !(font.Flags & kSerifFlag)) return takesProportional ? kPGothic : kGothic;
    return takesProportional ? kPMincho : kMincho;
}

/// The name under which a face is installed, in English or in Japanese.
std::optional<std::string> InstalledName(const std::string& faceName, FontCharset charset) {
    // The name as given is tried first. For "MS Mincho" the loop then tries the Japanese spellings
    // without and with a space, and returns the one that is installed, in UTF-8.
    if (platform::IsFontFamilyInstalled(faceName, charset)) return faceName;
    for (const FaceRule& native : kNativeNames) {
        if (!faceName.starts_with(native.Face)) continue;
        std::string name = Utf16ToUtf8(DecodeCodePage(native.Prefix, kJapaneseCodePage));
        if (platform::IsFontFamilyInstalled(name, charset)) return name;
    }
    return std::nullopt;
}

// The prefixes end before the supplement number, so "Adobe-Japan1-2" and "Adobe-Japan1-6" are the
// same script.
CJKScript ScriptOfCollection(std::string_view cidSystemInfo) {
    if (cidSystemInfo.starts_with("Adobe-Japan1-")) return kJapanese;
    if (cidSystemInfo.starts_with("Adobe-GB1-")) return kSimplifiedChinese;
    if (cidSystemInfo.starts_with("Adobe-Korea1-")) return kKorean;
    return cidSystemInfo.starts_with("Adobe-CNS1-") ? kTraditionalChinese : CJKScript{};
}

}  // namespace

// Looks for telling parts of the name, Japanese first: "90ms-RKSJ-H" is Japanese, "UniGB-UCS2-H"
// simplified Chinese, "KSCms-UHC-H" Korean and "ETen-B5-H" traditional Chinese. An identity CMap
// says nothing of the script, so there the collection decides.
CJKScript CJKCharsetFromCMapName(std::string_view cmapName, std::string_view cidSystemInfo) {
    const auto has = [&](std::string_view part) { return Contains(cmapName, part); };
    if (has("JIS") || has("RKSJ") || Contains(kJapaneseCMapNames, "*" + std::string(cmapName) + "*")) return kJapanese;
    if (has("GB")) return kSimplifiedChinese;
    if (has("KSC") || has("UniKS")) return kKorean;
    if (has("B5") || has("CNS")) return kTraditionalChinese;
    return cmapName.starts_with("Identity-") ? ScriptOfCollection(cidSystemInfo) : CJKScript{};
}

std::string ChooseCJKFace(const MissingCIDFont& font) {
    if (const auto face = FaceByName(font)) return std::string(*face);
    // PANOSE data that is present but too short still keeps the flags from being asked.
    return std::string(font.Panose.empty() ? FaceByFlags(font) : FaceByPanose(font.Panose));
}

platform::TFont MakeCJKSubstitute(const MissingCIDFont& font, const std::string& faceName) {
    const std::string& name = font.FontName;
    const bool isBoldItalic = name.ends_with(",BoldItalic");
    const bool isSurelyJapanese =
        font.Technology == FontTechnology::TrueType && name.starts_with("MS-Mincho") && faceName == kMincho;

    platform::TFont substitute;
    // ",BoldItalic" ends neither in ",Bold" nor in ",Italic", so it needs its own test to set both
    // styles.
    substitute.Style = {isBoldItalic || name.ends_with(",Bold"), isBoldItalic || name.ends_with(",Italic")};
    // Set before the lookup below, which asks for fonts of this charset. A TrueType MS-Mincho that
    // keeps its face overrides the charset it came with.
    substitute.Charset = isSurelyJapanese ? FontCharset::ShiftJis : font.Charset;
    if (const auto installed = InstalledName(faceName, substitute.Charset)) {
        substitute.Name = *installed;
    } else if (!platform::GetInstalledFontFamilies(substitute.Charset).empty()) {
        // Reached when the face is missing but the charset has other fonts. Where it has none, the
        // name stays at its default.
        SubstituteFontByName(name, {.Flags = font.Flags}, substitute);
    }
    return substitute;
}

// Turns the four CourierStd names into the comma form of the style and compares them whole, so
// "CourierStd-Bold" gives "Courier,Bold". For DFKaiShu a subset tag is taken off first and a
// prefix is enough. Other names come back unchanged.
std::string IdentityFontName(const MissingCIDFont& font) {
    const std::string& name = font.FontName;
    if (name == "CourierStd") return "Courier";
    if (name == "CourierStd-Bold") return "Courier,Bold";
    if (name == "CourierStd-Oblique") return "Courier,Italic";
    if (name == "CourierStd-BoldOblique") return "Courier,BoldItalic";
    const bool isKaiShu = font.Technology == FontTechnology::TrueType && WithoutSubsetTag(name).starts_with("DFKaiShu");
    return isKaiShu ? "DFKai-SB" : name;
}

}  // namespace quorio::pdf
