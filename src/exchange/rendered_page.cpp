#include "exchange/rendered_page.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/fast_loop.h"
#include "base/numbers.h"
#include "image/core/bin_counter.h"
#include "image/core/gray.h"
#include "image/core/page_type.h"
#include "image/measure/histogram.h"
#include "image/measure/threshold_selectors.h"
#include "image/tone/threshold.h"

namespace quorio {
namespace {

using platform::TBitmap;

constexpr double kMinColorSaturation = 0.05;
constexpr double kMinColorCoverage = 0;

QUORIO_FAST_LOOP void DropFourthBytes(const uint8_t* from, uint8_t* __restrict to, size_t width) {
    for (size_t x = 0; x < width; ++x) {
        for (size_t channel = 0; channel < 3; ++channel) to[3 * x + channel] = from[4 * x + channel];
    }
}

bool IsGrayPixel(platform::Argb pixel) {
    return ((pixel ^ pixel >> 8) & 0xFFFF) == 0;
}

/// Writes the rows of a 24-bit image past the caches: they are not read again here, so fetching each line of memory
/// before it is overwritten, as plain stores do, would only double the traffic.
class ColorRowWriter {
public:
    explicit ColorRowWriter(const TBitmap& page) : FPage(page), FRow(3 * static_cast<size_t>(page.Width())) {}
    ColorRowWriter(const ColorRowWriter&) = delete;
    ColorRowWriter& operator=(const ColorRowWriter&) = delete;
    ~ColorRowWriter() {
#if defined(__SSE2__)
        _mm_sfence();  // the image may be read by another thread once it is returned
#endif
    }

    /// Row `y` of the page in 24 bits. A row that nothing was drawn on is all one colour, and is not read.
    void Write(int y, uint8_t* to) {
        if (const auto fill = FPage.WaitingFill(y)) {
            if (FLaid != fill) Lay(*fill);
        } else {
            DropFourthBytes(FPage.ScanLine(y).data(), FRow.data(), FPage.Width());
            FLaid.reset();
        }
        WritePastCaches(to);
    }

private:
    void Lay(platform::Argb fill) {
        if (FRow.empty()) return;
        std::memcpy(FRow.data(), &fill, 3);
        for (size_t done = 3; done < FRow.size(); done *= 2) {
            std::memcpy(&FRow[done], FRow.data(), std::min(done, FRow.size() - done));
        }
        FLaid = fill;
    }

    void WritePastCaches(uint8_t* to) const {
        size_t done = 0;
#if defined(__SSE2__)
        constexpr size_t kChunk = sizeof(__m128i);
        done = std::min(FRow.size(), (kChunk - reinterpret_cast<uintptr_t>(to) % kChunk) % kChunk);
        std::memcpy(to, FRow.data(), done);
        for (; done + kChunk <= FRow.size(); done += kChunk) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(to + done),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(&FRow[done])));
        }
#endif
        std::memcpy(to + done, FRow.data() + done, FRow.size() - done);
    }

    const TBitmap& FPage;
    std::vector<uint8_t> FRow;
    std::optional<platform::Argb> FLaid;
};

/// Copies one channel, and tells whether the other two were the same throughout.
QUORIO_FAST_LOOP bool CopyGrays(std::span<const platform::Argb> pixels, uint8_t* __restrict grays) {
    uint32_t differences = 0;
    for (size_t x = 0; x < pixels.size(); ++x) {
        differences |= pixels[x] ^ pixels[x] >> 8;
        grays[x] = static_cast<uint8_t>(pixels[x]);
    }
    return (differences & 0xFFFF) == 0;
}

/// Whether no pixel of the row has a tint.
QUORIO_FAST_LOOP bool IsGrayRow(std::span<const platform::Argb> pixels) {
    uint32_t differences = 0;
    for (const platform::Argb pixel : pixels) differences |= pixel ^ pixel >> 8;
    return (differences & 0xFFFF) == 0;
}

/// Whether a few rows spread over the page show a tint: a page in colour is then not copied in grey first, down to its
/// first tint, only to be copied again.
bool ShowsTintAtAGlance(const TBitmap& page) {
    constexpr int kRowsApart = 8;
    for (int y = kRowsApart / 2; y < page.Height(); y += kRowsApart) {
        const auto fill = page.WaitingFill(y);
        if (fill ? !IsGrayPixel(*fill) : !IsGrayRow(page.Pixels(y))) return true;
    }
    return false;
}

