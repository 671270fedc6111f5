#include "platform/fonts/font_catalogue.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <tuple>

#include "base/files.h"
#include "base/text.h"

namespace quorio::platform {
namespace {

/// Windows families, and the free ones that stand in for them, the best first.
struct StandIn {
    std::string_view Names;
    // Tried from left to right: the first family with a suitable face wins, even where a later one
    // has a face nearer to the style.
    std::string_view Families;
};

constexpr std::string_view kGeneralFamilies = "Liberation Sans,DejaVu Sans,Droid Sans Fallback";

// A name belongs in one row only, since the search stops at the first row that holds it.
constexpr StandIn kStandIns[] = {
    {"Arial,Microsoft Sans Serif,Segoe UI,Tahoma,Trebuchet MS", "Liberation Sans,Arimo,DejaVu Sans"},
    {"Arial Narrow", "Liberation Sans Narrow,Nimbus Sans Narrow,Liberation Sans"},
    {"Calibri", "Carlito,Liberation Sans"},
    {"Verdana,Lucida Sans Unicode,Arial Unicode MS,Symbol", "DejaVu Sans,Liberation Sans"},
    {"Times New Roman,Georgia,Garamond,Book Antiqua,Palatino Linotype", "Liberation Serif,Tinos,DejaVu Serif"},
    {"Cambria", "Caladea,Liberation Serif"},
    {"Courier New", "Liberation Mono,Cousine,DejaVu Sans Mono"},
    {"Consolas,Lucida Console", "DejaVu Sans Mono,Liberation Mono"},
    {"MS Gothic,MS PGothic,Meiryo", "IPAGothic,Droid Sans Fallback"},
    {"MS Mincho,MS PMincho", "IPAMincho,Droid Sans Fallback"},
    {"SimSun,NSimSun,SimHei,MingLiu,MingLiU,PMingLiu,PMingLiU,DFKai-SB", "Droid Sans Fallback"},
    {"Dotum,Gulim,Batang", "NanumGothic,Droid Sans Fallback"},
};

// Debian keeps the edition of this font that has the Korean syllables out of fontconfig's sight.
constexpr char kHangulFontPath[] = "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf";
// The same name as in the rows above, so that they lead to this file as well.
constexpr char kHangulFontFamily[] = "Droid Sans Fallback";
constexpr char32_t kFirstHangulSyllable = 0xAC00;
constexpr char32_t kLastHangulSyllable = 0xD7A3;

/// A character that only faces made for the character set have; 0 where any face will do.
char32_t TellingCharacter(FontCharset charset) {
    switch (charset) {
        case FontCharset::ShiftJis: return U'あ';
        case FontCharset::Hangul:
        case FontCharset::Johab: return U'한';
        case FontCharset::Gb2312: return U'汉';
        case FontCharset::Big5: return U'體';
        case FontCharset::Greek: return U'ά';
        case FontCharset::Turkish: return U'ğ';
        case FontCharset::Vietnamese: return U'ơ';
        case FontCharset::Hebrew: return U'\u05D0';
        case FontCharset::Arabic: return U'\u0627';
        case FontCharset::Baltic: return U'ų';
        case FontCharset::Russian: return U'Ж';
        case FontCharset::Thai: return U'ก';
        case FontCharset::EastEurope: return U'ř';
        case FontCharset::Ansi:
        case FontCharset::Oem: return U'é';
        default: return 0;
    }
}

/// The characters that a face has. It is a copy, so that nothing of fontconfig's stays open behind the host's back.
class Coverage {
public:
    Coverage() = default;

    // fontconfig gives the pages in ascending order, and Has relies on that for its binary search.
    // `next` is fontconfig's place in the walk and must be passed on untouched.
    explicit Coverage(const FcCharSet* characters) {
        Page page;
        FcChar32 next = 0;
        for (page.First = FcCharSetFirstPage(characters, page.Bits, &next); page.First != FC_CHARSET_DONE;
             page.First = FcCharSetNextPage(characters, page.Bits, &next)) {
            FPages.push_back(page);
        }
    }

