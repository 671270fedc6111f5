#include "codecs/icc.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <string>
#include <thread>
#include <vector>

#include "support/icc_profiles.h"

namespace quorio::codecs {
namespace {

using testing::BytesOf;

std::string RgbProfile(double gamma) {
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[] = {curve, curve, curve};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.3, 0.6, 1}, {0.15, 0.06, 1}};
    std::string bytes = BytesOf(cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves));
    cmsFreeToneCurve(curve);
    return bytes;
}

/// A printer's profile of a made-up ink: every ink darkens and tints the page, black the most.
std::string CmykProfile() {
    const auto ink = [](const cmsUInt16Number in[], cmsUInt16Number out[], void*) -> int {
        const auto share = [&](int i) { return in[i] / 65535.0; };
        const cmsCIELab lab{(1 - share(3)) * (100 - 35 * share(0) - 45 * share(1) - 10 * share(2)),
                            50 * share(1) - 40 * share(0), 60 * share(2) - 30 * share(0)};
        cmsFloat2LabEncoded(out, &lab);
        return TRUE;
    };
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 2.1);  // which stores a bare table of colours
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline* toLab = cmsPipelineAlloc(nullptr, 4, 3);
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, 5, 4, 3, nullptr);
    cmsStageSampleCLut16bit(table, ink, nullptr, 0);
    cmsPipelineInsertStage(toLab, cmsAT_END, table);
    cmsWriteTag(profile, cmsSigAToB0Tag, toLab);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipelineFree(toLab);
    return BytesOf(profile);
}

/// Three levels of grey, converted by Little CMS itself as the reader means to.
std::vector<uint8_t> Expected(const std::string& profile) {
    const cmsHPROFILE source = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    const cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    const cmsHTRANSFORM transform = cmsCreateTransform(source, TYPE_BGR_8, srgb, TYPE_BGR_8,
                                                       INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
    const std::vector<uint8_t> greys{40, 40, 40, 128, 128, 128, 220, 220, 220};
    std::vector<uint8_t> converted(greys.size());
    cmsDoTransform(transform, greys.data(), converted.data(), 3);
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(source);
    return converted;
}

std::vector<uint8_t> Converted(const IccTransform& transform) {
    std::vector<uint8_t> bgr{40, 40, 40, 128, 128, 128, 220, 220, 220};
    transform.Convert(bgr, bgr);
    return bgr;
}

// Transforms are kept for the next caller: each profile must still get its own, however many come and go, whichever
// thread asks, and a profile cut short must not pass for the whole one it begins.
TEST(IccTransform, EveryProfileGetsItsOwnTransformEachTimeItComes) {
    std::vector<std::string> profiles;
    for (int i = 0; i < 12; ++i) profiles.push_back(RgbProfile(1 + 0.15 * i));
    std::vector<std::vector<uint8_t>> expected;
    for (const std::string& profile : profiles) expected.push_back(Expected(profile));
    ASSERT_NE(expected[0], expected[4]);

    const auto checkAll = [&](int start) {
        for (int round = 0; round < 3; ++round) {
            for (size_t i = 0; i < profiles.size(); ++i) {
                const size_t which = (i * 5 + start + round) % profiles.size();
                const auto transform = IccTransform::ToSrgb(profiles[which]);
                ASSERT_TRUE(transform) << which;
                EXPECT_EQ(Converted(*transform), expected[which]) << which;
                EXPECT_FALSE(IccTransform::ToSrgb(profiles[which].substr(0, 200))) << which;
            }
        }
    };
    checkAll(0);
    std::vector<std::thread> threads;
    for (int start = 1; start <= 4; ++start) threads.emplace_back(checkAll, start);
    for (std::thread& thread : threads) thread.join();
    EXPECT_FALSE(IccTransform::ToSrgb(""));
}

// Rows of long runs are converted run by run; every pixel must still come out as it does alone, in place or not, in
// grey, colour and ink, with runs that begin and end the row and single pixels between them.
TEST(IccTransform, ConvertsRowsOfRunsAsItConvertsEachPixel) {
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 1.8);
    const std::string grey = BytesOf(cmsCreateGrayProfile(cmsD50_xyY(), curve));
    cmsFreeToneCurve(curve);
    for (const auto& [profile, layout] :
         {std::pair{RgbProfile(1.3), PixelLayout::Bgr24}, std::pair{grey, PixelLayout::Bits8},
          std::pair{CmykProfile(), PixelLayout::Cmyk32}}) {
        const auto transform = IccTransform::ToSrgb(profile);
        ASSERT_TRUE(transform);
        ASSERT_EQ(transform->SourceLayout(), layout);
        const size_t size = RowBytes(1, layout);
        std::vector<uint8_t> row;
        for (const auto& [level, length] : std::initializer_list<std::pair<int, int>>{
                 {10, 40}, {200, 1}, {90, 1}, {90, 30}, {250, 2}, {40, 60}, {41, 1}, {40, 25}, {40, 20}})
            for (int i = 0; i < length * static_cast<int>(size); ++i)
                row.push_back(static_cast<uint8_t>(level + static_cast<int>(i % size) * 7));
        // The last run differs from the one before only in its last sample: black for inks, red for colours.
        for (size_t i = row.size() - 20 * size + size - 1; i < row.size(); i += size) row[i] += 1;
        const size_t count = row.size() / size;
        std::vector<uint8_t> alone(3 * count);
        for (size_t i = 0; i < count; ++i) {
            transform->Convert(std::span(row).subspan(i * size, size), std::span(alone).subspan(3 * i, 3));
        }
        std::vector<uint8_t> whole(3 * count);
        transform->Convert(row, whole);
        EXPECT_EQ(whole, alone);
        if (layout == PixelLayout::Cmyk32) {  // inks that differ come out as colours that differ
            EXPECT_NE(std::vector(whole.begin(), whole.begin() + 3), std::vector(whole.end() - 3, whole.end()));
        }
        if (size == 3) {
            transform->Convert(row, row);
            EXPECT_EQ(row, alone);
        }
    }
}

}  // namespace
}  // namespace quorio::codecs