/// Counts grey levels. Paper and ink, white and black, fill most of a text page and whole runs of eight pixels of it:
/// those are counted at once, sixteen pixels of paper being told at a glance, and other pixels in four sets of
/// counters, as neighbours often share a level and one increment of a counter has to wait for the one before.
class LevelCounter {
public:
    QUORIO_FAST_LOOP void AddRow(const uint8_t* grays, size_t width) {
        constexpr size_t kGroup = 8;
        size_t x = 0;
#if defined(__SSE2__)
        constexpr size_t kWhiteGroup = sizeof(__m128i);
        const __m128i white = _mm_set1_epi8(static_cast<char>(0xFF));
        for (; x + kWhiteGroup <= width; x += kWhiteGroup) {
            const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grays + x));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(group, white)) == 0xFFFF) {
                FWhite += kWhiteGroup;
            } else {
                AddGroup(grays + x);
                AddGroup(grays + x + kGroup);
            }
        }
#endif
        for (; x + kGroup <= width; x += kGroup) AddGroup(grays + x);
        for (; x < width; ++x) ++FCounters[grays[x]][x % kLanes];
    }

    void AddRun(uint8_t level, size_t width) {
        FRuns[level] += static_cast<int64_t>(width);
    }

    THistoValues Counts() const {
        THistoValues counts{};
        for (size_t level = 0; level < counts.size(); ++level) {
            for (const uint32_t count : FCounters[level]) counts[level] += count;
            counts[level] += FRuns[level];
        }
        counts.front() += FBlack;
        counts.back() += FWhite;
        return counts;
    }

private:
    static constexpr size_t kLanes = 4;

    /// Eight pixels, whose counts do not depend on one another unless they are all paper or all ink.
    void AddGroup(const uint8_t* grays) {
        uint64_t group = 0;
        std::memcpy(&group, grays, sizeof(group));
        if (group == ~uint64_t{0}) {
            FWhite += sizeof(group);
        } else if (group == 0) {
            FBlack += sizeof(group);
        } else {
            for (size_t i = 0; i < sizeof(group); ++i) ++FCounters[grays[i]][i % kLanes];
        }
    }

    std::array<std::array<uint32_t, kLanes>, 256> FCounters{};
    std::array<int64_t, 256> FRuns{};  ///< of whole rows of one level
    int64_t FBlack = 0;
    int64_t FWhite = 0;
};

/// The rows of a page down to the first that has a tint, or all of them, copied in 8 bits and counted by level. Rows
/// that wait for a grey fill are counted but not written: a page in black and white reads them from `page`, and only
/// a page kept in grey has them laid, by `Finished`.
struct GrayPage {
    TDIB Image;
    LevelCounter Levels;
    int Rows = 0;

    bool IsWhole() const { return Rows == Image.Height(); }

    TDIB Finished(const TBitmap& page) && {
        for (int y = 0; y < Image.Height(); ++y) {
            if (const auto fill = page.WaitingFill(y))
                std::memset(Image.Row(y), static_cast<uint8_t>(*fill), page.Width());
        }
        return std::move(Image);
    }
};

GrayPage GrayImage(const TBitmap& page) {
    GrayPage gray{TDIB::ForWriting(page.Width(), page.Height(), pf8bit)};
    for (; gray.Rows < page.Height(); ++gray.Rows) {
        if (const auto fill = page.WaitingFill(gray.Rows)) {
            if (!IsGrayPixel(*fill)) break;
            gray.Levels.AddRun(static_cast<uint8_t>(*fill), page.Width());
            continue;
        }
        uint8_t* grays = gray.Image.Row(gray.Rows);
        if (!CopyGrays(page.Pixels(gray.Rows), grays)) break;
        gray.Levels.AddRow(grays, page.Width());
    }
    return gray;
}

/// Marks the pixels of one row of a grey page that are lighter than `lightestInk`, for `PackMarks`.
QUORIO_FAST_LOOP void MarkPaper(const uint8_t* grays, uint8_t* __restrict marks, size_t width, uint8_t lightestInk) {
    for (size_t x = 0; x < width; ++x) marks[x] = grays[x] > lightestInk ? 255 : 0;
}

