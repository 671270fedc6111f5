#include "exchange/page_reduction.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "base/errors.h"
#include "base/fast_loop.h"
#include "base/numbers.h"
#include "base/page_buffers.h"
#include "image/core/bin_counter.h"
#include "image/core/conversion.h"
#include "image/core/gray.h"
#include "image/core/page_type.h"
#include "image/core/requirements.h"
#include "image/measure/histogram.h"
#include "image/measure/threshold_selectors.h"
#include "image/tone/threshold.h"

namespace quorio {
namespace {

using platform::Argb;
using platform::TBitmap;

constexpr double kMinColorSaturation = 0.05;
constexpr double kMinColorCoverage = 0;
constexpr Argb kWhiteColor = 0xFFFFFF;
constexpr uint8_t kPaper = 255;

/// Pixels whose marks share one word.
constexpr size_t kWord = 64;

size_t WordsOf(size_t width) {
    return (width + kWord - 1) / kWord;
}

/// Red against green and green against blue: the low two bytes are 0 for a grey pixel, and the "or" of many such tells
/// of a row.
Argb ChannelDifferences(Argb pixel) {
    return pixel ^ pixel >> 8;
}

bool IsGrayDifference(Argb differences) {
    return (differences & 0xFFFF) == 0;
}

bool IsGrayPixel(Argb pixel) {
    return IsGrayDifference(ChannelDifferences(pixel));
}

Argb GrayPixel(uint8_t level) {
    return level * 0x010101U;
}

// ---- Rows in 24 bits

QUORIO_FAST_LOOP void DropFourthBytes(const uint8_t* from, uint8_t* __restrict to, size_t width) {
    for (size_t x = 0; x < width; ++x) {
        for (size_t channel = 0; channel < 3; ++channel) to[3 * x + channel] = from[4 * x + channel];
    }
}

QUORIO_FAST_LOOP void TripleGrays(const uint8_t* grays, uint8_t* __restrict to, size_t width) {
    for (size_t x = 0; x < width; ++x) {
        for (size_t channel = 0; channel < 3; ++channel) to[3 * x + channel] = grays[x];
    }
}

/// Writes the rows of a 24-bit image. A small image stays in the caches, where whoever reads it next finds it, and is
/// then written several times faster. A large one is written past them: its rows are not read again here, so fetching
/// each line of memory before it is overwritten, as plain stores do, would only double the traffic.
class ColorRowWriter {
public:
    ColorRowWriter(int width, size_t imageBytes)
        : FRow(3 * static_cast<size_t>(width)), FPastCaches(imageBytes > kCacheableBytes) {}

    void Write(std::span<const Argb> pixels, uint8_t* to) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(pixels.data());
        if (!FPastCaches) return DropFourthBytes(bytes, to, pixels.size());
        DropFourthBytes(bytes, FRow.data(), pixels.size());
        FLaid.reset();
        WritePastCaches(to);
    }

    /// A row of one colour, which is laid out once for all the rows of that colour that follow one another.
    void WriteFill(Argb fill, uint8_t* to) {
        if (!FPastCaches) {
            // A grey is one byte over and over, which a fill lays faster than a copy.
            if (const auto level = static_cast<uint8_t>(fill); (fill & 0xFFFFFF) == level * 0x010101U) {
                std::memset(to, level, FRow.size());
                return;
            }
            if (FLaid != fill) Lay(fill);
            std::memcpy(to, FRow.data(), FRow.size());
            return;
        }
        if (FLaid != fill) Lay(fill);
#if QUORIO_X86_VECTORS
        // The laid row repeats every 48 bytes, so three registers hold it from wherever the stores start.
        constexpr size_t kChunk = sizeof(__m128i);
        constexpr size_t kPeriod = 3 * kChunk;
        size_t done = std::min(FRow.size(), (kChunk - reinterpret_cast<uintptr_t>(to) % kChunk) % kChunk);
        std::memcpy(to, FRow.data(), done);
        if (done + kPeriod <= FRow.size()) {
            const auto* laid = reinterpret_cast<const __m128i*>(&FRow[done]);
            const __m128i first = _mm_loadu_si128(laid), second = _mm_loadu_si128(laid + 1),
                          third = _mm_loadu_si128(laid + 2);
            for (; done + kPeriod <= FRow.size(); done += kPeriod) {
                auto* target = reinterpret_cast<__m128i*>(to + done);
                _mm_stream_si128(target, first);
                _mm_stream_si128(target + 1, second);
                _mm_stream_si128(target + 2, third);
            }
        }
        std::memcpy(to + done, FRow.data() + done, FRow.size() - done);
#else
        WritePastCaches(to);
#endif
    }

    /// Whether rows are written in place, so that a few pixels may be written over a row laid before.
    bool InCaches() const {
        return !FPastCaches;
    }

    /// The `count` pixels of a row from `to` on, when it is written in place.
    static void WriteGraysAt(const uint8_t* grays, size_t count, uint8_t* to) {
        TripleGrays(grays, to, count);
    }
    static void WritePaperAt(size_t count, uint8_t* to) {
        std::memset(to, kPaper, 3 * count);
    }

    void WriteGrays(const uint8_t* grays, uint8_t* to) {
        if (!FPastCaches) return TripleGrays(grays, to, FRow.size() / 3);
        TripleGrays(grays, FRow.data(), FRow.size() / 3);
        FLaid.reset();
        WritePastCaches(to);
    }

    /// The image may be read by another thread once it is handed over.
    static void Fence() {
#if QUORIO_X86_VECTORS
        _mm_sfence();
#endif
    }

private:
    /// About the share of a server's last cache that one image may take.
    static constexpr size_t kCacheableBytes = size_t{32} << 20;

    void Lay(Argb fill) {
        if (FRow.empty()) return;
        std::memcpy(FRow.data(), &fill, 3);
        for (size_t done = 3; done < FRow.size(); done *= 2) {
            std::memcpy(&FRow[done], FRow.data(), std::min(done, FRow.size() - done));
        }
        FLaid = fill;
    }

