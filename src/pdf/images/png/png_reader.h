// Prepares a PNG file (ISO/IEC 15948) for a PDF image: its colours and its alpha as two zlib streams.
//
// PDF's Flate filter knows the row filters of PNG, so the data of an ordinary file is taken over as it is, without
// being inflated. Only interlacing, an alpha channel or a reduction to 8 bits makes it necessary to unpack it.
//
// Nothing here throws for a bad file: `ImageData` then stays empty. Checksums are not verified. The reader copies
// what it keeps of the file, and the strings that it returns are its own, until it is destroyed.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/stream.h"
#include "codecs/png.h"
#include "platform/graphics/bitmap.h"

namespace quorio::pdf {

struct PngLayout;

struct PngReadOptions {
    bool DownSampleImage = false;  ///< 16-bit colours become 8-bit
    bool DownSampleAlpha = false;
    bool SkipImageData = false;   ///< only the chunks are looked at
    bool AlwaysUnfilter = false;  ///< never keep the row filters
};

class TPNGReader {
public:
    explicit TPNGReader(const PngReadOptions& options = {}) : FOptions(options) {}

    /// A reader loads once. A stream is read from its position to its end, where it is left; what reading it throws
    /// passes on. `LoadFromFile` throws `EOSError` when the file cannot be read.
    void LoadFromString(std::string_view file) { Load(file, 0); }
    void LoadFromStream(Stream& inStream);
    void LoadFromFile(std::u16string_view fileName);

    uint32_t Width() const { return FWidth; }
    uint32_t Height() const { return FHeight; }
    int SourceBitDepth() const { return FSourceBitDepth; }
    codecs::PngColours ColorType() const { return FColorType; }
    int CompressionMethod() const { return FCompressionMethod; }
    int FilterMethod() const { return FFilterMethod; }
    int InterlaceMethod() const { return FInterlaceMethod; }
    uint32_t HorizontalDPI() const { return FHorizontalDPI; }
    uint32_t VerticalDPI() const { return FVerticalDPI; }

    /// The samples of a pixel in `ImageData`: 3 for RGB, else 1.
    int ColourSamples() const;

    /// All three are zlib streams, and empty where the file has no such thing.
    const std::string& ImageData() const { return FImageData; }
    const std::string& AlphaData() const { return FAlphaData; }
    const std::string& ICCData() const { return FICCData; }
    int ImageBitDepth() const { return FImageBitDepth; }
    int AlphaBitDepth() const { return FAlphaBitDepth; }

    /// Whether the rows of `ImageData` are still filtered.
    bool EmbeddedPredictor() const { return FEmbeddedPredictor; }

    int PaletteSize() const { return static_cast<int>(FPaletteData.size() / 3); }
    const std::string& PaletteData() const { return FPaletteData; }

    /// The items of an indexed colour space behind its name: "/DeviceRGB 1 <000000FFFFFF>".
    std::string MakePDFPalette() const;

    /// Stream positions, or 0: of the palette's first colour, of the tRNS chunk, and of the first IDAT chunk.
    int64_t PalettePosition() const { return FPalettePosition; }
    int64_t TransparencyPosition() const { return FTransparencyPosition; }
    int64_t FirstDataPosition() const { return FFirstDataPosition; }

    /// Pixels in the order of the file: red, green, blue and, if there is 8-bit alpha, that. Nothing unless the
    /// colours have 8 bits. Throws `ELimitError` where the picture is too large for a bitmap.
    std::optional<platform::TBitmap> SaveToBitmap() const;

private:
    static constexpr uint32_t kDefaultDpi = 96;

    void Load(std::string_view file, int64_t origin);
    void TakeChunk(std::string_view type, std::string_view data, int64_t position);
    void TakeHeader(std::string_view data);
    void TakeResolution(std::string_view data);
    void TakeProfile(std::string_view data);

    bool HasAlphaChannel() const;
    PngLayout SourceLayout() const;
    bool IsDecodable() const;
    void DecodeImageData();
    void UnpackImageData();
    void MakePaletteAlpha();
    std::string ColourRows() const;

    PngReadOptions FOptions;
    uint32_t FWidth = 0;
    uint32_t FHeight = 0;
    int FSourceBitDepth = 0;
    int FImageBitDepth = 0;
    int FAlphaBitDepth = 0;
    codecs::PngColours FColorType = codecs::PngColours::Grey;
    int FCompressionMethod = 0;
    int FFilterMethod = 0;
    int FInterlaceMethod = 0;
    uint32_t FHorizontalDPI = kDefaultDpi;
    uint32_t FVerticalDPI = kDefaultDpi;
    bool FEmbeddedPredictor = false;
    std::string FPaletteData;
    std::string FTransparencyData;
    std::string FSourceData;
    std::string FImageData;
    std::string FAlphaData;
    std::string FICCData;
    int64_t FPalettePosition = 0;
    int64_t FTransparencyPosition = 0;
    int64_t FFirstDataPosition = 0;
};

}  // namespace quorio::pdf
