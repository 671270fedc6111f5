#include "image/filters/morphology.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "base/fast_loop.h"
#include "base/numbers.h"
#include "image/core/requirements.h"
#include "image/core/whole_image.h"
#include "image/filters/bit_neighbours.h"

namespace quorio {
namespace {

using Word = BitPlane::Word;
using Around = const BitNeighbours&;

int ValueOrWhite(const TDIB& image, int x, int y) {
    return image.Contains(x, y) ? image.GetPixelValue(x, y) : image.GetWhiteValue();
}

template <class Rule>
TDIB MappedCopy(const TDIB& image, Rule rule) {
    RequireFormat(image, pf1bit);
    RequirePixels(image);
    TDIB result = NewLike(image, image.Width(), image.Height());
    MapNeighbourhoods(BitPlane::Ink(image), rule).StoreInto(result, image.GetBlackValue());
    return result;
}

/// A row's pixels as words of a plane, set where they have `value` (with `flip` all ones for value 0). The row is
/// padded to four bytes only: whole words are read as such and the rest byte by byte, since a short copy into a word
/// that is then read back would wait for the copy's stores.
QUORIO_FAST_LOOP void LoadRow(const uint8_t* __restrict row, size_t used, Word flip, Word* __restrict words) {
    const size_t whole = used / sizeof(Word);
    for (size_t i = 0; i < whole; ++i) {
        Word word;
        std::memcpy(&word, row + i * sizeof word, sizeof word);
        words[i] = __builtin_bswap64(word) ^ flip;
    }
    if (whole * sizeof(Word) == used) return;
    Word word = 0;
    for (size_t b = whole * sizeof word; b < used; ++b) word |= Word{row[b]} << (56 - 8 * (b % sizeof word));
    words[whole] = word ^ flip;
}

/// Spreads the pixels of `value` to all eight neighbours, row by row in place: the square of three by three is the
/// three rows ORed together, then each such word with its neighbours either side. Only three rows of the source are
/// kept, so no plane of the page is made. The outermost pixels, and the bits after each row's last pixel, stay.
/// Every word is read as it was written, whole: on a small page, reading across the stores of a vector loop would
/// wait for them on every row.
void SpreadInside(TDIB& image, int value) {
    if (image.PixelFormat() != pf1bit || image.IsEmpty()) return;
    const int width = image.Width();
    const int height = image.Height();
    if (width < 3 || height < 3) return;
    const auto words = static_cast<size_t>(CeilDiv(width, BitPlane::kWordBits));
    const auto used = static_cast<size_t>(image.UsedBytesPerLine());
    const size_t whole = used / sizeof(Word);
    const Word flip = value == 0 ? ~Word{0} : 0;
    const Word lastMask = ~Word{0} << (-width & (BitPlane::kWordBits - 1));
    const Word firstEdge = Word{1} << (BitPlane::kWordBits - 1);
    // The last pixel keeps its value, and so do the bits after it.
    const Word lastKeep = Word{1} << (-width & (BitPlane::kWordBits - 1)) | ~lastMask;

    // Three source rows in turn.
    std::vector<Word> buffer(3 * words);
    Word* above = buffer.data();
    Word* row = above + words;
    Word* below = row + words;
    LoadRow(image.Row(0), used, flip, row);
    LoadRow(image.Row(1), used, flip, below);
    for (int y = 1; y < height - 1; ++y) {
        std::swap(above, row);
        std::swap(row, below);
        LoadRow(image.Row(y + 1), used, flip, below);
        uint8_t* target = image.Row(y);
        const auto column = [&](size_t i) {
            return i + 1 < words ? above[i] | row[i] | below[i] : (above[i] | row[i] | below[i]) & lastMask;
        };
        Word previous = 0;
        Word current = column(0);
        for (size_t i = 0; i < words; ++i) {
            const Word next = i + 1 < words ? column(i + 1) : 0;
            Word spread = current | current >> 1 | previous << 63 | current << 1 | next >> 63;
            if (i == 0) spread = (spread & ~firstEdge) | (row[0] & firstEdge);
            if (i + 1 == words) spread = (spread & ~lastKeep) | (row[i] & lastKeep);
            spread ^= flip;
            if (i < whole) {
                const Word bytes = __builtin_bswap64(spread);
                std::memcpy(target + i * sizeof bytes, &bytes, sizeof bytes);
            } else {
                for (size_t b = i * sizeof spread; b < used; ++b) {
                    target[b] = static_cast<uint8_t>(spread >> (56 - 8 * (b % sizeof spread)));
                }
            }
            previous = current;
            current = next;
        }
    }
}

/// Lengthens each run at both ends, and transposes the result.
BitPlane WidenedAndTurned(const BitPlane& plane, int radius) {
    radius = std::clamp(radius, 0, plane.Width());
    BitPlane widened(plane.Width(), plane.Height());
    for (int y = 0; y < plane.Height(); ++y) {
        plane.ForEachRun(y, [&](int left, int right) {
            widened.Fill(y, std::max(left - radius, 0), std::min(right + radius, plane.Width() - 1), /*set=*/true);
        });
    }
    return widened.Transposed();
}

}  // namespace

int GetWest(const TDIB& image, int x, int y) {
    return ValueOrWhite(image, x - 1, y);
}

int GetEast(const TDIB& image, int x, int y) {
    return ValueOrWhite(image, x + 1, y);
}

int GetNorth(const TDIB& image, int x, int y) {
    return ValueOrWhite(image, x, y - 1);
}

int GetSouth(const TDIB& image, int x, int y) {
    return ValueOrWhite(image, x, y + 1);
}

TDIB Erode(const TDIB& image) {
    return MappedCopy(image, [](Around around) { return around.Centre & around.AllSides(); });
}

TDIB Dilate(const TDIB& image) {
    return MappedCopy(image, [](Around around) { return around.Centre | around.AnySide(); });
}

TDIB Darkize(const TDIB& image) {
    return MappedCopy(image, [](Around around) { return around.North | around.Centre | around.South; });
}

void DilateAscent(TDIB& image) {
    SpreadInside(image, image.GetBlackValue());
}

void ErodeAscent(TDIB& image) {
    SpreadInside(image, image.GetWhiteValue());
}

void Thick(TDIB& image, int radius) {
    RequireFormat(image, pf1bit);
    WidenedAndTurned(WidenedAndTurned(BitPlane::Ink(image), radius), radius).StoreInto(image, image.GetBlackValue());
}

void Outline(TDIB& image, bool noStrong) {
    RequirePixels(image);
    const BitPlane ink = BitPlane::Ink(image);
    BitPlane exposed = MapNeighbourhoods(BitPlane::Matching(image, image.GetWhiteValue()), [&](Around white) {
        return white.AnySide() | (noStrong ? 0 : white.AnyCorner());
    });
    CopyBorder(ink, exposed);

    const int black = image.GetBlackValue();
    BlankAll(image);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = exposed.NextSet(y, 0); x < image.Width(); x = exposed.NextSet(y, x + 1)) {
            if (ink.Get(x, y)) image.SetPixelValue(x, y, black);
        }
    }
}

