/*
 * Draws rows of ring-shaped letters into a bit plane, then turns that plane into an image of the
 * wanted format. One generator with its default seed decides the blanks, the stems and then the
 * noise of each pixel, so the order of the draws is part of the result.
 */
#include "support/pages.h"

#include <random>

#include "image/core/bit_plane.h"
#include "image/core/color.h"
#include "support/images.h"

namespace quorio::testing {
namespace {

constexpr int kLinePitch = 52;
constexpr int kLetterWidth = 17;
constexpr int kLetterPitch = 22;
constexpr int kBodyHeight = 22;
constexpr int kStemReach = 11;
constexpr int kStroke = 3;

/// A ring, with a stem that rises on one letter in three and hangs on one in nine.
void DrawLetter(BitPlane& ink, int left, int baseline, unsigned kind) {
    const auto fill = [&](const TRect& rect, bool set) {
        for (int y = rect.Top; y <= rect.Bottom; ++y) ink.Fill(y, rect.Left, rect.Right, set);
    };
    const TRect body{left, baseline - kBodyHeight + 1, left + kLetterWidth - 1, baseline};
    fill(body, true);
    fill({body.Left + kStroke, body.Top + kStroke, body.Right - kStroke, body.Bottom - kStroke}, false);
    // No letter gets both stems: a kind that leaves 1 when divided by 9 also leaves 1 when divided
    // by 3.
    if (kind % 3 == 0) fill({left, body.Top - kStemReach, left + kStroke - 1, body.Top}, true);
    if (kind % 9 == 1) fill({left, baseline, left + kStroke - 1, baseline + kStemReach}, true);
}

}  // namespace

TDIB TextPage(TPixelFormat format, int width, int height) {
    std::minstd_rand random;
    BitPlane ink(width, height);
    const int margin = width / 12;
    // Stopping short by the stem's reach keeps hanging stems out of the bottom margin.
    for (int baseline = margin + kLinePitch; baseline < height - margin - kStemReach; baseline += kLinePitch) {
        for (int left = margin; left + kLetterPitch < width - margin; left += kLetterPitch) {
            const bool isBlank = random() % 6 == 0;
            if (!isBlank) DrawLetter(ink, left, baseline, random());
        }
    }
    return ImageOf(width, height, format, [&](int x, int y) {
        if (format == pf1bit) return ink.Get(x, y) ? 0 : 1;
        // Ink lies in 30 to 45 and paper in 230 to 245, so the noise never blurs the two.
        const int level = (ink.Get(x, y) ? 30 : 230) + static_cast<int>(random() % 16);
        return format == pf8bit ? level : ColorToValue24(Gray(level));
    });
}

}  // namespace quorio::testing
