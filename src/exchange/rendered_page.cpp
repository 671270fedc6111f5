#include "exchange/rendered_page.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/fast_loop.h"
#include "base/numbers.h"
#include "base/page_buffers.h"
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

/// The bits of a byte in the opposite order.
constexpr std::array<uint8_t, 256> kReversedBits = [] {
    std::array<uint8_t, 256> reversed{};
    for (size_t byte = 0; byte < reversed.size(); ++byte) {
        for (size_t bit = 0; bit < 8; ++bit) reversed[byte] |= static_cast<uint8_t>((byte >> bit & 1) << (7 - bit));
    }
    return reversed;
}();

/// A row of greys in black and white before the threshold is known: white is paper and black is ink whatever the
/// threshold, short of one that makes all ink. The other pixels are left as ink, and their places and levels are
/// kept, to be decided when the threshold is known.
struct BilevelDraft {
    uint8_t* Bits;
    PageVector<uint32_t>& Middles;  ///< x << 8 | level, row by row

    static constexpr int kWidestRow = 1 << 24;
};

/// Counts grey levels, and can draft the row in black and white on the way. Paper and ink, white and black, fill most
/// of a text page: sixteen pixels are compared with both at once, and only the others are counted one by one, in four
/// sets of counters, as neighbours often share a level and one increment of a counter has to wait for the one before.
class LevelCounter {
public:
    QUORIO_FAST_LOOP void AddRow(const uint8_t* grays, size_t width, BilevelDraft* draft = nullptr) {
        size_t x = 0;
#if defined(__SSE2__)
        constexpr size_t kGroup = sizeof(__m128i);
        const __m128i zero = _mm_setzero_si128();
        const __m128i white = _mm_set1_epi8(static_cast<char>(0xFF));
        for (; x + kGroup <= width; x += kGroup) {
            const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grays + x));
            const auto whites = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(group, white)));
            if (draft) {
                draft->Bits[x / 8] = kReversedBits[whites & 0xFF];
                draft->Bits[x / 8 + 1] = kReversedBits[whites >> 8];
            }
            if (whites == 0xFFFF) {
                FWhite += kGroup;
                continue;
            }
            const auto blacks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(group, zero)));
            FWhite += std::popcount(whites);
            FBlack += std::popcount(blacks);
            for (unsigned others = ~(whites | blacks) & 0xFFFF; others != 0; others &= others - 1) {
                const auto i = static_cast<size_t>(std::countr_zero(others));
                ++FCounters[grays[x + i]][i % kLanes];
                if (draft) draft->Middles.push_back(static_cast<uint32_t>(x + i) << 8 | grays[x + i]);
            }
        }
#endif
        for (; x < width; ++x) {
            const uint8_t level = grays[x];
            ++FCounters[level][x % kLanes];
            if (!draft) continue;
            if (x % 8 == 0) draft->Bits[x / 8] = 0;
            if (level == 0xFF) draft->Bits[x / 8] |= static_cast<uint8_t>(0x80 >> x % 8);
            if (level != 0 && level != 0xFF) draft->Middles.push_back(static_cast<uint32_t>(x) << 8 | level);
        }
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

    std::array<std::array<uint32_t, kLanes>, 256> FCounters{};
    std::array<int64_t, 256> FRuns{};  ///< of whole rows of one level
    int64_t FBlack = 0;
    int64_t FWhite = 0;
};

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

/// A row of the page in black and white, all paper or all ink; the bits past the last pixel are 0.
void LayBits(bool paper, uint8_t* bits, size_t width) {
    const uint8_t level = paper ? 0xFF : 0;
    std::memset(bits, level, width / 8);
    if (width % 8 != 0) bits[width / 8] = static_cast<uint8_t>(level << (8 - width % 8));
}

