// Reads patterns and shadings (ISO 32000, 8.7), and reduces each to a brush that the canvas has.
//
// An axial shading becomes a few evenly spaced colours. The cell of a tiling pattern is rendered once, and the canvas
// repeats that picture. Any other kind of shading paints nothing.
//
// The picture of a cell can be as large as the page, and a page may have dozens of them. So the pictures that are alive
// are held to a number of bytes for the whole page, in the caches of the page and of the cells within it alike: the
// cache forgets the one used longest ago to make room for another, and a pattern asked for again after that is
// rendered again. A graphics state that still paints with a forgotten pattern keeps its picture, which still counts;
// when what the states keep leaves no room, the page refuses the next cell.

#pragma once

#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "pdf/canvas/canvas_pattern.h"
#include "pdf/colour/function_allowance.h"
#include "pdf/render/content_colours.h"

namespace quorio::pdf {

class NestedRuns;
class TPDFRenderer;

/// The values of the functions of a document's axial shadings at their stops, kept from one rendering to the next: a
/// function of a thousand samples is run a thousand times for each shading that a page paints, and a chart paints
/// dozens. A function is known by its object, which does not change while the document is open, and its values by its
/// domain, the only other thing that they depend on. The colours are made of them anew by each page, whose colour
/// manager may differ. They belong to one document, which one thread at a time renders; they are not guarded of their
/// own, and are let go of all at once when they outgrow their budget.
class KeptStops {
public:
    static constexpr size_t kBudgetBytes = size_t{8} << 20;

    /// The outputs of each stop, one after the other; no stops for a function that cannot make any.
    struct Stops {
        int Count = 0;
        int Outputs = 0;
        std::vector<double> Values;
    };

    /// Those of `function` over [low, high], made by `make` when they are not kept. What making them took of the
    /// allowance of the page is kept with them, and charged to each page that uses them, so that a page runs out of
    /// time where it would without them, and nowhere else: a kept entry throws `EFunctionCost` when the charge uses up
    /// the allowance, and a new one passes on what `make` throws. The reference is valid until the next call, which may
    /// let go of every entry.
    template <class Make>
    const Stops& Find(const TPDFObject* function, double low, double high, Make make) {
        const Key key{function, low, high};
        if (const auto known = FStops.find(key); known != FStops.end()) {
            FunctionAllowance::Spend(known->second.Cost);
            return known->second.Kept;
        }
        const int64_t left = FunctionAllowance::Left();
        Entry made{make(), 0};
        made.Cost = left - FunctionAllowance::Left();
        const size_t bytes = made.Kept.Values.size() * sizeof(double) + kEntryBytes;
        if (FBytes + bytes > kBudgetBytes) {
            FStops.clear();
            FBytes = 0;
        }
        FBytes += bytes;
        return FStops.emplace(key, std::move(made)).first->second.Kept;
    }

    size_t Count() const { return FStops.size(); }

private:
    static constexpr size_t kEntryBytes = 128;

    struct Entry {
        Stops Kept;
        int64_t Cost;  ///< of the allowance
    };

    struct Key {
        const TPDFObject* Function;
        double Low;
        double High;

        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const noexcept {
            return std::hash<const void*>()(key.Function) ^ std::hash<double>()(key.Low) * 3 ^
                   std::hash<double>()(key.High) * 7;
        }
    };

    std::unordered_map<Key, Entry, KeyHash> FStops;
    size_t FBytes = 0;
};

/// Reads each pattern once, and keeps it while it is used. The renderer, the spaces and the manager are borrowed, and
/// must outlive the cache.
class PatternCache {
public:
    PatternCache(TPDFRenderer& renderer, ColorSpaceCache& spaces, TPDFColorManager& manager);

    /// `resource` is a pattern, a bare shading or a reference to one; null for anything else. `toDevice` decides how
    /// fine a cell is rendered when it is first asked for, and is null for a destination that paints no pixels. `runs`
    /// counts the time and the memory of the cells that it renders. The pattern is shared, and outlives its place in
    /// the cache, which forgets the pattern used longest ago when the pictures need room.
    ///
    /// Throws `ELimitError` "The patterns of the page are too large" when the pictures that are alive leave no room for
    /// a new one, and passes on what rendering its cell throws (`TPDFRenderer::RenderSource`) and what the shading's
    /// colours throw (content_colours.h, with `EFunctionCost` for its function).
    std::shared_ptr<const CanvasPattern> FindPattern(TPDFObject* resource, const TPDFXForm* toDevice, NestedRuns& runs);

private:
    using Uses = std::list<const TPDFDictionary*>;

    struct Entry {
        std::shared_ptr<const CanvasPattern> Pattern;
        std::optional<Uses::iterator> Use;  ///< for a pattern with a picture
    };

    void MakeRoom(const NestedRuns& runs, int64_t room);

    CanvasPattern Populate(TPDFObject* resource, const TPDFDictionary& source, const TPDFXForm* toDevice,
                           NestedRuns& runs);
    void ReadAxialShading(const TPDFDictionary* shading, CanvasPattern& pattern);
    void RenderTile(TPDFObject* resource, const TPDFDictionary& source, const TPDFXForm& toDevice,
                    CanvasPattern& pattern, NestedRuns& runs);

    TPDFRenderer& FRenderer;
    const ObjectReader& FObjects;
    ColorSpaceCache& FSpaces;
    TPDFColorManager& FManager;
    std::unordered_map<const TPDFDictionary*, Entry> FPatterns;
    Uses FTileUses;  ///< the patterns with pictures, the one used last first
};

}  // namespace quorio::pdf
