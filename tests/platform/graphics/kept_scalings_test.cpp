/*
 * Checks KeptScalings, which holds the rows of scaled pictures so that they can be used when a
 * page is painted again. Wants notes a key on the first asking and returns true on the next, Keep
 * then stores the rows, and Find hands them out for an equal key. Both the notes and the kept rows
 * are held within a byte budget, and the oldest go first. One test paints through DrawingRecord
 * and Graphics and compares pixels; the others call KeptScalings directly with keys from KeyOf.
 */
#include "platform/graphics/kept_scalings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/graphics/drawing_record.h"
#include "platform/graphics/graphics.h"
#include "support/bitmaps.h"

namespace quorio::platform {
namespace {

using namespace quorio::testing;
using enum BitmapFormat;

constexpr QualityModes kSmooth{SmoothingMode::AntiAlias, InterpolationMode::Bilinear, PixelOffsetMode::Half};

// Goes through the pixels in reading order over the size of `a`, so `b` must be at least as large.
// An empty result means that the two agree; otherwise the point tells where to look.
std::optional<TPoint> FirstDifference(const TBitmap& a, const TBitmap& b) {
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (a.Pixel(x, y) != b.Pixel(x, y)) return TPoint{x, y};
        }
    }
    return std::nullopt;
}

/// A picture that its owner keeps, as a document keeps its decoded images.
struct OwnedPicture {
    std::shared_ptr<TBitmap> Bitmap;
    std::shared_ptr<TBitmap> Mask;

    // The mask goes in as a bare pointer, so this object has to outlive the Picture. Owner shares
    // the bitmap, which gives the kept rows something to be tied to.
    Picture Drawn() const {
        Picture picture(*Bitmap);
        picture.Mask = Mask.get();
        picture.Owner = Bitmap;
        return picture;
    }
};

// The levels change across and down, so rows that are shifted or swapped show up in a comparison.
// Pixel (0, 0) has level 0, and pixel (1, 0) has 7 % 5 = 2 and so level 40. In pf24bit that makes
// the channels 40, 215 and 90, all different, so mixed-up channels show too.
OwnedPicture Scan(int width, int height, BitmapFormat format) {
    auto bitmap = std::make_shared<TBitmap>(width, height, format);
    for (int y = 0; y < height; ++y) {
        std::vector<Argb> row(width);
        for (int x = 0; x < width; ++x) {
            const auto level = static_cast<uint8_t>((x * 7 + y * 13) % 5 == 0 ? 0 : 40 * ((x + y) % 7));
            row[x] = format == pf24bit ? MakeArgb(level, static_cast<uint8_t>(255 - level), 90) : level * 0x010101U;
        }
        bitmap->WriteColours(y, row);
    }
    return {std::move(bitmap), nullptr};
}

// A page painted in bands, as a document's page is, once without kept scalings and three times with them: every
// painting gives the same pixels, whether the rows were scaled, scaled and kept, or taken from what was kept.
TEST(KeptScalings, APageDrawnAgainInBandsLooksAsWhenItsPicturesWereScaledAfresh) {
    constexpr int kWidth = 400, kHeight = 620;
    struct Case {
        const char* Name;
        OwnedPicture Source;
        Matrix ToDevice;
    };
    OwnedPicture masked = Scan(37, 41, pf24bit);
    // The mask is twice as large as the picture each way, so the two do not match pixel for pixel.
    masked.Mask = Scan(74, 82, pf8bit).Bitmap;
    // Each matrix carries the unit square to the page, with the last two numbers as its origin.
    // The turned picture runs from y 250 up to 250 - 372 = -122 and the masked one from 200 up to
    // -110, so both are cut by the top of the page.
    const std::vector<Case> cases{
        {"enlarged bits", Scan(61, 83, pf1bit), {kWidth * 0.9, 0, 0, kHeight * 0.95, 3.5, 2.25}},
        {"reduced greys", Scan(400, 700, pf8bit), {kWidth * 0.8, 0, 0, kHeight * 0.7, 10, 40.5}},
        {"mirrored and turned", Scan(90, 50, pf1bit), {0, -kHeight * 0.6, kWidth * 0.7, 0, 5, 250}},
        {"masked colours", masked, {kWidth * 0.5, 0, 0, -kHeight * 0.5, 30, 200}},
    };
    for (const auto& [name, source, toDevice] : cases) {
        DrawingRecord record({kWidth, kHeight});
        {
            // The inner block destroys this Graphics before the record is replayed.
            Graphics recording(&record);
            recording.Quality = kSmooth;
            recording.DrawPicture(source.Drawn(), toDevice);
            recording.DrawPicture(source.Drawn(), {300, 0, 0, 200, 50.5, 5});  // again in another place
            recording.DrawPicture(source.Drawn(), {20, 0, 0, 30, 100.5, 5});   // too small to be kept
        }
        // Replays the whole record once for each band and gathers the bands into one page. Without
        // scalings the painter shares none, which gives the pixels to compare with.
        const auto paint = [&](const std::shared_ptr<KeptScalings>& scalings) {
            constexpr int kBandRows = 200;
            TBitmap gathered(kWidth, kHeight, pf32bit);
            TBitmap band = WhitePage(kWidth, kBandRows);
            Graphics painter(band, 0, kHeight);
            if (scalings) painter.ShareScalings(scalings);
            for (int top = 0; top < kHeight; top += kBandRows) {
                // The same band bitmap serves the whole page, so what the previous band left has
                // to be wiped.
                band.Fill(kWhite);
                painter.MoveBand(band, top);
                record.Replay(painter);
                // The bands start at 0, 200, 400 and 600; the last has only 20 rows on the page,
                // and the rest of it is left out.
                for (int y = 0; y < kBandRows && top + y < kHeight; ++y) gathered.WriteColours(top + y, band.Pixels(y));
            }
            return gathered;
        };
        const TBitmap fresh = paint(nullptr);
        // 64 MiB is far more than the 992,000 bytes of the whole page at 32 bits, so the budget
        // does not decide what is kept here.
        const auto scalings = std::make_shared<KeptScalings>(size_t{64} << 20);
        EXPECT_EQ(FirstDifference(paint(scalings), fresh), std::nullopt) << name;
        // The first painting only notes its windows. A count of 0 also shows that no window comes
        // up twice within one painting.
        EXPECT_EQ(scalings->Count(), 0U) << name << ": kept on the first scaling";
        EXPECT_EQ(FirstDifference(paint(scalings), fresh), std::nullopt) << name;
        // The turned picture comes closest to this bound: it ends at y 250 and so lies in two
        // bands, and the second place, from 5 to 205, lies in two more.
        EXPECT_GE(scalings->Count(), 4U) << name << ": a window for each band and each large place";
        const size_t kept = scalings->Count();
        EXPECT_EQ(FirstDifference(paint(scalings), fresh), std::nullopt) << name;
        // The third painting finds its rows and adds no entry.
        EXPECT_EQ(scalings->Count(), kept) << name;
    }
}