int Smooth(TDIB& image, int minStrongConnections, bool onlyBlack) {
    if (image.PixelFormat() != pf1bit) return 0;
    BitPlane ink = BitPlane::Ink(image);
    const BitPlane flips = MapNeighbourhoods(ink, [&](Around around) {
        return ~around.SidesAgree(minStrongConnections) & (onlyBlack ? around.Centre : ~Word{0});
    });
    const int count = FlipPixels(ink, flips);
    ink.StoreInto(image, image.GetBlackValue());
    return count;
}

TDIB ReduceDark(const TDIB& image, int blockWidth, int blockHeight) {
    RequireFormat(image, pf1bit);
    TDIB reduced(CheckedDiv(image.Width(), blockWidth), CheckedDiv(image.Height(), blockHeight), pf1bit,
                 CheckedDiv(image.XResolution(), blockWidth), CheckedDiv(image.YResolution(), blockHeight));
    RequirePixels(reduced);
    const BitPlane ink = BitPlane::Ink(image);
    BitPlane blocks(reduced.Width(), reduced.Height());
    for (int y = 0; y < reduced.Height() * blockHeight; ++y) {
        ink.ForEachRun(y, [&](int left, int right) {
            blocks.Fill(y / blockHeight, left / blockWidth, std::min(right / blockWidth, reduced.Width() - 1),
                        /*set=*/true);
        });
    }
    blocks.StoreInto(reduced, reduced.GetBlackValue());
    return reduced;
}

}  // namespace quorio