    void WritePastCaches(uint8_t* to) const {
        size_t done = 0;
#if QUORIO_X86_VECTORS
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

    std::vector<uint8_t> FRow;
    bool FPastCaches;
    std::optional<Argb> FLaid;
};

std::atomic<bool> wideLoopsTaken{true};

/// Whether the processor has AVX2, and the instructions on bits that go with it, for the few loops that are written
/// for them by hand, and they are taken. A virtual processor may offer the one without the others.
bool HasWideVectors() {
#if QUORIO_X86_VECTORS
    static const bool has =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
    return has && wideLoopsTaken.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

/// Whether no pixel of the row has a tint.
QUORIO_FAST_LOOP bool IsGrayRow(std::span<const Argb> pixels) {
    Argb differences = 0;
    for (const Argb pixel : pixels) differences |= ChannelDifferences(pixel);
    return IsGrayDifference(differences);
}

/// Whether a few rows spread over the band show a tint: a page in colour is then not kept in grey first, down to its
/// first tint, only to be copied again.
bool ShowsTintAtAGlance(const TBitmap& band) {
    constexpr int kRowsApart = 8;
    for (int y = kRowsApart / 2; y < band.Height(); y += kRowsApart) {
        const auto fill = band.WaitingFill(y);
        if (fill ? !IsGrayPixel(*fill) : !IsGrayRow(band.Pixels(y))) return true;
    }
    return false;
}

/// Counts the colours of a row as `GetPageType` counts them, and its white paper in `white`: sixteen pixels of paper
/// are told at a glance, and eight pixels of one colour are counted at once.
QUORIO_FAST_LOOP void CountColorsNarrow(std::span<const Argb> pixels, BinCounter& colors, int64_t& white) {
    constexpr size_t kGroup = 8;
    const auto binOf = [](const uint8_t* pixel) { return PageTypeBin(pixel[2], pixel[1], pixel[0]); };
    const auto countGroup = [&](size_t x) {
        Argb common = kWhiteColor;
        for (size_t i = x; i < x + kGroup; ++i) common &= pixels[i];
        if (common == kWhiteColor) {
            white += kGroup;
        } else if (const auto group = pixels.subspan(x, kGroup);
                   std::all_of(group.begin() + 1, group.end(), [&](Argb pixel) { return pixel == group[0]; })) {
            colors.Add(binOf(reinterpret_cast<const uint8_t*>(group.data())), kGroup);  // a stretch of ink
        } else {
            colors.AddRow<4>(reinterpret_cast<const uint8_t*>(pixels.data() + x), kGroup, binOf);
        }
    };
    size_t x = 0;
#if QUORIO_X86_VECTORS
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

/// The bin that `GetPageType` counts a pixel in.
constexpr size_t PageTypeBinOf(Argb pixel) {
    return PageTypeBin(platform::RedOf(pixel), platform::GreenOf(pixel), platform::BlueOf(pixel));
}

#if QUORIO_X86_VECTORS
/// Pixels counted by the stretch of one colour: the last pixel counted, its bin, and how many pixels of the stretch
/// that it ends are not counted yet.
struct Stretch {
    Argb Last = 0;
    size_t Bin = 0;
    uint32_t Run = 0;
};

constexpr size_t kEightPixels = sizeof(__m256i) / sizeof(Argb);

/// Eight pixels that go on the stretch are counted with it, and so are the few stretches that they hold; else their
/// bins are found at once, and they are counted one by one.
[[gnu::target("avx2,bmi,popcnt"), gnu::always_inline]] inline void CountEight(const Argb* eight, Stretch& stretch,
                                                                              BinCounter& colors) {
    constexpr int kMostStretches = 2;
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(eight));
    // Each pixel against the one before it.
    const __m256i before =
        _mm256_blend_epi32(_mm256_permutevar8x32_epi32(pixels, _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6)),
                           _mm256_set1_epi32(static_cast<int>(stretch.Last)), 1);
    uint32_t changes =
        ~static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(pixels, before)))) & 0xFF;
    if (std::popcount(changes) <= kMostStretches) {
        uint32_t start = 0;
        for (; changes != 0; changes &= changes - 1) {
            const auto change = static_cast<uint32_t>(std::countr_zero(changes));
            colors.Add(stretch.Bin, stretch.Run + change - start);
            stretch.Bin = PageTypeBinOf(eight[change]);
            stretch.Run = 0;
            start = change;
        }
        stretch.Last = eight[kEightPixels - 1];
        stretch.Run += kEightPixels - start;
        return;
    }
    colors.Add(stretch.Bin, stretch.Run);
    alignas(sizeof(__m256i)) std::array<uint32_t, kEightPixels> bins;
    const __m256i reds = _mm256_and_si256(_mm256_srli_epi32(pixels, 12), _mm256_set1_epi32(0xF00));
    const __m256i greens = _mm256_and_si256(_mm256_srli_epi32(pixels, 8), _mm256_set1_epi32(0xF0));
    const __m256i blues = _mm256_and_si256(_mm256_srli_epi32(pixels, 4), _mm256_set1_epi32(0xF));
    _mm256_store_si256(reinterpret_cast<__m256i*>(bins.data()), _mm256_or_si256(_mm256_or_si256(reds, greens), blues));
    colors.AddRow<sizeof(uint32_t)>(reinterpret_cast<const uint8_t*>(bins.data()), kEightPixels,
                                    [](const uint8_t* entry) {
                                        uint32_t bin = 0;
                                        std::memcpy(&bin, entry, sizeof(bin));
                                        return size_t{bin};
                                    });
    stretch = {eight[kEightPixels - 1], bins[kEightPixels - 1], 0};
}

