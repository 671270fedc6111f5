// A drawing kept as the calls that made it, to be painted later a band of rows at a time.
//
// A page drawn whole needs a 32-bit surface of its full size, 140 MB at 600 dpi, which is written once, read once
// and thrown away. Kept as calls it takes a few hundred kilobytes, and each band is painted on a surface that is small
// enough to stay in the cache while it is handed on. A band is drawn in the page's own coordinates, by the same code,
// under the same clip and modes, so its pixels are those that the whole page has in its rows.
//
// Each call keeps what it draws with: its path, pen and brush, its glyph outlines and tiles, which are shared, and its
// picture, through the picture's owner, or as a copy when the picture has none. It also keeps the rows that it can
// reach, so that a band skips the calls that lie above or below it. A record holds at most what the surface itself
// would take, and then gives up, so that a page of countless calls is drawn whole rather than kept. A layer that is
// drawn on by itself and then laid over the surface as a whole, as a transparency group is, is a record of its own, and
// a band paints it on a layer of the band's size.
//
//     DrawingRecord record({width, height});
//     Graphics(&record).FillPath(path, FillRule::Winding, kBlack);       // or any canvas on &record
//     TBitmap band(width, rows, BitmapFormat::pf32bit, AlphaFormat::Ignored, kWhite);
//     Graphics painter(band, top, height);                               // the band's first row, the page's rows
//     record.Replay(painter);                                            // rows [top, top + rows) of the page

#pragma once

#include <memory>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/graphics/clip.h"
#include "platform/graphics/glyph_cache.h"
#include "platform/graphics/paint.h"
#include "platform/graphics/picture.h"

namespace quorio::platform {

class Graphics;

class DrawingRecord {
public:
    /// The least that a record may hold, whatever the size of its surface: a page of many paths is kept, not drawn
    /// twice.
    static constexpr size_t kLeastBudget = size_t{64} << 20;

    /// It holds as much as the surface would, and at least `leastBudget` bytes.
    explicit DrawingRecord(TPoint size, size_t leastBudget = kLeastBudget);

    DrawingRecord(const DrawingRecord&) = delete;
    DrawingRecord& operator=(const DrawingRecord&) = delete;

    /// The size of the surface that the calls were made for.
    TPoint Size() const { return FSize; }

    /// Whether the calls, with those of its layers, came to more than the surface would hold. All are dropped then,
    /// and so are those that follow: the drawing must be made whole.
    bool IsOverflowing() const { return FBudget->Overflowing; }

    /// An empty record for a layer of the drawing, which shares its budget.
    std::shared_ptr<DrawingRecord> NewLayer() const;

    /// The rows that the calls can paint; empty when there are none.
    std::pair<int, int> Rows() const;

    /// Makes again, on the band that `band` holds, every call that can reach its rows. A call that fails draws no more
    /// than it drew, as through the drawing interface on the whole surface, and the others are still made: nothing is
    /// thrown. The band's quality, blend and compositing modes and clip are left as the last call made set them.
    void Replay(Graphics& band) const;

private:
    friend class Graphics;

    /// What a call was made under.
    struct State {
        QualityModes Quality;
        BlendMode Blend = BlendMode::bmNormal;
        CompositingMode Compositing = CompositingMode::SourceOver;
        platform::Clip Visible;

        bool operator==(const State&) const = default;
    };

    struct Fill {
        Path Outline;
        FillRule Rule;
        Brush Paint;
    };
    struct Stroke {
        Path Outline;
        Pen Line;
        Brush Paint;
    };
    struct Outlines {
        std::vector<PlacedOutline> Glyphs;
        FillRule Rule;
        Brush Paint;
    };
    struct Image {
        Picture Kept;  ///< its owner keeps the bitmap and the mask
        Matrix ToDevice;
    };
    struct Clear {
        Argb Colour;
    };
    struct Layer {
        std::shared_ptr<const DrawingRecord> Content;
        uint8_t Opacity;
    };
    using Call = std::variant<Fill, Stroke, Outlines, Image, Clear, Layer>;

    struct Entry {
        Call What;
        size_t State;
        int Top;  ///< the rows [Top, Bottom) are all that it can paint
        int Bottom;
    };

    /// Keeps a call that can paint the rows [top, bottom).
    void Add(Call call, const State& state, int top, int bottom);

    /// A picture that keeps what it shows alive.
    static Picture Kept(const Picture& picture);

    struct Budget {
        size_t Bytes = 0;
        size_t Limit = 0;
        bool Overflowing = false;
        /// The pictures and tiles counted so far, with what keeps each alive: a page shows a logo or fills with a
        /// pattern many times, and the record holds one of each. They are held here too, so that no other is found at
        /// the same address while the record lasts, even when the layer that drew one is dropped.
        std::unordered_map<const TBitmap*, std::shared_ptr<const void>> Counted;
    };

    DrawingRecord(TPoint size, std::shared_ptr<Budget> budget) : FSize(size), FBudget(std::move(budget)) {}

    /// Roughly the memory that a call adds to what the record holds.
    size_t BytesOf(const Call& call) const;

    TPoint FSize;
    std::shared_ptr<Budget> FBudget;
    std::vector<State> FStates;
    std::vector<Entry> FEntries;
};

}  // namespace quorio::platform
