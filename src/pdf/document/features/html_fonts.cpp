/*
 * Keeps four fonts and a list of tag synonyms with each document and copies them into the
 * painter's HTML settings on demand. Both live in one document feature, which the functions here
 * share. SetHTMLFont and SetHTMLOption change only that state; SetHTMLFonts has to run before the
 * painter sees it.
 */
#include "pdf/document/features/html_fonts.h"

#include <array>

#include "base/text.h"
#include "pdf/document/document.h"
#include "pdf/document/features/document_fonts.h"
#include "pdf/document/pages/page_painter.h"
#include "pdf/document/pages/resources.h"
#include "pdf/fonts/writing/font.h"

namespace quorio::pdf {
namespace {

struct HTMLFonts final : DocumentFeature {
    bool HoldsObjects() const override { return false; }

    /// In the order of HTMLFontStyle; all of them are set, or none.
    std::array<TPDFFont*, 4> Fonts{};
    std::vector<std::string> EquivalentTags;
};

}  // namespace

void SetHTMLFont(TPDFDocument& document, HTMLFontStyle style, TPDFFont* font) {
    auto& fonts = document.Feature<HTMLFonts>().Fonts;
    if (font == nullptr) return;
    // A null front means that no font has been set yet, so whichever comes first fills all four
    // places. Bold given first serves every style; Italic given next replaces only index 2.
    if (fonts.front() == nullptr) fonts.fill(font);
    // Style 0 wraps round to the largest size_t, so this one comparison turns away values on both
    // sides of 1 to 4.
    if (const size_t index = static_cast<size_t>(style) - 1; index < fonts.size()) fonts[index] = font;
}

TPDFFont* GetHTMLFont(TPDFDocument& document, HTMLFontStyle style) {
    const auto& fonts = document.Feature<HTMLFonts>().Fonts;
    const size_t index = static_cast<size_t>(style) - 1;
    return index < fonts.size() ? fonts[index] : nullptr;
}

void AddDefaultHTMLFonts(TPDFDocument& document) {
    using enum StandardFontIndex;
    auto& fonts = document.Feature<HTMLFonts>().Fonts;
    if (fonts.front() != nullptr) return;
    fonts = {NewStdFont(document, Helvetica), NewStdFont(document, HelveticaBold),
             NewStdFont(document, HelveticaOblique), NewStdFont(document, HelveticaBoldOblique)};
    for (const TPDFFont* font : fonts) UseFont(document.PageTree(), font->Name(), font->IndRef());
}

std::vector<std::string>& HTMLEquivalentTags(TPDFDocument& document) {
    return document.Feature<HTMLFonts>().EquivalentTags;
}

void SetHTMLOption(TPDFDocument& document, std::string_view optionName, std::string_view optionValue) {
    if (optionName == "EquivalentTag" && Contains(optionValue, "=")) {
        HTMLEquivalentTags(document).push_back(LowerCase(optionValue));
    }
}

void SetHTMLFonts(TPDFDocument& document) {
    AddDefaultHTMLFonts(document);
    const auto& fonts = document.Feature<HTMLFonts>().Fonts;
    // The defaults are entered only when they are created, so all four are entered again here for
    // a page selected since.
    for (const TPDFFont* font : fonts) UseFont(document.PageTree(), font->Name(), font->IndRef());

    THTMLSettings& settings = Painter(document.PageTree()).HTMLSettings;
    // Starting from an empty tag list keeps a second call from adding the same tags twice.
    settings = {fonts[0], fonts[1], fonts[2], fonts[3], {}};
    for (const std::string_view entry : HTMLEquivalentTags(document)) {
        const size_t equals = entry.find('=');
        // Callers can write to the list directly, past the check in SetHTMLOption.
        if (equals == std::string_view::npos) continue;
        settings.EquivalentTags.push_back(
            {std::string(Trim(entry.substr(0, equals))), std::string(Trim(entry.substr(equals + 1)))});
    }
}

}  // namespace quorio::pdf