/// The same, with the paper counted among the colours: a stretch of one colour, as paper, ink and flat fills are,
/// goes on at a glance, thirty-two pixels or eight at a time.
[[gnu::target("avx2,bmi,popcnt")]] void CountColorsWide(std::span<const Argb> pixels, BinCounter& colors) {
    if (pixels.empty()) return;
    Stretch stretch{pixels[0], PageTypeBinOf(pixels[0]), 0};
    size_t x = 0;
    for (; x + 4 * kEightPixels <= pixels.size(); x += 4 * kEightPixels) {
        const auto* four = reinterpret_cast<const __m256i*>(pixels.data() + x);
        const __m256i last = _mm256_set1_epi32(static_cast<int>(stretch.Last));
        const __m256i same = _mm256_and_si256(_mm256_and_si256(_mm256_cmpeq_epi32(_mm256_loadu_si256(four), last),
                                                               _mm256_cmpeq_epi32(_mm256_loadu_si256(four + 1), last)),
                                              _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_loadu_si256(four + 2), last),
                                                               _mm256_cmpeq_epi32(_mm256_loadu_si256(four + 3), last)));
        if (_mm256_movemask_epi8(same) == -1) {
            stretch.Run += 4 * kEightPixels;
            continue;
        }
        for (size_t eight = 0; eight < 4 * kEightPixels; eight += kEightPixels)
            CountEight(pixels.data() + x + eight, stretch, colors);
    }
    for (; x < pixels.size(); ++x) {
        if (pixels[x] != stretch.Last) {
            colors.Add(stretch.Bin, stretch.Run);
            stretch = {pixels[x], PageTypeBinOf(pixels[x]), 0};
        }
        ++stretch.Run;
    }
    colors.Add(stretch.Bin, stretch.Run);
}
#endif

/// Counts the colours of a row as `GetPageType` counts them; the white paper of some may be only counted in `white`.
void CountColors(std::span<const Argb> pixels, BinCounter& colors, int64_t& white) {
#if QUORIO_X86_VECTORS
    if (HasWideVectors()) return CountColorsWide(pixels, colors);
#endif
    CountColorsNarrow(pixels, colors, white);
}

// ---- Black and white from 8 bits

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
#if QUORIO_X86_VECTORS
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

/// The grey image in black and white, as thresholding it and packing it into bits would give it. Its bytes are read
/// as grey levels, so any depth but 8 bits throws.
TDIB MonochromeImage(const TDIB& gray, uint8_t lightestInk) {
    RequireFormat(gray, pf8bit);
    TDIB image = TDIB::ForWriting(gray.Width(), gray.Height(), pf1bit);
    const auto width = static_cast<size_t>(gray.Width());
    std::vector<uint8_t> marks(width);
    for (int y = 0; y < gray.Height(); ++y) ThresholdRow(gray.Row(y), width, lightestInk, marks.data(), image.Row(y));
    return image;
}

/// A row of `width` pixels of one level in black and white.
void ThresholdFill(uint8_t level, uint8_t lightestInk, size_t width, uint8_t* bits) {
    const uint8_t byte = level > lightestInk ? 0xFF : 0;
    std::memset(bits, byte, width / 8);
    if (width % 8 != 0) bits[width / 8] = static_cast<uint8_t>(byte << (8 - width % 8));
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

// ---- A page of greys kept small

/// Counts grey levels in four sets of counters, as neighbours often share a level and one increment of a counter has
/// to wait for the one before.
class LevelCounter {
public:
    void Add(const uint8_t* levels, size_t count) {
        size_t i = 0;
        for (; i + kLanes <= count; i += kLanes) {
            for (size_t lane = 0; lane < kLanes; ++lane) ++FCounters[levels[i + lane]][lane];
        }
        for (; i < count; ++i) ++FCounters[levels[i]][0];
    }

    void AddRun(uint8_t level, size_t count) { FRuns[level] += static_cast<int64_t>(count); }

    THistoValues Counts() const {
        THistoValues counts = FRuns;
        for (size_t level = 0; level < counts.size(); ++level) {
            for (const uint32_t count : FCounters[level]) counts[level] += count;
        }
        return counts;
    }

private:
    static constexpr size_t kLanes = 4;

    std::array<std::array<uint32_t, kLanes>, 256> FCounters{};
    THistoValues FRuns{};
};

/// Bytes handed out in the order they are asked for, from blocks that never move, recycled as pages are.
class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() {
        for (void* block : FBlocks) FreeBuffer(block);
    }

    /// Room for up to `size` bytes; `Keep` then keeps the first of them.
    uint8_t* Room(size_t size) {
        if (FUsed + size > FCapacity) {
            // Each block as large as all before it: few blocks for a page of greys, little room unused for one of text.
            FCapacity = std::max({kFirstBlock, FHeld, size});
            FBlocks.reserve(FBlocks.size() + 1);
            FBlocks.push_back(AllocateBuffer(FCapacity));
            FHeld += FCapacity;
            FUsed = 0;
        }
        return static_cast<uint8_t*>(FBlocks.back()) + FUsed;
    }

    void Keep(size_t size) { FUsed += (size + kAlignment - 1) / kAlignment * kAlignment; }

    size_t HeldBytes() const { return FHeld; }

private:
    static constexpr size_t kFirstBlock = size_t{64} << 10;
    static constexpr size_t kAlignment = 8;

    std::vector<void*> FBlocks;
    size_t FUsed = 0;
    size_t FCapacity = 0;
    size_t FHeld = 0;
};

/// The bits of a word of pixels, the leftmost in the lowest bit, as the bytes of a 1-bit row, the leftmost in the
/// highest bit of each byte; and the other way round.
constexpr uint64_t ReverseBitsOfBytes(uint64_t bits) {
    bits = (bits >> 1 & 0x5555555555555555) | (bits & 0x5555555555555555) << 1;
    bits = (bits >> 2 & 0x3333333333333333) | (bits & 0x3333333333333333) << 2;
    return (bits >> 4 & 0x0F0F0F0F0F0F0F0F) | (bits & 0x0F0F0F0F0F0F0F0F) << 4;
}

/// For each eight bits, the leftmost in the lowest, eight bytes of paper or ink.
constexpr std::array<uint64_t, 256> kSpreadBits = [] {
    std::array<uint64_t, 256> spread{};
    for (size_t bits = 0; bits < spread.size(); ++bits) {
        for (size_t i = 0; i < 8; ++i) spread[bits] |= (bits >> i & 1) * (uint64_t{0xFF} << 8 * i);
    }
    return spread;
}();

/// The first `count` bytes of a word, the rest 0: all of it but at the end of a row, where a copy of a known size is
/// one move and one of any size a call.
uint64_t LoadWord(const uint8_t* bytes, size_t count) {
    uint64_t word = 0;
    if (count == sizeof(word)) {
        std::memcpy(&word, bytes, sizeof(word));
    } else {
        std::memcpy(&word, bytes, count);
    }
    return word;
}

void StoreWord(uint8_t* bytes, uint64_t word, size_t count) {
    if (count == sizeof(word)) {
        std::memcpy(bytes, &word, sizeof(word));
    } else {
        std::memcpy(bytes, &word, count);
    }
}