    bool Has(char32_t character) const {
        // U+05D0 lies at position 208 of the page that starts at U+0500, which is bit 16 of word
        // 6.
        const FcChar32 position = character % kPageSize;
        const FcChar32 first = character - position;
        const auto page =
            std::partition_point(FPages.begin(), FPages.end(), [&](const Page& each) { return each.First < first; });
        // The search gives the first page that does not start earlier, which may be a later one
        // when the character's own page is absent; hence the comparison. The remainder is taken
        // before the shift, and the shift before the mask.
        return page != FPages.end() && page->First == first &&
               page->Bits[position / kWordBits] >> position % kWordBits & 1;
    }

private:
    static constexpr FcChar32 kWordBits = 32;
    static constexpr FcChar32 kPageSize = FC_CHARSET_MAP_SIZE * kWordBits;

    struct Page {
        FcChar32 First;
        FcChar32 Bits[FC_CHARSET_MAP_SIZE];
    };

    std::vector<Page> FPages;
};

// Callers get the address of `File`, so an entry must not move once its list has been given out.
struct Entry {
    FontFile File;
    std::vector<std::string> Families;  ///< all the names that it goes by
    int Weight = FC_WEIGHT_REGULAR;
    int Width = FC_WIDTH_NORMAL;
    bool IsTrueType = true;
    Coverage Characters;

    // 0 stands for no demand, so every face meets it.
    bool Has(char32_t character) const { return character == 0 || Characters.Has(character); }

    bool IsOf(std::string_view family) const {
        return std::any_of(Families.begin(), Families.end(), [&](const auto& own) { return SameText(own, family); });
    }
};

}  // namespace

// Outside the unnamed namespace because the public functions take and return it.
struct FontList {
    std::vector<Entry> Entries;
};

namespace {

std::vector<std::string> Texts(const FcPattern* font, const char* property) {
    std::vector<std::string> texts;
    FcChar8* text = nullptr;
    // A property can have several values, such as a family name in several languages. The strings
    // belong to the pattern and are copied.
    for (int i = 0; FcPatternGetString(font, property, i, &text) == FcResultMatch; ++i) {
        texts.emplace_back(reinterpret_cast<const char*>(text));
    }
    return texts;
}

int Number(const FcPattern* font, const char* property, int number) {
    // fontconfig writes only when it finds a value of this type, so otherwise the default passed
    // in `number` is returned.
    FcPatternGetInteger(font, property, 0, &number);
    return number;
}

/// Whether the file is of the kind that can be parsed and embedded as it is.
bool IsPlainOpenTypeFile(const std::string& path) {
    const std::string name = LowerCase(path);
    return name.ends_with(".ttf") || name.ends_with(".otf") || name.ends_with(".ttc") || name.ends_with(".otc");
}

void AddListedFont(std::vector<Entry>& entries, const FcPattern* font) {
    constexpr int kLastCollectionIndex = 0xFFFF;  // above it are the instances of variable fonts
    const auto paths = Texts(font, FC_FILE);
    const auto families = Texts(font, FC_FAMILY);
    const int index = Number(font, FC_INDEX, 0);
    FcCharSet* characters = nullptr;
    // fontconfig keeps the number of a named instance in the upper 16 bits: 0x10000 is the first
    // instance of face 0 and is left out, while face 3 of a collection is kept.
    if (paths.empty() || families.empty() || !IsPlainOpenTypeFile(paths[0]) || index > kLastCollectionIndex) return;
    // The set still belongs to the pattern, so it is not destroyed here. A font without one is
    // left out, since nothing could tell which characters it has.
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch) return;

