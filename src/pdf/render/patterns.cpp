/*
 * Reduces patterns and shadings to canvas brushes and keeps them by their dictionary. FindPattern
 * answers from the cache or has Populate read the object, which either samples an axial shading
 * into colours or renders a tiling cell to a picture. Patterns with a picture also stand in a list
 * ordered by use, from whose end MakeRoom forgets them. Map and list must change together, since
 * an entry holds its place in the list. A reading step that gives up returns before it sets the
 * pattern's type, and that result is cached as well.
 */
#include "pdf/render/patterns.h"

#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "base/units.h"
#include "pdf/colour/function.h"
#include "pdf/render/nested_runs.h"
#include "pdf/render/renderer.h"

namespace quorio::pdf {
namespace {

constexpr int kTilingPattern = 1;
constexpr int kShadingPattern = 2;
constexpr int kLastTilingType = 3;
constexpr int kAxialShading = 2;

constexpr int kFewestStops = 2;
constexpr int kMostStops = 1024;

/// What the largest cell that the renderer draws takes, 3000 pixels square with four bytes each. The cache makes this
/// much room before it draws a cell, so that a pattern within the cell finds room too.
constexpr int64_t kRoomForACell = int64_t{3000} * 3000 * 4;

/// A step of more boxes than this is how a file says "once only". Its gap would take up all the tile's pixels.
constexpr double kWidestStep = 16;

// A tiling pattern is a stream and keeps its entries in the stream's dictionary; a shading may be
// either a stream or a plain dictionary.
const TPDFDictionary* DictionaryOf(TPDFObject* object, const ObjectReader& objects) {
    const auto* stream = objects.Get<TPDFStream>(object);
    return stream ? stream->Dictionary() : objects.Get<TPDFDictionary>(object);
}

/// The distance at which a cell repeats along one axis.
double CellSide(std::optional<double> step, double boxSide) {
    // The sign of a step does not matter here. For a box side of 10, a step of -12 gives 12, while
    // a missing step, 0 or 200 gives 10, as 200 is beyond 160.
    const double side = std::abs(step.value_or(0));
    return side == 0 || side > boxSide * kWidestStep ? boxSide : side;
}

}  // namespace

PatternCache::PatternCache(TPDFRenderer& renderer, ColorSpaceCache& spaces, TPDFColorManager& manager)
    : FRenderer(renderer), FObjects(renderer.Objects), FSpaces(spaces), FManager(manager) {}

std::shared_ptr<const CanvasPattern> PatternCache::FindPattern(TPDFObject* resource, const TPDFXForm* toDevice,
                                                               NestedRuns& runs) {
    const TPDFDictionary* source = DictionaryOf(resource, FObjects);
    if (!source) return nullptr;
    if (const auto known = FPatterns.find(source); known != FPatterns.end()) {
        // Splicing moves the node itself, so the iterator kept in the entry stays valid.
        if (const auto use = known->second.Use) FTileUses.splice(FTileUses.begin(), FTileUses, *use);
        return known->second.Pattern;
    }
    auto pattern = std::make_shared<const CanvasPattern>(Populate(resource, *source, toDevice, runs));
    if (pattern->Tile) {
        // The new picture is alive already, so it counts.
        MakeRoom(runs, 0);
        // MakeRoom has forgotten all it could by now. The throw comes before the entry is made, so
        // the refused pattern leaves no trace in the map or the list.
        if (runs.HoldsTooManyTiles()) throw ELimitError("The patterns of the page are too large");
    }
    Entry& entry = FPatterns[source];
    entry.Pattern = pattern;
    // Patterns without a picture stay out of the list, so MakeRoom does not forget them.
    if (pattern->Tile) entry.Use = FTileUses.insert(FTileUses.begin(), source);
    return pattern;
}

// What the saved states hold cannot be forgotten here, and what the caches of the cells around this one hold cannot
// either: the cache forgets what it can.
void PatternCache::MakeRoom(const NestedRuns& runs, int64_t room) {
    // Asked again after each removal, because forgetting a pattern frees its picture only if
    // nothing else shares it. An empty list ends the loop even when there is still no room.
    while (runs.HoldsTooManyTiles(room) && !FTileUses.empty()) {
        // The map entry goes first, as its key is read from the end of the list.
        FPatterns.erase(FTileUses.back());
        FTileUses.pop_back();
    }
}

CanvasPattern PatternCache::Populate(TPDFObject* resource, const TPDFDictionary& source, const TPDFXForm* toDevice,
                                     NestedRuns& runs) {
    CanvasPattern pattern;
    pattern.PatternMatrix = FObjects.Matrix(source.GetRaw("Matrix"));
    const std::optional<int> type = FObjects.Integer(&source, "PatternType");
    // An object without a PatternType is taken for a bare shading, whose own dictionary is read.
    if (!type) ReadAxialShading(&source, pattern);
    if (type == kShadingPattern) ReadAxialShading(DictionaryOf(source.GetRaw("Shading"), FObjects), pattern);
    if (type == kTilingPattern && toDevice) RenderTile(resource, source, *toDevice, pattern, runs);
    return pattern;
}

void PatternCache::ReadAxialShading(const TPDFDictionary* shading, CanvasPattern& pattern) {
    // A missing type is an empty optional, which differs from the constant too, so this also
    // returns.
    if (FObjects.Integer(shading, "ShadingType") != kAxialShading) return;
    const std::vector<double> axis = FObjects.Numbers(shading->GetRaw("Coords"));
    if (axis.size() != 4) return;
    std::vector<double> domain = FObjects.Numbers(shading->GetRaw("Domain"));
    if (domain.size() != 2) domain = {0, 1};
    TPDFObject* const functionObject = FObjects.FindObject(shading->GetRaw("Function"));
    const auto sample = [&] {
        KeptStops::Stops stops;
        const auto function = TPDFFunction::FunctionFactory(functionObject);
        if (!function || function->InputValueCount() != 1) return stops;
        // At least two stops keep the divisor below at 1 or more.
        stops.Count = std::clamp(function->Steps(), kFewestStops, kMostStops);
        TPDFDoubleArray outputs;
        for (int i = 0; i < stops.Count; ++i) {
            // The stops include both ends of the domain: five over [0, 1] lie at 0, 0.25, 0.5,
            // 0.75 and 1.
            const double position = std::lerp(domain[0], domain[1], i / (stops.Count - 1.0));
            function->RunFunction({&position, 1}, outputs);
            if (i == 0) stops.Outputs = static_cast<int>(outputs.size());
            // The values lie in one flat list and are found by multiplying, so a stop with another
            // number of outputs would shift those after it.
            if (std::ssize(outputs) != stops.Outputs) return KeptStops::Stops{};
            stops.Values.insert(stops.Values.end(), outputs.begin(), outputs.end());
        }
        return stops;
    };
    // A shading without a function to know its stops by samples them for this page only.
    const KeptStops::Stops fresh = FRenderer.Stops && functionObject ? KeptStops::Stops{} : sample();
    const KeptStops::Stops& stops =
        FRenderer.Stops && functionObject ? FRenderer.Stops->Find(functionObject, domain[0], domain[1], sample) : fresh;
    if (stops.Count == 0) return;

    const ContentColorSpace space = FSpaces.Find(shading->GetRaw("ColorSpace"), "");
    // Outputs serve directly as colour components, so their numbers must agree: three for an RGB
    // space, four for CMYK.
    if (static_cast<size_t>(stops.Outputs) != ComponentCountOf(space)) return;
    TPDFDoubleArray components;
    for (int i = 0; i < stops.Count; ++i) {
        // With three outputs per stop, stop 2 begins at value 6.
        const auto first = stops.Values.begin() + static_cast<ptrdiff_t>(i) * stops.Outputs;
        components.assign(first, first + stops.Outputs);
        pattern.Stops.push_back(platform::FromColorRef(ColorIn(space, components, FManager)));
    }

    pattern.PatternType = TEnginePatternType::ptAxial;
    pattern.AxisStart = {axis[0], axis[1]};
    pattern.AxisEnd = {axis[2], axis[3]};
    pattern.ShadingBox = FObjects.Box(shading->GetRaw("BBox"));
    const auto* extend = FObjects.Get<TPDFArray>(shading, "Extend");
    // Without an Extend array both flags keep their defaults; an item that is no boolean gives
    // false.
    for (int end = 0; extend && end < 2; ++end) {
        const auto* flag = FObjects.Get<TPDFBoolean>(extend->GetItem(end));
        pattern.Extend[end] = flag && flag->AsBoolean();
    }
}

void PatternCache::RenderTile(TPDFObject* resource, const TPDFDictionary& source, const TPDFXForm& toDevice,
                              CanvasPattern& pattern, NestedRuns& runs) {
    const int tilingType = FObjects.Integer(&source, "TilingType").value_or(0);
    const std::optional<BoxF> box = FObjects.Box(source.GetRaw("BBox"));
    // The stream is required because its content is what draws the cell; a plain dictionary has
    // nothing to render.
    if (tilingType < 1 || tilingType > kLastTilingType || !box || !FObjects.Get<TPDFStream>(resource)) return;

    // The box's Top is its smaller y, which is the Bottom of a rectangle in user space. The steps
    // replace the sides of the box, so a gap between cells becomes part of the picture.
    const PageBounds cell{box->Left, box->Top, CellSide(FObjects.Number(source.GetRaw("XStep")), box->Width()),
                          CellSide(FObjects.Number(source.GetRaw("YStep")), box->Height())};
    const TPDFXForm onDevice = pattern.PatternMatrix * toDevice;
    // The axis that is stretched more decides, so that neither loses detail: a matrix scaling by 2
    // and 3 gives 3 pixels per unit.
    const double pixelsPerUnit =
        std::max(std::hypot(onDevice.eM11, onDevice.eM12), std::hypot(onDevice.eM21, onDevice.eM22));
    // Refuses zero, infinity and NaN, and also subnormal numbers, none of which gives a usable
    // resolution.
    if (!std::isnormal(pixelsPerUnit)) return;
    MakeRoom(runs, kRoomForACell);
    // The renderer takes a resolution per inch, so 3 pixels per unit become 216.
    RenderedCell picture = FRenderer.RenderSourceToBitmap(resource, cell, pixelsPerUnit * kPointsPerInch);
    if (picture.Bitmap.IsEmpty()) return;

    pattern.PatternType = TEnginePatternType::ptColorTile;
    pattern.Tile = runs.KeepTile(std::move(picture.Bitmap));
    // Origin and sides stay in the pattern's own space; PatternMatrix, set in Populate, leads on
    // from there.
    pattern.CellOrigin = {cell.Left, cell.Bottom};
    pattern.CellWidth = cell.Width;
    pattern.CellHeight = cell.Height;
}

}  // namespace quorio::pdf
