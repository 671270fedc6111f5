/*
 * Builds fonts of every kind along one path: a creator wraps the matching TPDFFont maker in a
 * lambda, and AddFont runs it on an empty font and keeps the font only on success. The fonts sit
 * in a feature of the document, which owns them and completes them before a save. FindFonts fills
 * the same list from the object table, so fonts that were made and fonts that were found are
 * counted, fetched and recognised alike. HasFontResources stands apart: it reads the page tree and
 * not the list.
 */
#include "pdf/document/features/document_fonts.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "pdf/document/document.h"
#include "pdf/document/features/form.h"
#include "pdf/document/pages/page_walk.h"
#include "pdf/fonts/writing/font.h"
#include "pdf/objects/text_strings.h"
#include "pdf/objects/text_utilities.h"
#include "platform/fonts/installed_face.h"

namespace quorio::pdf {
namespace {

/// In the order of StandardFontIndex.
constexpr std::array<std::string_view, kStandardFontCount> kFormFontNames{
    "Cour", "CoBo", "CoBO", "CoOb", "Helv", "HeBo", "HeBO", "HeOb", "Time", "TiBo", "TiIt", "TiBI", "Symb", "ZaDb"};

// Both containers hold the same fonts and must grow together. Nothing here takes a single font
// out, so an index for GetFont keeps its meaning while the list lives.
struct DocumentFonts final : DocumentFeature {
    void BeforeSave() override {
        // UpdateFonts runs this on demand as well, so the same font can be updated more than once.
        for (const auto& font : Fonts) {
            font->UpdateUnicodeFont();
            font->UpdateSubsettedFont();
        }
    }
    bool HoldsObjects() const override { return !Fonts.empty(); }

