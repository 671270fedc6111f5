#include "platform/graphics/upright_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "base/fast_loop.h"
#include "base/numbers.h"
#include "platform/graphics/kept_scalings.h"

namespace quorio::platform {
namespace {

/// An edge that strays by less than this many pixels counts as straight, or as lying on the grid.
constexpr double kSlack = 1.0 / 64;
constexpr double kMostReducedPixels = 1 << 26;

/// The eight bits of a byte as eight samples of 0 or 255.
constexpr auto kBitSamples = [] {
    std::array<std::array<uint8_t, 8>, 256> table{};
    for (size_t byte = 0; byte < table.size(); ++byte) {
        for (size_t bit = 0; bit < 8; ++bit) table[byte][bit] = (byte << bit & 0x80) ? 255 : 0;
    }
    return table;
}();

/// Writes what `table` gives for each of `count` bits of `row` from bit `x` on, a byte of them at a time.
template <typename Sample>
void SpreadBits(ByteSpan row, size_t x, size_t count, const std::array<std::array<Sample, 8>, 256>& table,
                Sample* next) {
    const size_t end = x + count;
    for (; x < end && x % 8 != 0; ++x) *next++ = table[row[x / 8]][x % 8];
    for (; x + 8 <= end; x += 8, next += 8) std::memcpy(next, table[row[x / 8]].data(), sizeof(table[0]));
    if (x < end) std::memcpy(next, table[row[x / 8]].data(), (end - x) * sizeof(Sample));
}

AxisPlacement FitToGrid(double start, double extent, int sourceSize, bool filtered) {
    const double low = std::min(start, start + extent);
    const double high = std::max(start, start + extent);
    if (std::abs(high - low - sourceSize) < std::min(1.0, sourceSize / 100.0)) {
        const double first = std::floor(low + 0.5);
        return {first, std::max(std::floor(high + 0.5) - first, 1.0), extent < 0, false};
    }
    const double first = std::floor(low + kSlack);
    return {first, std::max(std::ceil(high - kSlack) - first, 1.0), extent < 0, filtered};
}

constexpr Argb GreyRampColour(uint8_t level) {
    return 0xFF000000U | level * 0x010101U;
}

QUORIO_FAST_LOOP void GreyRampRow(const uint8_t* __restrict levels, uint8_t flip, std::span<Argb> row) {
    Argb* __restrict pixels = row.data();
    for (size_t x = 0; x < row.size(); ++x) pixels[x] = GreyRampColour(levels[x] ^ flip);
}

Argb PreparedColour(Argb colour, const std::optional<ColourKey>& key) {
    return key && key->Matches(colour) ? kTransparent : Premultiplied(colour);
}

/// The premultiplied colours of the palette entries of a picture; those of its levels of grey when it has two colours,
/// as its bits become samples of 0 or 255 that are scaled and coloured afterwards.
std::array<Argb, 256> LevelColours(const Picture& picture) {
    std::array<Argb, 256> colours{};
    const auto palette = picture.Bitmap->Palette();
    const std::span<const Argb> replacements = picture.Palette;
    for (size_t i = 0; i < palette.size(); ++i) {
        colours[i] = PreparedColour(i < replacements.size() ? replacements[i] : palette[i], picture.Key);
    }
    if (picture.Bitmap->BitsPerPixel() != 1) return colours;
    const Argb zero = colours[0];
    const Argb one = colours[1];
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = Mixed(zero, one, ShareOf(static_cast<uint8_t>(i)));
    return colours;
}

/// The premultiplied rows of one bitmap at the size of the destination.
///
/// A picture of two colours, or of greys, is scaled as one sample a pixel and coloured afterwards.
class ScaledRows {
public:
    /// With `kept`, rows scaled the same before are taken from there, and rows scaled now may be kept there.
    ScaledRows(const Picture& picture, const AxisPlacement& across, const AxisPlacement& down, const TRect& window,
               KeptScalings* kept)
        : FBitmap(*picture.Bitmap),
          FKey(picture.Key),
          FHasLevels(FBitmap.BitsPerPixel() == 1 || (FBitmap.IsGreyScale() && !FKey && picture.Palette.empty())),
          FRowBytes(static_cast<size_t>(HalfOpenWidth(window)) * (FHasLevels ? 1 : sizeof(Argb))) {
        FColours = LevelColours(picture);
        const auto isRamp = [&](uint8_t flip) {
            for (size_t level = 0; level < FColours.size(); ++level) {
                if (FColours[level] != GreyRampColour(static_cast<uint8_t>(level ^ flip))) return false;
            }
            return true;
        };
        if (FHasLevels && isRamp(0)) FRamp = 0;
        if (FHasLevels && isRamp(255)) FRamp = 255;

        const int64_t pixels = int64_t{HalfOpenWidth(window)} * HalfOpenHeight(window);
        if (kept && picture.Owner && pixels >= KeptScalings::kSmallestWindow) {
            KeptScalings::Key key{picture.Owner, &FBitmap, picture.Palette, FKey, across, down, window};
            FStored = kept->Find(key);
            if (!FStored && kept->Wants(key, FRowBytes * HalfOpenHeight(window))) {
                FKeeping = kept;
                FKeptKey = std::move(key);
                FRows.reserve(FRowBytes * HalfOpenHeight(window));
            }
        }
        if (!FStored) {
            FResampler.emplace(
                [this](int y, int firstX, int count, Argb* scratch) { return Read(y, firstX, count, scratch); },
                FHasLevels ? 1 : sizeof(Argb), AxisFilter(FBitmap.Width(), across, window.Left, window.Right),
                AxisFilter(FBitmap.Height(), down, window.Top, window.Bottom));
        }
    }

