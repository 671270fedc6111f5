/*
 * Compares the pixels that the sampled and gradient sources paint with a slow, direct calculation
 * of the same pixels. For bitmaps, PlainAxis walks along one source axis and gives two neighbours
 * and a share, and PlainlySampled mixes four pixels from two such axes with PlainMixed. For
 * gradients, a lambda works out the colour from the position along the axis. The comparison is
 * exact, so the order of the operations and the places where they round are part of what is
 * checked.
 */
#include "platform/graphics/pixel_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/graphics/resampler.h"

namespace quorio::platform {
namespace {

// The plain reading of sampling a bitmap, pixel by pixel and channel by channel, with the library's own rounding.
// The source does the same work in fewer steps, and must come out the same to the bit.

struct PlainAxis {
    int Size;
    bool Repeats;
    // In source pixels, where a whole number is the centre of a pixel. At a scale of 1 with no
    // offset, device pixel 3 gives 3.5 - 0.5 = 3 and so takes source pixel 3 unmixed.
    double Position;
    double Step;
    // How steeply one pixel passes into the next: 1 is a plain linear mix, and 1e6 is practically
    // a hard edge.
    double Sharpness;

    PlainAxis(double perX, double perY, double atOrigin, int size, Sampling sampling, int x, int y)
        : Size(size),
          Repeats(sampling.Repeats),
          Position((x + 0.5) * perX + (y + 0.5) * perY + atOrigin - 0.5),
          Step(perX) {
        // The blur follows the length of a device step in source pixels. Enlarging makes that step
        // short, and so the passage between two pixels narrow; reducing stops at a plain linear
        // mix.
        const double blur = kWidestBlur * std::hypot(perX, perY);
        Sharpness = sampling.Filtered ? std::clamp(1 / blur, 1.0, 1e6) : 1e6;
        if (Repeats) {
            // With both values brought below Size, one step can pass the end only once, so a
            // single subtraction in Next is enough.
            Position = Wrapped(Position);
            Step = Wrapped(Step);
        }
    }

    // std::fmod keeps the sign of the value, so a negative rest is moved up: with a size of 37, -3
    // becomes 34.
    double Wrapped(double value) const {
        const double rest = std::fmod(value, Size);
        return rest < 0 ? rest + Size : rest;
    }

    /// The first of two neighbours, the second, and the share of the second.
    std::array<int, 3> Next() {
        // Only the copy is clamped. Position itself goes on outside the bitmap, so that a row
        // starting left of it enters at the right pixel.
        const double position = Repeats ? Position : std::clamp(Position, 0.0, Size - 1.0);
        // Steps are added up rather than multiplied out, since the two round differently and the
        // result must agree to the bit.
        Position += Step;
        if (Repeats && Position >= Size) Position -= Size;
        // Wrapping a tiny negative value can round up to Size itself; the bound keeps the index on
        // the last pixel.
        const int first = std::min(static_cast<int>(position), Size - 1);
        // At position 4.7 a sharpness of 1 gives a share of 0.7, and a sharpness of 4 gives 0.2 *
        // 4 + 0.5 = 1.3, held at 1.
        const double share = std::clamp((position - first - 0.5) * Sharpness + 0.5, 0.0, 1.0);
        // After the last pixel comes pixel 0. Without repeating, the clamped position gives a
        // share of 0 there, so pixel 0 does not show at the far edge.
        return {first, first + 1 < Size ? first + 1 : 0, static_cast<int>(std::lround(share * kWholeShare))};
    }
};

// Mixes the four channels one by one, adding 0x80 to round to the nearest. The shift by 8 fits
// shares counted out of 256: from 0 to 255 with a share of 128 gives (32640 + 128) >> 8 = 128.
Argb PlainMixed(Argb from, Argb to, int share) {
    Argb mixed = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sum = (from >> shift & 0xFF) * (kWholeShare - share) + (to >> shift & 0xFF) * share + 0x80;
        mixed |= (sum >> 8 & 0xFF) << shift;
    }
    return mixed;
}

std::vector<Argb> PlainlySampled(const TBitmap& bitmap, const Matrix& toDevice, Sampling sampling, const TRect& area) {
    // The bitmap fills the unit square that toDevice places, so the inverse followed by the
    // scaling leads from device pixels to source pixels. The matrix has to be invertible.
    const Matrix from = *Inverse(toDevice) * Scaling(bitmap.Width(), bitmap.Height());
    std::vector<Argb> pixels;
    for (int y = area.Top; y < area.Bottom; ++y) {
        // Both axes start afresh on each row, so rounding gathered along one row does not reach
        // the next.
        PlainAxis across(from.eM11, from.eM21, from.eDx, bitmap.Width(), sampling, area.Left, y);
        PlainAxis down(from.eM12, from.eM22, from.eDy, bitmap.Height(), sampling, area.Left, y);
        for (int x = area.Left; x < area.Right; ++x) {
            const auto [left, right, acrossShare] = across.Next();
            const auto [top, bottom, downShare] = down.Next();
            const auto along = [&, left = left, right = right, acrossShare = acrossShare](int row) {
                return PlainMixed(bitmap.Pixels(row)[left], bitmap.Pixels(row)[right], acrossShare);
            };
            // First across in both rows, then down between the results. Each stage rounds to 8
            // bits, so the other order could give other pixels.
            pixels.push_back(PlainMixed(along(top), along(bottom), downShare));
        }
    }
    return pixels;
}

/// Channels that differ from pixel to pixel and from each other, translucent ones among them.
std::shared_ptr<TBitmap> Noise(int width, int height) {
    auto bitmap = std::make_shared<TBitmap>(width, height, BitmapFormat::pf32bit, AlphaFormat::Premultiplied);
    bitmap->LayRows(0, height);
    // A fixed seed gives the same pixels in every run.
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (Argb& pixel : bitmap->Pixels(y)) {
            state = state * 1103515245 + 12345;
            // The low bits of such a generator repeat after a short while; mixing in higher bits
            // makes the lower channels vary too. Premultiplying then keeps the colours within
            // their alpha.
            pixel = Premultiplied(state ^ state >> 13);
        }
    }
    return bitmap;
}

