/*
 * Looks up the text of every glyph first, since whether a blank splits depends on its neighbours,
 * then walks the glyphs once and gathers them in a builder that hands each finished run to the
 * funnel. Matrix, font, size, colour and height are taken when the builder is made, so they hold
 * for all runs of one call. The funnel's next-match flag carries the outcome from run to run, and
 * on to the next call: set after an ordinary end, cleared after a split.
 */
#include "pdf/render/text_runs.h"

#include <utility>

#include "base/numbers.h"
#include "base/text.h"
#include "pdf/fonts/cjk_substitution.h"
#include "pdf/fonts/cmaps/predefined_cmaps.h"
#include "pdf/fonts/font_collection.h"
#include "pdf/objects/text_strings.h"

namespace quorio::pdf {
namespace {

/// Writers make columns by spacing characters or words further apart than this.
constexpr double kWidestSpacing = 1;

/// 0 unless the font is of one of the public CJK collections, or is drawn by its characters anyway.
char32_t CharacterOfCompositeGlyph(const TPDFFontCollection& fonts, const PlacedGlyph& glyph) {
    const TPDFFontCollectionData& font = *fonts.FoundFontData();
    if (font.Substituted) return UnicodeInGlyphName(fonts.GetSubstituteGlyphName(glyph.Code)).value_or(0);
    const int codePage = CJKCharsetFromCMapName(font.CIDEncoding, font.CIDSystemInfo).CodePage;
    if (codePage == 0) return 0;
    const auto characters = GetCIDToUnicodeTable(codePage);
    // A CID past the end of the table gives 0, which sends TextOf on to the font's wide map.
    return glyph.CID < std::ssize(characters) ? characters[glyph.CID] : 0;
}

/// A blank for a glyph that stands for no text.
std::u16string TextOf(const TPDFFontCollection& fonts, const PlacedGlyph& glyph) {
    const TPDFFontCollectionData& font = *fonts.FoundFontData();
    std::u16string text;
    CMapValue units{};
    // The font's own ToUnicode map goes first. It may give several UTF-16 units for one glyph, as
    // for a ligature; a count of 0 or less falls through to the next source.
    if (const int count = font.ToUnicodeMap ? font.ToUnicodeMap->GetValue(glyph.Code, units) : 0; count > 0) {
        text.assign(units.begin(), units.begin() + count);
    } else if (const char32_t character = font.IsComposite ? CharacterOfCompositeGlyph(fonts, glyph) : 0) {
        text = CodePointToWide(character);
    } else {
        text = fonts.GetWideMap(glyph.Code);
    }
    // Text that held nothing but NULs becomes a blank too. It must never be empty, because
    // RunBuilder takes an empty text to mean that no run is open.
    std::erase(text, u'\0');
    return text.empty() ? u" " : text;
}

// The components are shares from 0 to 1. An RGB fill of 0, 128, 16 gives "#008010"; a CMYK fill,
// kept only when the funnel asks for it, gives its hex digits without the "#".
TPDFTextColor GetTextColor(const PaintState& fill, bool outputCMYK) {
    constexpr double kFullLevel = 255;
    TPDFTextColor colour;
    if (outputCMYK && fill.CMYK) {
        colour.Components.assign(fill.CMYK->begin(), fill.CMYK->end());
    } else {
        const platform::Argb rgb = platform::FromColorRef(fill.Color);
        colour.Text = "#";
        for (const uint8_t level : {platform::RedOf(rgb), platform::GreenOf(rgb), platform::BlueOf(rgb)}) {
            colour.Components.push_back(level / kFullLevel);
        }
    }
    // Rounding brings an RGB level back to itself after the division by 255; clamping holds a
    // share outside 0 to 1 to two digits.
    for (const double share : colour.Components)
        colour.Text += IntToHex(ClampToByte(RoundSaturated(share * kFullLevel)), 2);
    return colour;
}

// The defaults, one em upwards from the baseline, serve fonts without usable metrics.
struct VerticalExtent {
    double Descent = 0;
    double Height = 1;
};

/// In ems.
VerticalExtent ExtentOf(const TPDFFontCollectionData& font) {
    const auto between = [](double descent, double ascent) {
        return VerticalExtent{descent * kEmsPerGlyphUnit, (ascent - descent) * kEmsPerGlyphUnit};
    };
    // Fonts write the descent with either sign, so it is forced below the baseline: an ascent of
    // 905 with a descent of 212 or -212 gives a height of 1117 glyph units.
    if (font.Ascent > 0) return between(-std::abs(font.Descent), font.Ascent);
    // Type 3 fonts have a glyph space of their own, so their box cannot be scaled by the common
    // unit.
    if (font.Bound.Top > font.Bound.Bottom && font.SubType != "Type3")
        return between(font.Bound.Bottom, font.Bound.Top);
    return {};
}

class RunBuilder {
public:
    RunBuilder(const TPDFFontCollectionData& font, const TPDFGraphicsState& state, TPDFTextFunnel& funnel)
        : FFunnel(funnel) {
        const VerticalExtent extent = ExtentOf(font);
        // In PDF's row-vector order: through the text matrix first, then through the CTM.
        FRun.Matrix = state.Text.TM * state.CTM;
        FRun.FontSize = state.Text.TextSize;
        FRun.FontName = font.FontName;
        FRun.Height = extent.Height * FRun.FontSize;
        FRun.Color = GetTextColor(state.Fill, funnel.OutputCMYK);
        FDescent = extent.Descent * FRun.FontSize;
    }

