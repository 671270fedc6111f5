/*
 * Computes the colours of device pixels from a gradient or a bitmap. The two functions at the end
 * invert the placement, so that a pixel's centre leads to a source position by linear functions,
 * and give null when there is nothing to paint or the numbers cannot be used. `Paint` then starts
 * each row afresh from those functions: a gradient looks its colour up in a ramp made in advance,
 * while a bitmap mixes four neighbours that one `AxisWalk` for each axis finds. The stride counts
 * pixels, not bytes.
 */
#include "platform/graphics/pixel_source.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/graphics/resampler.h"

namespace quorio::platform {
namespace {

/// `std::lround` of a value from 0 below 2^31, without its call, which would cost more than the rest of a pixel: the
/// fraction of a double is exact, so it decides a half as `lround` does.
int32_t RoundedFromZero(double value) {
    const auto whole = static_cast<int32_t>(value);
    return whole + (value - whole >= 0.5 ? 1 : 0);
}

/// A colour's four channels, each in 16 bits of its own.
uint64_t Spread(Argb colour) {
    // The second and fourth bytes from the top stay in place, and the others move up by 24 bits:
    // 0x11223344 becomes 0x0011003300220044.
    return (colour | uint64_t{colour} << 24) & 0x00FF00FF00FF00FF;
}

/// What `Mixed` does to each channel, in all of them at once. Neither product nor sum leaves its 16 bits.
uint64_t SpreadMixed(uint64_t from, uint64_t to, uint32_t share) {
    // The 0x80 in each channel rounds to the nearest. With 256 as the whole share, 100 and 200 at
    // a share of 64 give (19200 + 12800 + 128) >> 8 = 125, and the largest sum, 255 * 256 + 128 =
    // 65408, still fits.
    return ((from * (kWholeShare - share) + to * share + 0x0080008000800080) >> 8) & 0x00FF00FF00FF00FF;
}

/// One coordinate of a source, as a linear function of the device position.
struct Coordinate {
    double PerX = 0;
    double PerY = 0;
    double AtOrigin = 0;

    double AtCentreOf(int x, int y) const { return (x + 0.5) * PerX + (y + 0.5) * PerY + AtOrigin; }

    /// Whether it is finite at every pixel.
    bool IsUsable() const { return std::abs(PerX) + std::abs(PerY) + std::abs(AtOrigin) < 1e100; }
};

Coordinate HorizontalCoordinate(const Matrix& fromDevice) {
    return {fromDevice.eM11, fromDevice.eM21, fromDevice.eDx};
}

Coordinate VerticalCoordinate(const Matrix& fromDevice) {
    return {fromDevice.eM12, fromDevice.eM22, fromDevice.eDy};
}

class GradientSource final : public PixelSource {
public:
    // Needs at least two stops, which `MakeGradientSource` checks first.
    GradientSource(const Gradient& gradient, const Coordinate& position)
        : FPosition(position),
          FBefore(gradient.ExtendStart ? Premultiplied(gradient.Stops.front()) : kTransparent),
          FAfter(gradient.ExtendEnd ? Premultiplied(gradient.Stops.back()) : kTransparent) {
        const size_t lastStop = gradient.Stops.size() - 1;
        for (size_t step = 0; step <= kSteps; ++step) {
            // The position among the stops, in shares. With three stops, step 256 of 1024 is half
            // a share past the first, so it mixes the first two equally. The last step lands on
            // the last stop, which has no next one, hence the `min` below.
            const size_t shares = step * lastStop * kWholeShare / kSteps;
            const size_t stop = shares / kWholeShare;
            const Argb next = gradient.Stops[std::min(stop + 1, lastStop)];
            // Mixed first and premultiplied afterwards, so a fade to a transparent stop runs
            // through that stop's own colour.
            FRamp[step] = Premultiplied(Mixed(gradient.Stops[stop], next, shares % kWholeShare));
        }
    }

    void Paint(const TRect& area, Argb* pixels, ptrdiff_t stride) const override {
        for (int y = area.Top; y < area.Bottom; ++y, pixels += stride) {
            const double first = FPosition.AtCentreOf(area.Left, y);
            // Multiplied out for each pixel rather than added up, so that rounding errors do not
            // grow along the row.
            for (int x = 0, width = HalfOpenWidth(area); x < width; ++x) pixels[x] = At(first + x * FPosition.PerX);
        }
    }

private:
    static constexpr size_t kSteps = 1024;

    // Both ends belong to the ramp: position 1 gives index 1024, the extra entry of `FRamp`.
    Argb At(double position) const {
        if (position < 0) return FBefore;
        return position > 1 ? FAfter : FRamp[RoundedFromZero(position * kSteps)];
    }

    Coordinate FPosition;
    Argb FBefore;
    Argb FAfter;
    std::array<Argb, kSteps + 1> FRamp{};
};

/// Follows one coordinate of a bitmap along a row of the device.
class AxisWalk {
public:
    struct Neighbours {
        int First;
        int Second;
        uint32_t Share;  ///< of the second
    };

    // Taking off 0.5 makes whole positions the centres of source pixels: coordinate 2.5 becomes 2,
    // which is pixel 2 unmixed.
    AxisWalk(const Coordinate& coordinate, int size, Sampling sampling, TPoint start)
        : FSize(size),
          FRepeats(sampling.Repeats),
          FPosition(coordinate.AtCentreOf(start.X, start.Y) - 0.5),
          FStep(coordinate.PerX) {
        constexpr double kSharpest = 1e6;
        // The length is how far the source moves for one device pixel. An enlarged bitmap moves
        // little, so its sharpness is high and the mixing stays in a narrow band between pixels; 1
        // is plain linear mixing.
        const double blur = kWidestBlur * std::hypot(coordinate.PerX, coordinate.PerY);
        FSharpness = sampling.Filtered ? std::clamp(1 / blur, 1.0, kSharpest) : kSharpest;
        if (FRepeats) {
            FPosition = Wrapped(FPosition);
            // With both brought into the range from 0 to the size, one subtraction in `Next` is
            // enough to wrap. In a tile 8 wide, a step of -1 becomes 7, and position 3 goes to 10
            // and then 2.
            FStep = Wrapped(FStep);
        }
    }

