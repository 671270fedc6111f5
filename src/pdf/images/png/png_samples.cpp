/*
 * Undoes the row filters of inflated PNG data and, for an interlaced file, scatters the pixels of
 * the passes over one full image. Both routes through `UnfilterPngRows` end in `TakeRows`, which
 * consumes its bytes from a shared reader, so the passes must be taken in the order of the file.
 * `PickBytes` is independent of that and separates channels or high bytes.
 */
#include "pdf/images/png/png_samples.h"

#include <algorithm>
#include <array>

#include "base/byte_reader.h"
#include "base/numbers.h"
#include "pdf/objects/predictor.h"
#include "platform/graphics/bitmap.h"

namespace quorio::pdf {
namespace {

/// The rows or the columns that a pass takes.
struct Selection {
    size_t Start;
    size_t Step;

    // A step that has only begun still holds a pixel, hence the rounding up, and the test keeps
    // the subtraction from wrapping. With start 4 and step 8, a width of 5 gives 1 and a width of
    // 4 gives 0.
    size_t CountIn(size_t size) const { return size > Start ? CeilDiv(size - Start, Step) : 0; }
    size_t At(size_t index) const { return Start + index * Step; }
};

struct Pass {
    Selection Rows;
    Selection Columns;
};

constexpr std::array<Pass, 7> kAdam7{{{{0, 8}, {0, 8}},
                                      {{0, 8}, {4, 8}},
                                      {{4, 8}, {0, 4}},
                                      {{0, 4}, {2, 4}},
                                      {{2, 4}, {0, 2}},
                                      {{0, 2}, {1, 2}},
                                      {{1, 2}, {0, 1}}}};

std::string TakeRows(ByteReader& data, const PngLayout& layout) {
    const size_t filteredRowBytes = layout.RowBytes() + 1;
    std::string_view filtered = data.TakeUpTo(filteredRowBytes * layout.Height);
    // A row that is cut short is dropped whole; the resize below fills its place.
    filtered.remove_suffix(filtered.size() % filteredRowBytes);
    std::string rows = UndoPredictor(std::string(filtered), {.Predictor = kPngPredictor,
                                                             .Colors = static_cast<int>(layout.Samples),
                                                             .BitsPerComponent = static_cast<int>(layout.BitDepth),
                                                             .Columns = static_cast<int>(layout.Width)});
    rows.resize(layout.RowBytes() * layout.Height, '\xFF');
    return rows;
}

/// The places in `target` must still be zero.
void SpreadRow(ByteSpan source, const PngLayout& pass, const Selection& columns, MutableByteSpan target) {
    const size_t bits = pass.Samples * pass.BitDepth;
    for (size_t x = 0; x < pass.Width; ++x) {
        const size_t place = columns.At(x) * bits;
        if (bits < 8) {
            // With 2 bits a pixel, place 10 lies in byte 1 and the shift is 8 - 2 - 2 = 4, as the
            // leftmost pixel takes the highest bits.
            target[place / 8] |= platform::IndexAt(source, static_cast<int>(bits), x) << (8 - bits - place % 8);
        } else {
            std::copy_n(&source[x * bits / 8], bits / 8, &target[place / 8]);
        }
    }
}

}  // namespace

std::string UnfilterPngRows(std::string_view data, const PngLayout& layout) {
    ByteReader reader(data);
    if (!layout.Interlaced) return TakeRows(reader, layout);

    std::string image(layout.RowBytes() * layout.Height, '\0');
    for (const auto& [rows, columns] : kAdam7) {
        const PngLayout pass{columns.CountIn(layout.Width), rows.CountIn(layout.Height), layout.BitDepth,
                             layout.Samples};
        // A pass without columns has no bytes in the file, not even filter bytes, but `TakeRows`
        // would consume one for each row and shift all later passes.
        if (pass.Width == 0) continue;
        const std::string samples = TakeRows(reader, pass);
        for (size_t y = 0; y < pass.Height; ++y) {
            SpreadRow(AsBytes(samples).subspan(y * pass.RowBytes()), pass, columns,
                      AsMutableBytes(image).subspan(rows.At(y) * layout.RowBytes()));
        }
    }
    return image;
}

std::string PickBytes(std::string_view data, size_t period, size_t first, size_t count) {
    // An incomplete group at the end is ignored.
    const size_t groups = data.size() / period;
    std::string picked(groups * count, '\0');
    for (size_t byte = 0; byte < count; ++byte) {
        for (size_t i = 0; i < groups; ++i) picked[i * count + byte] = data[i * period + first + byte];
    }
    return picked;
}

}  // namespace quorio::pdf