    void Add(const PlacedGlyph& glyph, std::u16string_view text) {
        // The origin is the lower left corner of the run, not the baseline: at size 10 a descent
        // of -0.2 em puts it 2 below the first glyph.
        if (FRun.Text.empty()) FRun.Origin = {glyph.Origin.X, glyph.Origin.Y + FDescent};
        const double offset = glyph.Origin.X - FRun.Origin.X;
        FRun.Text += text;
        // Fills only the new places, so every unit of a glyph's text shares its offset: "fi" from
        // a glyph at 12 adds 12 twice.
        FRun.Offsets.resize(FRun.Text.size(), offset);
        // Measured to the end of the last glyph rather than summed, so gaps inside the run count.
        FRun.Width = offset + glyph.Width;
    }

    /// The funnel may still join the next run to this one.
    void End() {
        // Leaving the flag alone here matters: an End right after a Split would otherwise allow
        // the joining that the split forbade.
        if (FRun.Text.empty()) return;
        FFunnel.AddText(FRun);
        FFunnel.SetNextMatch(true);
        FRun.Text.clear();
        FRun.Offsets.clear();
    }

    void Split() {
        End();
        FFunnel.SetNextMatch(false);
    }

private:
    TPDFTextFunnel& FFunnel;
    TPDFTextRun FRun;
    double FDescent = 0;
};

}  // namespace

void ShowTextToFunnel(const TextLayout& layout, const TPDFFontCollection& fonts, const TPDFGraphicsState& state,
                      TPDFTextFunnel& funnel) {
    const auto glyphs = layout.Glyphs();
    std::vector<std::u16string> texts;
    for (const PlacedGlyph& glyph : glyphs) texts.push_back(TextOf(fonts, glyph));
    const auto isBlank = [&](size_t i) { return i < texts.size() && texts[i] == u" "; };
    const auto splitsAt = [&](size_t i) {
        // In "a b  c" the blanks at 3 and 4 count as double and the one at 1 does not.
        const bool isDouble = isBlank(i + 1) || (i > 0 && isBlank(i - 1));
        return isBlank(i) && (funnel.SplitWords || (funnel.SplitDoubleSpaces && isDouble));
    };

    RunBuilder run(*fonts.FoundFontData(), state, funnel);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // Ends before the glyph, as the displacement lies in front of it. A character spacing of
        // 1.5 or -1.5 thus puts each glyph in a run of its own.
        if (glyphs[i].IsAdjusted || std::abs(state.Text.CharSpacing) > kWidestSpacing) run.End();
        if (splitsAt(i)) {
            // The blank itself goes into no run.
            run.Split();
            continue;
        }
        run.Add(glyphs[i], texts[i]);
        // Word spacing widens the gap after the blank, so the blank still belongs to the run that
        // ends here.
        if (isBlank(i) && state.Text.WordSpacing > kWidestSpacing) run.End();
    }
    run.End();
}

}  // namespace quorio::pdf