/// The grey page in black and white, as thresholding it and packing it into bits would give it. The rows of `page`
/// that nothing was drawn on are read as their fill, and are not read from `gray`.
TDIB MonochromeImage(const TDIB& gray, uint8_t lightestInk, const TBitmap* page = nullptr) {
    TDIB image = TDIB::ForWriting(gray.Width(), gray.Height(), pf1bit);
    const auto width = static_cast<size_t>(gray.Width());
    std::vector<uint8_t> marks(width);
    for (int y = 0; y < gray.Height(); ++y) {
        if (const auto fill = page ? page->WaitingFill(y) : std::nullopt) {
            LayBits(static_cast<uint8_t>(*fill) > lightestInk, image.Row(y), width);
        } else {
            ThresholdRow(gray.Row(y), width, lightestInk, marks.data(), image.Row(y));
        }
    }
    return image;
}

/// The rows of a page down to the first that has a tint, or all of them, counted by level. Most pages of greys turn out
/// black and white, so a drawn row is drafted in bits as it is counted (`BilevelDraft`) where that leaves few of its
/// pixels to the threshold; a row with many, or any row once the page has too many, is copied in 8 bits instead, which
/// then costs less. Rows that wait for a grey fill are counted but not written: they are read from the page.
class GrayPage {
public:
    explicit GrayPage(const TBitmap& page)
        : FPage(page),
          FWidth(static_cast<size_t>(page.Width())),
          FMiddlesAllowed(page.Width() < BilevelDraft::kWidestRow
                              ? static_cast<size_t>(CheckedMul(page.Width(), page.Height())) / 8
                              : 0),
          FDraft(TDIB::ForWriting(page.Width(), page.Height(), pf1bit)),
          FCopied(page.Height()),
          FRowMiddles(page.Height() + 1) {
        FMiddles.reserve(FMiddlesAllowed == 0 ? 0 : FMiddlesAllowed + FWidth);
        std::vector<uint8_t> row(FWidth);
        for (; FRows < page.Height(); ++FRows) {
            const int y = FRows;
            FRowMiddles[y + 1] = FRowMiddles[y];
            if (const auto fill = page.WaitingFill(y)) {
                if (!IsGrayPixel(*fill)) break;
                FLevels.AddRun(static_cast<uint8_t>(*fill), FWidth);
                continue;
            }
            if (!CopyGrays(page.Pixels(y), row.data())) break;
            if (FMiddles.size() < FMiddlesAllowed) {
                BilevelDraft draft{FDraft.Row(y), FMiddles};
                FLevels.AddRow(row.data(), FWidth, &draft);
                if (FMiddles.size() - FRowMiddles[y] <= FWidth / 4) {
                    FRowMiddles[y + 1] = FMiddles.size();
                    continue;
                }
                FMiddles.resize(FRowMiddles[y]);
            } else {
                FLevels.AddRow(row.data(), FWidth);
            }
            std::memcpy(Grays().Row(y), row.data(), FWidth);
            FCopied[y] = 1;
        }
    }

    bool IsWhole() const { return FRows == FPage.Height(); }
    int Rows() const { return FRows; }
    THistoValues Levels() const { return FLevels.Counts(); }

    /// The page in black and white, paper lighter than `lightestInk`.
    TDIB Monochrome(uint8_t lightestInk) && {
        if (lightestInk == 0xFF) return MonochromeImage(std::move(*this).Grey(), lightestInk, &FPage);
        std::vector<uint8_t> marks(FWidth);
        for (int y = 0; y < FPage.Height(); ++y) {
            uint8_t* bits = FDraft.Row(y);
            if (const auto fill = FPage.WaitingFill(y)) {
                LayBits(static_cast<uint8_t>(*fill) > lightestInk, bits, FWidth);
            } else if (FCopied[y]) {
                ThresholdRow(FGrays.Row(y), FWidth, lightestInk, marks.data(), bits);
            } else {
                for (size_t i = FRowMiddles[y]; i < FRowMiddles[y + 1]; ++i) {
                    const uint32_t middle = FMiddles[i];
                    if ((middle & 0xFF) > lightestInk)
                        bits[middle >> 11] |= static_cast<uint8_t>(0x80 >> (middle >> 8 & 7));
                }
            }
        }
        return std::move(FDraft);
    }