    // Held by pointer, so that the address a caller was given stays valid when the vector grows.
    std::vector<std::unique_ptr<TPDFFont>> Fonts;
    // Lets IsFont answer from the address alone, without reading through a pointer that may not be
    // one of these fonts.
    std::unordered_set<const TPDFFont*> Members;
};

DocumentFonts& FontsOf(TPDFDocument& document) {
    return document.Feature<DocumentFonts>();
}

// As the default argument of AddFont this runs anew for each call that passes no name, so each
// such font gets its own ID.
std::string NewFontName() {
    return "Quor_PDFF" + NewUniqueID();
}

/// Hands an empty font to `make`, and keeps it if that gives true.
template <class Maker>
TPDFFont* AddFont(TPDFDocument& document, Maker make, std::string name = NewFontName()) {
    auto font = std::make_unique<TPDFFont>(document.Structure(), std::move(name));
    // Set before `make` runs, so that the maker already finds the setting.
    font->SetCompress(document.Settings.CompressFonts == 1);
    // Only the local pointer holds the font so far: a failure or an exception frees it and leaves
    // the list untouched.
    if (!make(*font)) return nullptr;
    DocumentFonts& list = FontsOf(document);
    // The address has to be taken before the next line moves the pointer away and leaves `font`
    // null.
    list.Members.insert(font.get());
    return list.Fonts.emplace_back(std::move(font)).get();
}

// This `make` reports no failure, so the result is never null and StandardFont uses it unchecked.
// A bad index throws before the font reaches the list.
TPDFFont* AddStandardFont(TPDFDocument& document, StandardFontIndex index, std::string name) {
    const auto make = [&](TPDFFont& font) {
        font.NewStandardFont(GetStandardFontMetrics(index).Name, static_cast<int>(index));
        return true;
    };
    return AddFont(document, make, std::move(name));
}

// Looks at the node's own entry and does not climb to its parents; null when there is no such
// dictionary.
TPDFDictionary* OwnFontResources(TPDFDictionary* node) {
    return Find<TPDFDictionary>(Find(node, "Resources"), "Font");
}

}  // namespace

TPDFFont* NewStdFont(TPDFDocument& document, StandardFontIndex stdFont) {
    return AddStandardFont(document, stdFont, NewFontName());
}

TPDFFont* NewTrueTypeFont(TPDFDocument& document, std::string_view fontName, bool embed, bool loadKernPairs) {
    // Capturing by reference works here and in the other creators because AddFont calls the lambda
    // before it returns.
    return AddFont(document, [&](TPDFFont& font) { return font.NewTrueTypeFont(fontName, embed, loadKernPairs); });
}

TPDFFont* NewTrueTypeFontFromStream(TPDFDocument& document, Stream& source) {
    return AddFont(document, [&](TPDFFont& font) { return font.NewTrueTypeFontFromStream(source); });
}

TPDFFont* NewType1Font(TPDFDocument& document, std::u16string_view fileName) {
    return AddFont(document, [&](TPDFFont& font) { return font.NewType1Font(fileName); });
}

TPDFFont* NewOpenTypeFont(TPDFDocument& document, Stream& source) {
    return AddFont(document, [&](TPDFFont& font) { return font.NewOpenTypeFont(source); });
}

TPDFFont* NewUnicodeFont(TPDFDocument& document, std::u16string_view fontFileOrName, int encodingOptions,
                         bool useFontName) {
    return AddFont(document,
                   [&](TPDFFont& font) { return font.NewUnicodeFont(fontFileOrName, encodingOptions, useFontName); });
}

TPDFFont* NewSubsettedFont(TPDFDocument& document, std::string_view fontName, int charSet,
                           std::u16string_view subsetChars) {
    return AddFont(document,
                   [&](TPDFFont& font) { return font.NewSubsettedFont(fontName, charSet, subsetChars, true); });
}

TPDFFont* NewSubsettedTrueTypeFont(TPDFDocument& document, std::u16string_view fontName,
                                   std::u16string_view subsetChars, int options) {
    return AddFont(document, [&](TPDFFont& font) {
        return font.NewSubsettedTrueTypeFont(WideToAnsi(fontName), subsetChars, {.Options = options});
    });
}

TPDFFont* NewSubsettedTrueTypeFont(TPDFDocument& document, const platform::InstalledFace& face,
                                   std::u16string_view subsetChars, int options, int leastAdvance) {
    return AddFont(document, [&](TPDFFont& font) {
        return font.NewSubsettedTrueTypeFont(face.Family(), subsetChars,
                                             {.Options = options, .Face = &face, .LeastAdvance = leastAdvance});
    });
}

TPDFFont* NewSubsettedTrueTypeFontFromStream(TPDFDocument& document, Stream& source, std::u16string_view subsetChars) {
    return AddFont(document,
                   [&](TPDFFont& font) { return font.NewSubsettedTrueTypeFontFromStream(source, subsetChars); });
}

TPDFFont* NewCJKFont(TPDFDocument& document, int cjkFontID) {
    return AddFont(document, [&](TPDFFont& font) { return font.NewCJKFont(cjkFontID); });
}

TPDFIndRef* StandardFont(TPDFDocument& document, int standardFontID) {
    const bool isKnown = standardFontID >= 0 && standardFontID < kStandardFontCount;
    // The IDs start at 0 and the enumeration's fonts at 1, hence the shift, which the name lookup
    // below takes back. ID 4 becomes index 5 and reads entry 4, "Helv"; ID 14 is out of range and
    // also ends at Helvetica.
    const auto index = isKnown ? static_cast<StandardFontIndex>(standardFontID + 1) : StandardFontIndex::Helvetica;
    const TPDFFont* font =
        AddStandardFont(document, index, std::string(kFormFontNames[static_cast<size_t>(index) - 1]));
    NewAcroForm(document).AddFont(font->Name(), font->IndRef());
    return font->IndRef();
}

int FindFonts(TPDFDocument& document) {
    // The object numbers on the list before the search, so that a font which is already there is
    // neither counted nor added again.
    std::unordered_set<int> known;
    for (const auto& font : FontsOf(document).Fonts) {
        if (font->IndRef() != nullptr) known.insert(font->IndRef()->ObjNum);
    }
    int count = 0;
    for (TPDFIndObj* entry : document.Objects().Entries()) {
        const auto* dictionary = As<TPDFDictionary>(entry->Obj());
        if (dictionary == nullptr || dictionary->DictType() != "Font" || known.contains(entry->ObjNum())) continue;
        // Counted before AddFont decides. With three font dictionaries that have no descendant
        // font and two that have one, the result is 5 while the list grows by three.
        ++count;
        AddFont(document, [&](TPDFFont& font) {
            font.PopulateFromIndRef(document.Structure().NewIndirectRef(entry->ObjNum(), entry->GenNum()));
            // Whether there is a descendant font is known only once the font is populated; giving
            // false then makes AddFont drop it.
            return !font.HasDescendantFont();
        });
    }
    return count;
}

void UpdateFonts(TPDFDocument& document) {
    FontsOf(document).BeforeSave();
}

int FontCount(TPDFDocument& document) {
    return static_cast<int>(FontsOf(document).Fonts.size());
}

TPDFFont* GetFont(TPDFDocument& document, int fontIndex) {
    // The check for negative values must come before the cast below, which would turn -1 into a
    // huge index.
    if (fontIndex < 0 || fontIndex >= FontCount(document)) return nullptr;
    return FontsOf(document).Fonts[static_cast<size_t>(fontIndex)].get();
}

bool IsFont(TPDFDocument& document, const TPDFFont* font) {
    return FontsOf(document).Members.contains(font);
}

bool FontExists(TPDFDocument& document, int objNum, int genNum) {
    for (const auto& font : FontsOf(document).Fonts) {
        // The generation has to match too, unlike in FindFonts, which goes by the object number
        // alone. A font without a reference is passed over.
        if (font->IndRef() != nullptr && font->IndRef()->Target() == TPDFObjectId{objNum, genNum}) return true;
    }
    return false;
}

bool HasFontResources(TPDFDocument& document, int pageNumber) {
    TPDFPageTree& pages = document.PageTree();
    // Fonts at the root answer for every page number, but only if the dictionary has entries; for
    // a page of its own an empty dictionary is enough.
    if (const TPDFDictionary* shared = OwnFontResources(pages.PagesDict()); shared && shared->Count() > 0) return true;
    if (pageNumber != 0) return OwnFontResources(pages.GetPage(pageNumber)) != nullptr;
    const std::vector<PageSlot> slots = AllPageSlots(pages.PagesDict());
    return std::any_of(slots.begin(), slots.end(), [](const PageSlot& slot) { return OwnFontResources(slot.Page); });
}

}  // namespace quorio::pdf
