// CMap text, as a composite font's encoding and as a ToUnicode map.

#include "harness.h"
#include "pdf/fonts/cmaps/cmap_list.h"
#include "pdf/fonts/cmaps/to_unicode.h"

namespace quorio::fuzz {

void Fuzz(std::string_view input) {
    constexpr size_t kShownBytes = 64;
    pdf::CMapList encodings;
    const int id = encodings.ResourcesAddCMapFromString("Fuzzed", std::string(input));
    const pdf::TPDFCMap texts = pdf::TPDFCMap::ReadToUnicodeRanges(input);
    for (const pdf::ShownCode code : encodings.ResourceCMapCodeSplit(id, input.substr(0, kShownBytes))) {
        encodings.ResourceCMapGetValue(id, code);
        texts.TextOf(code.Value);
    }
    pdf::TPDFCharsetWide table;
    texts.ApplyDisplayCMap(table);
}

}  // namespace quorio::fuzz
