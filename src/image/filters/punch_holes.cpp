/*
 * Finds dark discs near the chosen sides of a page, checks their distances against punch patterns,
 * and paints the accepted ones in the paper colour. Both public functions run the same loop,
 * `RemoveHoles`, and hand it their own finder and painter. For each side the loop cuts out a
 * strip, thresholds it, shifts the discs found there back to image coordinates, marks their
 * partners and then recognises styles. The marks must be complete before recognition, which counts
 * them. Sides are handled in turn on the same image, so a later strip shows what an earlier side
 * painted.
 */
#include "image/filters/punch_holes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "base/numbers.h"
#include "image/core/drawing.h"
#include "image/core/rect_relations.h"
#include "image/core/requirements.h"
#include "image/core/sub_image.h"
#include "image/measure/components.h"
#include "image/measure/integral_image.h"
#include "image/tone/page_colors.h"
#include "image/tone/threshold.h"

namespace quorio {
namespace {

using std::numbers::pi;

// ---- Spacing

enum Spacing { k80mm = 1, k108mm = 2, k21mm = 4, k70mm = 8 };

// `Spacings` is a set of `Spacing` bits, because one hole can have neighbours at two distances,
// say 21 mm and 70 mm away.
struct Hole {
    TRect Box;
    int Spacings = 0;  ///< those at which it has a partner

    TPoint Centre() const { return {(Box.Left + Box.Right) / 2, (Box.Top + Box.Bottom) / 2}; }
};

// Each range leaves some play: 80 mm is 3.15 inches and falls within 3.0 to 3.3. The ranges do not
// meet, so a distance yields one bit at most, and one in a gap, such as 1.5 inches, yields 0.
int SpacingOf(double inches) {
    if (inches >= 3.0 && inches <= 3.3) return k80mm;
    if (inches >= 4.1 && inches <= 4.4) return k108mm;
    if (inches >= 0.68 && inches <= 0.96) return k21mm;
    return inches >= 2.6 && inches <= 2.9 ? k70mm : 0;
}

void FindPartners(std::vector<Hole>& holes, const TDIB& image) {
    for (Hole& hole : holes) {
        for (const Hole& other : holes) {
            // A hole also meets itself here, at distance 0, which lies in no range and adds
            // nothing.
            const double dx = std::abs(hole.Centre().X - other.Centre().X);
            const double dy = std::abs(hole.Centre().Y - other.Centre().Y);
            // Only the longer offset counts, by the resolution of its own axis, so a slightly
            // skewed page still matches: 945 pixels down and 20 across at 300 dots per inch make
            // 3.15 inches.
            hole.Spacings |= SpacingOf(dx > dy ? dx / image.XResolution() : dy / image.YResolution());
        }
    }
}

struct Recognition {
    int Styles = 0;
    int Spacings = 0;  ///< of the holes that belong to those styles
};

// Counts holes that have a partner, not pairs: four holes in a row, 80 mm apart, give 4, while
// three give 3 and fit no 80 mm style. The counts must be exact, so an extra disc at a matching
// distance spoils the pattern for its side.
Recognition Recognise(const std::vector<Hole>& holes, int wanted) {
    const auto count = [&](Spacing spacing) {
        return std::count_if(holes.begin(), holes.end(),
                             [&](const Hole& hole) { return (hole.Spacings & spacing) != 0; });
    };
    Recognition found;
    const auto accept = [&](PunchStyle style, bool fits, int spacings) {
        if (fits && (wanted & style) != 0) found = {found.Styles | style, found.Spacings | spacings};
    };
    accept(kTwoHoles80mm, count(k80mm) == 2, k80mm);
    accept(kFourHoles80mm, count(k80mm) == 4, k80mm);
    accept(kThreeHoles108mm, count(k108mm) == 3, k108mm);
    // The plain 70 mm styles demand that no hole has a 21 mm partner, so they are never accepted
    // together with `kHoles70And21mm`.
    accept(kTwoHoles70mm, count(k70mm) == 2 && count(k21mm) == 0, k70mm);
    accept(kThreeHoles70mm, count(k70mm) == 3 && count(k21mm) == 0, k70mm);
    accept(kHoles70And21mm, count(k70mm) == 2 && count(k21mm) == 2, k70mm | k21mm);
    return found;
}

// ---- The frame of both finders

TRect StripOf(const TDIB& image, PunchSide side, double inches) {
    TRect strip = image.ImageRect();
    const int across = Round(inches * image.XResolution());
    const int down = Round(inches * image.YResolution());
    if (side == kPunchLeft) strip.Right = across;
    if (side == kPunchTop) strip.Bottom = down;
    if (side == kPunchRight) strip.Left = CheckedSub(strip.Right, across);
    if (side == kPunchBottom) strip.Top = CheckedSub(strip.Bottom, down);
    // A border distance beyond the image's size is cut back here, and the strip is then the whole
    // image.
    return ClipToImage(image, strip);
}

/// `find` gives the boxes of the discs in a 1-bit strip, which it may change. `paint(hole, value)` paints one out.
template <class Find, class Paint>
int RemoveHoles(TDIB& image, int sides, int style, double borderDistance, Find find, Paint paint) {
    int recognised = 0;
    for (const PunchSide side : {kPunchLeft, kPunchTop, kPunchRight, kPunchBottom}) {
        if ((sides & side) == 0) continue;
        const TRect area = StripOf(image, side, borderDistance);
        TDIB strip = GetSubImage(image, area);
        AutoThreshold(strip, tmOtsu);
        std::vector<Hole> holes;
        for (const TBlobItem& disc : find(strip)) holes.push_back({OffsetRect(disc.Rect, area.Left, area.Top)});
        FindPartners(holes, image);

        const Recognition found = Recognise(holes, style);
        recognised |= found.Styles;
        // With `kAnyDisc` nothing is recognised, yet all discs stay. If a style was asked for and
        // none fits, `found.Spacings` is 0, so every disc is dropped and nothing is painted.
        std::erase_if(holes,
                      [&](const Hole& hole) { return style != kAnyDisc && (hole.Spacings & found.Spacings) == 0; });
        const int paper = holes.empty() ? 0 : GetBackGroundValue(image);
        for (const Hole& hole : holes) paint(hole, paper);
    }
    return recognised;
}

// ---- Finding discs by their area and their ring

struct Circle {
    double X;
    double Y;
    double Radius;

