#include "codecs/icc.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace quorio::codecs {
namespace {

struct CloseProfile {
    void operator()(cmsHPROFILE profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, CloseProfile>;

struct SourceSpace {
    cmsColorSpaceSignature Signature;
    cmsUInt32Number Format;
    PixelLayout Layout;
};

constexpr std::array kSourceSpaces{SourceSpace{cmsSigGrayData, TYPE_GRAY_8, PixelLayout::Bits8},
                                   SourceSpace{cmsSigRgbData, TYPE_BGR_8, PixelLayout::Bgr24},
                                   SourceSpace{cmsSigCmykData, TYPE_CMYK_8, PixelLayout::Cmyk32}};

/// Preparing a transform takes longer than converting a small image, and the images of a file, or of a host's files,
/// tend to share their profiles. So the last few are kept for the whole process, each under the bytes of its profile.
/// Little CMS lets several threads convert with one transform at once.
constexpr size_t kKeptTransforms = 8;
constexpr size_t kLargestKeptProfile = size_t{1} << 20;

struct KeptTransform {
    std::string Profile;
    std::optional<IccTransform> Transform;
};

std::mutex& KeptTransformsGuard() {
    static std::mutex guard;
    return guard;
}

/// The most recently used first. Never destroyed, so that a host's thread still converting while the process exits
/// finds it whole.
std::list<KeptTransform>& KeptTransforms() {
    static auto& kept = *new std::list<KeptTransform>;
    return kept;
}

/// The kept entry for the profile, made the most recent; the guard must be held.
const KeptTransform* FindKept(std::string_view profile) {
    std::list<KeptTransform>& kept = KeptTransforms();
    const auto found =
        std::find_if(kept.begin(), kept.end(), [&](const KeptTransform& entry) { return entry.Profile == profile; });
    if (found == kept.end()) return nullptr;
    kept.splice(kept.begin(), kept, found);
    return &kept.front();
}

}  // namespace

std::optional<IccTransform> IccTransform::ToSrgb(std::string_view profile) {
    if (profile.size() > kLargestKeptProfile) return Prepare(profile);
    {
        const std::lock_guard lock(KeptTransformsGuard());
        if (const KeptTransform* found = FindKept(profile)) return found->Transform;
    }
    std::optional<IccTransform> transform = Prepare(profile);
    const std::lock_guard lock(KeptTransformsGuard());
    // Threads that ask for a new profile at once each prepare it, but it is kept once, not in several places.
    if (const KeptTransform* found = FindKept(profile)) return found->Transform;
    std::list<KeptTransform>& kept = KeptTransforms();
    kept.push_front({std::string(profile), transform});
    if (kept.size() > kKeptTransforms) kept.pop_back();
    return transform;
}

std::optional<IccTransform> IccTransform::Prepare(std::string_view profile) {
    if (profile.empty() || !std::in_range<cmsUInt32Number>(profile.size())) return std::nullopt;

    // A context of our own keeps out the error handler and the plug-ins of a host that uses the library too.
    const std::shared_ptr<std::remove_pointer_t<cmsContext>> context(cmsCreateContext(nullptr, nullptr),
                                                                     cmsDeleteContext);
    if (!context) return std::nullopt;
    const Profile source(
        cmsOpenProfileFromMemTHR(context.get(), profile.data(), static_cast<cmsUInt32Number>(profile.size())));
    const Profile srgb(cmsCreate_sRGBProfileTHR(context.get()));
    if (!source || !srgb) return std::nullopt;

    for (const SourceSpace& space : kSourceSpaces) {
        if (cmsGetColorSpace(source.get()) != space.Signature) continue;
        const cmsHTRANSFORM transform =
            cmsCreateTransformTHR(context.get(), source.get(), space.Format, srgb.get(), TYPE_BGR_8,
                                  INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
        if (!transform) break;
        return IccTransform({transform, [context](cmsHTRANSFORM handle) { cmsDeleteTransform(handle); }}, space.Layout);
    }
    return std::nullopt;
}

namespace {

// Charts and drawings come in long runs of one colour, and each run is converted once. A row with few of them is
// converted as the colours that begin its runs, which are then spread over the runs.
template <size_t Size>
void ConvertRuns(cmsHTRANSFORM transform, const uint8_t* source, uint8_t* bgr, size_t count) {
    constexpr size_t kFewestPixelsInARun = 4;
    const auto differs = [&](size_t i) { return std::memcmp(source + i * Size, source + (i - 1) * Size, Size) != 0; };
    const size_t mostRuns = count / kFewestPixelsInARun;
    size_t runCount = 1;
    for (size_t i = 1; i < count && runCount <= mostRuns; ++i) runCount += differs(i);
    if (runCount > mostRuns) {
        cmsDoTransform(transform, source, bgr, static_cast<cmsUInt32Number>(count));
        return;
    }
    std::vector<uint8_t> firsts(source, source + Size);
    std::vector<size_t> ends;  // of each run, as the source may be overwritten
    firsts.reserve(runCount * Size);
    ends.reserve(runCount);
    for (size_t i = 1; i < count; ++i) {
        if (!differs(i)) continue;
        ends.push_back(i);
        firsts.insert(firsts.end(), source + i * Size, source + (i + 1) * Size);
    }
    ends.push_back(count);
    std::vector<uint8_t> converted(3 * runCount);
    cmsDoTransform(transform, firsts.data(), converted.data(), static_cast<cmsUInt32Number>(runCount));
    size_t start = 0;
    for (size_t run = 0; run < runCount; ++run) {
        for (size_t i = start; i < ends[run]; ++i) std::copy_n(&converted[3 * run], 3, &bgr[3 * i]);
        start = ends[run];
    }
}

}  // namespace

void IccTransform::Convert(ByteSpan source, MutableByteSpan bgr) const {
    const size_t size = RowBytes(1, FSourceLayout);
    const size_t count = std::min(source.size() / size, bgr.size() / 3);
    if (count == 0) return;
    switch (FSourceLayout) {
        case PixelLayout::Bits8: return ConvertRuns<1>(FHandle.get(), source.data(), bgr.data(), count);
        case PixelLayout::Bgr24: return ConvertRuns<3>(FHandle.get(), source.data(), bgr.data(), count);
        default: return ConvertRuns<4>(FHandle.get(), source.data(), bgr.data(), count);
    }
}

bool IccTransform::ChangesNothing() const {
    if (FSourceLayout != PixelLayout::Bgr24) return false;
    constexpr std::array<uint8_t, 6> kLevels{0, 16, 64, 128, 192, 255};
    constexpr int kInvisibleDifference = 2;
    std::vector<uint8_t> probes;
    for (const uint8_t blue : kLevels) {
        for (const uint8_t green : kLevels) {
            for (const uint8_t red : kLevels) probes.insert(probes.end(), {blue, green, red});
        }
    }
    std::vector<uint8_t> results(probes.size());
    Convert(probes, results);
    return std::equal(probes.begin(), probes.end(), results.begin(),
                      [](int probe, int result) { return std::abs(probe - result) <= kInvisibleDifference; });
}

}  // namespace quorio::codecs