/// One row of greys, split as `GreyRows` keeps it.
struct SplitRow {
    size_t White = 0;
    size_t Others = 0;  ///< neither white nor black
};

// The pixels that are neither white nor black are few, and they are moved to and from their places one by one, but
// with no branch on their levels, which are as good as random.

/// Moves the levels of `grays` that are marked in `marks` to `levels[count]` on, and gives the new count. `levels` may
/// be `grays` itself or lie before it, as the levels only move towards the start.
inline size_t Gather(const uint8_t* grays, uint64_t marks, uint8_t* levels, size_t count) {
    if (marks == ~uint64_t{0}) {
        std::memmove(levels + count, grays, kWord);
        return count + kWord;
    }
    for (; marks != 0; marks &= marks - 1) levels[count++] = grays[std::countr_zero(marks)];
    return count;
}

/// Puts the levels at `levels` in the places of `grays` that are marked in `marks`, and gives where the next begin.
inline const uint8_t* Scatter(const uint8_t* levels, uint64_t marks, std::array<uint8_t, kWord>& grays) {
    if (marks == ~uint64_t{0}) {
        std::memcpy(grays.data(), levels, kWord);
        return levels + kWord;
    }
    for (; marks != 0; marks &= marks - 1) grays[static_cast<size_t>(std::countr_zero(marks))] = *levels++;
    return levels;
}

/// Sets the bits of `paper` (the leftmost pixel in the lowest) that are marked in `marks` where the levels at `levels`
/// are lighter than `lightestInk`, and gives where the next levels begin.
inline const uint8_t* ThresholdMarked(const uint8_t* levels, uint64_t marks, uint8_t lightestInk, uint64_t& paper) {
    for (; marks != 0; marks &= marks - 1) paper |= uint64_t{*levels++ > lightestInk} << std::countr_zero(marks);
    return levels;
}

#if QUORIO_X86_VECTORS
/// For each eight marks, the leftmost in the lowest bit, the places of the marked bytes among eight, in order, for a
/// shuffle that packs them; the bytes past them are zeros.
constexpr std::array<uint64_t, 256> kPackMarked = [] {
    std::array<uint64_t, 256> shuffles{};
    for (size_t marks = 0; marks < shuffles.size(); ++marks) {
        size_t packed = 0;
        for (size_t i = 0; i < 8; ++i) {
            if (marks >> i & 1) shuffles[marks] |= uint64_t{i} << 8 * packed++;
        }
        for (; packed < 8; ++packed) shuffles[marks] |= uint64_t{0x80} << 8 * packed;
    }
    return shuffles;
}();

/// And the other way: where each marked byte of eight comes from among the packed ones; the others are zeros.
constexpr std::array<uint64_t, 256> kSpreadMarked = [] {
    std::array<uint64_t, 256> shuffles{};
    for (size_t marks = 0; marks < shuffles.size(); ++marks) {
        size_t packed = 0;
        for (size_t i = 0; i < 8; ++i) shuffles[marks] |= (marks >> i & 1 ? packed++ : uint64_t{0x80}) << 8 * i;
    }
    return shuffles;
}();

/// `Gather` over a row of `width` levels, marked in `marks`, into the start of the row, eight levels at a time; gives
/// their count. A shuffle writes eight bytes where the levels go, but never past those it has read.
[[gnu::target("avx2,popcnt,bmi")]] size_t GatherRowWide(uint8_t* grays, const uint8_t* marks, size_t width) {
    size_t count = 0;
    size_t x = 0;
    for (; x + kWord <= width; x += kWord) {
        uint64_t word = LoadWord(marks + x / 8, sizeof(uint64_t));
        if (word == ~uint64_t{0}) {
            std::memmove(grays + count, grays + x, kWord);
            count += kWord;
            continue;
        }
        while (word != 0) {
            const auto byte = static_cast<size_t>(std::countr_zero(word)) / 8;
            const auto eight = static_cast<uint8_t>(word >> 8 * byte);
            word &= ~(uint64_t{0xFF} << 8 * byte);
            const __m128i levels = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(grays + x + 8 * byte));
            const __m128i shuffle = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kPackMarked[eight]));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(grays + count), _mm_shuffle_epi8(levels, shuffle));
            count += static_cast<size_t>(std::popcount(eight));
        }
    }
    if (x < width) count = Gather(grays + x, LoadWord(marks + x / 8, sizeof(uint64_t)), grays, count);
    return count;
}

/// `ThresholdMarked`, eight levels at a time. It reads up to eight bytes past the last level.
[[gnu::target("avx2,popcnt,bmi")]] const uint8_t* ThresholdMarkedWide(const uint8_t* levels, uint64_t marks,
                                                                      uint8_t lightestInk, uint64_t& paper) {
    const __m128i sign = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i ink = _mm_set1_epi8(static_cast<char>(lightestInk ^ 0x80));
    while (marks != 0) {
        const auto byte = static_cast<size_t>(std::countr_zero(marks)) / 8;
        const auto eight = static_cast<uint8_t>(marks >> 8 * byte);
        marks &= ~(uint64_t{0xFF} << 8 * byte);
        const __m128i packed = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(levels));
        const __m128i shuffle = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kSpreadMarked[eight]));
        const __m128i lighter = _mm_cmpgt_epi8(_mm_xor_si128(_mm_shuffle_epi8(packed, shuffle), sign), ink);
        paper |= uint64_t{static_cast<uint8_t>(_mm_movemask_epi8(lighter) & eight)} << 8 * byte;
        levels += std::popcount(eight);
    }
    return levels;
}
#endif

/// The marks of one word of a split row, from its white and black pixels (the leftmost in the lowest bit).
inline void KeepWord(uint64_t white, uint64_t black, size_t x, size_t count, uint8_t* bits, uint8_t* marks,
                     SplitRow& split) {
    const uint64_t all = count == kWord ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    const uint64_t others = ~(white | black) & all;
    StoreWord(bits + x / 8, ReverseBitsOfBytes(white), (count + 7) / 8);
    std::memcpy(marks + x / 8, &others, sizeof(others));
    split.White += static_cast<size_t>(std::popcount(white));
    split.Others += static_cast<size_t>(std::popcount(others));
}

