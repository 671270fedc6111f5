/*
 * Reduces true colour to a table of at most 256 colours with an octree, then maps the pixels to
 * that table. Each colour descends by one bit of red, green and blue a level until it meets a
 * leaf; when the leaves outnumber the limit, the deepest nodes are merged. GetColorTable averages
 * each leaf, and TFastColorLookup finds indexes through a cache of 15-bit cells.
 * TrueColorToPalette256 runs these steps in order, while CountUniqueColors needs none of them.
 */
#include "image/core/quantizer.h"

#include "base/errors.h"
#include "image/core/pixel_maps.h"
#include "image/core/requirements.h"

namespace quorio {

// The sums grow in leaves; an inner node stays at zero until a merge turns it into a leaf.
struct TOctreeNode {
    bool IsLeaf = false;
    int64_t PixelCount = 0;
    int64_t RedSum = 0;
    int64_t GreenSum = 0;
    int64_t BlueSum = 0;
    std::array<std::unique_ptr<TOctreeNode>, 8> Child;

    void Add(int64_t pixelCount, int64_t redSum, int64_t greenSum, int64_t blueSum) {
        PixelCount += pixelCount;
        RedSum += redSum;
        GreenSum += greenSum;
        BlueSum += blueSum;
    }
};

namespace {

constexpr size_t kCells = 1 << 15;
constexpr uint16_t kUnknownIndex = 0xFFFF;

void RequireColorCount(int64_t colors) {
    if (colors < 1 || colors > 256) throw ERangeError("A color table has 1 to 256 colors");
}

// Level 0 takes the highest bits: red 200, green 100 and blue 50 give 1, 0, 0 and so child 4.
// Level 1 gives 1, 1, 0 and child 6.
int ChildIndex(RGBQUAD color, int level) {
    const auto bit = [level](int channel) { return channel >> (7 - level) & 1; };
    return bit(color.Red) << 2 | bit(color.Green) << 1 | bit(color.Blue);
}

void CollectLeafColors(const TOctreeNode& node, std::vector<RGBQUAD>& table) {
    // Called for leaves alone, which InsertColor has given at least one pixel, so the divisor is
    // not zero.
    const auto mean = [&](int64_t sum) { return static_cast<int>(sum / node.PixelCount); };
    if (node.IsLeaf) table.push_back(Rgb(mean(node.RedSum), mean(node.GreenSum), mean(node.BlueSum)));
    for (const auto& child : node.Child) {
        if (child) CollectLeafColors(*child, table);
    }
}

/// In reading order.
template <class Visitor>
void ForEachPixelColor(const TDIB& image, Visitor visit) {
    std::vector<RGBQUAD> colors(image.Width());
    for (int y = 0; y < image.Height(); ++y) {
        ReadRowColors(image, y, colors);
        for (const RGBQUAD color : colors) visit(color);
    }
}

}  // namespace

TColorQuantizer::TColorQuantizer(int maxColors, int colorBits) : FMaxColors(maxColors), FColorBits(colorBits) {
    RequireColorCount(maxColors);
    if (colorBits < 1 || colorBits > kMaxColorBits) throw ERangeError();
}

// Defined here, where TOctreeNode is complete, because deleting the tree needs the full type.
TColorQuantizer::~TColorQuantizer() = default;

void TColorQuantizer::ProcessImage(const TDIB& image) {
    // Each table entry counts once, however many pixels use it.
    for (const RGBQUAD entry : image.Palette()) InsertColor(entry);
    if (image.Colors() == 0) ForEachPixelColor(image, [this](RGBQUAD color) { InsertColor(color); });
}

std::vector<RGBQUAD> TColorQuantizer::GetColorTable() const {
    std::vector<RGBQUAD> table;
    if (FTree) CollectLeafColors(*FTree, table);
    return table;
}

void TColorQuantizer::InsertColor(RGBQUAD color) {
    if (!FTree) FTree = NewNode(0);
    TOctreeNode* node = FTree.get();
    for (int level = 0; !node->IsLeaf; ++level) {
        std::unique_ptr<TOctreeNode>& child = node->Child[ChildIndex(color, level)];
        if (!child) child = NewNode(level + 1);
        node = child.get();
    }
    // Must come before the merging, which may delete this very leaf.
    node->Add(1, color.Red, color.Green, color.Blue);
    while (FLeafCount > FMaxColors) MergeDeepestNode();
}

std::unique_ptr<TOctreeNode> TColorQuantizer::NewNode(int level) {
    auto node = std::make_unique<TOctreeNode>();
    node->IsLeaf = level == FColorBits;
    if (node->IsLeaf) {
        ++FLeafCount;
    } else {
        FReducibleNodes[level].push_back(node.get());
    }
    return node;
}

void TColorQuantizer::MergeDeepestNode() {
    // Below the deepest level that still has inner nodes there are just leaves, so all children of
    // the chosen node can be folded into it. Merging n leaves lowers the count by n - 1, and a
    // single child by nothing, which is why InsertColor repeats the call.
    int level = FColorBits - 1;
    while (FReducibleNodes[level].empty()) --level;
    TOctreeNode& node = *FReducibleNodes[level].back();
    FReducibleNodes[level].pop_back();
    for (std::unique_ptr<TOctreeNode>& leaf : node.Child) {
        if (!leaf) continue;
        node.Add(leaf->PixelCount, leaf->RedSum, leaf->GreenSum, leaf->BlueSum);
        leaf.reset();
        --FLeafCount;
    }
    node.IsLeaf = true;
    ++FLeafCount;
}

TFastColorLookup::TFastColorLookup(std::span<const RGBQUAD> palette)
    : FPaletteEntries(palette.begin(), palette.end()), FInverseLookup(kCells, kUnknownIndex) {
    RequireColorCount(std::ssize(palette));
    // Runs backwards so that the lowest index wins a cell that several entries share.
    for (int index = Colors() - 1; index >= 0; --index) {
        FInverseLookup[ColorToValue16(palette[index])] = static_cast<uint16_t>(index);
    }
}

// Cells that hold a palette entry are filled in advance. In another cell the first colour asked
// for is searched, and its answer then serves every later colour of that cell.
uint8_t TFastColorLookup::LookupIndex(RGBQUAD color) {
    uint16_t& index = FInverseLookup[ColorToValue16(color)];
    if (index == kUnknownIndex) {
        const auto isNearer = [&](RGBQUAD a, RGBQUAD b) {
            return SquaredDistance(a, color) < SquaredDistance(b, color);
        };
        const auto nearest = std::min_element(FPaletteEntries.begin(), FPaletteEntries.end(), isNearer);
        index = static_cast<uint16_t>(nearest - FPaletteEntries.begin());
    }
    return static_cast<uint8_t>(index);
}

void TrueColorToPalette256(TDIB& image, int colors) {
    RequireFormat(image, pf24bit);
    TColorQuantizer quantizer(colors);
    quantizer.ProcessImage(image);
    std::vector<RGBQUAD> table = quantizer.GetColorTable();
    // An image without pixels yields no colours, but the lookup requires at least one.
    if (table.empty()) table.push_back(kBlack);

    TFastColorLookup lookup(table);
    TDIB indexed = MapValues<24, 8>(image, [&](int value) { return lookup.LookupIndex(Value24ToColor(value)); });
    // The pixels are already mapped, so none of them refers to the black entries that fill up the
    // table.
    table.resize(indexed.Colors(), kBlack);
    std::copy(table.begin(), table.end(), indexed.Palette().begin());
    indexed.SetColorsImportant(colors);
    image.ReplaceContent(std::move(indexed));
}

int CountUniqueColors(const TDIB& image) {
    if (image.PixelFormat() == pf32bit) {
        throw EQuorvaleException("This operation doesn't support 32 bit per pixel bitmap !");
    }
    std::vector<bool> seen(ColorToValue24(kWhite) + 1);
    int count = 0;
    ForEachPixelColor(image, [&](RGBQUAD color) {
        // This is a proxy for the flag inside the vector, not a copy, so the assignment below
        // marks the colour as seen.
        auto isSeen = seen[ColorToValue24(color)];
        if (isSeen) return;
        isSeen = true;
        ++count;
    });
    return count;
}

}  // namespace quorio
