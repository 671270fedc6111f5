/*
 * Loads lists of glyph names with their characters and answers lookups in both directions. The
 * public functions share two lists, each built on its first use as a local static. Names are found
 * by hash, characters by a walk through the whole list.
 */
#include "pdf/objects/glyph_list.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "pdf/objects/builtin_data.h"

namespace quorio::pdf {
namespace {

// The names are views into FData, which therefore stands first among the members and is const. A
// copy of the object would still point into the original's data.
class GlyphList {
public:
    explicit GlyphList(std::string_view item) : FData(LoadBuiltInData(item)) {
        // Braces evaluate from left to right, so the name is taken from the reader before its
        // character.
        for (ByteReader reader(FData); !reader.AtEnd();) FGlyphs.push_back({TakeBuiltInName(reader), reader.U16LE()});
        // Every font that is read looks up the names of its 256 codes, so they are found by hash. A name listed twice
        // gives the character it has first.
        FByName.reserve(FGlyphs.size());
        for (const Glyph& glyph : FGlyphs) FByName.try_emplace(glyph.Name, glyph.Unicode);
    }

    char16_t Find(std::string_view name) const {
        const auto found = FByName.find(name);
        return found != FByName.end() ? found->second : 0;
    }

    std::vector<std::string_view> NamesOf(char16_t character) const {
        std::vector<std::string_view> names;
        for (const Glyph& glyph : FGlyphs) {
            if (glyph.Unicode == character) names.push_back(glyph.Name);
        }
        return names;
    }

private:
    struct Glyph {
        std::string_view Name;
        char16_t Unicode;
    };

    const std::string FData;
    std::vector<Glyph> FGlyphs;
    std::unordered_map<std::string_view, char16_t> FByName;
};

const GlyphList& AdobeGlyphList() {
    static const GlyphList glyphs("glyphs");
    return glyphs;
}

}  // namespace

char16_t GlyphNameToUnicode(std::string_view name) {
    // "C65" gives 65 without a look at the list, while a lone "C" is looked up like other names.
    // The number is kept in 16 bits and wraps: "C65601" gives 65 too.
    if (name.size() > 1 && name[0] == 'C' && std::all_of(name.begin() + 1, name.end(), IsDigit)) {
        const auto appendDigit = [](char16_t value, char digit) -> char16_t { return value * 10 + (digit - '0'); };
        return std::accumulate(name.begin() + 1, name.end(), char16_t{0}, appendDigit);
    }
    return AdobeGlyphList().Find(name);
}

std::vector<std::string_view> GlyphNamesOf(char16_t character) {
    return AdobeGlyphList().NamesOf(character);
}

char16_t DingbatNameToUnicode(std::string_view name) {
    static const GlyphList dingbats("dingbats");
    return dingbats.Find(name);
}

}  // namespace quorio::pdf