    ScaledRows(const ScaledRows&) = delete;
    ScaledRows& operator=(const ScaledRows&) = delete;

    /// Rows are asked for in order, each once.
    void Get(int index, std::span<Argb> row) {
        const uint8_t* samples = FStored ? FStored->data() + index * FRowBytes : FResampler->Row(index);
        if (FKeeping) FRows.insert(FRows.end(), samples, samples + FRowBytes);
        if (FRamp) {
            // The usual black and white or grey picture: its colours are worked out, which vectorises, not looked up.
            GreyRampRow(samples, *FRamp, row);
        } else if (FHasLevels) {
            std::transform(samples, samples + row.size(), row.begin(), [&](uint8_t level) { return FColours[level]; });
        } else {
            std::memcpy(row.data(), samples, row.size_bytes());
        }
    }

    /// Keeps the rows, once all have been asked for, where they are to be kept.
    void Finish() {
        if (FKeeping) FKeeping->Keep(FKeptKey, std::move(FRows));
        FKeeping = nullptr;
    }

private:
    Argb Prepared(Argb colour) const { return PreparedColour(colour, FKey); }

    const uint8_t* Read(int y, int firstX, int count, Argb* scratch) const {
        auto* const bytes = reinterpret_cast<uint8_t*>(scratch);
        if (FBitmap.BitsPerPixel() == 1) {
            ExpandBits(FBitmap.ScanLine(y), firstX, {bytes, static_cast<size_t>(count)});
        } else if (FHasLevels) {
            return &FBitmap.ScanLine(y)[firstX];
        } else {
            ReadColours(y, firstX, {scratch, static_cast<size_t>(count)});
        }
        return bytes;
    }

    static void ExpandBits(ByteSpan row, size_t x, MutableByteSpan samples) {
        SpreadBits(row, x, samples.size(), kBitSamples, samples.data());
    }

