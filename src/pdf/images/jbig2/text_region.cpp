/*
 * Decodes the instances of a text region and draws them on a bitmap. `ReadTextRegionSegment` reads
 * the header in stream order, sets up the entropy decoder with any Huffman tables, and hands over
 * to `ReadTextRegion`, which pays the budget and runs `TextRegionDecoder`. That walks the strips,
 * reads one instance after another and combines it with the target. All reads draw on one stream,
 * so their order is the format itself and cannot be rearranged.
 */
#include "pdf/images/jbig2/text_region.h"

#include <algorithm>
#include <optional>

namespace quorio::pdf::jbig2 {
namespace {

class TextRegionDecoder {
public:
    TJBIG2Bitmap& Target;
    const TextLayout& Layout;
    const Symbols& Glyphs;
    EntropyDecoder& Decoder;
    RefinementCoding* Refinement;
    Budget& Allowance;

    // Positions are sums of steps. The very first step is negated: with strips of 4, a 1 and then
    // a 2 put the first strip at -4 + 8 = 4. A strip starts relative to the start of the strip
    // before, not to where that one ended, hence `firstS` beside `s`.
    void ReadStrips() {
        const int64_t stripSize = int64_t{1} << Layout.LogStripSize;
        int64_t stripT = -Decoder.Read(Number::StripStep) * stripSize;
        int64_t firstS = 0;
        for (int64_t remaining = Layout.InstanceCount; remaining > 0;) {
            stripT += Decoder.Read(Number::StripStep) * stripSize;
            firstS += Decoder.Read(Number::FirstSStep);
            for (int64_t s = firstS; remaining > 0;) {
                s += ReadInstance(s, stripT);
                --remaining;
                // Read after the last instance too, since the end mark of its strip is still in
                // the stream. A strip holds at least one instance, so each round of the outer loop
                // makes progress.
                const TDecodeIntResult gap = Decoder.ReadOrEnd(Number::SStep);
                if (!gap) break;
                s += *gap + Layout.SOffset;
            }
        }
    }

private:
    /// Draws the next instance and tells how far it moves S.
    int ReadInstance(int64_t s, int64_t stripT) {
        const int64_t t =
            stripT + (Layout.LogStripSize > 0 ? Decoder.ReadPlain(Number::TInStrip, Layout.LogStripSize) : 0);
        const auto id = static_cast<size_t>(Decoder.ReadSymbolId());
        if (id >= Glyphs.size()) return 0;
        const bool refined = Refinement && Decoder.ReadPlain(Number::IsRefined, 1) != 0;
        return refined ? Place(ReadRefined(*Glyphs[id]), s, t) : Place(*Glyphs[id], s, t);
    }

    TJBIG2Bitmap ReadRefined(const TJBIG2Bitmap& symbol) {
        const int64_t widthStep = Decoder.Read(Number::RefinedWidthStep);
        const int64_t heightStep = Decoder.Read(Number::RefinedHeightStep);
        const int64_t dx = Decoder.Read(Number::RefinedX);
        const int64_t dy = Decoder.Read(Number::RefinedY);
        TJBIG2Bitmap refined(symbol.Width() + widthStep, symbol.Height() + heightStep, Allowance);
        // The shift rounds down for negative steps too: a width step of -3 gives -2 before `dx` is
        // added, where a division would give -1.
        Decoder.Refine(refined, symbol, (widthStep >> 1) + dx, (heightStep >> 1) + dy, *Refinement);
        return refined;
    }