/// The pixels of a word from `i` on, one by one; gives their channel differences.
inline Argb SplitEach(const Argb* word, size_t i, size_t count, uint8_t* grays, uint64_t& white, uint64_t& black) {
    Argb differences = 0;
    for (; i < count; ++i) {
        const Argb pixel = word[i];
        const auto level = static_cast<uint8_t>(pixel);
        differences |= ChannelDifferences(pixel);
        grays[i] = level;
        white |= uint64_t{level == kPaper} << i;
        black |= uint64_t{level == 0} << i;
    }
    return differences;
}

/// Splits a row of pixels in one pass: the level of each goes to `grays`, the bits of its white pixels to `bits`, as
/// in a 1-bit row, and the pixels that are neither white nor black are marked in `marks`, a word for each 64 pixels,
/// the leftmost in its lowest bit. Gives nothing as soon as a word of pixels shows a tint.
std::optional<SplitRow> SplitPixelsNarrow(std::span<const Argb> pixels, uint8_t* __restrict grays,
                                          uint8_t* __restrict bits, uint8_t* __restrict marks) {
    const size_t width = pixels.size();
    SplitRow split;
    for (size_t x = 0; x < width; x += kWord) {
        const size_t count = std::min(kWord, width - x);
        const Argb* word = pixels.data() + x;
        uint64_t white = 0;
        uint64_t black = 0;
        size_t i = 0;
        Argb differences = 0;
#if QUORIO_X86_VECTORS
        // Sixteen pixels at a time: their low bytes are packed into sixteen levels.
        constexpr size_t kGroup = sizeof(__m128i);
        const __m128i paper = _mm_set1_epi8(static_cast<char>(kPaper));
        const __m128i lowByte = _mm_set1_epi32(0xFF);
        __m128i tints = _mm_setzero_si128();
        for (; i + kGroup <= count; i += kGroup) {
            const auto* four = reinterpret_cast<const __m128i*>(word + i);
            const __m128i a = _mm_loadu_si128(four), b = _mm_loadu_si128(four + 1), c = _mm_loadu_si128(four + 2),
                          d = _mm_loadu_si128(four + 3);
            tints = _mm_or_si128(
                tints,
                _mm_or_si128(
                    _mm_or_si128(_mm_xor_si128(a, _mm_srli_epi32(a, 8)), _mm_xor_si128(b, _mm_srli_epi32(b, 8))),
                    _mm_or_si128(_mm_xor_si128(c, _mm_srli_epi32(c, 8)), _mm_xor_si128(d, _mm_srli_epi32(d, 8)))));
            const __m128i levels =
                _mm_packus_epi16(_mm_packs_epi32(_mm_and_si128(a, lowByte), _mm_and_si128(b, lowByte)),
                                 _mm_packs_epi32(_mm_and_si128(c, lowByte), _mm_and_si128(d, lowByte)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(grays + x + i), levels);
            white |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(levels, paper)))} << i;
            black |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(levels, _mm_setzero_si128())))}
                     << i;
        }
        tints = _mm_or_si128(tints, _mm_srli_si128(tints, 8));
        tints = _mm_or_si128(tints, _mm_srli_si128(tints, 4));
        differences = static_cast<Argb>(_mm_cvtsi128_si32(tints));
#endif
        differences |= SplitEach(word, i, count, grays + x, white, black);
        if (!IsGrayDifference(differences)) return std::nullopt;
        KeepWord(white, black, x, count, bits, marks, split);
    }
    return split;
}

#if QUORIO_X86_VECTORS
/// The same, thirty-two pixels at a time.
[[gnu::target("avx2,popcnt")]] std::optional<SplitRow> SplitPixelsWide(std::span<const Argb> pixels,
                                                                       uint8_t* __restrict grays,
                                                                       uint8_t* __restrict bits,
                                                                       uint8_t* __restrict marks) {
    constexpr size_t kGroup = sizeof(__m256i);
    const size_t width = pixels.size();
    const __m256i paper = _mm256_set1_epi8(static_cast<char>(kPaper));
    const __m256i lowByte = _mm256_set1_epi32(0xFF);
    // Packing works within each half of a register: this puts the four quarters of pixels back in order.
    const __m256i inOrder = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(~kWhiteColor));
    const __m256i ones = _mm256_set1_epi32(-1);
    SplitRow split;
    for (size_t x = 0; x < width; x += kWord) {
        const size_t count = std::min(kWord, width - x);
        const Argb* word = pixels.data() + x;
        if (count == kWord) {
            // Most words of a page are all paper, which one glance at all their pixels tells.
            const auto* eight = reinterpret_cast<const __m256i*>(word);
            __m256i common = _mm256_loadu_si256(eight);
            for (size_t k = 1; k < kWord * sizeof(Argb) / sizeof(__m256i); ++k)
                common = _mm256_and_si256(common, _mm256_loadu_si256(eight + k));
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(common, alpha), ones)) == -1) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(grays + x), paper);
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(grays + x + kGroup), paper);
                KeepWord(~uint64_t{0}, 0, x, count, bits, marks, split);
                continue;
            }
        }
        uint64_t white = 0;
        uint64_t black = 0;
        size_t i = 0;
        __m256i tints = _mm256_setzero_si256();
        for (; i + kGroup <= count; i += kGroup) {
            const auto* eight = reinterpret_cast<const __m256i*>(word + i);
            const __m256i a = _mm256_loadu_si256(eight), b = _mm256_loadu_si256(eight + 1),
                          c = _mm256_loadu_si256(eight + 2), d = _mm256_loadu_si256(eight + 3);
            tints =
                _mm256_or_si256(tints, _mm256_or_si256(_mm256_or_si256(_mm256_xor_si256(a, _mm256_srli_epi32(a, 8)),
                                                                       _mm256_xor_si256(b, _mm256_srli_epi32(b, 8))),
                                                       _mm256_or_si256(_mm256_xor_si256(c, _mm256_srli_epi32(c, 8)),
                                                                       _mm256_xor_si256(d, _mm256_srli_epi32(d, 8)))));
            const __m256i packed =
                _mm256_packus_epi16(_mm256_packs_epi32(_mm256_and_si256(a, lowByte), _mm256_and_si256(b, lowByte)),
                                    _mm256_packs_epi32(_mm256_and_si256(c, lowByte), _mm256_and_si256(d, lowByte)));
            const __m256i levels = _mm256_permutevar8x32_epi32(packed, inOrder);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(grays + x + i), levels);
            white |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(levels, paper)))} << i;
            black |=
                uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(levels, _mm256_setzero_si256())))}
                << i;
        }
        __m128i folded = _mm_or_si128(_mm256_castsi256_si128(tints), _mm256_extracti128_si256(tints, 1));
        folded = _mm_or_si128(folded, _mm_srli_si128(folded, 8));
        folded = _mm_or_si128(folded, _mm_srli_si128(folded, 4));
        const Argb differences =
            static_cast<Argb>(_mm_cvtsi128_si32(folded)) | SplitEach(word, i, count, grays + x, white, black);
        if (!IsGrayDifference(differences)) return std::nullopt;
        KeepWord(white, black, x, count, bits, marks, split);
    }
    return split;
}
#endif