    /// The page in 8 bits.
    TDIB Grey() && {
        TDIB& grays = Grays();
        for (int y = 0; y < FPage.Height(); ++y) {
            if (const auto fill = FPage.WaitingFill(y)) {
                std::memset(grays.Row(y), static_cast<uint8_t>(*fill), FWidth);
            } else if (!FCopied[y]) {
                Undraft(y);
            }
        }
        return std::move(grays);
    }

private:
    TDIB& Grays() {
        if (FGrays.IsEmpty()) FGrays = TDIB::ForWriting(FPage.Width(), FPage.Height(), pf8bit);
        return FGrays;
    }

    /// Copies a drafted row in 8 bits.
    void Undraft(int y) {
        static constexpr std::array<uint64_t, 256> kSpread = [] {
            std::array<uint64_t, 256> spread{};
            for (size_t byte = 0; byte < spread.size(); ++byte) {
                for (size_t bit = 0; bit < 8; ++bit)
                    spread[byte] |= uint64_t{(byte >> (7 - bit) & 1) * 0xFFU} << 8 * bit;
            }
            return spread;
        }();
        const uint8_t* bits = FDraft.Row(y);
        uint8_t* grays = FGrays.Row(y);
        for (size_t x = 0; x < FWidth; x += 8)
            std::memcpy(grays + x, &kSpread[bits[x / 8]], std::min<size_t>(8, FWidth - x));
        for (size_t i = FRowMiddles[y]; i < FRowMiddles[y + 1]; ++i)
            grays[FMiddles[i] >> 8] = static_cast<uint8_t>(FMiddles[i]);
    }

    const TBitmap& FPage;
    size_t FWidth;
    size_t FMiddlesAllowed;  ///< at four bytes each, an eighth of the page costs as much as copying the rest in 8 bits
    int FRows = 0;
    TDIB FDraft;
    TDIB FGrays;
    std::vector<uint8_t> FCopied;  ///< for each row, whether it is in `FGrays` rather than drafted
    PageVector<uint32_t> FMiddles;
    std::vector<size_t> FRowMiddles;  ///< where each row's middles start in `FMiddles`
    LevelCounter FLevels;
};

/// Thresholds are chosen among weighted greys, whose rounding moves some levels by one, though never out of order.
uint8_t InkThreshold(const THistoValues& levels) {
    THistoValues weighted{};
    for (int level = 0; level < 256; ++level) weighted[WeightedGray(Gray(level))] += levels[level];
    const int threshold = OtsuThreshold(weighted, kOtsuSafeMargin);
    uint8_t lightestInk = 0;
    while (lightestInk < 255 && WeightedGray(Gray(lightestInk + 1)) <= threshold) ++lightestInk;
    return lightestInk;
}

/// Counts the colours of a row as `GetPageType` counts them, and its white paper, eight pixels at a time, in `white`.
void CountColors(std::span<const platform::Argb> pixels, BinCounter& colors, int64_t& white) {
    constexpr size_t kGroup = 8;
    constexpr platform::Argb kWhiteColor = 0xFFFFFF;
    const auto binOf = [](const uint8_t* pixel) { return PageTypeBin(pixel[2], pixel[1], pixel[0]); };
    size_t x = 0;
    for (; x + kGroup <= pixels.size(); x += kGroup) {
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
    }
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
    if (page.IsEmpty()) return TrueColorImage(page);
    if (ShowsTintAtAGlance(page)) return ReducedColorImage(page, THistoValues{}, 0);
    GrayPage gray(page);
    const THistoValues levels = gray.Levels();
    if (!gray.IsWhole()) return ReducedColorImage(page, levels, gray.Rows());

    const TPageType type = GetGrayPageType(levels);
    if (type == ptEmpty) return TrueColorImage(page);
    if (type == ptMonochrome) return std::move(gray).Monochrome(InkThreshold(levels));
    return std::move(gray).Grey();
}

}  // namespace quorio