/// Eight marks to a byte, the leftmost in the highest bit: the top bit of each moves to its place in the highest byte.
void PackMarks(std::span<const uint8_t> marks, uint8_t* bits) {
    constexpr size_t kGroup = 8;
    const auto pack = [&](size_t x, size_t count) {
        uint64_t word = 0;
        std::memcpy(&word, &marks[x], count);
        bits[x / kGroup] = static_cast<uint8_t>((word >> 7 & 0x0101010101010101) * 0x8040201008040201 >> 56);
    };
    const size_t whole = marks.size() / kGroup * kGroup;
    for (size_t x = 0; x < whole; x += kGroup) pack(x, kGroup);
    if (whole < marks.size()) pack(whole, marks.size() - whole);
}

/// One row of a grey page in black and white: paper, lighter than `lightestInk`, is 1, and the bits past the last
/// pixel are 0. `marks` holds a row.
void ThresholdRow(const uint8_t* grays, size_t width, uint8_t lightestInk, uint8_t* marks, uint8_t* bits) {
    size_t x = 0;
#if defined(__SSE2__)
    // Sixteen comparisons at a time; reversing the bytes of each half first puts the leftmost pixel's mark in the
    // highest bit of its byte of the mask.
    constexpr size_t kGroup = sizeof(__m128i);
    const __m128i sign = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i ink = _mm_set1_epi8(static_cast<char>(lightestInk ^ 0x80));
    for (; x + kGroup <= width; x += kGroup) {
        const __m128i group = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(grays + x)), sign);
        __m128i paper = _mm_cmpgt_epi8(group, ink);
        paper = _mm_shufflehi_epi16(_mm_shufflelo_epi16(paper, 0x1B), 0x1B);
        paper = _mm_or_si128(_mm_slli_epi16(paper, 8), _mm_srli_epi16(paper, 8));
        const auto mask = static_cast<uint16_t>(_mm_movemask_epi8(paper));
        bits[x / 8] = static_cast<uint8_t>(mask);
        bits[x / 8 + 1] = static_cast<uint8_t>(mask >> 8);
    }
#endif
    MarkPaper(grays + x, marks, width - x, lightestInk);
    PackMarks({marks, width - x}, bits + x / 8);
}

/// The grey page in black and white, as thresholding it and packing it into bits would give it. The rows of `page`
/// that nothing was drawn on are read as their fill, and are not read from `gray`.
TDIB MonochromeImage(const TDIB& gray, uint8_t lightestInk, const TBitmap* page = nullptr) {
    TDIB image = TDIB::ForWriting(gray.Width(), gray.Height(), pf1bit);
    const auto width = static_cast<size_t>(gray.Width());
    std::vector<uint8_t> marks(width);
    for (int y = 0; y < gray.Height(); ++y) {
        if (const auto fill = page ? page->WaitingFill(y) : std::nullopt) {
            const uint8_t level = static_cast<uint8_t>(*fill) > lightestInk ? 0xFF : 0;
            std::memset(image.Row(y), level, width / 8);
            if (width % 8 != 0) image.Row(y)[width / 8] = static_cast<uint8_t>(level << (8 - width % 8));
        } else {
            ThresholdRow(gray.Row(y), width, lightestInk, marks.data(), image.Row(y));
        }
    }
    return image;
}

/// Thresholds are chosen among weighted greys, whose rounding moves some levels by one, though never out of order.
uint8_t InkThreshold(const THistoValues& levels) {
    THistoValues weighted{};
    for (int level = 0; level < 256; ++level) weighted[WeightedGray(Gray(level))] += levels[level];
    const int threshold = OtsuThreshold(weighted, kOtsuSafeMargin);
    uint8_t lightestInk = 0;
    while (lightestInk < 255 && WeightedGray(Gray(lightestInk + 1)) <= threshold) ++lightestInk;
    return lightestInk;
}