    Neighbours Next() {
        // Clamps only the value that is read. `FPosition` itself walks on, so a row that starts
        // outside the bitmap enters it at the right pixel.
        const double position = FRepeats ? FPosition : std::clamp(FPosition, 0.0, FSize - 1.0);
        FPosition += FStep;
        if (FRepeats && FPosition >= FSize) FPosition -= FSize;

        // Rounding in `Wrapped` can give the size itself. The last pixel is then first with a full
        // share for the second, which is pixel 0, as it should be in a repeating tile.
        const int first = std::min(static_cast<int>(position), FSize - 1);
        // At a sharpness of 4, position 3.6 gives 0.1 * 4 + 0.5 = 0.9 instead of 0.6; up to 3.375
        // the share is 0, and from 3.625 on it is 1.
        const double share = std::clamp((position - first - 0.5) * FSharpness + 0.5, 0.0, 1.0);
        // Without repeats, the last pixel comes with a share of 0, so the wrap to pixel 0 does not
        // show.
        return {first, first + 1 < FSize ? first + 1 : 0, static_cast<uint32_t>(RoundedFromZero(share * kWholeShare))};
    }

private:
    double Wrapped(double value) const {
        // `fmod` keeps the sign of the value, so a negative rest is moved up by one size.
        const double rest = std::fmod(value, FSize);
        return rest < 0 ? rest + FSize : rest;
    }

    int FSize;
    bool FRepeats;
    double FPosition;
    double FStep;
    double FSharpness;
};

class SampledSource final : public PixelSource {
public:
    SampledSource(std::shared_ptr<const TBitmap> bitmap, const Matrix& fromDevice, Sampling sampling)
        : FBitmap(std::move(bitmap)), FFromDevice(fromDevice), FSampling(sampling) {}

    void Paint(const TRect& area, Argb* pixels, ptrdiff_t stride) const override {
        // Under a rotation one device row can touch any row of the bitmap, so all are laid before
        // the first read. They are then read through one pointer, a width apart.
        FBitmap->LayRows(0, FBitmap->Height());
        const Argb* source = FBitmap->Pixels(0).data();
        const ptrdiff_t width = FBitmap->Width();
        for (int y = area.Top; y < area.Bottom; ++y, pixels += stride) {
            AxisWalk across(HorizontalCoordinate(FFromDevice), FBitmap->Width(), FSampling, {area.Left, y});
            AxisWalk down(VerticalCoordinate(FFromDevice), FBitmap->Height(), FSampling, {area.Left, y});
            for (Argb& pixel : std::span(pixels, HalfOpenWidth(area))) {
                // Both walks advance at every pixel, since a turned or skewed bitmap changes row
                // as well as column along a device row.
                const AxisWalk::Neighbours columns = across.Next();
                const AxisWalk::Neighbours rows = down.Next();
                // Mixed along each row, then between them, as two steps of `Mixed`.
                const auto along = [&](const Argb* row) {
                    return SpreadMixed(Spread(row[columns.First]), Spread(row[columns.Second]), columns.Share);
                };
                const uint64_t mixed =
                    SpreadMixed(along(source + rows.First * width), along(source + rows.Second * width), rows.Share);
                // Undoes `Spread`: the shift drops the two upper channels back between the lower
                // ones, and the cast cuts off the rest.
                pixel = static_cast<Argb>(mixed | mixed >> 24);
            }
        }
    }

private:
    std::shared_ptr<const TBitmap> FBitmap;
    Matrix FFromDevice;
    Sampling FSampling;
};

}  // namespace

std::unique_ptr<PixelSource> MakeGradientSource(const Gradient& gradient) {
    const double axisX = gradient.End.X - gradient.Start.X;
    const double axisY = gradient.End.Y - gradient.Start.Y;
    // Takes (0, 0) to the start and (1, 0) to the end, with the second axis at a right angle. Its
    // inverse therefore gives the position along the gradient as x: from (10, 0) to (30, 0), a
    // point at x = 15 is at 0.25. The other coordinate is not needed, as colours are constant
    // across.
    const Matrix ontoAxis{axisX, axisY, -axisY, axisX, gradient.Start.X, gradient.Start.Y};
    const auto fromDevice = Inverse(ontoAxis * gradient.ToDevice);
    if (gradient.Stops.size() < 2 || !fromDevice || !HorizontalCoordinate(*fromDevice).IsUsable()) return nullptr;
    return std::make_unique<GradientSource>(gradient, HorizontalCoordinate(*fromDevice));
}

std::unique_ptr<PixelSource> MakeSampledSource(std::shared_ptr<const TBitmap> bitmap, const Matrix& toDevice,
                                               Sampling sampling) {
    const auto toUnitSquare = Inverse(toDevice);
    if (!toUnitSquare || bitmap->IsEmpty()) return nullptr;
    // From the unit square to source pixels: in a bitmap 8 wide, 0.5 becomes 4.
    const Matrix fromDevice = *toUnitSquare * Scaling(bitmap->Width(), bitmap->Height());
    if (!HorizontalCoordinate(fromDevice).IsUsable() || !VerticalCoordinate(fromDevice).IsUsable()) return nullptr;
    return std::make_unique<SampledSource>(std::move(bitmap), fromDevice, sampling);
}

}  // namespace quorio::platform
