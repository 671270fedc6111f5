// A Type 3 font whose glyphs are the outlines of an installed face, drawn as page content. It embeds the shapes of up
// to 256 characters without embedding a font program.

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"
#include "base/unicode.h"
#include "pdf/fonts/truetype/vector_converter.h"
#include "pdf/fonts/writing/font_sources.h"
#include "pdf/fonts/writing/makers.h"
#include "pdf/fonts/writing/simple_encoding.h"
#include "pdf/objects/numbers.h"

namespace quorio::pdf {
namespace {

constexpr int kLastCode = kSimpleCodeCount - 1;

/// A box that points then widen; Top is above Bottom.
constexpr TRect kUnwidenedBox{.Left = kThousandthsPerEm, .Top = 0, .Right = 0, .Bottom = kThousandthsPerEm};

// Top grows and Bottom shrinks because y points upwards in glyph space. Widening by a box that is
// still unwidened changes nothing in a box that started from the same values.
void Widen(TRect& box, const TRect& other) {
    box = {std::min(box.Left, other.Left), std::max(box.Top, other.Top), std::max(box.Right, other.Right),
           std::min(box.Bottom, other.Bottom)};
}

/// The content stream of one glyph.
class GlyphProcedure {
public:
    // A contour starts with a move, goes on with its lines and curves, and is closed by h. One f
    // at the end fills all contours together; filled one by one, the inner contours would be
    // painted over instead of leaving holes, as in the letter O.
    explicit GlyphProcedure(const TFontCurveCollection& contours) {
        for (const FontContour& contour : contours) {
            Add({contour.StartPoint}, "m");
            for (const auto& segment : contour.Segments) std::visit([this](const auto& step) { Add(step); }, segment);
            FPath += "h\n";
        }
        if (!contours.empty()) FPath += "f\n";
    }

    const TRect& Box() const { return FBox; }

    // The d1 operator must come before the path. It takes the advance, a vertical advance of 0,
    // and the box from lower left to upper right: an advance of 500 and a box from 10, 0 to 490,
    // 700 give "500 0 10 0 490 700 d1". It also means that the glyph takes its colour from the
    // text around it.
    std::string Content(int advance) const {
        std::string content;
        for (const int number : {advance, 0, FBox.Left, FBox.Bottom, FBox.Right, FBox.Top}) {
            content += std::to_string(number) + " ";
        }
        return content + "d1\n" + FPath;
    }

private:
    void Add(const TFontLine& line) { Add({line.EndPoint}, "l"); }
    void Add(const TFontSpline& spline) { Add({spline.ControlA, spline.ControlB, spline.EndPoint}, "c"); }

    // Writes the points first and the operator after them, as content streams need. The last point
    // is where the step ends, and the box is widened by that point.
    void Add(std::initializer_list<PointF> points, std::string_view pathOperator) {
        constexpr int kDecimals = 2;
        for (const PointF& point : points) {
            FPath += FormatPDFReal(point.X, kDecimals) + " " + FormatPDFReal(point.Y, kDecimals) + " ";
        }
        FPath.append(pathOperator).append("\n");
        const PointF& end = *std::rbegin(points);
        Widen(FBox, {Round(end.X), Round(end.Y), Round(end.X), Round(end.Y)});
    }

    std::string FPath;
    TRect FBox = kUnwidenedBox;
};

// Collects glyphs through AddCharacter and hands over the record in Finish, which moves it out and
// so can be called once. The request is held by reference and must outlive the builder.
class Type3Builder {
public:
    Type3Builder(TPDFStructure& store, const platform::TFont& request)
        : FStore(store), FRequest(request), FCharProcs(*store.NewDictionary()) {}

    void AddCharacter(char16_t character) {
        const std::string name = Type3GlyphName(character);
        // The name is unique to the character, so a repeated one is recognised before it uses up a
        // second code.
        if (FCharProcs.Has(name)) return;
        TTTFToVectorConverter converter(FRequest);
        converter.GetCharacterGlyphs(character);
        const GlyphProcedure procedure(converter.CurveCollection());
        Widen(FBox, procedure.Box());
        FCharProcs.Add(name, FStore.MakeIndirect(FStore.NewStream(procedure.Content(converter.CharWidth()), true)));

        // A character without a free code still gets its glyph procedure, but no entry in FGlyphs,
        // and is mapped to code 0.
        const std::optional<int> code = FreeCodeFor(character);
        if (code) FGlyphs[*code] = {character, converter.CharWidth()};
        AddByteCode(FFont.EncodingCMap, character, code.value_or(0));
    }

