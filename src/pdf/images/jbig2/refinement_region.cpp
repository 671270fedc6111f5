/*
 * Decodes a refined bitmap row by row, each pixel under a context taken from pixels already
 * decoded and from the reference around the same place. ReadRefinementRegion cuts a row into
 * pieces; for each it sets up Neighbours, moves it along pixel by pixel while collecting the
 * results in `recent`, and stores the piece before the next begins. The statistics stay in
 * RefinementCoding, so regions that share one go on learning.
 */
#include "pdf/images/jbig2/refinement_region.h"

#include <algorithm>
#include <optional>

namespace quorio::pdf::jbig2 {
namespace {

// The number of bits that Context gathers for template 0 (1+1+2+1+2+3+3) and for template 1
// (1+3+1+2+3). Stats has an entry for each value, so the two must change together.
constexpr int kContextBits[] = {13, 10};

/// The context under which a row is declared typical: only the pixel's own place in the reference is black.
constexpr unsigned kTypicalRowContext = 0b010;

/// A refined pixel has more neighbours to gather than a generic one.
constexpr int64_t kStepsPerPixel = 2;

/// The neighbours of a pixel as it moves through a piece of a row.
class Neighbours {
public:
    Neighbours(const TJBIG2Bitmap& target, const Reference& reference, const RefinementCoding& coding, int x, int y)
        : FAbove(target, x, y - 1), FAdaptive(target, x, y, coding.InTarget) {
        const auto window = [&](AdaptivePixel offset) {
            // From the target's coordinates to the reference's: with reference.X at 3, column 10
            // of the target is column 7 of the reference.
            return Window(reference.Bitmap, x - reference.X + offset.X, y - reference.Y + offset.Y);
        };
        FReferenceAbove = window({0, -1});
        FReferenceLevel = window({0, 0});
        FReferenceBelow = window({0, 1});
        FReferenceAdaptive = window(coding.InReference);
    }

    unsigned Context(int templateNumber, uint32_t recent) const {
        unsigned context = recent & 1;
        const auto append = [&](Window window, int first, int last) {
            context = context << (last - first + 1) | window.Pixels(first, last);
        };
        if (templateNumber == 0) {
            // The pixels of the current piece are not in the target yet, so the adaptive window is
            // given `recent` too.
            context = context << 1 | FAdaptive.Pixel(recent);
            append(FAbove, 0, 1);
            append(FReferenceAdaptive, 0, 0);
            append(FReferenceAbove, 0, 1);
            append(FReferenceBelow, -1, 1);
        } else {
            append(FAbove, -1, 1);
            append(FReferenceAbove, 0, 0);
            append(FReferenceBelow, 0, 1);
        }
        // Appended last for both templates, so the reference's own row fills the low three bits;
        // kTypicalRowContext relies on that.
        append(FReferenceLevel, -1, 1);
        return context;
    }

    /// The colour of the reference's 3 x 3 pixels around the place, if they have only one.
    std::optional<unsigned> UniformColour() const {
        const unsigned level = FReferenceLevel.Pixels(-1, 1);
        const bool rowsAgree = FReferenceAbove.Pixels(-1, 1) == level && FReferenceBelow.Pixels(-1, 1) == level;
        if (rowsAgree && (level == 0b000 || level == 0b111)) return level & 1;
        return std::nullopt;
    }

    void Advance() {
        FAbove.Advance();
        FAdaptive.Advance();
        FReferenceAbove.Advance();
        FReferenceLevel.Advance();
        FReferenceBelow.Advance();
        FReferenceAdaptive.Advance();
    }

private:
    Window FAbove;
    AdaptiveWindow FAdaptive;
    Window FReferenceAbove;
    Window FReferenceLevel;
    Window FReferenceBelow;
    Window FReferenceAdaptive;
};

}  // namespace

RefinementCoding::RefinementCoding(int templateNumber)
    : Template(templateNumber), Stats(size_t{1} << kContextBits[templateNumber]) {}

void RefinementCoding::ReadAdaptivePixels(TStreamReader& reader) {
    if (Template != 0) return;
    InTarget = ReadAdaptivePixel(reader);
    InReference = ReadAdaptivePixel(reader);
}

void ReadRefinementRegion(TJBIG2Bitmap& target, const Reference& reference, RefinementCoding& coding,
                          TArithmeticDecoder& decoder, Budget& budget) {
    budget.SpendSteps(kStepsPerPixel * target.Width() * target.Height());
    bool typical = false;
    for (int y = 0; y < target.Height(); ++y) {
        // The bit tells whether the state changes, not what it is: bits 1, 0, 1 make two typical
        // rows and then one that is not.
        if (coding.TypicalPrediction) typical ^= decoder.DecodeBit(coding.Stats[kTypicalRowContext]) != 0;
        // Carried over from piece to piece, so that the first pixel of a piece still sees its left
        // neighbour; a row starts with white there.
        uint32_t recent = 0;
        for (int x = 0; x < target.Width(); x += kPieceWidth) {
            const int pieceWidth = std::min(kPieceWidth, target.Width() - x);
            Neighbours neighbours(target, reference, coding, x, y);
            for (int i = 0; i < pieceWidth; ++i, neighbours.Advance()) {
                const std::optional<unsigned> predicted = typical ? neighbours.UniformColour() : std::nullopt;
                const unsigned context = neighbours.Context(coding.Template, recent);
                recent = recent << 1 | (predicted ? *predicted : decoder.DecodeBit(coding.Stats[context]));
            }
            StorePiece(target.MutableRow(y), x, pieceWidth, recent);
        }
    }
}

}  // namespace quorio::pdf::jbig2