std::optional<SplitRow> SplitPixels(std::span<const Argb> pixels, uint8_t* grays, uint8_t* bits, uint8_t* marks) {
#if QUORIO_X86_VECTORS
    if (HasWideVectors()) return SplitPixelsWide(pixels, grays, bits, marks);
#endif
    return SplitPixelsNarrow(pixels, grays, bits, marks);
}

/// The rows of a page of greys, given so far. A row that waits for its fill, or is drawn in one level of paper or ink,
/// is kept as its level. Another drawn row keeps the bits of its white pixels in the rows of an image in black and
/// white that it may become, and the marks of its pixels that are neither white nor black, with their levels; or, when
/// those are many, the levels of all its pixels.
class GreyRows {
public:
    /// A drawn row's marks and levels, or null when all its pixels are white or black.
    struct DrawnRow {
        const uint8_t* Record = nullptr;
        bool Dense = false;  ///< whether it holds the levels of all pixels
    };

    GreyRows(int width, int height)
        : FWidth(static_cast<size_t>(width)), FHeight(height), FKinds(static_cast<size_t>(height), kDrawn) {}

    void AddFill(int y, uint8_t level) {
        FKinds[y] = level;
        FLevels.AddRun(level, FWidth);
    }

    /// False, keeping nothing, when a pixel has a tint.
    bool AddDrawn(int y, std::span<const Argb> pixels) {
        if (FBits.IsEmpty()) FBits = TDIB::ForWriting(static_cast<int>(FWidth), FHeight, pf1bit);
        uint8_t* record = FArena.Room(MarksSize() + FWidth + kSlack);
        uint8_t* grays = record + MarksSize();
        const std::optional<SplitRow> found = SplitPixels(pixels, grays, FBits.Row(y), record);
        if (!found) return false;
        const SplitRow split = *found;
        // A row drawn all in paper or all in ink is kept as its level, as a row that waits for its fill is, and is
        // then laid at once.
        if (split.White == FWidth || (split.White == 0 && split.Others == 0)) {
            AddFill(y, split.White == FWidth ? kPaper : 0);
            return true;
        }
        FKinds[y] = kDrawn;
        if (split.Others > 0 && split.Others >= FWidth / kDenseShare) {
            FKinds[y] = kDense;
            FRecords.push_back(record);
            FArena.Keep(MarksSize() + FWidth);
            FLevels.Add(grays, FWidth);
            return true;
        }
        if (split.Others > 0) {
            size_t count = 0;
#if QUORIO_X86_VECTORS
            if (HasWideVectors()) {
                count = GatherRowWide(grays, record, FWidth);
            } else
#endif
            {
                for (size_t x = 0; x < FWidth; x += kWord) count = Gather(grays + x, MarksAt(record, x), grays, count);
            }
            FKinds[y] = kSparse;
            FRecords.push_back(record);
            FArena.Keep(MarksSize() + count);
            FLevels.Add(grays, count);
        }
        FLevels.AddRun(kPaper, split.White);
        FLevels.AddRun(0, FWidth - split.White - split.Others);
        return true;
    }

    THistoValues Levels() const {
        return FLevels.Counts();
    }

    /// Calls `visit(y, fill, drawn)` for each of the first `rows` rows, in order: `fill` is the level of a row that
    /// waits for its fill, and `drawn` what a drawn row keeps.
    template <class Visit>
    void ForEachRow(int rows, Visit&& visit) const {
        size_t next = 0;
        for (int y = 0; y < rows; ++y) {
            const int16_t kind = FKinds[y];
            if (kind >= 0) {
                visit(y, std::optional<uint8_t>(static_cast<uint8_t>(kind)), DrawnRow{});
            } else {
                const bool kept = kind != kDrawn;
                visit(y, std::nullopt, DrawnRow{kept ? FRecords[next++] : nullptr, kind == kDense});
            }
        }
    }

    /// A drawn row in 8 bits.
    void Expand(int y, DrawnRow row, uint8_t* grays) const {
        if (row.Dense) {
            std::memcpy(grays, row.Record + MarksSize(), FWidth);
            return;
        }
        std::memset(grays, kPaper, FWidth);
        ForEachInkedWord(y, row, [&](size_t x, size_t count, const uint8_t* levels) {
            std::memcpy(grays + x, levels, count == kWord ? kWord : count);
        });
    }

    /// Calls `visit(x, count, levels)` for each word of a drawn row that is not kept dense and that holds a pixel other
    /// than paper, with the levels of its `count` pixels from `x`. The other words are all paper.
    template <class Visit>
    void ForEachInkedWord(int y, DrawnRow row, Visit&& visit) const {
        const uint8_t* bits = FBits.Row(y);
        const uint8_t* levels = row.Record ? row.Record + MarksSize() : nullptr;
        for (size_t x = 0; x < FWidth; x += kWord) {
            const size_t count = std::min(kWord, FWidth - x);
            const uint64_t white = ReverseBitsOfBytes(LoadWord(bits + x / 8, (count + 7) / 8));
            if (white == (count == kWord ? ~uint64_t{0} : (uint64_t{1} << count) - 1)) continue;
            std::array<uint8_t, kWord> word;
            for (size_t i = 0; i < sizeof(white); ++i) {
                std::memcpy(&word[8 * i], &kSpreadBits[white >> 8 * i & 0xFF], sizeof(uint64_t));
            }
            if (levels) levels = Scatter(levels, MarksAt(row.Record, x), word);
            visit(x, count, word.data());
        }
    }