    const int weight = Number(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
    // Demibold and heavier count as bold, and oblique counts as italic.
    const FontStyle style{weight >= FC_WEIGHT_DEMIBOLD, Number(font, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN};
    entries.push_back({.File = {paths[0], index, families[0], style},
                       .Families = families,
                       .Weight = weight,
                       .Width = Number(font, FC_WIDTH, FC_WIDTH_NORMAL),
                       .IsTrueType = Texts(font, FC_FONTFORMAT) == std::vector<std::string>{"TrueType"},
                       .Characters = Coverage(characters)});
}

void AddHangulFont(std::vector<Entry>& entries) {
    if (!FileExists(kHangulFontPath)) return;
    const std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)> syllables(FcCharSetCreate(), FcCharSetDestroy);
    // Only the 11172 syllables are claimed, so a request for a character outside them passes this
    // entry by.
    for (char32_t syllable = kFirstHangulSyllable; syllable <= kLastHangulSyllable; ++syllable) {
        FcCharSetAddChar(syllables.get(), syllable);
    }
    entries.push_back({.File = {kHangulFontPath, 0, kHangulFontFamily, {}},
                       .Families = {kHangulFontFamily},
                       .Characters = Coverage(syllables.get())});
}

std::vector<Entry> ListFonts(const FcFontSet* fonts) {
    std::vector<Entry> entries;
    for (int i = 0; fonts && i < fonts->nfont; ++i) AddListedFont(entries, fonts->fonts[i]);
    // BestFace keeps the first of equally near faces, so a fixed order makes its choice
    // independent of the order in which fontconfig lists the files.
    std::sort(entries.begin(), entries.end(), [](const Entry& left, const Entry& right) {
        return std::tie(left.File.Path, left.File.Index) < std::tie(right.File.Path, right.File.Index);
    });
    return entries;
}

/// The entries that a choice may fall on.
struct Candidates {
    const FontList& Fonts;
    std::span<const FontFile* const> PassedOver;

