#include "pdf/images/jbig2/generic_region.h"

#include <algorithm>
#include <bit>

#include "pdf/images/fax/changing_elements.h"

namespace quorio::pdf::jbig2 {
namespace {

/// With its adaptive pixels in their nominal places a template is an unbroken stretch of each row. The context is those
/// stretches one after the other, from the top; an adaptive pixel that has moved replaces the bit of its nominal place.
struct Template {
    struct Stretch {
        int First;
        int Last;

        constexpr int Length() const { return Last - First + 1; }
    };

    Stretch TwoAbove;
    Stretch Above;
    int Left;
    int AdaptiveCount;
    std::array<AdaptivePixel, 4> Nominal;
    unsigned TypicalRowContext;

    constexpr int ContextBits() const { return TwoAbove.Length() + Above.Length() + Left; }

    constexpr int BitOf(AdaptivePixel pixel) const {
        return Left + (pixel.Y == -1 ? Above.Last : Above.Length() + TwoAbove.Last) - pixel.X;
    }
};

constexpr Template kTemplates[] = {
    {{-2, 2}, {-3, 3}, 4, 4, {{{3, -1}, {-3, -1}, {2, -2}, {-2, -2}}}, 0x9B25},
    {{-1, 2}, {-2, 3}, 3, 1, {{{3, -1}}}, 0x0795},
    {{-1, 1}, {-2, 2}, 2, 1, {{{2, -1}}}, 0x00E5},
    {{0, -1}, {-3, 2}, 4, 1, {{{2, -1}}}, 0x0195},
};

/// The context of a pixel if the adaptive pixels are in their nominal places.
template <int Number>
unsigned NominalContext(Window twoAbove, Window above, uint32_t recent) {
    constexpr const Template& kShape = kTemplates[Number];
    unsigned context = 0;
    if constexpr (kShape.TwoAbove.Length() > 0) context = twoAbove.Pixels(kShape.TwoAbove.First, kShape.TwoAbove.Last);
    context = context << kShape.Above.Length() | above.Pixels(kShape.Above.First, kShape.Above.Last);
    return context << kShape.Left | (recent & ((1U << kShape.Left) - 1));
}

/// What nearly all data uses: nominal adaptive pixels and nothing skipped. The context is carried from pixel to pixel:
/// each row's stretch moves one place on, its oldest pixel drops out and the next comes in from a word of that row,
/// and the pixel just decoded joins those on its left. A context of 0 has only white around it, and so long as the
/// rows above bring in nothing but white, the run of white ahead is taken at once when the coder can tell it so.
template <int Number>
[[gnu::always_inline]] inline void DecodePlainRow(TJBIG2Bitmap& target, int y, ContextState* stats,
                                                  TArithmeticDecoder& decoder) {
    constexpr const Template& kShape = kTemplates[Number];
    constexpr int kLeftBits = kShape.Left;
    constexpr int kAboveAt = kLeftBits;  // the lowest bit of each stretch is its newest pixel
    constexpr int kTwoAboveAt = kAboveAt + kShape.Above.Length();
    constexpr unsigned kAll = (1U << kShape.ContextBits()) - 1;
    constexpr unsigned kKept = kAll & ~(1U << kAboveAt) & ~(1U << kTwoAboveAt);
    constexpr bool kHasTwoAbove = kShape.TwoAbove.Length() > 0;

    const std::span<const uint64_t> twoAbove = target.Row(y - 2);
    const std::span<const uint64_t> above = target.Row(y - 1);
    const std::span<uint64_t> row = target.MutableRow(y);
    const int width = target.Width();

    unsigned context = static_cast<unsigned>(BitsAt(above, kShape.Above.First) >> (kWordBits - kShape.Above.Length()))
                       << kAboveAt;
    if constexpr (kHasTwoAbove) {
        context |=
            static_cast<unsigned>(BitsAt(twoAbove, kShape.TwoAbove.First) >> (kWordBits - kShape.TwoAbove.Length()))
            << kTwoAboveAt;
    }
    for (int start = 0; start < width; start += kPieceWidth) {
        const int count = std::min(kPieceWidth, width - start);
        // The pixels that come in as the column moves on, the next in the highest bit of each half: the row two above
        // in the upper half, the row above in the lower. The decoded pixels come in at the bottom, newest lowest. A
        // piece takes 32 steps at most, so nothing reaches a bit that is still to be read.
        constexpr int kHalf = kWordBits / 2;
        constexpr uint64_t kUpper = ~uint64_t{0} << kHalf;
        uint64_t pixels = BitsAt(above, int64_t{start} + 1 + kShape.Above.Last) >> kHalf;
        if constexpr (kHasTwoAbove) pixels |= BitsAt(twoAbove, int64_t{start} + 1 + kShape.TwoAbove.Last) & kUpper;
        const auto moveOn = [&](unsigned bit) {
            context = (context << 1 & kKept) | bit |
                      (static_cast<unsigned>(pixels >> (kHalf - 1 - kAboveAt)) & (1U << kAboveAt));
            if constexpr (kHasTwoAbove) {
                context |= static_cast<unsigned>(pixels >> (kWordBits - 1 - kTwoAboveAt)) & (1U << kTwoAboveAt);
            }
            pixels = pixels << 1 | bit;
        };
        for (int left = count; left > 0;) {
            if (context == 0) {
                // Pixels up to the next black one above have a context of 0 as well, if they are white themselves.
                const int white = std::min(left, std::countl_zero(pixels | pixels << kHalf) + 1);
                if (white > 1 && decoder.TakeZeros(stats[0], white)) {
                    pixels <<= white - 1;
                    moveOn(0);
                    left -= white;
                    continue;
                }
            }
            moveOn(decoder.DecodeBit(stats[context]));
            --left;
        }
        StorePiece(row, start, count, static_cast<uint32_t>(pixels));
    }
}

template <int Number>
void DecodeAnyRow(TJBIG2Bitmap& target, int y, GenericCoding& coding, TArithmeticDecoder& sharedDecoder,
                  const TJBIG2Bitmap* skip) {
    constexpr const Template& kShape = kTemplates[Number];
    TArithmeticDecoder decoder = sharedDecoder;
    const std::span<ContextState> stats = coding.Stats;
    uint32_t recent = 0;
    for (int x = 0; x < target.Width(); x += kPieceWidth) {
        const int pieceWidth = std::min(kPieceWidth, target.Width() - x);
        Window twoAbove(target, x, y - 2);
        Window above(target, x, y - 1);
        Window skipped = skip ? Window(*skip, x, y) : Window();
        std::array<AdaptiveWindow, kShape.AdaptiveCount> adaptive;
        for (size_t i = 0; i < adaptive.size(); ++i) adaptive[i] = AdaptiveWindow(target, x, y, coding.Adaptive[i]);

        for (int done = 0; done < pieceWidth; ++done, twoAbove.Advance(), above.Advance(), skipped.Advance()) {
            unsigned context = NominalContext<Number>(twoAbove, above, recent);
#pragma GCC unroll 4
            for (size_t i = 0; i < adaptive.size(); ++i) {
                const int bit = kShape.BitOf(kShape.Nominal[i]);
                context = (context & ~(1U << bit)) | adaptive[i].Pixel(recent) << bit;
                adaptive[i].Advance();
            }
            recent = recent << 1 | (skipped.Pixel() ? 0 : decoder.DecodeBit(stats[context]));
        }
        StorePiece(target.MutableRow(y), x, pieceWidth, recent);
    }
    sharedDecoder = decoder;
}

/// Decodes the rows from the top. With typical prediction, a bit before each row may declare it the same as the one
/// above.
template <class DecodeRow>
[[gnu::always_inline]] inline void DecodeRows(TJBIG2Bitmap& target, GenericCoding& coding, TArithmeticDecoder& decoder,
                                              Budget& budget, DecodeRow decodeRow) {
    const Template& shape = kTemplates[coding.Template];
    // Without typical prediction every row is decoded, so a region that the data cannot pay for is refused at once.
    if (!coding.TypicalPrediction) budget.SpendSteps(int64_t{target.Width()} * target.Height());
    bool typical = false;
    for (int y = 0; y < target.Height(); ++y) {
        if (coding.TypicalPrediction) typical ^= decoder.DecodeBit(coding.Stats[shape.TypicalRowContext]) != 0;
        if (typical) {
            const std::span<const uint64_t> above = target.Row(y - 1);
            std::copy(above.begin(), above.end(), target.MutableRow(y).begin());
        } else {
            if (coding.TypicalPrediction) budget.SpendSteps(target.Width());
            decodeRow(y);
        }
    }
}

/// The whole region in one call, so that the coder stays in registers from row to row: symbols are a few pixels wide.
template <int Number>
void DecodePlainRegion(TJBIG2Bitmap& target, GenericCoding& coding, TArithmeticDecoder& sharedDecoder, Budget& budget) {
    TArithmeticDecoder decoder = sharedDecoder;
    ContextState* const stats = coding.Stats.data();
    DecodeRows(target, coding, decoder, budget, [&](int y) { DecodePlainRow<Number>(target, y, stats, decoder); });
    sharedDecoder = decoder;
}

constexpr std::array kPlainRegionDecoders = {DecodePlainRegion<0>, DecodePlainRegion<1>, DecodePlainRegion<2>,
                                             DecodePlainRegion<3>};
constexpr std::array kAnyRowDecoders = {DecodeAnyRow<0>, DecodeAnyRow<1>, DecodeAnyRow<2>, DecodeAnyRow<3>};

/// A pattern that is no code counts as one bit for one pixel.
int ReadMmrRun(BitReader& bits, fax::Colour colour) {
    for (int length = 0;;) {
        fax::RunCode code = fax::PeekRunCode(bits, colour);
        if (code.Bits == 0) code = {1, 1};
        bits.Skip(code.Bits);
        length = std::min(length + code.Length, fax::kMaxColumns);
        if (code.IsTerminating()) return length;
    }
}

/// Unlike the fax filter, this goes on through damage as best it can.
void ReadMmrRow(BitReader& bits, fax::ChangingElements& changes, int width) {
    for (int a0 = -1; a0 < width;) {
        const fax::ModeCode mode = fax::PeekModeCode(bits);
        const int column = std::max(a0, 0);
        if (mode.Kind != fax::Mode::Extension) bits.Skip(mode.Bits);
        if (mode.Kind == fax::Mode::Vertical) {
            a0 = std::max(changes.FindB1(a0) + mode.Offset, column);
            changes.Add(a0);
        } else if (mode.Kind == fax::Mode::Horizontal) {
            const int a1 = column + ReadMmrRun(bits, changes.CurrentColour());
            a0 = a1 + ReadMmrRun(bits, fax::Opposite(changes.CurrentColour()));
            if (a0 == column) continue;
            changes.Add(a1);
            changes.Add(a0);
        } else {
            a0 = changes.FindB2(a0);
        }
    }
}

}  // namespace

GenericCoding::GenericCoding(int templateNumber)
    : Template(templateNumber),
      Adaptive(kTemplates[templateNumber].Nominal),
      Stats(size_t{1} << kTemplates[templateNumber].ContextBits()) {}

void GenericCoding::ReadAdaptivePixels(TStreamReader& reader) {
    for (int i = 0; i < kTemplates[Template].AdaptiveCount; ++i) Adaptive[i] = ReadAdaptivePixel(reader);
}

void ReadGenericRegion(TJBIG2Bitmap& target, GenericCoding& coding, TArithmeticDecoder& decoder, Budget& budget,
                       const TJBIG2Bitmap* skip) {
    if (!skip && coding.Adaptive == kTemplates[coding.Template].Nominal) {
        kPlainRegionDecoders[coding.Template](target, coding, decoder, budget);
    } else {
        const auto decodeRow = kAnyRowDecoders[coding.Template];
        DecodeRows(target, coding, decoder, budget, [&](int y) { decodeRow(target, y, coding, decoder, skip); });
    }
}

void ReadMmrRegion(TJBIG2Bitmap& target, BitReader& bits, Budget& budget) {
    constexpr int kEndOfBlockBits = 2 * fax::kEolBits;
    fax::ChangingElements changes(target.Width());
    std::vector<uint8_t> pixels(target.Row(0).size_bytes());
    budget.SpendSteps(static_cast<int64_t>(pixels.size()) * target.Height());
    for (int y = 0; y < target.Height() && !pixels.empty(); ++y) {
        ReadMmrRow(bits, changes, target.Width());
        std::fill(pixels.begin(), pixels.end(), 0);
        changes.FinishRow(target.Width(), pixels, target.Width());
        target.SetRow(y, pixels);
    }
    bits.Skip(kEndOfBlockBits);
    bits.AlignToByte();
}

}  // namespace quorio::pdf::jbig2
