/*
 * Builds row and column profiles and run-length counts for an image or a rectangle in it. Thin
 * exported functions choose axis, depth and polarity and pass on to shared helpers, which check
 * the rectangle, count or sum along each line and, for sums of levels, scale the totals down to
 * int entries. The order of the checks decides which error text a caller gets, so it must be kept.
 */
#include "image/tone/profiles.h"

#include <string>

#include "image/core/bit_plane.h"
#include "image/core/pixel_view.h"
#include "image/core/requirements.h"
#include "image/core/sub_image.h"
#include "image/tone/line_sums.h"

namespace quorio {
namespace {

using enum Axis;

void RequireEnclosed(const TDIB& image, const TRect& rect) {
    if (IsEmptyInclusive(rect)) throw EQuorvaleException("Invalid rect !");
    RequireInside(image, rect);
}

/// Names the edge that lies beyond the end of the image's lines along the axis.
void RequireEndsWithin(const TDIB& image, Axis axis, const TRect& rect) {
    // Turned so that Left and Right run along the lines on either axis. Only positions past the
    // end are refused here; a negative one passes.
    const TRect seen = SeenAlong(axis, rect);
    const std::string unit = axis == Horizontal ? "column" : "line";
    if (seen.Left >= LineLength(image, axis)) throw EQuorvaleException("Invalid start " + unit);
    if (seen.Right >= LineLength(image, axis)) throw EQuorvaleException("Invalid end " + unit);
}

template <class Scale>
std::vector<int> Scaled(const std::vector<int64_t>& sums, Scale scale) {
    std::vector<int> profile;
    profile.reserve(sums.size());
    // Scaled before it is narrowed, so only the scaled value has to fit an int.
    for (const int64_t sum : sums) profile.push_back(Narrow<int>(scale(sum)));
    return profile;
}

std::vector<int> BitProfile(const TDIB& image, Axis axis, const TRect& rect, bool ones) {
    // The rectangle is checked before the depth, so if both are wrong, the error is about the
    // rectangle.
    RequireEnclosed(image, rect);
    if (axis == Vertical) RequireFormat(image, pf1bit);
    return CountBitsOfLines(image, axis, rect, ones);
}

std::vector<int> ByteRangeProfile(const TDIB& image, Axis axis, const TRect& rect, LevelRange range) {
    RequireEndsWithin(image, axis, rect);
    // The test yields 0 or 1 for each pixel, so the sum is a count.
    return SumLines<int>(image, 8, axis, rect,
                         [range](const uint8_t* row, size_t x) { return range.Contains(row[x]); });
}

std::vector<int> ColorRangeProfile(const TDIB& image, Axis axis, const TRect& rect, LevelRange range) {
    RequireEndsWithin(image, axis, rect);
    return SumLines<int>(image, 24, axis, rect,
                         [range](const uint8_t* row, size_t x) { return range.Contains(MeanLevel(row, x)); });
}

std::vector<int> ProportionalProfile(const TDIB& image, Axis axis, const TRect& rect, bool inverted) {
    RequireEndsWithin(image, axis, rect);
    // For a byte, XOR with 255 gives 255 minus the byte, and XOR with 0 changes nothing. Inverted
    // bytes 0, 0, 128 add up to 255 + 255 + 127 = 637, which makes 2: the total is truncated once,
    // not each pixel.
    const auto levelAt = [flip = inverted ? kWhiteLevel : 0](const uint8_t* row, size_t x) { return row[x] ^ flip; };
    return Scaled(SumLines<int64_t>(image, 8, axis, rect, levelAt), [](int64_t sum) { return sum / kWhiteLevel; });
}

/// `format` is the one that the pixels are read as.
std::vector<int> LevelProfile(const TDIB& image, Axis axis, const TRect& rect, TPixelFormat format) {
    // Vertical for both axes, so a row profile too is tested on its lines and not on its columns,
    // and the text says "line".
    RequireEndsWithin(image, Vertical, rect);
    const auto levelAt = [](const uint8_t* row, size_t x) { return MeanLevel(row, x); };
    // 300 white pixels add up to 76,500. That gives 300 for a row, but 299 for a column, where
    // 76,500 / 256 = 298.8 is rounded.
    const int divisor = axis == Horizontal ? kWhiteLevel : kWhiteLevel + 1;
    return Scaled(
        format == pf8bit ? SumBytesOfLines(image, axis, rect) : SumLines<int64_t>(image, 24, axis, rect, levelAt),
        [divisor](int64_t sum) { return RoundedQuotient(sum, divisor); });
}

std::vector<int> BrightnessProfile(const TDIB& image, Axis axis, const TRect& rect) {
    const TPixelFormat format = image.PixelFormat();
    if (format == pf8bit || format == pf24bit) return LevelProfile(image, axis, rect, format);
    if (format != pf1bit) return {};
    // Asks for the bit value that stands for white, so white pixels are counted under either
    // polarity.
    std::vector<int> profile = BitProfile(image, axis, rect, image.GetWhiteValue() == 1);
    for (int& count : profile) count = CheckedMul(count, kWhiteLevel);
    return profile;
}

std::vector<int> BitRunLengths(const TDIB& image, Axis axis, const TRect& rect, bool ones) {
    RequireEnclosed(image, rect);
    // Cropping first is what cuts the runs at the rectangle's edges.
    BitPlane plane = BitPlane::Matching(GetSubImage(image, rect), ones ? 1 : 0);
    // Columns become rows, so the loop below serves both axes, and the lengths then go up to the
    // rectangle's height.
    if (axis == Vertical) plane = plane.Transposed();
    std::vector<int> runs(plane.Width() + 1);
    // Both ends belong to a run, hence the + 1, and entry 0 stays 0.
    for (int y = 0; y < plane.Height(); ++y)
        plane.ForEachRun(y, [&](int left, int right) { ++runs[right - left + 1]; });
    return runs;
}

std::vector<int> ByteRunLengths(const TDIB& image, Axis axis, int firstLine, int lastLine) {
    RequireDepthOfAtLeast(image, 8);
    const int length = LineLength(image, axis);
    std::vector<int> runs(length + 1);
    for (int line = std::max(firstLine, 0); line <= std::min(lastLine, LineCount(image, axis) - 1); ++line) {
        const auto pixels = PixelsOf<8>(image).Along(axis, line);
        for (int start = 0, end = 1; end <= length; ++end) {
            if (end < length && pixels.Get(end) == pixels.Get(start)) continue;
            ++runs[end - start];
            start = end;
        }
    }
    return runs;
}

}  // namespace

// The flag matters at 8 bits only: at 1 bit the black pixels are counted, and at 24 bits the mean
// levels are held against the dark or light half, whatever it says.
std::vector<int> CreateHistBlack(const TDIB& image, Axis axis, const TRect& rect, bool thresholded) {
    const bool blackIsZero = image.GetBlackValue() == 0;
    const LevelRange ink = blackIsZero ? kDarkLevels : kLightLevels;
    switch (image.PixelFormat()) {
        case pf1bit: return BitProfile(image, axis, rect, !blackIsZero);
        case pf8bit:
            if (thresholded) return ByteRangeProfile(image, axis, rect, ink);
            // Where black is 0 the bytes are inverted, so that dark pixels weigh more. A column
            // profile is inverted whatever the black value.
            return ProportionalProfile(image, axis, rect, blackIsZero || axis == Vertical);
        case pf24bit: return ColorRangeProfile(image, axis, rect, ink);
        default: return {};
    }
}

std::vector<int> CreateXHistBlack(const TDIB& image, const TRect& rect, bool thresholded) {
    return CreateHistBlack(image, Horizontal, rect, thresholded);
}

std::vector<int> CreateYHistBlack(const TDIB& image, const TRect& rect, bool thresholded) {
    return CreateHistBlack(image, Vertical, rect, thresholded);
}

std::vector<int> CreateXHistBrightness(const TDIB& image, const TRect& rect) {
    return BrightnessProfile(image, Horizontal, rect);
}

std::vector<int> CreateYHistBrightness(const TDIB& image, const TRect& rect) {
    return BrightnessProfile(image, Vertical, rect);
}

std::vector<int> CreateXHist1Bit(const TDIB& image, bool onePixels, const TRect& rect) {
    return BitProfile(image, Horizontal, rect, onePixels);
}

std::vector<int> CreateYHist1Bit(const TDIB& image, int color, const TRect& rect) {
    // Only the low byte decides: 256 counts the clear bits, just as 0 does.
    return BitProfile(image, Vertical, rect, static_cast<uint8_t>(color) != 0);
}

std::vector<int> CreateXHist8bitThresholded(const TDIB& image, int minColor, int maxColor, const TRect& rect) {
    return ByteRangeProfile(image, Horizontal, rect, {minColor, maxColor});
}

std::vector<int> CreateYHist8bitThresholded(const TDIB& image, int minColor, int maxColor, const TRect& rect) {
    return ByteRangeProfile(image, Vertical, rect, {minColor, maxColor});
}

std::vector<int> CreateXHist24bitThresholded(const TDIB& image, int minColor, int maxColor, const TRect& rect) {
    return ColorRangeProfile(image, Horizontal, rect, {minColor, maxColor});
}

std::vector<int> CreateYHist24bitThresholded(const TDIB& image, int minColor, int maxColor, const TRect& rect) {
    return ColorRangeProfile(image, Vertical, rect, {minColor, maxColor});
}

std::vector<int> CreateXHist8bitProportional(const TDIB& image, const TRect& rect, bool inverted) {
    return ProportionalProfile(image, Horizontal, rect, inverted);
}

std::vector<int> CreateYHist8bitProportional(const TDIB& image, const TRect& rect) {
    return ProportionalProfile(image, Vertical, rect, /*inverted=*/true);
}

std::vector<int> CreateXHist8BitBrightness(const TDIB& image, const TRect& rect) {
    // The depth is fixed here and not taken from the image, unlike in CreateXHistBrightness.
    return LevelProfile(image, Horizontal, rect, pf8bit);
}

std::vector<int> CreateYHist8BitBrightness(const TDIB& image, const TRect& rect) {
    return LevelProfile(image, Vertical, rect, pf8bit);
}

std::vector<int> CreateXHist24BitBrightness(const TDIB& image, const TRect& rect) {
    return LevelProfile(image, Horizontal, rect, pf24bit);
}

std::vector<int> CreateYHist24BitBrightness(const TDIB& image, const TRect& rect) {
    return LevelProfile(image, Vertical, rect, pf24bit);
}

std::vector<int> CreateHorzSizesHist1Bit(const TDIB& image, bool onePixels, const TRect& rect) {
    return BitRunLengths(image, Horizontal, rect, onePixels);
}

std::vector<int> CreateVertSizesHist1Bit(const TDIB& image, bool onePixels, const TRect& rect) {
    return BitRunLengths(image, Vertical, rect, onePixels);
}

// Here the letter names the coordinate that picks the lines: Y chooses rows and follows the runs
// along them, and the X function does the same for columns.
std::vector<int> CreateYRLHist8bit(const TDIB& image, int startLine, int endLine) {
    return ByteRunLengths(image, Horizontal, startLine, endLine);
}

std::vector<int> CreateXRLHist8bit(const TDIB& image, int startColumn, int endColumn) {
    return ByteRunLengths(image, Vertical, startColumn, endColumn);
}

}  // namespace quorio