    bool Allow(const Entry& entry) const {
        // Compares addresses, not contents: a file counts as passed over only if its pointer came
        // from this same list.
        return std::find(PassedOver.begin(), PassedOver.end(), &entry.File) == PassedOver.end();
    }
};

/// The face nearest to the style among those of a family, or of all families, that have the character.
const Entry* BestFace(const Candidates& candidates, std::string_view family, FontStyle style, char32_t character) {
    // Compared from left to right, so an earlier item outweighs all later ones: TrueType outlines,
    // then normal width, then slant, then weight. When upright bold (200) is wanted, an upright
    // demibold (180) beats an upright regular (80), but even that regular beats a bold italic.
    const auto distance = [&](const Entry& entry) {
        const int weight = style.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
        return std::tuple(!entry.IsTrueType, std::abs(entry.Width - FC_WIDTH_NORMAL),
                          entry.File.Style.Italic != style.Italic, std::abs(entry.Weight - weight));
    };
    const Entry* best = nullptr;
    for (const Entry& entry : candidates.Fonts.Entries) {
        // An empty family admits all families.
        if ((!family.empty() && !entry.IsOf(family)) || !entry.Has(character) || !candidates.Allow(entry)) continue;
        if (!best || distance(entry) < distance(*best)) best = &entry;
    }
    return best;
}

// Settles for the first family that has a suitable face, without comparing styles across families.
const Entry* FirstFaceOf(const Candidates& candidates, std::string_view families, FontStyle style, char32_t character) {
    for (const std::string_view family : Split(families, ',')) {
        if (const Entry* entry = BestFace(candidates, family, style, character)) return entry;
    }
    return nullptr;
}

/// A face of the named family or of a stand-in for it.
const Entry* NamedFace(const Candidates& candidates, const TFont& font, char32_t character) {
    if (font.Name.empty()) return nullptr;
    if (const Entry* entry = BestFace(candidates, font.Name, font.Style, character)) return entry;
    for (const StandIn& standIn : kStandIns) {
        for (const std::string_view name : Split(standIn.Names, ',')) {
            if (SameText(name, font.Name)) return FirstFaceOf(candidates, standIn.Families, font.Style, character);
        }
    }
    return nullptr;
}

// Each step widens the search only after the one before found nothing. Null means that no allowed
// face has the character.
const Entry* FaceWith(const Candidates& candidates, const TFont& font, char32_t character) {
    if (const Entry* entry = NamedFace(candidates, font, character)) return entry;
    if (const Entry* entry = FirstFaceOf(candidates, kGeneralFamilies, font.Style, character)) return entry;
    return BestFace(candidates, {}, font.Style, character);
}

std::vector<std::string> ListFamilies(FontCharset charset) {
    const Candidates all{InstalledFonts(), {}};
    const char32_t character = TellingCharacter(charset);
    // A set, because names come up repeatedly and IsFontFamilyInstalled needs them sorted.
    std::set<std::string> names;
    for (const Entry& entry : all.Fonts.Entries) {
        if (entry.Has(character)) names.insert(entry.Families.begin(), entry.Families.end());
    }
    for (const StandIn& standIn : kStandIns) {
        if (!FirstFaceOf(all, standIn.Families, {}, character)) continue;
        for (const std::string_view name : Split(standIn.Names, ',')) names.emplace(name);
    }
    return {names.begin(), names.end()};
}

}  // namespace

const FontList& InstalledFonts() {
    // The language runs this initialiser once, even when several threads arrive together.
    static const FontList fonts = [] {
        // A configuration of its own leaves the host's current one alone. It can be destroyed
        // afterwards because the entries hold copies. If loading fails, the list holds at most the
        // Hangul font.
        const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
        std::vector<Entry> entries = ListFonts(config ? FcConfigGetFonts(config.get(), FcSetSystem) : nullptr);
        // Added after the sorting, so it comes last and loses to a listed face that is equally
        // near.
        AddHangulFont(entries);
        return FontList{std::move(entries)};
    }();
    return fonts;
}

const FontList& FontsInFiles(std::span<const std::string> files) {
    constexpr unsigned kEveryFace = ~0U;  // rather than one face of a collection
    static std::mutex mutex;
    // A deque, because adding at its end leaves references to earlier lists valid; a vector would
    // move them.
    static std::deque<FontList> lists;
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(FcFontSetCreate(), FcFontSetDestroy);
    for (const std::string& file : files) {
        int count = 0;
        FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(file.c_str()), kEveryFace, nullptr, &count, fonts.get());
    }
    std::vector<Entry> entries = ListFonts(fonts.get());
    // Taken only now, so that threads can read their files side by side and wait only for the
    // adding.
    const std::lock_guard lock(mutex);
    return lists.emplace_back(FontList{std::move(entries)});
}

const FontFile* ChooseFontFile(const FontList& fonts, const TFont& font, char32_t character,
                               std::span<const FontFile* const> passedOver) {
    const Candidates candidates{fonts, passedOver};
    // The first round asks for the given character, or for the telling one of the character set;
    // the second takes any face. The result is therefore null only when the list is empty or all
    // its files are passed over.
    for (const char32_t needed : {character != 0 ? character : TellingCharacter(font.Charset), char32_t{0}}) {
        if (const Entry* entry = FaceWith(candidates, font, needed)) return &entry->File;
    }
    return nullptr;
}

const std::vector<std::string>& GetInstalledFontFamilies(FontCharset charset) {
    static std::mutex mutex;
    static std::map<FontCharset, std::vector<std::string>> lists;
    // Held while a list is built, so two threads do not build the same one. The returned reference
    // outlives the lock, as a map does not move its values when others are added.
    const std::lock_guard lock(mutex);
    const auto found = lists.find(charset);
    return found != lists.end() ? found->second : lists.emplace(charset, ListFamilies(charset)).first->second;
}

bool IsFontFamilyInstalled(const std::string& name, FontCharset charset) {
    const auto& families = GetInstalledFontFamilies(charset);
    // An exact comparison, so case matters here: "arial" is not found where only "Arial" is
    // listed.
    return std::binary_search(families.begin(), families.end(), name);
}

}  // namespace quorio::platform