// Keys made here differ only in their owner and bitmap; palette, colour key, placement and window
// are the same for each.
KeptScalings::Key KeyOf(const std::shared_ptr<TBitmap>& owner) {
    return {owner, owner.get(), {}, std::nullopt, {0, 10}, {0, 20}, {0, 0, 10, 20}};
}

// Takes a key through the whole protocol: the first Wants leaves a note, the second agrees, and
// only then are the rows handed over. The ASSERT leaves this helper, not the test that called it.
void KeepTwice(KeptScalings& kept, const KeptScalings::Key& key, size_t bytes) {
    kept.Wants(key, bytes);
    ASSERT_TRUE(kept.Wants(key, bytes));
    kept.Keep(key, std::vector<uint8_t>(bytes, 7));
}

TEST(KeptScalings, MatchesOnlyTheSameOwnerBitmapColoursPlacementAndWindow) {
    const auto owner = std::make_shared<TBitmap>(BitmapOf({"#."}));
    KeptScalings kept(size_t{1} << 20);
    const KeptScalings::Key key = KeyOf(owner);
    EXPECT_FALSE(kept.Wants(key, 200));
    // Wanting a key stores nothing; Find stays empty until Keep.
    EXPECT_EQ(kept.Find(key), nullptr);
    EXPECT_TRUE(kept.Wants(key, 200));
    kept.Keep(key, std::vector<uint8_t>(200, 7));
    ASSERT_NE(kept.Find(key), nullptr);
    EXPECT_EQ(*kept.Find(key), std::vector<uint8_t>(200, 7));

    // This bitmap has the same pixels but is another object: a key goes by identity, not by
    // content.
    const auto otherOwner = std::make_shared<TBitmap>(BitmapOf({"#."}));
    const std::vector<std::pair<const char*, std::function<void(KeptScalings::Key&)>>> changes{
        {"owner", [&](KeptScalings::Key& other) { other.Owner = otherOwner; }},
        {"bitmap", [&](KeptScalings::Key& other) { other.Source = otherOwner.get(); }},
        {"palette",
         [](KeptScalings::Key& other) {
             other.Palette = {kRed, kTransparent};
         }},
        {"colour key",
         [](KeptScalings::Key& other) {
             other.Colours = ColourKey{0, kWhite};
         }},
        {"start across", [](KeptScalings::Key& other) { other.Across.Start = 0.5; }},
        {"extent down", [](KeptScalings::Key& other) { other.Down.Extent = 21; }},
        {"mirrored down", [](KeptScalings::Key& other) { other.Down.Reversed = true; }},
        {"unfiltered across", [](KeptScalings::Key& other) { other.Across.Filtered = false; }},
        {"window", [](KeptScalings::Key& other) { other.Window.Bottom = 19; }},
    };
    // Each change touches one field of a fresh copy, so a field left out of the comparison fails
    // under its own name.
    for (const auto& [name, change] : changes) {
        KeptScalings::Key other = key;
        change(other);
        EXPECT_EQ(kept.Find(other), nullptr) << name;
    }
    EXPECT_EQ(kept.Count(), 1U);
}