/// Counts the colours of a row as `GetPageType` counts them, and its white paper in `white`: sixteen pixels of paper
/// are told at a glance, and eight pixels of one colour are counted at once.
QUORIO_FAST_LOOP void CountColors(std::span<const platform::Argb> pixels, BinCounter& colors, int64_t& white) {
    constexpr size_t kGroup = 8;
    constexpr platform::Argb kWhiteColor = 0xFFFFFF;
    const auto binOf = [](const uint8_t* pixel) { return PageTypeBin(pixel[2], pixel[1], pixel[0]); };
    const auto countGroup = [&](size_t x) {
        platform::Argb common = kWhiteColor;
        for (size_t i = x; i < x + kGroup; ++i) common &= pixels[i];
        if (common == kWhiteColor) {
            white += kGroup;
        } else if (const auto group = pixels.subspan(x, kGroup); std::all_of(
                       group.begin() + 1, group.end(), [&](platform::Argb pixel) { return pixel == group[0]; })) {
            colors.Add(binOf(reinterpret_cast<const uint8_t*>(group.data())), kGroup);  // a stretch of ink
        } else {
            colors.AddRow<4>(reinterpret_cast<const uint8_t*>(pixels.data() + x), kGroup, binOf);
        }
    };
    size_t x = 0;
#if defined(__SSE2__)
    constexpr size_t kPaperGroup = 16;
    const auto* row = reinterpret_cast<const __m128i*>(pixels.data());
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(~kWhiteColor));
    const __m128i ones = _mm_set1_epi32(-1);
    for (; x + kPaperGroup <= pixels.size(); x += kPaperGroup) {
        const __m128i* four = row + x / 4;
        const __m128i common = _mm_and_si128(_mm_and_si128(_mm_loadu_si128(four), _mm_loadu_si128(four + 1)),
                                             _mm_and_si128(_mm_loadu_si128(four + 2), _mm_loadu_si128(four + 3)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(common, alpha), ones)) == 0xFFFF) {
            white += kPaperGroup;
        } else {
            countGroup(x);
            countGroup(x + kGroup);
        }
    }
#endif
    for (; x + kGroup <= pixels.size(); x += kGroup) countGroup(x);
    colors.AddRow<4>(reinterpret_cast<const uint8_t*>(pixels.data() + x), pixels.size() - x, binOf);
}

/// The page in 24 bits, reduced if its colours, counted as they are copied, say that it can be. The grey rows above the
/// first tint have been counted already, and each of their levels falls in one bin of colour.
TDIB ReducedColorImage(const TBitmap& page, const THistoValues& grayLevels, int grayRows) {
    TDIB image = TDIB::ForWriting(page.Width(), page.Height(), pf24bit);
    BinCounter colors(kPageTypeBins);
    ColorRowWriter rows(page);
    for (size_t level = 0; level < THistoValues().size(); ++level) {
        const auto grey = static_cast<uint8_t>(level);
        colors.Add(PageTypeBin(grey, grey, grey), static_cast<uint32_t>(grayLevels[level]));
    }
    int64_t white = 0;
    for (int y = 0; y < page.Height(); ++y) {
        rows.Write(y, image.Row(y));
        if (y < grayRows) continue;
        if (const auto fill = page.WaitingFill(y)) {
            constexpr platform::Argb kWhiteColor = 0xFFFFFF;
            if ((*fill & kWhiteColor) == kWhiteColor) {
                white += page.Width();
            } else {
                colors.Add(PageTypeBin(platform::RedOf(*fill), platform::GreenOf(*fill), platform::BlueOf(*fill)),
                           page.Width());
            }
        } else {
            CountColors(page.Pixels(y), colors, white);
        }
    }
    colors.Add(PageTypeBin(255, 255, 255), static_cast<uint32_t>(white));
    const int64_t area = CheckedMul(page.Width(), page.Height());
    const TPageType type = GetPageType(colors, area, kMinColorSaturation, kMinColorCoverage);
    if (type == ptMonochrome) {
        const uint8_t lightestInk = CalcAutoThreshold(image, tmOtsuSafe);  // which leaves it in grey
        return MonochromeImage(image, lightestInk);
    }
    if (type == ptGrayscale) TrueColorToGray256(image, gcAverage);
    return image;
}

}  // namespace

TDIB TrueColorImage(const TBitmap& page) {
    TDIB image = TDIB::ForWriting(page.Width(), page.Height(), pf24bit);
    ColorRowWriter rows(page);
    for (int y = 0; y < page.Height(); ++y) rows.Write(y, image.Row(y));
    return image;
}

TDIB ReducedImage(const TBitmap& page) {
    if (ShowsTintAtAGlance(page)) return ReducedColorImage(page, THistoValues{}, 0);
    GrayPage gray = GrayImage(page);
    const THistoValues levels = gray.Levels.Counts();
    if (!gray.IsWhole()) return ReducedColorImage(page, levels, gray.Rows);

    const TPageType type = GetGrayPageType(levels);
    if (type == ptEmpty) return TrueColorImage(page);
    if (type == ptMonochrome) return MonochromeImage(gray.Image, InkThreshold(levels), &page);
    return std::move(gray).Finished(page);
}

}  // namespace quorio
