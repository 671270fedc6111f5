// A font that a document has already, read as far as is needed to measure and encode more text in it.

#include <algorithm>

#include "pdf/fonts/cid_metrics.h"
#include "pdf/fonts/font_objects.h"
#include "pdf/fonts/substitution.h"
#include "pdf/fonts/writing/makers.h"
#include "pdf/fonts/writing/simple_encoding.h"

namespace quorio::pdf {
namespace {

using enum TPDFFontType;

// The CID subtypes count too, since a reference may lead straight to a CID font without a Type 0
// dictionary above it.
bool IsComposite(std::string_view subtype) {
    return subtype == "Type0" || subtype == "CIDFontType0" || subtype == "CIDFontType2";
}

TPDFFontType TypeOfSubtype(std::string_view subtype) {
    if (subtype == "Type1") return ftType1;
    if (subtype == "TrueType") return ftTrueTypeRef;
    if (subtype == "Type3") return ftType3;
    if (subtype == "CIDFontType0") return ftType1CID;
    return subtype == "CIDFontType2" ? ftTrueTypeCID : ftUnknown;
}

// Joins the parts with dashes, as in "Adobe-Identity-0". Without a Supplement the text ends in the
// second dash.
std::string CIDSystemInfoText(const TPDFDictionary& info) {
    const auto supplement = IntegerOf(info.Get("Supplement"));
    std::string text(StringOf(info.Get("Registry")));
    text.append("-").append(StringOf(info.Get("Ordering"))).append("-");
    return supplement ? text + std::to_string(*supplement) : text;
}

/// Moves on from a Type 0 dictionary to its descendant, when it has one.
void ReadComposite(FontRecord& font) {
    if (const auto* info = font.FontDict->Get<TPDFDictionary>("CIDSystemInfo")) {
        font.CIDSystemInfo = CIDSystemInfoText(*info);
    }
    // This has to come before `FontDict` moves to the descendant, because ToUnicode belongs to the
    // Type 0 dictionary.
    if (const auto* toUnicode = font.FontDict->Get<TPDFStream>("ToUnicode")) {
        font.EncodingCMap = ParseCMapString(toUnicode->GetDecodedStream());
    }
    const auto* descendants = font.FontDict->Get<TPDFArray>("DescendantFonts");
    if (auto* descendant = descendants ? descendants->Get<TPDFDictionary>(0) : nullptr) {
        font.HasDescendantFont = true;
        font.FontDict = descendant;
    }
}

// Replaces the encoding CMap, except for names that no branch knows. Identity-H is such a name, so
// a composite font that uses it keeps the CMap that `ReadComposite` took from ToUnicode.
void ReadEncoding(FontRecord& font, TPDFObject* encoding) {
    if (const auto* dictionary = As<TPDFDictionary>(encoding)) {
        font.EncodingCMap =
            BuildEncodingCMap(dictionary->NameValue("BaseEncoding"), dictionary->Get<TPDFArray>("Differences"));
    } else if (!Is<TPDFName>(encoding)) {
        font.EncodingCMap = BuildIdentityByteCMap();
    } else if (const auto name = NameOf(encoding); name == kWinAnsiEncoding || name == kMacRomanEncoding) {
        font.EncodingCMap = BuildEncodingCMap(name);
    } else if (name == "UniJIS-UCS2-H") {
        font.EncodingCMap.SetIdentityMapping();
    }
}

// Leaves the box alone unless there are exactly four sides. `LoadFont` reads the font dictionary
// first and the descriptor later, so a box in the descriptor wins.
void ReadBox(const TPDFDictionary& holder, TRect& box) {
    const auto* sides = holder.Get<TPDFArray>("FontBBox");
    if (!sides || sides->Count() != 4) return;
    // The array runs left, bottom, right, top, but `TRect` takes left, top, right, bottom; hence
    // the indices 0, 3, 2, 1.
    box = {sides->IntAt(0, box.Left), sides->IntAt(3, box.Top), sides->IntAt(2, box.Right),
           sides->IntAt(1, box.Bottom)};
}

void BecomeStandardFont(FontRecord& font, StandardFontIndex index) {
    const StandardFontMetrics& standard = GetStandardFontMetrics(index);
    font.FontType = ftStandard;
    // Replaces the metrics as a whole, so a box read earlier from the font dictionary goes too,
    // and the leadings return to 0.
    font.Metrics = {.Bound = standard.Bound, .Ascent = standard.Ascent, .Descent = standard.Descent};
    FillStandardWidths(font, index);
}

/// What the descriptor leaves open is taken from the standard font that goes by the same name.
void ReadDescriptor(FontRecord& font, const TPDFDictionary& descriptor, StandardFontIndex alias) {
    FontMetrics& metrics = font.Metrics;
    metrics.Ascent = descriptor.IntValue("Ascent");
    metrics.Descent = descriptor.IntValue("Descent");
    ReadBox(descriptor, metrics.Bound);
    font.FontFamily = StringOf(descriptor.Get("FontFamily"));
    // Which of the three keys is present depends on the format of the program; one is enough.
    font.IsEmbedded = descriptor.Has("FontFile") || descriptor.Has("FontFile2") || descriptor.Has("FontFile3");
    if (alias == StandardFontIndex::None) return;

    const StandardFontMetrics& standard = GetStandardFontMetrics(alias);
    // A 0 here means that the entry was absent or really 0; both count as open. The leadings and
    // the average width below are not read from the descriptor at all, so they come from the
    // standard font whenever there is one.
    if (metrics.Ascent == 0) metrics.Ascent = standard.Ascent;
    if (metrics.Descent == 0) metrics.Descent = standard.Descent;
    metrics.InternalLeading = standard.InternalLeading;
    metrics.ExternalLeading = standard.ExternalLeading;
    metrics.AveCharWidth = standard.AverageWidth;
}

int ClampToCode(int number) {
    return std::clamp(number, 0, kSimpleCodeCount - 1);
}

// Clamping both ends to the codes of a simple font bounds the loop in `ReadSimpleWidths`, whatever
// numbers the document holds.
void ReadCodeRange(FontRecord& font) {
    font.FirstChar = ClampToCode(font.FontDict->IntValue("FirstChar", font.FirstChar));
    font.LastChar = ClampToCode(font.FontDict->IntValue("LastChar", font.LastChar));
}

void ReadSimpleWidths(FontRecord& font, const TPDFArray& widths) {
    // The Widths array starts at the FirstChar that the document states, so the index is counted
    // from that number and not from the clamped one. With a FirstChar of -2, code 0 takes the
    // entry at index 2. The 64-bit type keeps the subtraction from overflowing.
    const int64_t firstListed = font.FontDict->IntValue("FirstChar", font.FirstChar);
    ReadCodeRange(font);
    font.Widths.clear();
    for (int code = font.FirstChar; code <= font.LastChar; ++code) {
        const int64_t index = code - firstListed;
        // Codes beyond the end of a short array get the width 0, so `Widths` still has one element
        // for each code of the range.
        font.Widths.push_back(index < widths.Count() ? widths.IntAt(static_cast<int>(index)) : 0);
    }
}

// Does nothing without usable ranges. Otherwise `Widths` is indexed by the CID itself, not from
// `FirstChar` on as in a simple font: ranges 10 to 20 and 5 to 7 give a `FirstChar` of 5, a
// `LastChar` of 20 and 21 widths, where CIDs that no range covers have 0.
void ReadWArray(FontRecord& font) {
    std::vector<CIDWidthRange> ranges = ReadCIDWidths(font.FontDict->Get<TPDFArray>("W"), {});
    if (ranges.empty()) return;
    // The two ends start reversed, so that the first range sets both.
    font.FirstChar = kLastCID;
    font.LastChar = 0;
    for (const CIDWidthRange& range : ranges) {
        font.FirstChar = std::min(font.FirstChar, range.StartCID);
        font.LastChar = std::max(font.LastChar, range.EndCID);
    }
    // The last entry for a CID counts. Filling range after range would let a small file cost billions of steps.
    std::reverse(ranges.begin(), ranges.end());
    const CIDWidthTable table(ranges, 0);
    font.Widths.resize(font.LastChar + 1);
    for (int cid = 0; cid <= font.LastChar; ++cid) font.Widths[cid] = table.Find(cid).value_or(0);
}

}  // namespace

// If the reference does not lead to a dictionary, the record holds only the reference and
// `FontDict` is null.
FontRecord LoadFont(TPDFIndRef* indRef) {
    TPDFDictionary* top = ResolveAs<TPDFDictionary>(indRef);
    FontRecord font{.IndRef = indRef, .FontDict = top};
    if (!top) return font;
    if (IsComposite(top->NameValue("Subtype"))) ReadComposite(font);

    // Bound only now, because `ReadComposite` may have moved `FontDict` on to the descendant.
    // `top` still leads to the Type 0 dictionary, whose Encoding is used when the descendant has
    // none.
    const TPDFDictionary& dictionary = *font.FontDict;
    ReadEncoding(font, dictionary.Has("Encoding") ? dictionary.Get("Encoding") : top->Get("Encoding"));
    font.FontName = dictionary.NameValue("BaseFont");
    font.IsSubsetted = HasSubsetTag(font.FontName);
    font.FontType = TypeOfSubtype(dictionary.NameValue("Subtype"));
    if (font.FontName == kJapaneseFontName) {
        // Overrides the type that the subtype gave, which also keeps the W array from being read
        // below, as the widths by character take its place.
        font.FontType = ftCJK;
        font.CJKWidths = JapaneseWidths();
    }
    ReadBox(dictionary, font.Metrics.Bound);
    ReadCodeRange(font);

    const StandardFontIndex alias = MatchStandardFontAlias(font.FontName);
    // The metrics of a standard font replace everything only in a Type 1 font without a
    // descriptor. Where there is a descriptor, they just fill its gaps.
    if (const auto* descriptor = dictionary.Get<TPDFDictionary>("FontDescriptor")) {
        ReadDescriptor(font, *descriptor, alias);
    } else if (font.FontType == ftType1 && alias != StandardFontIndex::None) {
        BecomeStandardFont(font, alias);
    }
    // Comes after the standard font has been filled in, so that the document's own array has the
    // last word on `Widths`.
    if (const auto* widths = dictionary.Get<TPDFArray>("Widths")) ReadSimpleWidths(font, *widths);
    if (font.FontType == ftType1CID || font.FontType == ftTrueTypeCID) ReadWArray(font);
    return font;
}

}  // namespace quorio::pdf