TEST(KeptScalings, LetsTheRowsUsedLongestAgoAndThoseOfAbandonedPicturesGo) {
    constexpr size_t kRows = 1000;
    // An entry is charged for its rows and a fixed kEntryBytes, so three of them fill the budget
    // exactly.
    constexpr size_t kEntry = kRows + KeptScalings::kEntryBytes;
    std::vector<std::shared_ptr<TBitmap>> owners;
    for (int i = 0; i < 4; ++i) owners.push_back(std::make_shared<TBitmap>(BitmapOf({"#"})));
    KeptScalings kept(3 * kEntry);
    for (int i = 0; i < 3; ++i) KeepTwice(kept, KeyOf(owners[i]), kRows);
    EXPECT_EQ(kept.Bytes(), 3 * kEntry);
    ASSERT_NE(kept.Find(KeyOf(owners[0])), nullptr);  // now the one used last

    // Finding 0 has left 1 as the one used longest ago, so 1 makes room for 3.
    KeepTwice(kept, KeyOf(owners[3]), kRows);
    EXPECT_EQ(kept.Count(), 3U);
    EXPECT_EQ(kept.Find(KeyOf(owners[1])), nullptr);
    for (const int i : {0, 2, 3}) EXPECT_NE(kept.Find(KeyOf(owners[i])), nullptr) << i;

    // Rows given out outlive their entry.
    const KeptScalings::Rows held = kept.Find(KeyOf(owners[2]));
    // The lookup just above made 2 the latest used, so it is the one left when the budget shrinks
    // to a single entry.
    kept.SetBudget(kEntry);
    EXPECT_EQ(kept.Count(), 1U);
    EXPECT_NE(kept.Find(KeyOf(owners[2])), nullptr);
    EXPECT_EQ(held->size(), kRows);

    // An owner let go: its rows go when others are kept.
    kept.SetBudget(3 * kEntry);
    owners[2].reset();
    // The budget has room for three entries, so 2 goes because its owner is gone and not for lack
    // of space. The rows in `held` do not keep the entry alive.
    KeepTwice(kept, KeyOf(owners[0]), kRows);
    EXPECT_EQ(kept.Count(), 1U);
    EXPECT_EQ(kept.Bytes(), kEntry);

    // Rows larger than the whole budget are not kept, and push nothing out.
    KeepTwice(kept, KeyOf(owners[3]), 3 * kEntry);
    // The rows alone equal the budget, so Wants still agreed; with kEntryBytes added the entry is
    // too large.
    EXPECT_EQ(kept.Find(KeyOf(owners[3])), nullptr);
    EXPECT_EQ(kept.Count(), 1U);
}

// A page drawn at a fine resolution scales many windows, one for each band of each picture. Each is noted on the first
// drawing and wanted on the second, as long as their rows together fit the budget; beyond that the oldest notes go.
TEST(KeptScalings, WantsEveryWindowOfAPageWhoseRowsFitTheBudget) {
    const auto owner = std::make_shared<TBitmap>(BitmapOf({"#."}));
    // Windows of one picture that differ only in their rows: band 3 covers rows 60 to 80.
    const auto window = [&](int band) {
        KeptScalings::Key key = KeyOf(owner);
        key.Window = {0, band * 20, 10, band * 20 + 20};
        return key;
    };
    constexpr size_t kRows = 1000;
    constexpr int kWindows = 600;
    // The budget is exactly 600 times 1000 bytes with nothing added for kEntryBytes, so notes are
    // weighed by their rows alone.
    KeptScalings roomy(kWindows * kRows);
    for (int band = 0; band < kWindows; ++band) EXPECT_FALSE(roomy.Wants(window(band), kRows)) << band;
    for (int band = 0; band < kWindows; ++band) EXPECT_TRUE(roomy.Wants(window(band), kRows)) << band;

    constexpr int kFitting = 10;
    KeptScalings small(kFitting * kRows);
    // Eleven notes for a budget of ten: the last one pushes out window 0.
    for (int band = 0; band <= kFitting; ++band) small.Wants(window(band), kRows);
    for (int band = kFitting; band > 0; --band) EXPECT_TRUE(small.Wants(window(band), kRows)) << band;
    // Window 0 is asked for last, because asking notes it again and could push out a note still to
    // be checked.
    EXPECT_FALSE(small.Wants(window(0), kRows));

    // With 1 GiB and one byte for each window, the bytes never run out, and kMostNotes is the
    // limit that drops window 0.
    KeptScalings many(size_t{1} << 30);
    for (size_t band = 0; band <= KeptScalings::kMostNotes; ++band) many.Wants(window(static_cast<int>(band)), 1);
    EXPECT_TRUE(many.Wants(window(1), 1));
    EXPECT_FALSE(many.Wants(window(0), 1));
}

}  // namespace
}  // namespace quorio::platform
