#include "image/tone/projections.h"

#include <numeric>

#include "base/numbers.h"
#include "image/core/pixel_view.h"
#include "image/tone/line_sums.h"

namespace quorio {
namespace {

size_t SampleCount(const TDIB& image, Axis axis, double step) {
    return std::max(Round(CheckedRatio(LineCount(image, axis), step)), 0);
}

/// Empty for a depth that has no measure of ink.
std::vector<int64_t> InkOfLines(const TDIB& image, Axis axis) {
    constexpr int64_t kTopLevel = 255;
    const TRect whole{0, 0, image.Width() - 1, image.Height() - 1};
    if (image.PixelFormat() == pf1bit) {
        const std::vector<int> counts = CountBitsOfLines(image, axis, whole, image.GetBlackValue() == 1);
        return {counts.begin(), counts.end()};
    }
    if (image.PixelFormat() != pf8bit) return {};
    std::vector<int64_t> sums = SumBytesOfLines(image, axis, whole);
    // Where black is not the top level, a line is its length less its sum: not the ink, but falling as the line
    // gets lighter, by the same steps; a white line of 10 pixels is -2540.
    if (image.GetBlackValue() != kTopLevel) {
        for (int64_t& sum : sums) sum = LineLength(image, axis) - sum;
    }
    return sums;
}

void ProjectInto(const TDIB& image, Axis axis, double step, bool cumulative, std::span<int64_t> buffer) {
    const size_t count = SampleCount(image, axis, step);
    if (buffer.size() < count) throw ERangeError();
    const std::span<int64_t> samples = buffer.first(count);
    if (const std::vector<int64_t> ink = InkOfLines(image, axis); !ink.empty()) {
        // With a step below 1 the last samples round to one line past the image.
        for (size_t i = 0; i < count; ++i)
            samples[i] = ink[std::min<size_t>(Round(static_cast<double>(i) * step), ink.size() - 1)];
    }
    if (cumulative) std::partial_sum(samples.begin(), samples.end(), samples.begin(), CheckedAdd<int64_t>);
}

std::vector<int64_t> Project(const TDIB& image, Axis axis, double step, bool cumulative) {
    std::vector<int64_t> samples(SampleCount(image, axis, step));
    ProjectInto(image, axis, step, cumulative, samples);
    return samples;
}

}  // namespace

std::vector<int64_t> CalcHorzProjections(const TDIB& image, double step, bool cumulative) {
    return Project(image, Axis::Horizontal, step, cumulative);
}

std::vector<int64_t> CalcVertProjections(const TDIB& image, double step, bool cumulative) {
    return Project(image, Axis::Vertical, step, cumulative);
}

Projections CalcProjections(const TDIB& image, double horzStep, double vertStep, bool cumulative) {
    return {CalcHorzProjections(image, horzStep, cumulative), CalcVertProjections(image, vertStep, cumulative)};
}

void CalcHorzProjectionsIntoBuffer(const TDIB& image, double step, bool cumulative, std::span<int64_t> buffer) {
    ProjectInto(image, Axis::Horizontal, step, cumulative, buffer);
}

void CalcVertProjectionsIntoBuffer(const TDIB& image, double step, bool cumulative, std::span<int64_t> buffer) {
    ProjectInto(image, Axis::Vertical, step, cumulative, buffer);
}

}  // namespace quorio