TEST(SampledSource, GivesWhatThePlainReadingGives) {
    const auto bitmap = Noise(37, 23);
    int cases = 0;
    // Scales of 2 and 4 and an offset of 1/128 put pixels half way between two shares, where rounding decides.
    for (const double scale : {0.07, 0.5, 0.999, 1.0, 1.37, 2.0, 3.0, 4.0, 8.25, 61.0}) {
        for (const double degrees : {0.0, 0.3, 2.0, 30.0, 90.0, 133.0, 181.0, 270.5}) {
            for (const double offset : {-17.3, 0.0, 0.0078125, 0.5, 4.75, 1234.56}) {
                for (const Sampling sampling :
                     {Sampling{false, true}, Sampling{true, true}, Sampling{true, false}, Sampling{false, false}}) {
                    const double angle = degrees * std::numbers::pi / 180;
                    const double width = bitmap->Width() * scale;
                    // The factor of 0.8 gives the two axes different scales, so mixing them up
                    // would show.
                    const double height = bitmap->Height() * scale * 0.8;
                    const Matrix toDevice{width * std::cos(angle),
                                          width * std::sin(angle),
                                          -height * std::sin(angle),
                                          height * std::cos(angle),
                                          offset,
                                          offset * 0.7};
                    const auto source = MakeSampledSource(bitmap, toDevice, sampling);
                    ASSERT_NE(source, nullptr);
                    // Rows of several widths, some far outside the bitmap, starting anywhere.
                    for (const TRect area : {TRect{-5, -3, 60, 40}, TRect{7, 11, 8, 12}, TRect{-900, 333, -850, 336}}) {
                        std::vector<Argb> pixels(static_cast<size_t>(HalfOpenWidth(area)) * HalfOpenHeight(area));
                        source->Paint(area, pixels.data(), HalfOpenWidth(area));
                        ASSERT_EQ(pixels, PlainlySampled(*bitmap, toDevice, sampling, area))
                            << "scale " << scale << ", " << degrees << " degrees, offset " << offset << ", "
                            << (sampling.Repeats ? "repeated" : "once") << (sampling.Filtered ? ", filtered" : "");
                        ++cases;
                    }
                }
            }
        }
    }
    // 5,760 paintings; a list made longer or shorter needs its factor changed here.
    EXPECT_EQ(cases, 10 * 8 * 6 * 4 * 3);
}

TEST(GradientSource, GivesWhatThePlainReadingGives) {
    const std::vector<Argb> stops{0xFF102030, 0x80FFEEDD, 0xFF00FF00, 0x00000000, 0xFFFFFFFF};
    // The ramp has 1024 steps over five stops. Position 0.3 is step 307, which makes 307 shares:
    // stop 1, and 51 of 256 on the way to stop 2. Stops are mixed as they stand and premultiplied
    // afterwards.
    const auto colourAt = [&](double position, const Gradient& gradient) -> Argb {
        if (position < 0) return gradient.ExtendStart ? Premultiplied(stops.front()) : kTransparent;
        if (position > 1) return gradient.ExtendEnd ? Premultiplied(stops.back()) : kTransparent;
        const size_t step = std::lround(position * 1024);
        const size_t shares = step * (stops.size() - 1) * kWholeShare / 1024;
        const size_t stop = shares / kWholeShare;
        // At position 1 the stop is already the last one, so its neighbour is held to the last as
        // well.
        return Premultiplied(PlainMixed(stops[stop], stops[std::min(stop + 1, stops.size() - 1)],
                                        static_cast<int>(shares % kWholeShare)));
    };
    // Along 2,048 pixels, every other one lies half way between two steps of the ramp.
    for (const double length : {3.0, 100.0, 1023.0, 1024.5, 2048.0, 4000.0}) {
        for (const double slope : {0.0, 0.01, 0.7, -2.0}) {
            // Slope 0.7 alone sets the last flag to false, so one gradient of each length ends
            // without extending.
            const Gradient gradient{{1.5, 2}, {1.5 + length, 2 + slope * length}, stops, true, slope < 0.5};
            const auto source = MakeGradientSource(gradient);
            const TRect area{-10, -7, 300, 9};
            std::vector<Argb> pixels(static_cast<size_t>(HalfOpenWidth(area)) * HalfOpenHeight(area));
            source->Paint(area, pixels.data(), HalfOpenWidth(area));
            // Along the axis from start to end, as a share of the way.
            const double axisX = gradient.End.X - gradient.Start.X;
            const double axisY = gradient.End.Y - gradient.Start.Y;
            // The matrix carries (1, 0) to the vector from start to end, so the first coordinate
            // of its inverse is the share of the way.
            const Matrix from =
                *Inverse(Matrix{axisX, axisY, -axisY, axisX, gradient.Start.X, gradient.Start.Y} * gradient.ToDevice);
            size_t index = 0;
            for (int y = area.Top; y < area.Bottom; ++y) {
                const double first = (area.Left + 0.5) * from.eM11 + (y + 0.5) * from.eM21 + from.eDx;
                for (int x = 0; x < HalfOpenWidth(area); ++x, ++index) {
                    ASSERT_EQ(pixels[index], colourAt(first + x * from.eM11, gradient))
                        << "length " << length << ", slope " << slope << " at " << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace quorio::platform
