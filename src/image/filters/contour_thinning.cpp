// ThinCHR. Each round marks the interior of the strokes, lets that mark fade outwards so that only contour pixels near
// some interior are candidates, and removes those that hold nothing together. It ends when no interior is left.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "base/page_buffers.h"
#include "image/core/bit_plane.h"
#include "image/core/requirements.h"
#include "image/filters/thinning.h"

namespace quorio {
namespace {

enum Direction { NW, N, NE, E, SE, S, SW, W };
constexpr std::array<TPoint, 8> kSteps{{{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};

/// How far from the interior a pixel may be removed, plus one: further in the first round.
constexpr int kFirstReach = 4;
constexpr int kLaterReach = 2;

/// The values of the eight neighbours.
struct Ring {
    std::array<int, 8> Values;

    int Has(int direction) const { return Values[direction % 8] != 0; }
    int Sides() const { return Has(N) + Has(E) + Has(S) + Has(W); }
    int Count() const { return Sides() + Has(NW) + Has(NE) + Has(SE) + Has(SW); }

    int Transitions() const {
        int changes = 0;
        for (int direction = 0; direction < 8; ++direction) changes += Has(direction) != Has(direction + 1);
        return changes;
    }

    /// The pairs of neighbouring sides whose corner is empty.
    int OpenCorners() const {
        int corners = 0;
        for (const int side : {N, E, S, W}) corners += Has(side) & Has(side + 2) & !Has(side + 1);
        return corners;
    }

    /// Whether two neighbouring sides stay connected without the centre, and it joins nothing else to them.
    bool MakesCentreAStair() const {
        return std::any_of(kSides.begin(), kSides.end(), [&](int side) {
            return Has(side) && Has(side + 2) && Has(side + 4) + Has(side + 6) - Has(side + 5) + 1 > 0;
        });
    }

    static constexpr std::array<int, 4> kSides{N, E, S, W};
};

class Grid {
public:
    Grid(int width, int height) : FWidth(width), FHeight(height), FCells(static_cast<size_t>(width) * height) {}

    uint16_t& operator[](TPoint point) { return FCells[static_cast<size_t>(point.Y) * FWidth + point.X]; }

    /// Beyond the image a pixel is its own neighbour.
    Ring Around(TPoint point) {
        Ring ring{};
        for (size_t i = 0; i < kSteps.size(); ++i) {
            const TPoint neighbour{point.X + kSteps[i].X, point.Y + kSteps[i].Y};
            ring.Values[i] = (*this)[ContainsHalfOpen({0, 0, FWidth, FHeight}, neighbour) ? neighbour : point];
        }
        return ring;
    }

private:
    int FWidth;
    int FHeight;
    PageVector<uint16_t> FCells;
};

class ContourThinner {
public:
    explicit ContourThinner(const TDIB& image)
        : FMarks(image.Width(), image.Height()), FLabels(image.Width(), image.Height()) {
        const BitPlane white = BitPlane::Matching(image, image.GetWhiteValue());
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = white.NextClear(y, 0); x < image.Width(); x = white.NextClear(y, x + 1)) {
                FPixels.push_back({x, y});
                FMarks[{x, y}] = 1;
            }
        }
    }

    Grid Skeleton() && {
        Peel();
        Prune();
        for (const TPoint pixel : FPixels) {
            const Ring ring = FLabels.Around(pixel);
            if (ring.Sides() < 4 && ring.MakesCentreAStair()) FLabels[pixel] = 0;
        }
        return std::move(FLabels);
    }

private:
    void Peel() {
        for (int round = 1;; ++round) {
            const int reach = round == 1 ? kFirstReach : kLaterReach;
            if (!MarkInterior(round, reach)) return;
            FadeOutwards(reach);
            if (RemoveCandidates(reach)) continue;
            for (const TPoint pixel : FPixels) Label(pixel, round);
            return;
        }
    }

    void Label(TPoint pixel, int round) {
        if (FLabels[pixel] == 0) FLabels[pixel] = static_cast<uint16_t>(round);
    }

    bool MarkInterior(int round, int reach) {
        bool found = false;
        for (const TPoint pixel : FPixels) {
            const bool isInterior = FMarks.Around(pixel).Count() == 8;
            if (isInterior)
                FMarks[pixel] = static_cast<uint16_t>(reach + 1);
            else
                Label(pixel, round);
            found |= isInterior;
        }
        return found;
    }

    void FadeOutwards(int reach) {
        const auto takeFrom = [&](TPoint pixel, const std::array<Direction, 4>& directions) {
            const Ring ring = FMarks.Around(pixel);
            for (const Direction direction : directions)
                FMarks[pixel] = static_cast<uint16_t>(std::max<int>(FMarks[pixel], ring.Values[direction] - 1));
        };
        for (const TPoint pixel : FPixels) {
            if (FMarks[pixel] <= reach) takeFrom(pixel, {NW, N, NE, W});
        }
        for (auto pixel = FPixels.rbegin(); pixel != FPixels.rend(); ++pixel) {
            if (FMarks[*pixel] < reach) takeFrom(*pixel, {E, SE, S, SW});
        }
    }

    /// Forwards and then backwards. Whether any pixel went.
    bool RemoveCandidates(int reach) {
        const auto tryRemoving = [&](TPoint pixel) {
            if (FMarks[pixel] <= 1 || FMarks[pixel] > reach) return;
            const Ring ring = FMarks.Around(pixel);
            if (ring.Transitions() == 2 && ring.Sides() < 4) FMarks[pixel] = FLabels[pixel] = 0;
        };
        std::for_each(FPixels.begin(), FPixels.end(), tryRemoving);
        std::for_each(FPixels.rbegin(), FPixels.rend(), tryRemoving);
        const size_t removed = std::erase_if(FPixels, [&](TPoint pixel) { return FMarks[pixel] == 0; });
        for (const TPoint pixel : FPixels) FMarks[pixel] = 1;
        return removed > 0;
    }

    static bool IsSpare(const Ring& ring) {
        switch (ring.Transitions()) {
            case 2: return ring.Sides() < 4 && ring.Count() != 1;
            case 4: return ring.OpenCorners() == 1 && ring.Sides() < 3;
            case 6: return ring.Sides() == 3;
            default: return false;
        }
    }

    /// Where a line is still two pixels wide, the pixel with more neighbours, above and to the left first, stays.
    void Prune() {
        Grid support = FMarks;
        for (const TPoint pixel : FPixels) {
            const Ring ring = FMarks.Around(pixel);
            support[pixel] = static_cast<uint16_t>(2 * (ring.Has(W) + ring.Has(N)) + ring.Has(E) + ring.Has(S) + 1);
        }
        for (const TPoint pixel : FPixels) {
            const Ring ring = support.Around(pixel);
            const bool isBestSupported = support[pixel] >= *std::max_element(ring.Values.begin(), ring.Values.end());
            if (!isBestSupported && IsSpare(ring)) support[pixel] = FLabels[pixel] = 0;
        }
    }

    std::vector<TPoint> FPixels;  ///< what is left of the strokes, row by row
    Grid FMarks;
    Grid FLabels;
};

}  // namespace

void ThinCHR(TDIB& image, TDIB* labels) {
    RequirePixels(image);
    Grid skeleton = ContourThinner(image).Skeleton();
    TDIB labelImage(image.Width(), image.Height(), pf16bit, image.XResolution(), image.YResolution());
    const int black = image.GetBlackValue();
    const int white = image.GetWhiteValue();
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            image.SetPixelValue(x, y, skeleton[{x, y}] != 0 ? black : white);
            labelImage.SetPixelValue(x, y, skeleton[{x, y}]);
        }
    }
    if (labels) labels->ReplaceContent(std::move(labelImage));
}

}  // namespace quorio
