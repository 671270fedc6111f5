// Writes a picture as an 8-bit true-colour PNG file, optionally with an alpha channel, a transparent colour and an ICC
// profile. It is the form in which an image with a mask leaves a document.
//
//     TPNGWriter writer(bitmap);
//     writer.SetAlphaChannel(&mask, false);
//     writer.SaveToStream(stream);

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/stream.h"
#include "platform/graphics/bitmap.h"

namespace quorio::pdf {

inline constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";

class TPNGWriter {
public:
    /// The bitmap, of any format, is borrowed and must outlive the writer. Its own transparency is not written.
    explicit TPNGWriter(const platform::TBitmap& fromBitmap);

    /// From bottom-up rows of red, green, blue and a fourth byte, which are borrowed and must outlive the writer.
    /// Throws `ERangeError` "Range check error" when there are too few, or the size is negative.
    TPNGWriter(ByteSpan sourceBytes, bool hasAlpha, int canvasWidth, int canvasHeight);

    /// 0 stands for 96.
    void SetDPI(int dpi) { FDPI = dpi; }

    /// Red is in the lowest byte.
    void SetTransparencyColor(uint32_t color) { FTransparencyColor = color; }

    /// White is opaque and black transparent, or with `reverse` the other way round. The mask is copied, and stretched
    /// to the picture. One that is null or empty changes nothing.
    void SetAlphaChannel(const platform::TBitmap* mask, bool reverse);

    /// The profile as it is, not compressed.
    void AddColorProfile(std::string_view profileData);

    /// Image data that compresses to 2 GiB or more, which a PNG file cannot hold, throws `EIntOverflow`. Writing to a
    /// stream passes on what the stream throws; writing a file throws `EOSError` and leaves an existing file as it was.
    std::string SaveToString() const;
    void SaveToStream(Stream& stream) const { stream.Write(SaveToString()); }
    void SaveToFile(std::u16string_view fileName) const;

private:
    void ReadRow(int y, std::span<platform::Argb> colours) const;
    void ApplyMask(int y, std::span<const int> maskColumns, std::span<platform::Argb> colours) const;
    std::string Scanlines() const;

    const platform::TBitmap* FBitmap = nullptr;  ///< borrowed; null when the writer reads `FSourceBytes`
    ByteSpan FSourceBytes;                       ///< borrowed
    int FWidth;
    int FHeight;
    int FDPI = 0;
    bool FHasMask = false;
    platform::TBitmap FMask;  ///< 8 bits of alpha a pixel
    std::optional<uint32_t> FTransparencyColor;
    std::string FCompressedColorProfileData;
};

}  // namespace quorio::pdf