    FontRecord Finish(const FontMetrics& metrics, bool scaled) && {
        FFont.Metrics = metrics;
        // FGlyphs is ordered by code, so its ends are the range. Codes 65, 66 and 70 give six
        // widths, with 0 for 67 to 69. A font without glyphs gets the single code 255 with width
        // 0.
        FFont.FirstChar = FGlyphs.empty() ? kLastCode : FGlyphs.begin()->first;
        FFont.LastChar = FGlyphs.empty() ? kLastCode : FGlyphs.rbegin()->first;
        FFont.Widths.resize(FFont.LastChar - FFont.FirstChar + 1);
        for (const auto& [code, glyph] : FGlyphs) FFont.Widths[code - FFont.FirstChar] = glyph.Width;

        // Outlines are in thousandths of an em. Scaled, the matrix brings them to the usual size,
        // where 1000 units make one em at the font size; unscaled, one glyph unit is one unit of
        // text space, so font size 1 draws the em 1000 units wide.
        const double scale = scaled ? 1.0 / kThousandthsPerEm : 1.0;
        FFont.FontDict = FStore.NewDictionary("Font", "Type3");
        AddBox(*FFont.FontDict, "FontBBox", FBox);
        FFont.FontDict->AddNumbers("FontMatrix", {scale, 0, 0, scale, 0, 0});
        FFont.FontDict->Add("Encoding", NewEncoding());
        FFont.FontDict->Add("CharProcs", &FCharProcs);
        AddWidths(FFont);
        FFont.FontDict->Add("ToUnicode", FStore.MakeIndirect(NewToUnicode()));
        FFont.IndRef = FStore.MakeIndirect(FFont.FontDict);
        return std::move(FFont);
    }

private:
    struct Glyph {
        char16_t Character = 0;
        int Width = 0;
    };

    /// The character's own code if it has one and that is free, else the highest free one.
    std::optional<int> FreeCodeFor(char16_t character) const {
        // A character above U+00FF has no code of its own here and starts at 255: the first such
        // takes 255 if that is free, the next 254, and so on down. The search ends at 1 and does
        // not hand out 0.
        const int own = character > kLastCode ? kLastCode : AsBytes(EncodeCodePage({&character, 1}))[0];
        if (!FGlyphs.contains(own)) return own;
        for (int code = kLastCode; code > 0; --code) {
            if (!FGlyphs.contains(code)) return code;
        }
        return std::nullopt;
    }

    TPDFDictionary* NewEncoding() const {
        TPDFCharsetNames names;
        // These names must equal the keys in CharProcs, since readers go from code to name and
        // from name to procedure.
        for (const auto& [code, glyph] : FGlyphs) names[code] = Type3GlyphName(glyph.Character);
        TPDFDictionary* encoding = FStore.NewDictionary("Encoding");
        encoding->Add("Differences", NewDifferences(FStore, names));
        return encoding;
    }

    TPDFStream* NewToUnicode() const {
        // The glyph names mean nothing to readers, so this map is what lets them turn the codes
        // back into text.
        std::vector<TPDFCMapEntry> entries;
        for (const auto& [code, glyph] : FGlyphs) entries.push_back(CodeText(code, glyph.Character));
        TPDFStream* stream = FStore.NewStream(ToUnicodeText(ToUnicodeKind::Type3, entries), true);
        DescribeCMap(*stream, "Adobe--000", {.Ordering = ""});
        return stream;
    }

    TPDFStructure& FStore;
    const platform::TFont& FRequest;
    TPDFDictionary& FCharProcs;
    FontRecord FFont{.FontType = TPDFFontType::ftSubset};
    std::map<int, Glyph> FGlyphs;  ///< by code
    TRect FBox = kUnwidenedBox;
};

}  // namespace

std::string Type3GlyphName(char16_t character) {
    // Four hex digits hold any UTF-16 unit, so A becomes "Quor_PDF0041".
    return "Quor_PDF" + IntToHex(character, 4);
}

std::optional<FontRecord> MakeType3Font(TPDFStructure& store, const platform::TFont& request,
                                        std::u16string_view characters, bool scaled) {
    // The face supplies the metrics and proves that the request can be met; the outlines come from
    // the converter in AddCharacter. Without a face, nothing has been added to the store yet.
    const auto* face = platform::InstalledFace::Find(request);
    if (!face) return std::nullopt;
    Type3Builder builder(store, request);
    for (const char16_t character : characters) builder.AddCharacter(character);
    return std::move(builder).Finish(MetricsOf(*face), scaled);
}

}  // namespace quorio::pdf
