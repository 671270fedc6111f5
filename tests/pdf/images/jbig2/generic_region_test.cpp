#include "pdf/images/jbig2/generic_region.h"

#include <gtest/gtest.h>

#include <random>

#include "pdf/images/jbig2/jbig2_encoder.h"

namespace quorio::pdf::jbig2 {
namespace {

struct Decoded {
    std::vector<std::vector<uint64_t>> Rows;
    std::vector<unsigned> After;  ///< what the coder gives next, which tells whether it was left in the same state
};

/// With an all-white bitmap of pixels to skip, nothing is skipped, but every pixel takes the road that looks at each
/// of its neighbours by itself.
Decoded DecodeRegion(const std::string& data, int width, int height, int number, bool typical, bool pixelByPixel,
                     const Offsets& adaptive = {}) {
    Allowance time;
    Budget budget(time, data.size());
    TJBIG2Bitmap target(width, height, budget);
    const TJBIG2Bitmap white(width, height, budget);
    GenericCoding coding(number);
    std::copy(adaptive.begin(), adaptive.end(), coding.Adaptive.begin());
    coding.TypicalPrediction = typical;
    TArithmeticDecoder decoder(data);
    ReadGenericRegion(target, coding, decoder, budget, pixelByPixel ? &white : nullptr);
    Decoded decoded;
    for (int y = 0; y < height; ++y) decoded.Rows.emplace_back(target.Row(y).begin(), target.Row(y).end());
    for (ContextState& state : coding.Stats) decoded.After.push_back(decoder.DecodeBit(state));
    return decoded;
}

std::vector<std::vector<uint64_t>> RowsOf(const Picture& picture) {
    std::vector<std::vector<uint64_t>> rows;
    for (const std::string& pixels : picture) {
        std::vector<uint64_t>& row = rows.emplace_back((pixels.size() + kWordBits - 1) / kWordBits);
        for (size_t x = 0; x < pixels.size(); ++x) {
            if (pixels[x] == '#') row[x / kWordBits] |= uint64_t{1} << (kWordBits - 1 - x % kWordBits);
        }
    }
    return rows;
}

/// White paper with strokes and specks, where some rows repeat the one above.
Picture Page(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Picture picture(height, std::string(width, '.'));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool stroke = (x / 5 + y / 3) % 11 == 0 && x % 97 < 60;
            if (stroke != (random() % 200 == 0)) picture[y][x] = '#';
        }
        if (y > 0 && random() % 4 == 0) picture[y] = picture[y - 1];
    }
    return picture;
}

// Widths on both sides of the word sizes, and random data as well as coded pages, whole or cut short.
TEST(GenericRegion, DecodesWithNominalPixelsAsPixelByPixel) {
    const Offsets nominal[] = {{{3, -1}, {-3, -1}, {2, -2}, {-2, -2}}, {{3, -1}}, {{2, -1}}, {{2, -1}}};
    std::mt19937 random(7);
    for (const int width : {1, 3, 7, 8, 9, 31, 32, 33, 63, 64, 65, 100, 127, 128, 129, 300}) {
        for (int number = 0; number < 4; ++number) {
            for (const bool typical : {false, true}) {
                std::string noise(200, '\0');
                for (char& byte : noise) byte = static_cast<char>(random());
                const Picture page = Page(width, 20, random());
                const std::string coded = EncodeGeneric(page, number, nominal[number]);
                if (typical) {
                    EXPECT_EQ(DecodeRegion(coded, width, 20, number, true, false).Rows, RowsOf(page)) << width;
                }
                // Data cut short goes on as zeros, which both must read alike.
                for (const std::string& data : {noise, coded, coded.substr(0, coded.size() / 2), noise.substr(0, 2)}) {
                    const Decoded fast = DecodeRegion(data, width, 20, number, typical, false);
                    const Decoded plain = DecodeRegion(data, width, 20, number, typical, true);
                    EXPECT_EQ(fast.Rows, plain.Rows) << width << " " << number << " " << typical;
                    EXPECT_EQ(fast.After, plain.After) << width << " " << number << " " << typical;
                }
            }
        }
    }
}

// The adaptive pixels may be anywhere the encoder likes above the pixel, or left of it in its own row.
TEST(GenericRegion, DecodesWithAdaptivePixelsAnywhere) {
    const std::pair<int, Offsets> cases[] = {
        {0, {{-1, 0}, {-128, -1}, {127, -128}, {0, -1}}},
        {0, {{-65, 0}, {64, -1}, {-5, -3}, {5, -2}}},
        {1, {{-4, 0}}},
        {1, {{33, -2}}},
        {2, {{-3, 0}}},
        {2, {{-64, -9}}},
        {3, {{-5, 0}}},
        {3, {{63, -1}}},
    };
    std::mt19937 random(11);
    for (const int width : {1, 9, 31, 33, 64, 65, 131}) {
        const Picture page = Page(width, 24, random());
        for (const auto& [number, adaptive] : cases) {
            const std::string coded = EncodeGeneric(page, number, adaptive);
            EXPECT_EQ(DecodeRegion(coded, width, 24, number, true, false, adaptive).Rows, RowsOf(page))
                << width << " " << number << " " << adaptive[0].X << "," << adaptive[0].Y;
        }
    }
}

}  // namespace
}  // namespace quorio::pdf::jbig2
