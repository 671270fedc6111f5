/*
 * Decodes pattern dictionaries and the halftones drawn with them. Both segments read their header
 * first and then hand the rest of the data to a `BitmapSeries`, which decodes one wide bitmap to
 * be cut into patterns, or one bitmap for each bit of the grey values. `Grid` turns cell numbers
 * into pixel positions, once to find the cells that need no coding and once to draw.
 */
#include "pdf/images/jbig2/halftone_region.h"

#include "pdf/images/jbig2/entropy_decoder.h"
#include "pdf/images/jbig2/generic_region.h"

namespace quorio::pdf::jbig2 {
namespace {

constexpr int64_t kStepsPerCell = 8;

/// Reads bitmaps that follow each other. The flags of both segments choose their coding by the same bits.
class BitmapSeries {
public:
    // `reader.Rest()` is taken here, so the header has to be read completely before a series is
    // made.
    BitmapSeries(TFlags flags, TStreamReader& reader)
        : FReader(reader), FMmr(flags.Bit(0)), FCoding(flags.Field(1, 2)), FDecoder(reader.Rest()) {}

    void MoveFirstAdaptivePixel(AdaptivePixel place) { FCoding.Adaptive[0] = place; }

    // Bitmaps of one series continue one another: MMR moves the shared reader on, while arithmetic
    // coding keeps its decoder and its learnt contexts from call to call. `skip` is used with
    // arithmetic coding only.
    TJBIG2Bitmap Read(int64_t width, int64_t height, Budget& budget, const TJBIG2Bitmap* skip = nullptr) {
        TJBIG2Bitmap bitmap(width, height, budget);
        if (FMmr) {
            ReadMmrRegion(bitmap, FReader, budget);
        } else {
            ReadGenericRegion(bitmap, FCoding, FDecoder, budget, skip);
        }
        return bitmap;
    }

private:
    TStreamReader& FReader;
    bool FMmr;
    GenericCoding FCoding;
    TArithmeticDecoder FDecoder;
};

struct Grid {
    explicit Grid(TStreamReader& reader)
        : Columns(reader.S32()),
          Rows(reader.S32()),
          X(reader.S32()),
          Y(reader.S32()),
          StepX(reader.U16()),
          StepY(reader.U16()) {}

    /// Calls `visit(column, row, x, y)` with the top left pixel of every cell.
    template <class Visitor>
    void ForEachCell(Visitor visit) const {
        // A step along a row moves by (StepX, -StepY) and a step to the next row by (StepY,
        // StepX), so the two directions are at right angles. With X = 128, StepX = 640 and StepY =
        // 0, columns 0, 1 and 2 start at pixels 0, 3 and 5. The shift rounds down for negative
        // positions too: -1 becomes pixel -1, not 0.
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < Columns; ++column) {
                visit(column, row, (X + row * StepY + column * StepX) >> kFractionBits,
                      (Y + row * StepX - column * StepY) >> kFractionBits);
            }
        }
    }

    static constexpr int kFractionBits = 8;

    // The constructor reads the fields in the order of these declarations, so they must stay in
    // the order of the data.
    int Columns;
    int Rows;
    int64_t X;  ///< this and the rest in 256ths of a pixel
    int64_t Y;
    int64_t StepX;
    int64_t StepY;
};

/// The planes of the grey values, the most significant first, with the Gray coding undone.
std::vector<TJBIG2Bitmap> ReadPlanes(BitmapSeries series, int planeCount, const Grid& grid, const TJBIG2Bitmap* skip,
                                     Budget& budget) {
    std::vector<TJBIG2Bitmap> planes;
    for (int i = 0; i < planeCount; ++i) {
        planes.push_back(series.Read(grid.Columns, grid.Rows, budget, skip));
        // The plane before is already decoded to plain binary, so one XOR is enough. Gray bits 1,
        // 1, 0 become 1, then 1^1 = 0, then 0^0 = 0, which is grey value 4.
        if (i > 0) planes[i].Combine(planes[i - 1], 0, 0, CombinationOperator::Xor, budget);
    }
    return planes;
}

}  // namespace

PatternDictionary ReadPatternDictionarySegment(TStreamReader& reader, Budget& budget) {
    const TFlags flags{reader.U8()};
    const int width = reader.U8();
    const int height = reader.U8();
    // Widened before adding, so the largest stored value gives 2^32 patterns instead of wrapping
    // to 0.
    const int64_t count = int64_t{reader.U32()} + 1;
    budget.SpendSteps(count * Budget::kItemSteps);

    BitmapSeries series(flags, reader);
    // All patterns lie side by side in one bitmap, so this pixel is the one at the same place in
    // the pattern to the left.
    series.MoveFirstAdaptivePixel({-width, 0});
    const TJBIG2Bitmap all = series.Read(count * width, height, budget);
    PatternDictionary patterns;
    for (int64_t i = 0; i < count; ++i) patterns.push_back(all.GetSlice(i * width, 0, width, height, budget));
    return patterns;
}

void ReadHalftoneRegionSegment(TJBIG2Bitmap& target, TStreamReader& reader, const PatternDictionary& patterns,
                               Budget& budget) {
    const TFlags flags{reader.U8()};
    const bool skipsOutside = flags.Bit(3);
    const auto operation = static_cast<CombinationOperator>(flags.Field(4, 3));
    const bool blackBackground = flags.Bit(7);
    const Grid grid(reader);

    TJBIG2Bitmap outside(grid.Columns, grid.Rows, budget);
    budget.SpendSteps(kStepsPerCell * grid.Columns * grid.Rows);
    if (skipsOutside) {
        // All patterns have one size, so the first stands for whichever one the cell will get.
        const TJBIG2Bitmap& cell = patterns.front();
        grid.ForEachCell([&](int column, int row, int64_t x, int64_t y) {
            const bool shows =
                x + cell.Width() > 0 && x < target.Width() && y + cell.Height() > 0 && y < target.Height();
            outside.SetPixel(column, row, !shows);
        });
    }
    // Five patterns take 3 planes. A single pattern takes none, so nothing is read and every cell
    // has grey value 0.
    const std::vector<TJBIG2Bitmap> planes = ReadPlanes(BitmapSeries(flags, reader), CodeLength(patterns.size()), grid,
                                                        skipsOutside ? &outside : nullptr, budget);

    if (blackBackground) target.Clear(true);
    grid.ForEachCell([&](int column, int row, int64_t x, int64_t y) {
        size_t grey = 0;
        for (const TJBIG2Bitmap& plane : planes) grey = grey << 1 | static_cast<size_t>(plane.GetPixel(column, row));
        // The planes can spell more values than there are patterns: with five patterns, 5 to 7
        // draw nothing.
        if (grey < patterns.size()) target.Combine(patterns[grey], x, y, operation, budget);
    });
}

}  // namespace quorio::pdf::jbig2