    /// The page in black and white: the bits of the white pixels are there already, and those of the others are set
    /// where they are lighter than `lightestInk`.
    TDIB Monochrome(uint8_t lightestInk) && {
        if (FBits.IsEmpty()) FBits = TDIB::ForWriting(static_cast<int>(FWidth), FHeight, pf1bit);
        std::vector<uint8_t> marks(FWidth);
        [[maybe_unused]] const bool wide = HasWideVectors();
        ForEachRow(FHeight, [&](int y, std::optional<uint8_t> fill, DrawnRow row) {
            uint8_t* bits = FBits.Row(y);
            if (fill) ThresholdFill(*fill, lightestInk, FWidth, bits);
            if (!row.Record) return;
            const uint8_t* levels = row.Record + MarksSize();
            if (row.Dense) return ThresholdRow(levels, FWidth, lightestInk, marks.data(), bits);
            for (size_t x = 0; x < FWidth; x += kWord) {
                const uint64_t others = MarksAt(row.Record, x);
                if (others == 0) continue;
                const size_t bytes = (std::min(kWord, FWidth - x) + 7) / 8;
                uint64_t paper = ReverseBitsOfBytes(LoadWord(bits + x / 8, bytes));
#if QUORIO_X86_VECTORS
                if (wide) {
                    levels = ThresholdMarkedWide(levels, others, lightestInk, paper);
                } else
#endif
                {
                    levels = ThresholdMarked(levels, others, lightestInk, paper);
                }
                paper = ReverseBitsOfBytes(paper);
                StoreWord(bits + x / 8, paper, bytes);
            }
        });
        return std::move(FBits);
    }

    TDIB Grey() && {
        TDIB image = TDIB::ForWriting(static_cast<int>(FWidth), FHeight, pf8bit);
        ForEachRow(FHeight, [&](int y, std::optional<uint8_t> fill, DrawnRow row) {
            if (fill) {
                std::memset(image.Row(y), *fill, FWidth);
            } else {
                Expand(y, row, image.Row(y));
            }
        });
        return image;
    }

    size_t HeldBytes() const {
        return FBits.Bits().size() + FArena.HeldBytes() + FKinds.size() * sizeof(int16_t) +
               FRecords.capacity() * sizeof(uint8_t*);
    }

private:
    static constexpr int16_t kDrawn = -1;   ///< all white or black
    static constexpr int16_t kSparse = -2;  ///< with the levels of its other pixels
    static constexpr int16_t kDense = -3;   ///< with the levels of all its pixels
    /// A row is kept dense when at least this share of its pixels are neither white nor black: it then takes little
    /// more room, and none of the time of moving its levels to and from their places.
    static constexpr size_t kDenseShare = 2;
    /// Room past the levels of a row, which a loop that reads them eight at a time may read.
    static constexpr size_t kSlack = 8;

    size_t MarksSize() const {
        return WordsOf(FWidth) * sizeof(uint64_t);
    }
    static uint64_t MarksAt(const uint8_t* record, size_t x) {
        return LoadWord(record + x / 8, sizeof(uint64_t));
    }

    size_t FWidth;
    int FHeight;
    std::vector<int16_t> FKinds;           ///< for each row, the level it waits for, or how it was drawn
    std::vector<const uint8_t*> FRecords;  ///< of the drawn rows that keep levels, in order
    TDIB FBits;
    Arena FArena;
    LevelCounter FLevels;
};

// ---- A page in colour

/// The page in 24 bits and, when it is to be reduced, its colours counted as `GetPageType` counts them.
class ColorRows {
public:
    ColorRows(int width, int height, bool reduce)
        : FImage(TDIB::ForWriting(width, height, pf24bit)), FWriter(width, FImage.Bits().size()) {
        if (reduce) FColors.emplace(kPageTypeBins);
    }

    /// Grey levels counted before, each of which falls in one bin of colour.
    void CountGrays(const THistoValues& levels) {
        for (size_t level = 0; level < levels.size(); ++level) {
            const auto grey = static_cast<uint8_t>(level);
            FColors->Add(PageTypeBin(grey, grey, grey), static_cast<uint32_t>(levels[level]));
        }
    }

    void WriteGrays(int y, const uint8_t* grays) { FWriter.WriteGrays(grays, FImage.Row(y)); }
    bool WritesInPlace() const { return FWriter.InCaches(); }
    void WriteGraysAt(int y, size_t x, const uint8_t* grays, size_t count) {
        ColorRowWriter::WriteGraysAt(grays, count, FImage.Row(y) + 3 * x);
    }
    void WritePaperAt(int y, size_t x, size_t count) { ColorRowWriter::WritePaperAt(count, FImage.Row(y) + 3 * x); }
    void WriteFill(int y, Argb fill) { FWriter.WriteFill(fill, FImage.Row(y)); }

    void AddFill(int y, Argb fill) {
        WriteFill(y, fill);
        if (!FColors) return;
        if ((fill & kWhiteColor) == kWhiteColor) {
            FWhite += FImage.Width();
        } else {
            FColors->Add(PageTypeBin(platform::RedOf(fill), platform::GreenOf(fill), platform::BlueOf(fill)),
                         static_cast<uint32_t>(FImage.Width()));
        }
    }

    void AddDrawn(int y, std::span<const Argb> pixels) {
        if (FColors) CountColors(pixels, *FColors, FWhite);
        FWriter.Write(pixels, FImage.Row(y));
    }

    /// Counting stops once the colours counted make the page colour whatever rows follow. Telling so looks at every
    /// bin, which costs as much as counting many rows, so it is asked again only once the rows counted have doubled:
    /// a page goes on being counted at most as far again as it had to be.
    void Settle(int rows) {
        FCountedRows += rows;
        if (!FColors || FCountedRows < FNextSettling) return;
        FNextSettling = 2 * FCountedRows;
        const int64_t area = CheckedMul(FImage.Width(), FImage.Height());
        if (IsSurelyColor(*FColors, area, kMinColorSaturation, kMinColorCoverage)) FColors.reset();
    }

