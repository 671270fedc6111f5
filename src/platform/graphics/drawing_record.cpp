/*
 * Charges each drawing call to a budget shared by a record and its layers, and stores it with the
 * index of the state it was made under. `Replay` walks the entries in the order they were added
 * and turns each back into a call on the band's `Graphics`. Once the budget overflows, the records
 * that share it ignore further calls and replay nothing, so check `IsOverflowing` before relying
 * on a replay.
 */
#include "platform/graphics/drawing_record.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "platform/graphics/graphics.h"

namespace quorio::platform {
namespace {

// Merges lambdas into one visitor for `std::visit`; a variant alternative that no lambda accepts
// fails to compile.
template <class... Calls>
struct Overloaded : Calls... {
    using Calls::operator()...;
};
template <class... Calls>
Overloaded(Calls...) -> Overloaded<Calls...>;

/// The copies that a picture without an owner is kept as.
struct CopiedPicture {
    TBitmap Bitmap;
    std::optional<TBitmap> Mask;
};

size_t BytesOf(const TBitmap* bitmap) {
    return bitmap ? bitmap->Stride() * static_cast<size_t>(bitmap->Height()) : 0;
}

size_t BytesOf(const Path& path) {
    return path.Points().size() * (sizeof(PointF) + 1);
}

}  // namespace

DrawingRecord::DrawingRecord(TPoint size, size_t leastBudget) : FSize(size), FBudget(std::make_shared<Budget>()) {
    // Negative sides become 0 before the cast, which would otherwise turn them into huge sizes.
    const size_t surface = static_cast<size_t>(std::max(size.X, 0)) * static_cast<size_t>(std::max(size.Y, 0));
    // With 4-byte pixels, 1000 by 2000 of them need 8,000,000 bytes, so the default least of
    // 67,108,864 is the limit.
    FBudget->Limit = std::max(leastBudget, surface * sizeof(Argb));
}

std::shared_ptr<DrawingRecord> DrawingRecord::NewLayer() const {
    return std::shared_ptr<DrawingRecord>(new DrawingRecord(FSize, FBudget));
}

size_t DrawingRecord::BytesOf(const Call& call) const {
    // Measuring has a side effect: the first sight of a bitmap enters it in `Counted` and costs
    // its full size, later ones cost 0. A call must therefore be measured just once.
    const auto once = [&](const TBitmap* bitmap, const std::shared_ptr<const void>& owner) {
        return bitmap && FBudget->Counted.try_emplace(bitmap, owner).second ? platform::BytesOf(bitmap) : 0;
    };
    const auto paint = [&](const Brush& brush) {
        return std::visit(Overloaded{
                              [](const Argb&) { return size_t{0}; },
                              [](const Gradient& gradient) { return gradient.Stops.size() * sizeof(Argb); },
                              [&](const Texture& texture) { return once(texture.Tile.get(), texture.Tile); },
                          },
                          brush);
    };
    // `sizeof(Entry)` covers the variant itself, so the visitor adds only what lies outside it. A
    // layer adds 0 because its own calls were charged to the same budget as they were added.
    return sizeof(Entry) +
           std::visit(
               Overloaded{
                   [&](const Fill& fill) { return platform::BytesOf(fill.Outline) + paint(fill.Paint); },
                   [&](const Stroke& stroke) {
                       return platform::BytesOf(stroke.Outline) + stroke.Line.Dashes.size() * sizeof(double) +
                              paint(stroke.Paint);
                   },
                   [&](const Outlines& run) { return run.Glyphs.size() * sizeof(PlacedOutline) + paint(run.Paint); },
                   [&](const Image& image) {
                       return once(image.Kept.Bitmap, image.Kept.Owner) + once(image.Kept.Mask, image.Kept.Owner) +
                              image.Kept.Palette.size() * sizeof(Argb);
                   },
                   [](const Clear&) { return size_t{0}; },
                   [](const Layer&) { return size_t{0}; },
               },
               call);
}

std::pair<int, int> DrawingRecord::Rows() const {
    if (FEntries.empty()) return {0, 0};
    // Starts from the first entry, not from 0: rows [50, 60) and [80, 90) give {50, 90}.
    std::pair<int, int> rows{FEntries[0].Top, FEntries[0].Bottom};
    for (const Entry& entry : FEntries) rows = {std::min(rows.first, entry.Top), std::max(rows.second, entry.Bottom)};
    return rows;
}

void DrawingRecord::Add(Call call, const State& state, int top, int bottom) {
    Budget& budget = *FBudget;
    if (budget.Overflowing) return;
    budget.Bytes += BytesOf(call);
    if (budget.Bytes > budget.Limit) {
        budget.Overflowing = true;
        // Other records on this budget keep their entries until they are destroyed, but the shared
        // flag stops their replay too.
        FEntries = {};
        FStates = {};
        budget.Counted = {};
        return;
    }
    // Only the last state is compared, so calls under A, A, B, A store three states and get the
    // indices 0, 0, 1, 2.
    if (FStates.empty() || FStates.back() != state) FStates.push_back(state);
    FEntries.push_back({std::move(call), FStates.size() - 1, top, bottom});
}

Picture DrawingRecord::Kept(const Picture& picture) {
    Picture kept = picture;
    if (kept.Owner) return kept;
    auto copies = std::make_shared<CopiedPicture>(
        CopiedPicture{*picture.Bitmap, picture.Mask ? std::optional(*picture.Mask) : std::nullopt});
    // The pointers are taken from the copies in their final place on the heap, and the owner is
    // moved last because these lines still read through it.
    kept.Bitmap = &copies->Bitmap;
    kept.Mask = copies->Mask ? &*copies->Mask : nullptr;
    kept.Owner = std::move(copies);
    return kept;
}

void DrawingRecord::Replay(Graphics& band) const {
    if (IsOverflowing()) return;
    const TRect window = band.Window();
    std::optional<size_t> applied;
    for (const Entry& entry : FEntries) {
        // Both ranges are half-open: for a window of rows [100, 200), a call on [50, 100) is
        // skipped and one on [199, 250) is made.
        if (entry.Bottom <= window.Top || entry.Top >= window.Bottom) continue;
        // An empty `applied` differs from every index, so the first call made always sets the
        // modes and the clip.
        if (applied != entry.State) {
            const State& state = FStates[entry.State];
            band.Quality = state.Quality;
            band.Blend = state.Blend;
            band.Compositing = state.Compositing;
            band.SetClip(state.Visible);
            applied = entry.State;
        }
        // A page drawn whole through the drawing interface has each failed call answered with a status, which its
        // canvas ignores, and goes on with the next: a band does the same. A canvas that calls the graphics directly
        // would have stopped its content at the failure instead, which a band cannot do.
        try {
            std::visit(Overloaded{
                           [&](const Fill& fill) { band.FillPath(fill.Outline, fill.Rule, fill.Paint); },
                           [&](const Stroke& stroke) { band.StrokePath(stroke.Outline, stroke.Line, stroke.Paint); },
                           [&](const Outlines& run) { band.FillOutlines(run.Glyphs, run.Rule, run.Paint); },
                           [&](const Image& image) { band.DrawPicture(image.Kept, image.ToDevice); },
                           [&](const Clear& clear) { band.Clear(clear.Colour); },
                           [&](const Layer& layer) { band.PaintLayer(*layer.Content, layer.Opacity); },
                       },
                       entry.What);
        } catch (const std::exception&) {
            // Drawn as far as it could be, as on the whole surface.
        }
    }
}

}  // namespace quorio::platform