    // The box includes its last column and row: 10 to 19 is 10 wide, with its centre at 14.5 and a
    // radius of 5.
    explicit Circle(const TRect& box)
        : X((box.Left + box.Right) / 2.0), Y((box.Top + box.Bottom) / 2.0), Radius(InclusiveWidth(box) / 2.0) {}

    double DistanceTo(const Circle& other) const { return std::hypot(X - other.X, Y - other.Y); }
    bool IsInside(const Circle& other) const { return DistanceTo(other) <= other.Radius - Radius; }

    /// The part of this circle beyond the chord in which the other cuts it.
    double SegmentIn(const Circle& other) const {
        const double distance = DistanceTo(other);
        // The law of cosines gives half the angle under which the chord is seen from this centre.
        // Circles that lie apart, say of radius 3 at distance 10, give 1.67, which the clamp turns
        // into 1, so that angle and area become 0.
        const double cosine =
            (Radius * Radius + distance * distance - other.Radius * other.Radius) / (2 * distance * Radius);
        const double angle = 2 * std::acos(std::clamp(cosine, -1.0, 1.0));
        return Radius * Radius * (angle - std::sin(angle)) / 2;
    }

    /// By more than half a pixel.
    bool Overlaps(const Circle& other) const {
        // Containment is tested first because `SegmentIn` divides by the distance: of two circles
        // with the same centre one is always inside the other, so they never reach it.
        return IsInside(other) || other.IsInside(*this) || SegmentIn(other) + other.SegmentIn(*this) > 0.5;
    }
};

double BoxCircleArea(const TRect& box) {
    const int radius = InclusiveWidth(box) / 2;
    return std::rint(pi * radius * radius);
}

/// The percentage of a disc and a thin ring around it that is black inside and white outside.
double HoleRingScore(const BitPlane& ink, const TRect& box) {
    const Circle hole(box);
    // The ring is 2 pixels thick up to a radius of 20, and a tenth of the radius beyond that. A
    // radius of 5 gives an outer one of 7, and squared limits of 25 and 49.
    const double outer = std::max(1.1 * hole.Radius, hole.Radius + 2);
    const int margin = Round(outer - hole.Radius);
    const int64_t holeLimit = Round64(hole.Radius * hole.Radius);
    const int64_t ringLimit = Round64(outer * outer);
    const TRect area = Intersection({box.Left - margin, box.Top - margin, box.Right + margin, box.Bottom + margin},
                                    {0, 0, ink.Width() - 1, ink.Height() - 1});

    // The square of a half-integer distance rounds down by a quarter, so a disc's row is found by one square root.
    const double quarter = InclusiveWidth(box) % 2 == 0 ? 0.25 : 0;
    int matches = 0;
    for (int y = area.Top; y <= area.Bottom; ++y) {
        const auto blackAndAllWithin = [&](int64_t limit) -> std::pair<int, int> {
            const auto room = static_cast<double>(limit - Round64((hole.Y - y) * (hole.Y - y)));
            if (room < 0) return {0, 0};
            // For a box from 10 to 19, row 10 is 4.5 from the centre; 20.25 rounds to 20, which
            // leaves room 5. The root of 5.25 is 2.29, so the hole covers columns 13 to 16 there.
            const int left = std::max(Trunc(std::ceil(hole.X - std::sqrt(room + quarter))), area.Left);
            const int right = std::min(Trunc(hole.X + std::sqrt(room + quarter)), area.Right);
            return {ink.Count(y, left, right), right - left + 1};
        };
        const auto [blackInHole, inHole] = blackAndAllWithin(holeLimit);
        const auto [blackInBoth, inBoth] = blackAndAllWithin(ringLimit);
        // Adds the black pixels of the hole and the white ones of the ring, the ring being the
        // larger disc less the hole.
        matches += blackInHole + (inBoth - inHole) - (blackInBoth - blackInHole);
    }
    // The divisor is the full outer disc even where `area` was clipped, so a hole at the strip's
    // edge loses score for the ring pixels it lacks.
    return matches * 100.0 / (static_cast<double>(ringLimit) * pi);
}

/// Of discs that overlap, one is kept: the outer, else the one with more well-matching area. The tag is its score x
/// 100.
void AddDisc(TBlobList& discs, const TRect& box, double score) {
    const Circle circle(box);
    const auto rival = std::find_if(discs.begin(), discs.end(),
                                    [&](const TBlobItem& disc) { return circle.Overlaps(Circle(disc.Rect)); });
    if (rival == discs.end()) return discs.AddRectWithTag(box, Round(score * 100));
    // A disc inside its rival is dropped whatever its score. Equal boxes count as inside, so the
    // one found first stays.
    if (circle.IsInside(Circle(rival->Rect))) return;
    if (Circle(rival->Rect).IsInside(circle) ||
        BoxCircleArea(box) * score > rival->Tag / 100.0 * BoxCircleArea(rival->Rect)) {
        *rival = {.Rect = box, .Tag = Round(score * 100)};
    }
}

TBlobList FindRingedDiscs(const TDIB& strip, int smallest, int largest, double noisePercent) {
    largest = std::min({largest, strip.Width(), strip.Height()});
    std::vector<std::pair<int64_t, int64_t>> blackCounts;
    for (int size = 0; size <= largest; ++size) {
        // The allowed black counts for each size: with 10 percent noise, size 20 has an area of
        // 314 and accepts 283 to 345.
        const double area = std::rint(size * pi * size / 4);
        blackCounts.emplace_back(Round64((1 - noisePercent / 100) * area), Round64((1 + noisePercent / 100) * area));
    }

    const TDIB integral = GetIntegralImage(strip);
    const BitPlane ink = BitPlane::Ink(strip);
    TBlobList discs;
    for (int x = smallest; x < strip.Width(); ++x) {
        for (int y = smallest; y < strip.Height(); ++y) {
            // The squares share the corner (x, y) and shrink, so each lies within the one before,
            // which is what makes the early exit below valid. When the strip is smaller than
            // `smallest`, no size is left to try, and `blackCounts`, which then ends before that
            // index, is not read.
            for (int size = std::min({largest, x, y}); size >= smallest; --size) {
                const TRect box{x - size + 1, y - size + 1, x, y};
                const int black = CountPixelsAsIntegralImage(integral, box);
                if (black < blackCounts[smallest].first) break;  // no smaller square holds more
                if (black < blackCounts[size].first || black > blackCounts[size].second) continue;
                // The count says nothing of where the ink lies: a bar 16 wide through a square of
                // 20 has 320 black pixels and passes it. The ring score decides.
                if (const double score = HoleRingScore(ink, box); score >= 100 - noisePercent)
                    AddDisc(discs, box, score);
            }
        }
    }
    return discs;
}

// ---- Finding discs as what is left without thin strokes

BitPlane WithoutShortRunsAndTurned(BitPlane ink, double shortest) {
    for (int y = 0; y < ink.Height(); ++y) {
        ink.ForEachRun(y, [&](int left, int right) {
            if (right - left + 1 < shortest && left < ink.Width() - 1) ink.Fill(y, left, right, /*set=*/false);
        });
    }
    return ink.Transposed();
}

TBlobList FindSolidBlobs(TDIB& strip, double diameter) {
    constexpr int kLeastFillPercent = 50;
    const double width = diameter * strip.XResolution();
    const double height = diameter * strip.YResolution();
    // Each call filters rows and turns the plane, so the second one filters the columns and turns
    // it upright again. At 0.2 inches and 300 dots per inch the least run is 6 pixels. The result
    // overwrites the strip, not the image.
    WithoutShortRunsAndTurned(WithoutShortRunsAndTurned(BitPlane::Ink(strip), width / 10), height / 10)
        .StoreInto(strip, strip.GetBlackValue());
    TBlobList blobs;
    // For those 60 pixels the size bounds here and below are 40 and 80.
    SegmentBlobRect(strip, strip.ImageRect(), Round(width * 0.66), Round(height * 0.66), 0, kLeastFillPercent, blobs);
    blobs.RemoveByMaxSize(Round(width * 1.33), Round(height * 1.33));
    return blobs;
}

}  // namespace

int RemovePunchHoles(TDIB& image, int sides, int style, double maxBorderDistance, double minDiameter,
                     double maxDiameter, double maxNoisePercent) {
    // Must come first, since the diameters are multiplied by the resolution and the hole distances
    // are divided by it.
    if (image.XResolution() <= 0 || image.YResolution() <= 0) throw EQuorvaleException("Invalid image resolution!");
    const auto inPixels = [&](double diameter) {
        return Round(diameter > 0 ? diameter * image.XResolution() : -diameter);
    };
    const int smallest = inPixels(minDiameter);
    const int largest = inPixels(maxDiameter);
    if (smallest == 0 || largest == 0) throw EQuorvaleException("Invalid punch diameter size!");
    if (largest < smallest - 1) throw ERangeError();

    const auto find = [&](const TDIB& strip) { return FindRingedDiscs(strip, smallest, largest, maxNoisePercent); };
    return RemoveHoles(image, sides, style, maxBorderDistance, find, [&](const Hole& hole, int paper) {
        // Rounding up makes up for the whole-number centre: a box from 10 to 29 has centre 19 and
        // half-width 10, which reaches 29.
        FillEllipse(image, hole.Centre(), CeilDiv(InclusiveWidth(hole.Box), 2), CeilDiv(InclusiveHeight(hole.Box), 2),
                    0, paper);
    });
}

int RemovePunchHolesOld(TDIB& image, int sides, int style, double maxBorderDistance, double diameter) {
    const auto find = [&](TDIB& strip) { return FindSolidBlobs(strip, diameter); };
    return RemoveHoles(image, sides, style, maxBorderDistance, find, [&](const Hole& hole, int paper) {
        // Growing the box by a pixel on each side paints over the rim as well; clipping keeps a
        // hole at the edge within the image.
        const Hole grown{
            ClipToImage(image, {hole.Box.Left - 1, hole.Box.Top - 1, hole.Box.Right + 1, hole.Box.Bottom + 1})};
        FillEllipse(image, grown.Centre(), InclusiveWidth(grown.Box) / 2, InclusiveHeight(grown.Box) / 2, 0, paper);
    });
}

}  // namespace quorio