    void ReadColours(int y, int firstX, std::span<Argb> colours) const {
        if (FBitmap.IsIndexed()) {
            const ByteSpan row = FBitmap.ScanLine(y);
            const int bits = FBitmap.BitsPerPixel();
            for (Argb& colour : colours) colour = FColours[IndexAt(row, bits, firstX++)];
        } else if (FBitmap.Alpha() == AlphaFormat::Premultiplied && !FKey) {
            std::memcpy(colours.data(), &FBitmap.Pixels(y)[firstX], colours.size_bytes());
        } else {
            FBitmap.ReadColours(y, firstX, colours);
            if (!FKey && FBitmap.Alpha() == AlphaFormat::Ignored) return;
            for (Argb& colour : colours) colour = Prepared(colour);
        }
    }

    const TBitmap& FBitmap;
    std::optional<ColourKey> FKey;
    bool FHasLevels;
    std::optional<uint8_t> FRamp;      ///< when each level is an opaque grey: what turns the level into that grey's
    std::array<Argb, 256> FColours{};  ///< of the levels, or else of the palette entries
    size_t FRowBytes;                  ///< of the samples of a row
    KeptScalings::Rows FStored;        ///< the rows, scaled before
    KeptScalings* FKeeping = nullptr;  ///< where the rows scaled now go
    KeptScalings::Key FKeptKey;
    std::vector<uint8_t> FRows;  ///< those scaled so far, while they are to be kept
    std::optional<Resampler> FResampler;
};

void ApplyMask(std::span<Argb> row, std::span<const Argb> mask, bool reversed) {
    const uint8_t flip = reversed ? 255 : 0;
    for (size_t x = 0; x < row.size(); ++x) row[x] = Scaled(row[x], BlueOf(mask[x]) ^ flip);
}

}  // namespace

std::optional<UprightPicture> UprightPicture::Place(const Picture& picture, const Matrix& toDevice, bool filtered) {
    const int width = picture.Bitmap->Width();
    const int height = picture.Bitmap->Height();
    if (std::abs(toDevice.eM12) < kSlack && std::abs(toDevice.eM21) < kSlack) {
        return UprightPicture(picture, FitToGrid(toDevice.eDx, toDevice.eM11, width, filtered),
                              FitToGrid(toDevice.eDy, toDevice.eM22, height, filtered), false);
    }
    if (std::abs(toDevice.eM11) < kSlack && std::abs(toDevice.eM22) < kSlack) {
        return UprightPicture(picture, FitToGrid(toDevice.eDy, toDevice.eM12, width, filtered),
                              FitToGrid(toDevice.eDx, toDevice.eM21, height, filtered), true);
    }
    return std::nullopt;
}

TRect UprightPicture::Bounds() const {
    const AxisPlacement& x = FTurned ? FDown : FAcross;
    const AxisPlacement& y = FTurned ? FAcross : FDown;
    return TouchedPixels({x.Start, y.Start, x.Start + x.Extent, y.Start + y.Extent});
}

bool UprightPicture::IsOpaque() const {
    const auto& palette = FPicture->Palette;
    return !FPicture->Mask && !FPicture->Key && FPicture->Opacity == kOpaque && !FPicture->Bitmap->HasTransparency() &&
           std::all_of(palette.begin(), palette.end(), [](Argb colour) { return AlphaOf(colour) == kOpaque; });
}

// A black and white scan at the resolution of the device takes each of its pixels as it stands, so its bits are
// coloured straight away, eight at a time, with none of the scaling.
bool UprightPicture::CopiesBits(const TRect& area, Argb* pixels, ptrdiff_t stride) const {
    const TBitmap& bitmap = *FPicture->Bitmap;
    const bool asItStands = bitmap.BitsPerPixel() == 1 && !FTurned && !(FPicture->Mask && !FPicture->Mask->IsEmpty()) &&
                            FPicture->Opacity == kOpaque && !FAcross.Filtered && !FDown.Filtered && !FAcross.Reversed &&
                            FAcross.Extent == bitmap.Width() && FDown.Extent == bitmap.Height();
    if (!asItStands) return false;
    const auto left = static_cast<int64_t>(area.Left) - static_cast<int64_t>(FAcross.Start);
    const auto top = static_cast<int64_t>(area.Top) - static_cast<int64_t>(FDown.Start);
    const int width = HalfOpenWidth(area);
    const int height = HalfOpenHeight(area);
    if (left < 0 || top < 0 || left + width > bitmap.Width() || top + height > bitmap.Height()) return false;

    const std::array<Argb, 256> levels = LevelColours(*FPicture);
    std::array<std::array<Argb, 8>, 256> spread;
    for (size_t byte = 0; byte < spread.size(); ++byte) {
        for (size_t bit = 0; bit < 8; ++bit) spread[byte][bit] = levels[kBitSamples[byte][bit]];
    }
    for (int index = 0; index < height; ++index) {
        const int64_t y = FDown.Reversed ? bitmap.Height() - 1 - (top + index) : top + index;
        const ByteSpan bits = bitmap.ScanLine(static_cast<int>(y));
        SpreadBits(bits, static_cast<size_t>(left), static_cast<size_t>(width), spread, pixels + index * stride);
    }
    return true;
}

void UprightPicture::Paint(const TRect& area, Argb* pixels, ptrdiff_t stride) const {
    if (CopiesBits(area, pixels, stride)) return;
    const TRect window = FTurned ? TRect{area.Top, area.Left, area.Bottom, area.Right} : area;
    const size_t width = HalfOpenWidth(window);
    ScaledRows colours(*FPicture, FAcross, FDown, window, FKept);
    std::optional<ScaledRows> mask;
    if (FPicture->Mask && !FPicture->Mask->IsEmpty()) {
        // The mask may be finer than the picture, and then needs the filter even when the picture does not.
        const auto forMask = [](AxisPlacement placement) {
            placement.Filtered = true;
            return placement;
        };
        const bool isFiner = FPicture->Mask->Width() > FPicture->Bitmap->Width();
        Picture ofMask(*FPicture->Mask);
        ofMask.Owner = FPicture->Owner;
        mask.emplace(ofMask, isFiner ? forMask(FAcross) : FAcross, isFiner ? forMask(FDown) : FDown, window, FKept);
    }
    std::vector<Argb> maskRow(mask ? width : 0);
    std::vector<Argb> column(FTurned ? width : 0);

    for (int index = 0; index < HalfOpenHeight(window); ++index) {
        const std::span<Argb> row = FTurned ? std::span(column) : std::span(pixels + index * stride, width);
        colours.Get(index, row);
        if (mask) {
            mask->Get(index, maskRow);
            ApplyMask(row, maskRow, FPicture->ReverseMask);
        }
        if (const uint8_t opacity = FPicture->Opacity; opacity != kOpaque) {
            for (Argb& pixel : row) pixel = Scaled(pixel, opacity);
        }
        for (size_t y = 0; y < column.size(); ++y) pixels[static_cast<ptrdiff_t>(y) * stride + index] = column[y];
    }
    colours.Finish();
    if (mask) mask->Finish();
}

TBitmap ReduceForDevice(const Picture& picture, const Matrix& toDevice, bool filtered) {
    const TBitmap& mask = picture.Mask ? *picture.Mask : *picture.Bitmap;
    const double width = std::min<double>(std::max(picture.Bitmap->Width(), mask.Width()),
                                          std::ceil(std::hypot(toDevice.eM11, toDevice.eM12)));
    const double height = std::min<double>(std::max(picture.Bitmap->Height(), mask.Height()),
                                           std::ceil(std::hypot(toDevice.eM21, toDevice.eM22)));
    const double shrink = std::max(1.0, std::sqrt(width * height / kMostReducedPixels));
    TBitmap reduced(std::max(TruncSaturated(width / shrink), 1), std::max(TruncSaturated(height / shrink), 1),
                    BitmapFormat::pf32bit, AlphaFormat::Premultiplied);
    UprightPicture::Place(picture, Scaling(reduced.Width(), reduced.Height()), filtered)
        ->Paint({0, 0, reduced.Width(), reduced.Height()}, reduced.Pixels(0).data(), reduced.Width());
    return reduced;
}

}  // namespace quorio::platform