    /// S is always the symbol's near edge, so the corner matters only across the strip.
    int Place(const TJBIG2Bitmap& symbol, int64_t s, int64_t t) {
        // Coordinates are inclusive: a symbol 5 wide with its right edge at t = 10 starts at 10 -
        // 5 + 1 = 6. The result is the size along S less 1, so S ends on the symbol's last pixel
        // and the next gap counts from there.
        const Corner corner = Layout.ReferenceCorner;
        if (Layout.Transposed) {
            const bool right = corner == Corner::BottomRight || corner == Corner::TopRight;
            Target.Combine(symbol, right ? t - symbol.Width() + 1 : t, s, Layout.Operator, Allowance);
            return symbol.Height() - 1;
        }
        const bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
        Target.Combine(symbol, s, bottom ? t - symbol.Height() + 1 : t, Layout.Operator, Allowance);
        return symbol.Width() - 1;
    }
};

/// The code lengths of the symbol IDs are themselves coded: as lengths below 32, or as runs (T.88 7.4.3.1.7).
THuffmanTable ReadSymbolIdTable(TStreamReader& reader, size_t symbolCount) {
    constexpr int kRepeatPrevious = 32;
    constexpr int kFewZeros = 33;
    constexpr int kManyZeros = 34;

    std::vector<HuffmanLine> runCodes;
    for (int code = 0; code <= kManyZeros; ++code) runCodes.push_back({code, static_cast<uint8_t>(reader.Read(4))});
    const THuffmanTable runTable(runCodes);

    std::vector<HuffmanLine> lines;
    // Stops at `symbolCount`, so a run that reaches past the last symbol is cut. The length comes
    // by value, as the line it may be taken from can move when the vector grows.
    const auto add = [&](int64_t length, size_t count) {
        for (; count > 0 && lines.size() < symbolCount; --count) {
            lines.push_back({static_cast<int32_t>(lines.size()), static_cast<uint8_t>(length)});
        }
    };
    while (lines.size() < symbolCount) {
        const TDecodeIntResult code = runTable.DecodeInt(reader);
        // A repeat needs a length before it: `lines.back()` of an empty vector is undefined.
        if (!code || (code == kRepeatPrevious && lines.empty()))
            throw EJBIG2Error("A JBIG2 symbol ID table is damaged.");
        switch (*code) {
            // Two extra bits give 3 to 6 repeats; the zero runs below span 3 to 10 and 11 to 138.
            case kRepeatPrevious: add(lines.back().PrefixLength, 3 + reader.Read(2)); break;
            case kFewZeros: add(0, 3 + reader.Read(3)); break;
            case kManyZeros: add(0, 11 + reader.Read(7)); break;
            default: add(*code, 1);
        }
    }
    reader.AlignToByte();
    return THuffmanTable(lines);
}

}  // namespace

void ReadTextRegion(TJBIG2Bitmap& target, const TextLayout& layout, const Symbols& symbols, EntropyDecoder& decoder,
                    RefinementCoding* refinement, Budget& budget) {
    // Paying in advance also keeps the sums of the steps within 64 bits.
    budget.SpendSteps(std::max<int64_t>(layout.InstanceCount, 0) * Budget::kItemSteps);
    TextRegionDecoder{target, layout, symbols, decoder, refinement, budget}.ReadStrips();
}

void SelectTextTables(EntropyDecoder& decoder, TFlags huffmanFlags, bool refines) {
    using enum StandardTable;
    decoder.SetTable(Number::FirstSStep, SelectTable(huffmanFlags.Field(0, 2), {B6, B7}));
    decoder.SetTable(Number::SStep, SelectTable(huffmanFlags.Field(2, 2), {B8, B9, B10}));
    decoder.SetTable(Number::StripStep, SelectTable(huffmanFlags.Field(4, 2), {B11, B12, B13}));
    if (!refines) return;
    decoder.SetTable(Number::RefinedWidthStep, SelectTable(huffmanFlags.Field(6, 2), {B14, B15}));
    decoder.SetTable(Number::RefinedHeightStep, SelectTable(huffmanFlags.Field(8, 2), {B14, B15}));
    decoder.SetTable(Number::RefinedX, SelectTable(huffmanFlags.Field(10, 2), {B14, B15}));
    decoder.SetTable(Number::RefinedY, SelectTable(huffmanFlags.Field(12, 2), {B14, B15}));
    decoder.SetTable(Number::RefinedSize, SelectTable(huffmanFlags.Field(14, 1), {B1}));
}

void ReadTextRegionSegment(TJBIG2Bitmap& target, TStreamReader& reader, const Symbols& symbols, Budget& budget) {
    const TFlags flags{reader.U16()};
    const bool huffman = flags.Bit(0);
    const bool refines = flags.Bit(1);
    const bool blackBackground = flags.Bit(9);
    // These flags are in the stream for Huffman coding alone; reading them otherwise would shift
    // every field that follows.
    const TFlags huffmanFlags{huffman ? reader.U16() : 0U};
    std::optional<RefinementCoding> refinement;
    if (refines) refinement.emplace(flags.Field(15, 1)).ReadAdaptivePixels(reader);
    // `SOffset` is a signed number of five bits, with bit 14 as the sign: 13 in the lower four and
    // the sign set give 13 - 16 = -3. The range is -16 to 15.
    const TextLayout layout{
        .InstanceCount = reader.U32(),
        .LogStripSize = flags.Field(2, 2),
        .ReferenceCorner = static_cast<Corner>(flags.Field(4, 2)),
        .Transposed = flags.Bit(6),
        .Operator = static_cast<CombinationOperator>(flags.Field(7, 2)),
        .SOffset = flags.Field(10, 4) - (flags.Bit(14) ? 16 : 0),
    };

    EntropyDecoder decoder(reader, huffman, symbols.size(), budget);
    if (huffman) {
        SelectTextTables(decoder, huffmanFlags, refines);
        decoder.SetSymbolIdTable(ReadSymbolIdTable(reader, symbols.size()));
    }
    // Must come before the drawing, which combines the symbols with what is already there.
    if (blackBackground) target.Clear(true);
    ReadTextRegion(target, layout, symbols, decoder, refinement ? &*refinement : nullptr, budget);
}

}  // namespace quorio::pdf::jbig2
