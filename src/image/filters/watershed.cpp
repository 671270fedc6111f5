/*
 * Floods a grey image level by level, from value 0 up to 255, and paints red where basins meet.
 * The constructor of `Immersion` sorts the pixels by value and does the whole flooding: at each
 * level the known basins grow first, and what they could not reach then becomes new basins. Both
 * steps share the label and distance arrays and rely on the state that the other leaves, so their
 * order is fixed.
 */
#include "image/filters/watershed.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "base/page_buffers.h"
#include "image/core/color.h"
#include "image/core/conversion.h"
#include "image/core/requirements.h"

namespace quorio {
namespace {

// A basin's label is its number, from 1.
constexpr int kOutside = -3;
// The order of these numbers matters: `>= kWatershed` must mean "already flooded" and `>= 1` "in a
// basin", so every other state stays below 0.
constexpr int kFlooding = -2;
constexpr int kDry = -1;
constexpr int kWatershed = 0;

/// A pixel is an index into arrays that have a frame around the image, so that neighbours need no test.
class Immersion {
public:
    // Members are initialised in the order of their declaration, and the steps and arrays need the
    // stride first. A width of 3 gives a stride of 5, so pixel (0, 0) has the index 6.
    explicit Immersion(const TDIB& image)
        : FStride(ptrdiff_t{image.Width()} + 2),
          FSteps{1, 1 - FStride, 1 + FStride, -1, -1 - FStride, -1 + FStride, -FStride, FStride},
          FLabels(FStride * (ptrdiff_t{image.Height()} + 2), kOutside),
          FDistances(FLabels.size()) {
        std::array<Pixels, 256> levels;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                FLabels[IndexOf(x, y)] = kDry;
                // Only the low byte of a value counts as its height.
                levels[image.GetPixelValue(x, y) & 0xFF].push_back(IndexOf(x, y));
            }
        }
        for (const Pixels& level : levels) {
            ExtendBasins(level);
            OpenNewBasins(level);
        }
    }

    /// The inside of a wide watershed is not drawn.
    bool IsOnALine(int x, int y) const {
        return FLabels[IndexOf(x, y)] == kWatershed && TouchesAtLeast(IndexOf(x, y), 1);
    }

private:
    using Pixels = std::vector<ptrdiff_t>;

    ptrdiff_t IndexOf(int x, int y) const { return (y + 1) * FStride + x + 1; }

    bool TouchesAtLeast(ptrdiff_t pixel, int label) const {
        return std::any_of(FSteps.begin(), FSteps.end(),
                           [&](ptrdiff_t step) { return FLabels[pixel + step] >= label; });
    }

    /// Front by front, outwards from what is already under water.
    void ExtendBasins(const Pixels& level) {
        Pixels front;
        for (const ptrdiff_t pixel : level) {
            FLabels[pixel] = kFlooding;
            if (!TouchesAtLeast(pixel, kWatershed)) continue;
            FDistances[pixel] = 1;
            front.push_back(pixel);
        }
        for (int distance = 1; !front.empty(); ++distance) {
            Pixels next;
            for (const ptrdiff_t pixel : front) Flood(pixel, distance, next);
            front = std::move(next);
        }
    }

    // The first labelled neighbour passes on its label, and a different basin then makes the pixel
    // a watershed: beside basins 1 and 2 it becomes 1, then 0, and stays 0. A distance of 0 marks
    // a flooding pixel that is not queued yet, so none enters a front twice.
    void Flood(ptrdiff_t pixel, int distance, Pixels& next) {
        int& label = FLabels[pixel];
        for (const ptrdiff_t step : FSteps) {
            const ptrdiff_t neighbour = pixel + step;
            const int other = FLabels[neighbour];
            if (other >= kWatershed && FDistances[neighbour] <= distance) {
                if (label == kFlooding) label = other;
                if (other > kWatershed && other != label) label = kWatershed;
            } else if (other == kFlooding && FDistances[neighbour] == 0) {
                FDistances[neighbour] = distance + 1;
                next.push_back(neighbour);
            }
        }
    }

    void OpenNewBasins(const Pixels& level) {
        for (const ptrdiff_t minimum : level) {
            // Reset for every pixel of the level, labelled or not, because the pixels of later
            // levels compare with these distances.
            FDistances[minimum] = 0;
            if (FLabels[minimum] != kFlooding) continue;
            FLabels[minimum] = ++FBasins;
            for (Pixels pending{minimum}; !pending.empty();) {
                const ptrdiff_t pixel = pending.back();
                pending.pop_back();
                for (const ptrdiff_t step : FSteps) {
                    if (FLabels[pixel + step] != kFlooding) continue;
                    FLabels[pixel + step] = FBasins;
                    pending.push_back(pixel + step);
                }
            }
        }
    }

    ptrdiff_t FStride;
    std::array<ptrdiff_t, 8> FSteps;
    PageVector<int> FLabels;
    PageVector<int> FDistances;  ///< within the level being flooded
    // Raised before use, so no basin gets 0, the label of a watershed.
    int FBasins = 0;
};

}  // namespace

void Watershed(TDIB& image) {
    RequirePixels(image);
    // The labels must be complete before the conversion, which changes the pixel values that serve
    // as heights.
    const Immersion immersion(image);
    SetPixelFormat(image, pf24bit);
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (immersion.IsOnALine(x, y)) image.SetPixelValue(x, y, ColorToValue24(Rgb(255, 0, 0)));
        }
    }
}

}  // namespace quorio