    TDIB Finish() && {
        ColorRowWriter::Fence();
        if (!FColors) return std::move(FImage);
        FColors->Add(PageTypeBin(255, 255, 255), static_cast<uint32_t>(FWhite));
        const int64_t area = CheckedMul(FImage.Width(), FImage.Height());
        const TPageType type = GetPageType(*FColors, area, kMinColorSaturation, kMinColorCoverage);
        if (type == ptMonochrome) {
            SetPixelFormat(FImage, pf8bit);
            const uint8_t lightestInk = CalcAutoThreshold(FImage, tmOtsuSafe);
            return MonochromeImage(FImage, lightestInk);
        }
        if (type == ptGrayscale) TrueColorToGray256(FImage, gcAverage);
        return std::move(FImage);
    }

    size_t HeldBytes() const { return FImage.Bits().size(); }

private:
    TDIB FImage;
    ColorRowWriter FWriter;
    std::optional<BinCounter> FColors;
    int64_t FWhite = 0;
    int64_t FCountedRows = 0;
    int64_t FNextSettling = 0;  ///< the rows counted when the page is next asked whether it is surely colour
};

}  // namespace

class PageReduction::State {
public:
    State(int width, int height, bool reduce) : FWidth(width), FHeight(height) {
        if (reduce) {
            FGrey.emplace(width, height);
        } else {
            FColor.emplace(width, height, false);
        }
    }

    void Add(const TBitmap& band) {
        if (band.PixelFormat() != platform::BitmapFormat::pf32bit || band.Width() != FWidth ||
            band.Height() > FHeight - FRows) {
            throw ERangeError("A band of rows does not fit the page that is being reduced");
        }
        int y = 0;
        if (FGrey && ShowsTintAtAGlance(band)) ToColor(FRows);
        for (; FGrey && y < band.Height(); ++y) {
            if (const auto fill = band.WaitingFill(y)) {
                if (!IsGrayPixel(*fill)) {
                    ToColor(FRows + y);
                    break;
                }
                FGrey->AddFill(FRows + y, static_cast<uint8_t>(*fill));
            } else if (!FGrey->AddDrawn(FRows + y, band.Pixels(y))) {
                ToColor(FRows + y);
                break;
            }
        }
        for (; y < band.Height(); ++y) {
            if (const auto fill = band.WaitingFill(y)) {
                FColor->AddFill(FRows + y, *fill);
            } else {
                FColor->AddDrawn(FRows + y, band.Pixels(y));
            }
        }
        FRows += band.Height();
        if (FColor) FColor->Settle(band.Height());
    }

    TDIB Finish() {
        if (FRows != FHeight) throw ERangeError("A page is reduced before all its rows are given");
        if (FColor) return std::move(*FColor).Finish();
        const THistoValues levels = FGrey->Levels();
        const TPageType type = GetGrayPageType(levels);
        if (type == ptMonochrome) return std::move(*FGrey).Monochrome(InkThreshold(levels));
        if (type == ptGrayscale) return std::move(*FGrey).Grey();
        ColorRows image(FWidth, FHeight, false);  // an empty page stays in colour
        WriteGreys(image, FHeight);
        return std::move(image).Finish();
    }

    size_t HeldBytes() const { return (FGrey ? FGrey->HeldBytes() : 0) + (FColor ? FColor->HeldBytes() : 0); }

private:
    /// The first `rows` rows, kept in grey, go to 24 bits, counted by their levels, and the rest follow.
    void ToColor(int rows) {
        FColor.emplace(FWidth, FHeight, true);
        FColor->CountGrays(FGrey->Levels());
        WriteGreys(*FColor, rows);
        FGrey.reset();
    }

    /// Much of a drawn row is often paper, as all of a page judged empty is: its stretches of words of paper are
    /// laid as paper, and only those of words with ink are made into levels, in `grays`, and tripled.
    void WriteDrawnInPlace(ColorRows& image, int y, GreyRows::DrawnRow row, uint8_t* grays) const {
        size_t paperFrom = 0;  // where the pixels not written yet begin
        size_t inkFrom = 0;    // and the stretch of words with ink that is not written yet
        size_t inkTo = 0;
        const auto write = [&] {
            image.WritePaperAt(y, paperFrom, inkFrom - paperFrom);
            image.WriteGraysAt(y, inkFrom, grays + inkFrom, inkTo - inkFrom);
            paperFrom = inkTo;
        };
        FGrey->ForEachInkedWord(y, row, [&](size_t x, size_t count, const uint8_t* levels) {
            if (x != inkTo || inkTo == inkFrom) {
                if (inkTo > inkFrom) write();
                inkFrom = x;
            }
            std::memcpy(grays + x, levels, count);
            inkTo = x + count;
        });
        if (inkTo > inkFrom) write();
        image.WritePaperAt(y, paperFrom, static_cast<size_t>(FWidth) - paperFrom);
    }

    void WriteGreys(ColorRows& image, int rows) const {
        std::vector<uint8_t> grays(static_cast<size_t>(FWidth));
        FGrey->ForEachRow(rows, [&](int y, std::optional<uint8_t> fill, GreyRows::DrawnRow row) {
            if (fill) {
                image.WriteFill(y, GrayPixel(*fill));
            } else if (!row.Dense && image.WritesInPlace()) {
                WriteDrawnInPlace(image, y, row, grays.data());
            } else {
                FGrey->Expand(y, row, grays.data());
                image.WriteGrays(y, grays.data());
            }
        });
    }

    int FWidth;
    int FHeight;
    int FRows = 0;  ///< given so far
    std::optional<GreyRows> FGrey;
    std::optional<ColorRows> FColor;
};

void TakeWideLoops(bool take) {
    wideLoopsTaken.store(take, std::memory_order_relaxed);
}

PageReduction::PageReduction(int width, int height, bool reduce)
    : FState(std::make_unique<State>(width, height, reduce)) {}
PageReduction::PageReduction(PageReduction&& other) noexcept = default;
PageReduction& PageReduction::operator=(PageReduction&& other) noexcept = default;
PageReduction::~PageReduction() = default;

void PageReduction::Add(const TBitmap& band) {
    FState->Add(band);
}

TDIB PageReduction::Finish() && {
    return FState->Finish();
}

size_t PageReduction::HeldBytes() const {
    return FState->HeldBytes();
}

}  // namespace quorio
