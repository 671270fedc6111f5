// Reducing a colour image to a table of at most 256 colours.
//
// The table comes from an octree (Gervautz and Purgathofer): each level splits the colour cube by one more bit of each
// channel, and whenever there are more leaves than colours wanted, the leaves under one of the deepest branches are
// merged. So the tree stays small, and the colours that lie closest together are the first to become one.

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "image/core/dib.h"

namespace quorio {

struct TOctreeNode;

class TColorQuantizer {
public:
    static constexpr int kMaxColorBits = 8;

    /// `maxColors` runs from 1 to 256, and `colorBits`, the depth of the tree, from 1 to 8; others throw `ERangeError`
    /// ("A color table has 1 to 256 colors", or "Range check error").
    explicit TColorQuantizer(int maxColors, int colorBits = kMaxColorBits);
    ~TColorQuantizer();

    /// Adds the pixels of an image or, if it has a colour table, each entry once.
    void ProcessImage(const TDIB& image);

    int ColorCount() const { return FLeafCount; }

    /// The mean colour of each leaf.
    std::vector<RGBQUAD> GetColorTable() const;

private:
    void InsertColor(RGBQUAD color);
    std::unique_ptr<TOctreeNode> NewNode(int level);
    void MergeDeepestNode();

    std::unique_ptr<TOctreeNode> FTree;
    /// The branches of each level, oldest first; they point into `FTree`.
    std::array<std::vector<TOctreeNode*>, kMaxColorBits> FReducibleNodes;
    int FLeafCount = 0;
    int FMaxColors;
    int FColorBits;
};

/// Finds the entry of a colour table for a colour. Colours that agree in five bits of each channel share one answer:
/// the first entry among them, or else the entry nearest to the first of them that is asked for. It keeps a copy of the
/// table, and `LookupIndex` keeps each answer for later calls.
class TFastColorLookup {
public:
    /// Throws `ERangeError` "A color table has 1 to 256 colors" unless there are 1 to 256 entries.
    explicit TFastColorLookup(std::span<const RGBQUAD> palette);

    int Colors() const { return static_cast<int>(FPaletteEntries.size()); }

    uint8_t LookupIndex(RGBQUAD color);
    RGBQUAD LookupColor(RGBQUAD color) { return FPaletteEntries[LookupIndex(color)]; }

private:
    std::vector<RGBQUAD> FPaletteEntries;
    std::vector<uint16_t> FInverseLookup;
};

/// Turns a 24-bit image into an 8-bit one that uses at most `colors` (1 to 256) colours. Throws "This operation
/// requires 24 bit per pixel bitmap !" for another depth, and as the quantizer's constructor for another count.
void TrueColorToPalette256(TDIB& image, int colors);

/// The number of different colours that the pixels show. Throws `EQuorvaleException` "This operation doesn't support
/// 32 bit per pixel bitmap !".
int CountUniqueColors(const TDIB& image);

}  // namespace quorio
