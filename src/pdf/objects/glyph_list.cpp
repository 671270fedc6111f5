#include "pdf/objects/glyph_list.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "base/text.h"
#include "pdf/objects/builtin_data.h"

namespace quorio::pdf {
namespace {

class GlyphList {
public:
    explicit GlyphList(std::string_view item) : FData(LoadBuiltInData(item)) {
        for (ByteReader reader(FData); !reader.AtEnd();) FGlyphs.push_back({TakeBuiltInName(reader), reader.U16LE()});
    }

    char16_t Find(std::string_view name) const {
        const auto found =
            std::partition_point(FGlyphs.begin(), FGlyphs.end(), [&](const Glyph& glyph) { return glyph.Name < name; });
        return found != FGlyphs.end() && found->Name == name ? found->Unicode : 0;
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
};

const GlyphList& AdobeGlyphList() {
    static const GlyphList glyphs("glyphs");
    return glyphs;
}

}  // namespace

char16_t GlyphNameToUnicode(std::string_view name) {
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
