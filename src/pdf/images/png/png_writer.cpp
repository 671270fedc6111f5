/*
 * Builds a PNG file in memory, chunk by chunk, from a borrowed bitmap or borrowed canvas bytes.
 * The setters only store what `SaveToString` uses later, so they have to be called before saving.
 * While saving, `Scanlines` fetches each row through `ReadRow`, lets `ApplyMask` replace its alpha
 * if a mask was set, and lays the pixels out for compression. `FHasMask` decides both the colour
 * type in the header and the bytes per pixel, which must agree.
 */
#include "pdf/images/png/png_writer.h"

#include <vector>

#include "base/files.h"
#include "base/numbers.h"
#include "base/unicode.h"
#include "codecs/png.h"
#include "codecs/zlib.h"
#include "pdf/objects/filters.h"

namespace quorio::pdf {
namespace {

using namespace platform;

constexpr int kDefaultDpi = 96;
constexpr int kBitDepth = 8;
constexpr size_t kCanvasPixelBytes = 4;

// The checksum covers the type and the data but not the length, so the sum of the type is carried
// on into that of the data. `Narrow` refuses data whose size exceeds the 31 bits that a length may
// have.
void AppendChunk(std::string& file, std::string_view type, std::string_view data) {
    AppendU32BE(file, Narrow<int32_t>(data.size()));
    file += type;
    file += data;
    AppendU32BE(file, codecs::Crc32(data, codecs::Crc32(type)));
}

std::string HeaderData(int width, int height, codecs::PngColours colours) {
    std::string data;
    AppendU32BE(data, width);
    AppendU32BE(data, height);
    AppendU8(data, kBitDepth);
    AppendU8(data, static_cast<int>(colours));
    data.append(3, '\0');  // the only methods of compression and filtering, and no interlacing
    return data;
}

std::string ResolutionData(int dpi) {
    constexpr int kUnitMetre = 1;
    // 96 dpi gives 960000 / 254 = 3779 in whole numbers, so 3780 is written.
    const int64_t perMetre = int64_t{dpi} * 10000 / 254 + 1;  // rounded up, for readers that round down
    std::string data;
    AppendU32BE(data, perMetre);
    AppendU32BE(data, perMetre);
    AppendU8(data, kUnitMetre);
    return data;
}

std::string TransparencyData(Argb colour) {
    std::string data;
    // The format stores these samples in 16 bits whatever the bit depth, so an 8-bit value goes
    // into the low byte.
    for (const uint8_t sample : {RedOf(colour), GreenOf(colour), BlueOf(colour)}) AppendU16BE(data, sample);
    return data;
}

std::string ProfileData(std::string_view compressedProfile) {
    std::string data = "ICC profile";
    data.append(2, '\0');  // the end of the name, and the only method of compression
    return data.append(compressedProfile);
}

/// Which of `maskSize` samples stands for number `index` of `size`: the first and the last ones meet.
int SampleOf(int index, int size, int maskSize) {
    // For 5 pixels and 3 mask samples, pixel 3 takes 2 * 3 / 4 = 1 and pixel 4 takes sample 2. A
    // single pixel takes sample 0, which also avoids dividing by zero.
    return size > 1 ? static_cast<int>(int64_t{maskSize - 1} * index / (size - 1)) : 0;
}

}  // namespace

TPNGWriter::TPNGWriter(const TBitmap& fromBitmap)
    : FBitmap(&fromBitmap), FWidth(fromBitmap.Width()), FHeight(fromBitmap.Height()) {}

TPNGWriter::TPNGWriter(ByteSpan sourceBytes, bool hasAlpha, int canvasWidth, int canvasHeight)
    : FSourceBytes(sourceBytes), FWidth(canvasWidth), FHeight(canvasHeight), FHasMask(hasAlpha) {
    // Negative sizes must be refused first, since the product is computed unsigned and would turn
    // them into huge numbers.
    if (FWidth < 0 || FHeight < 0 || kCanvasPixelBytes * FWidth * FHeight > sourceBytes.size()) throw ERangeError();
}

void TPNGWriter::SetAlphaChannel(const TBitmap* mask, bool reverse) {
    if (mask == nullptr || mask->IsEmpty()) return;
    FMask = TBitmap(mask->Width(), mask->Height(), BitmapFormat::pf8bit);
    std::vector<Argb> colours(mask->Width());
    for (int y = 0; y < mask->Height(); ++y) {
        mask->ReadColours(y, 0, colours);
        // One channel is enough for the grey level of a mask. The complement flips all the
        // channels, but only blue is kept.
        std::transform(colours.begin(), colours.end(), FMask.ScanLine(y).begin(),
                       [reverse](Argb colour) { return BlueOf(reverse ? ~colour : colour); });
    }
    FHasMask = true;
}

void TPNGWriter::AddColorProfile(std::string_view profileData) {
    FCompressedColorProfileData = FlateEncode(profileData);
}

void TPNGWriter::ReadRow(int y, std::span<Argb> colours) const {
    if (FBitmap != nullptr) return FBitmap->ReadColours(y, 0, colours);
    // The source is bottom-up and PNG is top-down: with 3 rows, row 0 of the file skips two source
    // rows.
    const ByteSpan row = FSourceBytes.subspan(kCanvasPixelBytes * FWidth * (FHeight - 1 - y));
    for (size_t x = 0; x < colours.size(); ++x) {
        const ByteSpan pixel = row.subspan(kCanvasPixelBytes * x);
        colours[x] = MakeArgb(pixel[0], pixel[1], pixel[2], pixel[3]);
    }
}

void TPNGWriter::ApplyMask(int y, std::span<const int> maskColumns, std::span<Argb> colours) const {
    // Any alpha that the pixels brought along, such as the canvas's fourth byte, is overwritten.
    const ByteSpan alphas = FMask.ScanLine(SampleOf(y, FHeight, FMask.Height()));
    for (size_t x = 0; x < colours.size(); ++x) colours[x] = WithAlpha(colours[x], alphas[maskColumns[x]]);
}

/// Each row is a zero, for "not filtered", and its pixels.
std::string TPNGWriter::Scanlines() const {
    const size_t pixelBytes = FHasMask ? 4 : 3;
    std::string rows((1 + pixelBytes * FWidth) * FHeight, '\0');
    std::vector<Argb> colours(FWidth);
    std::vector<int> maskColumns(FWidth);
    // The columns are the same for all rows, so they are worked out once. Without a mask they go
    // unused.
    for (int x = 0; x < FWidth; ++x) maskColumns[x] = SampleOf(x, FWidth, FMask.Width());

    auto next = AsMutableBytes(rows).begin();
    for (int y = 0; y < FHeight; ++y) {
        ReadRow(y, colours);
        if (!FMask.IsEmpty()) ApplyMask(y, maskColumns, colours);
        // The buffer was filled with zeros, so stepping over the filter byte is enough.
        ++next;
        for (const Argb colour : colours) {
            *next++ = RedOf(colour);
            *next++ = GreenOf(colour);
            *next++ = BlueOf(colour);
            if (FHasMask) *next++ = AlphaOf(colour);
        }
    }
    return rows;
}

std::string TPNGWriter::SaveToString() const {
    using enum codecs::PngColours;
    std::string file(kPngSignature);
    AppendChunk(file, "IHDR", HeaderData(FWidth, FHeight, FHasMask ? RgbAlpha : Rgb));
    // The resolution and the profile have to come before the image data.
    AppendChunk(file, "pHYs", ResolutionData(FDPI != 0 ? FDPI : kDefaultDpi));
    if (FTransparencyColor) AppendChunk(file, "tRNS", TransparencyData(FromColorRef(*FTransparencyColor)));
    if (!FCompressedColorProfileData.empty()) AppendChunk(file, "iCCP", ProfileData(FCompressedColorProfileData));
    AppendChunk(file, "IDAT", FlateEncode(Scanlines()));
    AppendChunk(file, "IEND", "");
    return file;
}

void TPNGWriter::SaveToFile(std::u16string_view fileName) const {
    // The picture is complete before the file is touched, so a failure to encode it leaves the
    // target alone.
    ReplaceFile(Utf16ToUtf8(fileName), SaveToString());
}

}  // namespace quorio::pdf
