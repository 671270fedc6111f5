// A Type 1 program, read as a page's font is: a FontFile stream, whose dictionary is the input's first line, or a PFB
// file. A change to encrypted text garbles all that follows it, so any other input counts as a private portion
// already decrypted, and is read as the decoder reads the one that it decrypts.

#include <algorithm>

#include "harness.h"
#include "pdf/fonts/type1/decoder.h"
#include "pdf/objects/dictionary.h"
#include "pdf/objects/stream.h"
#include "pdf/objects/structure.h"

namespace quorio::fuzz {

namespace {

constexpr int kGlyphLimit = 128;

void ReadDecrypted(std::string_view privateText) {
    pdf::FontDictionary dictionary;
    pdf::ReadType1FontDict(privateText, dictionary);
    const auto font = pdf::Type1Font::Read(privateText);
    for (int i = 0; font && i < std::min(font->GlyphCount(), kGlyphLimit); ++i) font->DecodeGlyph(i);
}

}  // namespace

void Fuzz(std::string_view input) {
    pdf::TPDFType1Decoder font;
    pdf::TPDFStructure store;
    if (input.starts_with("<<")) {
        const size_t lineEnd = std::min(input.find('\n'), input.size());
        auto* dictionary = pdf::As<pdf::TPDFDictionary>(store.Decode(std::string(input.substr(0, lineEnd))));
        if (dictionary == nullptr) return;
        font.LoadPFBFromPDFStream(
            *store.NewStreamWithDict(std::string(input.substr(std::min(lineEnd + 1, input.size()))), dictionary));
    } else if (input.starts_with("\x80\x01")) {
        font.LoadPFBFromString(input);
    } else {
        return ReadDecrypted(input);
    }
    font.DecodeFontDict();
    font.DecodeEncryptedPortion();
    for (int i = 0; i < std::min(font.CharStringCount(), kGlyphLimit); ++i) font.GetGlyph(font.GetCharStringName(i));
}

}  // namespace quorio::fuzz
