#include "pdf/document/features/font_replacement.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "pdf/document/document.h"
#include "pdf/document/features/form.h"
#include "pdf/document/pages/page_walk.h"

namespace quorio::pdf {
namespace {

/// The names that each standard font goes by; its own comes first.
constexpr std::array<std::string_view, 14> kAliases{
    "Courier CourierNew CourierNewPS",
    "Courier-Bold Courier,Bold CourierNew-Bold CourierNew,Bold CourierNewPS,Bold CourierNewPS,BoldMT,Bold "
    "CourierNewPS-Bold",
    "Courier-BoldOblique Courier,BoldItalic CourierNew-BoldItalic CourierNew,BoldItalic CourierNewPS-BoldItalic",
    "Courier-Oblique Courier,Italic CourierNew-Italic CourierNew,Italic CourierNewPS-Italic "
    "CourierNewPS,ItalicMT,Italic",
    "Helvetica Arial ArialMT HelveticaNeue-Roman HelveticaNeue-UltraLight",
    "Helvetica-Bold Arial,BoldMT,Bold Helvetica,Bold Arial-Bold Arial,Bold HelveticaNeue,Bold",
    "Helvetica-BoldOblique Helvetica-BoldItalic Helvetica,BoldItalic Arial-BoldItalic Arial,BoldItalic",
    "Helvetica-Oblique Helvetica-Italic Helvetica,Italic Arial-Italic Arial,Italic",
    "Times-Roman TimesNewRoman TimesNewRomanPS",
    "Times-Bold TimesNewRoman-Bold TimesNewRoman,Bold TimesNewRomanPS-Bold TimesNewRomanPS,Bold",
    "Times-Italic TimesNewRoman-Italic TimesNewRoman,Italic TimesNewRomanPS-Italic",
    "Times-BoldItalic TimesNewRoman-BoldItalic TimesNewRoman,BoldItalic TimesNewRomanPS-BoldItalic",
    "Symbol",
    "ZapfDingbats",
};

/// Empty when the font stands for none.
std::string_view StandardNameOf(std::string_view baseFont) {
    for (const std::string_view aliases : kAliases) {
        const std::vector<std::string_view> names = Split(aliases, ' ');
        if (std::find(names.begin(), names.end(), baseFont) != names.end()) return names.front();
    }
    return {};
}

/// The name of a subset begins with six letters and a plus sign.
bool IsSubsetName(std::string_view baseFont) {
    constexpr size_t kTagLength = 6;
    return baseFont.size() > kTagLength + 1 && baseFont[kTagLength] == '+';
}

void DeleteKeys(TPDFDictionary& font, std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) font.DeleteEntryByKeyName(key);
}

TPDFStream* ProgramOf(TPDFDictionary& font) {
    return Find<TPDFStream>(font.Get("FontDescriptor"), "FontFile2");
}

void MakeStandard(TPDFDictionary& font, std::string_view standardName) {
    if (TPDFStream* program = ProgramOf(font)) program->SetTo({}, false);
    DeleteKeys(font, {"FirstChar", "LastChar", "Widths", "FontDescriptor", "Subtype", "BaseFont"});
    font.AddName("Subtype", "Type1");
    font.AddName("BaseFont", standardName);
}

void Unembed(TPDFDocument& document, TPDFDictionary& font) {
    if (const TPDFStream* program = ProgramOf(font)) document.Objects().Remove(program->IndObjNum());
    if (auto* descriptor = font.Get<TPDFDictionary>("FontDescriptor")) descriptor->DeleteEntryByKeyName("FontFile2");
}

void ReplaceFont(TPDFDocument& document, TPDFDictionary& font, FontReplacement options) {
    const std::string_view subtype = font.NameValue("Subtype");
    if (font.NameValue("Type") != "Font" || (subtype != "TrueType" && subtype != "Type1")) return;
    const std::string_view standardName = StandardNameOf(font.NameValue("BaseFont"));
    const bool isSubset = IsSubsetName(font.NameValue("BaseFont"));

    if (!standardName.empty() && options == FontReplacement::UnembedOnly) Unembed(document, font);
    if (!standardName.empty() && options < FontReplacement::UnembedOnly) MakeStandard(font, standardName);
    if (options == FontReplacement::ToStandardWinAnsi && (isSubset || !standardName.empty())) {
        DeleteKeys(font, {"FirstChar", "LastChar", "ToUnicode"});
        font.AddName("Encoding", "WinAnsiEncoding");
    }
}

}  // namespace

void ReplaceFonts(TPDFDocument& document, FontReplacement options) {
    const auto replaceAll = [&](const TPDFDictionary* fonts) {
        for (int i = 0; fonts != nullptr && i < fonts->Count(); ++i) {
            if (auto* font = ResolveAs<TPDFDictionary>(fonts->GetEntry(i).Value)) ReplaceFont(document, *font, options);
        }
    };
    for (const PageSlot& slot : AllPageSlots(document.PageTree().PagesDict())) {
        replaceAll(Find<TPDFDictionary>(slot.Page->Get("Resources"), "Font"));
    }
    if (const auto form = AcroForm(document)) replaceAll(form->GetFormFontDict());
}

}  // namespace quorio::pdf
