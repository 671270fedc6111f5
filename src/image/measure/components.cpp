#include "image/measure/components.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "base/fast_loop.h"
#include "base/numbers.h"
#include "base/page_buffers.h"
#include "image/core/axis.h"
#include "image/core/bit_plane.h"
#include "image/core/pixel_view.h"
#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/core/sub_image.h"
#include "image/measure/delta_histogram.h"
#include "image/measure/threshold_selectors.h"

namespace quorio {
namespace {

using Points = std::vector<TPointItem>;

constexpr int kAnySize = std::numeric_limits<int>::max();
constexpr int kMostDepthFirstPixels = 10000;

constexpr TPoint kCrossSteps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr TPoint kSquareSteps[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

/// Grows components out of the pixels that belong to none yet.
class Grower {
public:
    /// Takes the transposed plane, so that scanning column by column runs along its words.
    explicit Grower(BitPlane columns) : FFree(std::move(columns)) {}

    /// Calls `grow(x, y)` for each pixel of the area that is still free when its turn comes.
    template <class Visitor>
    void ForEachSeed(const TRect& area, Visitor grow) const {
        if (IsEmptyInclusive(area)) return;
        for (int x = area.Left; x <= area.Right; ++x) {
            for (int y = FFree.NextSet(x, area.Top); y <= area.Bottom; y = FFree.NextSet(x, y + 1)) grow(x, y);
        }
    }

    /// Breadth first: the list of points is also the queue. `accepts(x, y)` is asked once for each free neighbour,
    /// and `visit(point)` called before the neighbours of each point. The result lasts until the next call.
    template <class Accepts, class Visit>
    const Points& Grow(TPoint seed, TConnectionType connection, Accepts accepts, Visit visit) {
        const std::span<const TPoint> steps =
            connection == ctFull ? kSquareSteps : std::span<const TPoint>(kCrossSteps);
        FPoints.clear();
        Take(seed.X, seed.Y);
        for (size_t next = 0; next < FPoints.size(); ++next) {  // NOLINT(modernize-loop-convert): it grows as we go
            const TPointItem point = FPoints[next];
            visit(point);
            for (const auto [dx, dy] : steps) {
                const TPoint neighbour{point.X + dx, point.Y + dy};
                if (IsFree(neighbour.X, neighbour.Y) && accepts(neighbour.X, neighbour.Y))
                    Take(neighbour.X, neighbour.Y);
            }
        }
        return FPoints;
    }

    template <class Accepts>
    const Points& Grow(TPoint seed, TConnectionType connection, Accepts accepts) {
        return Grow(seed, connection, accepts, [](const TPointItem& /*point*/) {});
    }

    /// The box of a component grown depth first. Neighbours that are met once it is full are used up all the same.
    TRect GrowDepthFirst(TPoint seed, int neighbours) {
        constexpr TPoint kSteps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
        struct Visit {
            TPoint Point;
            int NextStep = 0;
        };
        FFree.Clear(seed.Y, seed.X);
        TRect box{seed.X, seed.Y, seed.X, seed.Y};
        int pixels = 1;
        for (std::vector<Visit> path{{seed}}; !path.empty();) {
            if (path.back().NextStep == neighbours) {
                path.pop_back();
                continue;
            }
            const TPoint step = kSteps[path.back().NextStep++];
            const TPoint next{path.back().Point.X + step.X, path.back().Point.Y + step.Y};
            if (!IsFree(next.X, next.Y)) continue;
            FFree.Clear(next.Y, next.X);
            if (++pixels > kMostDepthFirstPixels) continue;
            box = MergeRects(box, {next.X, next.Y, next.X, next.Y});
            path.push_back({next});
        }
        return box;
    }

private:
    bool IsFree(int x, int y) const {
        return x >= 0 && y >= 0 && x < FFree.Height() && y < FFree.Width() && FFree.Get(y, x);
    }

    void Take(int x, int y) {
        FFree.Clear(y, x);
        FPoints.push_back({x, y});
    }

    BitPlane FFree;
    Points FPoints;
};

BitPlane PlaneOf(const TDIB& image, int color) {
    return color == kBlackValue ? BitPlane::Ink(image) : BitPlane::Matching(image, color);
}

BitPlane ColumnsOfArea(const TDIB& image, const TRect& area) {
    BitPlane columns(image.Height(), image.Width());
    for (int x = area.Left; x <= area.Right; ++x) columns.Fill(x, area.Top, area.Bottom, /*set=*/true);
    return columns;
}

TRect AllOf(const TDIB& image) {
    return {0, 0, image.Width() - 1, image.Height() - 1};
}

TBlobItem FullBlob(std::span<const TPointItem> points) {
    TBlobItem blob{.Points = TPointElementsList(Points(points.begin(), points.end()))};
    blob.UpdateInfo();
    return blob;
}

/// Grows a component whose box is known, in a copy of just the words that the box touches.
Points PointsOf(const BitPlane& plane, const TRect& box, TPoint seed, TConnectionType connection) {
    const int firstWord = box.Left / BitPlane::kWordBits;
    const int words = box.Right / BitPlane::kWordBits - firstWord + 1;
    const TPoint origin{firstWord * BitPlane::kWordBits, box.Top};
    BitPlane part(words * BitPlane::kWordBits, InclusiveHeight(box));
    for (int y = 0; y < part.Height(); ++y)
        std::copy_n(&plane.Row(origin.Y + y)[firstWord], words, part.Row(y).begin());

    Points points = Grower(part.Transposed()).Grow({seed.X - origin.X, seed.Y - origin.Y}, connection, [](int, int) {
        return true;
    });
    for (TPointItem& point : points) point = {point.X + origin.X, point.Y + origin.Y};
    return points;
}

/// What a blob needs of a component: its box, weight, the sums of its coordinates, and its seed, the first of its
/// pixels in the seed area by columns. The parts of a component found apart from each other are joined as they meet.
struct Part {
    int Parent;
    TRect Box;
    int64_t Pixels = 0;
    int64_t SumX = 0;
    int64_t SumY = 0;
    std::optional<TPoint> Seed;
};

class Parts {
public:
    int Root(int part) {
        while (FParts[part].Parent != part) part = FParts[part].Parent = FParts[FParts[part].Parent].Parent;
        return part;
    }

    /// A part that starts in row y.
    int Add(int y) {
        FParts.push_back({.Parent = static_cast<int>(FParts.size()), .Box = {kAnySize, y, -1, y}});
        return FParts.back().Parent;
    }

    /// Two roots become one.
    int Join(int kept, int other) {
        Part& into = FParts[kept];
        const Part& from = FParts[other];
        into.Box = BoundingRect(into.Box, from.Box);
        into.Pixels += from.Pixels;
        into.SumX += from.SumX;
        into.SumY += from.SumY;
        if (from.Seed) Seed(into, *from.Seed);
        FParts[other].Parent = kept;
        return kept;
    }

    /// A run of a row, added to a root. Rows come from the top down, so the run's row is the part's last so far.
    void Take(int root, int y, int left, int right, const TRect& seeds) {
        Part& part = FParts[root];
        const int64_t length = right - left + 1;
        part.Box.Left = std::min(part.Box.Left, left);
        part.Box.Right = std::max(part.Box.Right, right);
        part.Box.Bottom = y;
        part.Pixels += length;
        part.SumX += (int64_t{left} + right) * length / 2;
        part.SumY += length * y;
        if (y >= seeds.Top && y <= seeds.Bottom && left <= seeds.Right && right >= seeds.Left) {
            // The seeds so far lie in this row or above, so only one further left comes before them.
            const int x = std::max(left, seeds.Left);
            if (!part.Seed || x < part.Seed->X) part.Seed = TPoint{x, y};
        }
    }

    /// The whole components that have a seed, in the order of their seeds, which lie inside a plane of `width` by
    /// `height`. No two components share a seed, so sorting them by row and then, keeping that order, by column puts
    /// them in that order: two counting passes, which cost far less than comparing thousands of specks.
    PageVector<Part> Seeded(int width, int height) const {
        std::vector<int> roots;
        for (size_t i = 0; i < FParts.size(); ++i) {
            if (const Part& part = FParts[i]; part.Parent == static_cast<int>(i) && part.Seed)
                roots.push_back(part.Parent);
        }
        std::vector<int> byRow(roots.size()), starts(static_cast<size_t>(std::max(width, height)) + 1);
        const auto countingPass = [&](const std::vector<int>& from, std::vector<int>& to, auto key) {
            std::fill(starts.begin(), starts.end(), 0);
            for (const int index : from) ++starts[static_cast<size_t>(key(FParts[index])) + 1];
            for (size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
            for (const int index : from)
                to[static_cast<size_t>(starts[static_cast<size_t>(key(FParts[index]))]++)] = index;
        };
        countingPass(roots, byRow, [](const Part& part) { return part.Seed->Y; });
        countingPass(byRow, roots, [](const Part& part) { return part.Seed->X; });
        PageVector<Part> seeded;
        seeded.reserve(roots.size());
        for (const int index : roots) seeded.push_back(FParts[index]);
        return seeded;
    }

private:
    static void Seed(Part& part, TPoint seed) {
        if (!part.Seed || std::pair(seed.X, seed.Y) < std::pair(part.Seed->X, part.Seed->Y)) part.Seed = seed;
    }

    PageVector<Part> FParts;
};

QUORIO_FAST_LOOP bool IsClear(std::span<const BitPlane::Word> row) {
    BitPlane::Word any = 0;
    for (const BitPlane::Word word : row) any |= word;
    return any == 0;
}

/// Calls `visit(left, right)` for each run of set bits, from left to right, a word at a time.
template <class Visitor>
void ForEachRun(std::span<const BitPlane::Word> row, int width, Visitor visit) {
    using Word = BitPlane::Word;
    constexpr int kBits = BitPlane::kWordBits;
    int start = -1;  // of a run that goes on into the next word
    for (size_t index = 0; index < row.size(); ++index) {
        const int base = static_cast<int>(index) * kBits;
        Word word = row[index];
        int at = 0;  // the bits before it have been seen
        while (at < kBits) {
            if (start < 0) {
                if (word == 0) break;
                const int zeros = std::countl_zero(word);
                at += zeros;
                word <<= zeros;
                start = base + at;
            }
            const int ones = std::countl_one(word);
            if (at + ones == kBits) break;  // on into the next word
            at += ones;
            word <<= ones;
            if (start < width) visit(start, std::min(base + at, width) - 1);
            start = -1;
        }
    }
    if (start >= 0 && start < width) visit(start, width - 1);
}

/// The components that have a pixel among the seeds, found row by row: each run joins those of the row above that it
/// touches, and the runs of one component end up with one root.
PageVector<Part> ComponentsOf(const BitPlane& plane, const TRect& seeds, TConnectionType connection) {
    struct Run {
        int Left;
        int Right;
        int Part;
    };
    const int diagonal = connection == ctFull ? 1 : 0;
    Parts parts;
    std::vector<Run> above, row;
    for (int y = 0; y < plane.Height(); ++y) {
        row.clear();
        // Most rows of most pages are empty, which a look at all their words at once tells.
        if (IsClear(plane.Row(y))) {
            above.clear();
            continue;
        }
        ForEachRun(plane.Row(y), plane.Width(), [&](int left, int right) { row.push_back({left, right, -1}); });
        size_t first = 0;
        for (Run& run : row) {
            while (first < above.size() && above[first].Right < run.Left - diagonal) ++first;
            int root = -1;
            for (size_t i = first; i < above.size() && above[i].Left <= run.Right + diagonal; ++i) {
                const int other = parts.Root(above[i].Part);
                root = root < 0 || root == other ? other : parts.Join(root, other);
            }
            if (root < 0) root = parts.Add(y);
            parts.Take(root, y, run.Left, run.Right, seeds);
            run.Part = root;
        }
        std::swap(above, row);
    }
    return parts.Seeded(plane.Width(), plane.Height());
}

TBlobItem FullBlob(const Part& component, const std::shared_ptr<const BitPlane>& plane, TConnectionType connection) {
    const int weight = Narrow<int>(component.Pixels);
    return {.Rect = component.Box,
            .Wheight = weight,
            .XCentroid = static_cast<int>(RoundedQuotient(component.SumX, weight)),
            .YCentroid = static_cast<int>(RoundedQuotient(component.SumY, weight)),
            .Points = TPointElementsList(weight, [=, seed = *component.Seed, box = component.Box] {
                return PointsOf(*plane, box, seed, connection);
            })};
}

void SegmentBySize(BitPlane ink, const TRect& seeds, TConnectionType connection, BlobSize least, BlobSize most,
                   TBlobList& blobs) {
    const auto isWithin = [](int64_t size, int low, int high) { return size >= low && size <= high; };
    const auto plane = std::make_shared<const BitPlane>(std::move(ink));
    for (const Part& component : ComponentsOf(*plane, seeds, connection)) {
        const TRect& box = component.Box;
        if (isWithin(component.Pixels, least.Pixels, most.Pixels) &&
            isWithin(InclusiveWidth(box), least.Width, most.Width) &&
            isWithin(InclusiveHeight(box), least.Height, most.Height)) {
            blobs.AddBlob(FullBlob(component, plane, connection));
        }
    }
}

}  // namespace

void SegmentBlob(const TDIB& image, TConnectionType connection, int minWidth, int minHeight, int minPixels,
                 TBlobList& blobs, int color) {
    RequireFormat(image, pf1bit);
    if (!BitPlane::AnyMatching(image, color == kBlackValue ? image.GetBlackValue() : color, AllOf(image))) return;
    SegmentBySize(PlaneOf(image, color), AllOf(image), connection, {minWidth, minHeight, minPixels},
                  {kAnySize, kAnySize, kAnySize}, blobs);
}

void SegmentBlob2(const TDIB& image, BlobSize least, BlobSize most, TBlobList& blobs, const TRect& roi) {
    RequireFormat(image, pf1bit);
    const TRect seeds = IsNullRect(roi) ? AllOf(image) : ClipToImage(image, roi);
    if (!BitPlane::AnyMatching(image, image.GetBlackValue(), seeds)) return;
    SegmentBySize(BitPlane::Ink(image), seeds, ctFull, least, most, blobs);
}

void SegmentBlobRect(const TDIB& image, const TRect& rect, int minWidth, int minHeight, int minPixels, int minPercent,
                     TBlobList& blobs, int color) {
    RequireFormat(image, pf1bit);
    const TRect area = ClipToImage(image, rect);
    if (IsEmptyInclusive(area)) return;
    ForEachComponent(PlaneOf(GetSubImage(image, area), color), ctFull, [&](const RunComponent& component) {
        const int width = InclusiveWidth(component.Rect);
        const int height = InclusiveHeight(component.Rect);
        const bool isDense = component.Pixels > CheckedMul(int64_t{width} * height, minPercent) / 100;
        if (component.Pixels > minPixels && width > minWidth && height > minHeight && isDense) {
            blobs.AddRect(OffsetRect(component.Rect, area.Left, area.Top));
        }
    });
}

void SegmentColorBlobs(const TDIB& image, TBlobList& blobs, const TRect& area) {
    const TRect inside = ClipToImage(image, area);
    Grower grower(ColumnsOfArea(image, inside));
    grower.ForEachSeed(inside, [&](int seedX, int seedY) {
        const int value = image.GetPixelValue(seedX, seedY);
        TBlobItem blob = FullBlob(
            grower.Grow({seedX, seedY}, ctFull, [&](int x, int y) { return image.GetPixelValue(x, y) == value; }));
        blob.Tag = value;
        blobs.AddBlob(std::move(blob));
    });
}

TBlobItem GetBlobFromPoint(const TDIB& image, int x, int y, const TRect& area) {
    RequireFormat(image, pf1bit);
    RequireInside(image, {x, y, x, y});
    Grower grower(BitPlane::Matching(image, image.GetPixelValue(x, y)).Transposed());
    return FullBlob(grower.Grow({x, y}, ctStrong, [&](int column, int row) {
        return ContainsHalfOpen(area, {column, row});
    }));
}

void SegmentBlobRecursive(const TDIB& image, TBlobList& blobs, bool fullConnection) {
    Grower grower(BitPlane::Ink(image).Transposed());
    grower.ForEachSeed(AllOf(image), [&](int x, int y) {
        blobs.AddRect(grower.GrowDepthFirst({x, y}, fullConnection ? 8 : 4));
    });
}

void ForEachGrayRegion(const TDIB& image, GrayGrowth growth,
                       const std::function<void(std::span<const TPointItem>, int)>& visit) {
    RequireFormat(image, pf8bit);
    const auto pixels = PixelsOf<8>(image);
    Grower grower(ColumnsOfArea(image, AllOf(image)));
    grower.ForEachSeed(AllOf(image), [&](int seedX, int seedY) {
        int reference = pixels.Get(seedX, seedY);
        int mean = reference;
        int64_t sum = reference;
        int count = 1;
        const auto admit = [&](int x, int y) {
            const int level = pixels.Get(x, y);
            if (std::max(std::abs(level - reference), std::abs(level - mean)) >= growth.Tolerance ||
                count >= growth.MaxPixels)
                return false;
            sum += level;
            ++count;
            return true;
        };
        const Points& points = grower.Grow({seedX, seedY}, ctFull, admit, [&](const TPointItem& point) {
            mean = static_cast<int>(sum / count);
            if (growth.MayDrift) reference = pixels.Get(point.X, point.Y);
        });
        visit(points, static_cast<int>(sum / count));
    });
}

void SegmentBlobFullConnectedGray(TDIB& image, int minWidth, int minHeight, int minPixels, TBlobList* blobs) {
    ForEachGrayRegion(image, {OtsuThreshold(CalcDeltaHistoFull(image))},
                      [&](std::span<const TPointItem> points, int mean) {
                          if (std::ssize(points) < minPixels) return;
                          for (const TPointItem& point : points) image.SetPixelValue(point.X, point.Y, mean);
                          if (!blobs) return;
                          const TBlobItem blob = FullBlob(points);
                          if (InclusiveWidth(blob.Rect) >= minWidth && InclusiveHeight(blob.Rect) >= minHeight) {
                              blobs->AddRect(blob.Rect, blob.Wheight, blob.XCentroid, blob.YCentroid);
                          }
                      });
}

}  // namespace quorio
