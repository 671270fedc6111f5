// A page of a TIFF file with its data still coded, and the vocabulary of the format (TIFF 6.0).
//
// PDF has a filter for nearly every TIFF compression, so a page can go into a document, and a fax image come out of
// one, without being decoded. That is why the PDF engine reads and writes the format itself.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorio::pdf {

/// `ttComp` is LZW; `ttCCITT31d` and `ttCCITT32d` are Group 3 in one and in two dimensions.
enum class TTIFFCompression {
    ttUnknown,
    ttCCITT4,
    ttNone,
    ttComp,
    ttCCITT31d,
    ttCCITT32d,
    ttPackbits,
    ttJPEG,
    ttDeflate
};

constexpr bool IsGroup3(TTIFFCompression compression) {
    return compression == TTIFFCompression::ttCCITT31d || compression == TTIFFCompression::ttCCITT32d;
}
constexpr bool IsCCITT(TTIFFCompression compression) {
    return compression == TTIFFCompression::ttCCITT4 || IsGroup3(compression);
}

/// In the order of the tag's values.
enum class TTIFFPhotometricInterpretation {
    piWhiteIsZero,
    piBlackIsZero,
    piRGB,
    piRGBPalette,
    piTransparencyMask,
    piCMYK,
    piYCbCr,
    piCIELab,
};

enum class TTIFFPlanarConfiguration { pcChunky, pcPlanar };

struct TTIFFPage {
    int Width = 0;
    int Height = 0;
    TTIFFCompression Compression = TTIFFCompression::ttUnknown;
    TTIFFPhotometricInterpretation PhotometricInterpretation = TTIFFPhotometricInterpretation::piWhiteIsZero;
    int XRes = 0;  ///< dots per inch
    int YRes = 0;
    int RowsPerStrip = 0;
    bool Reversed = false;  ///< black is zero
    int BitsPerSample = 0;
    int SamplesPerPixel = 1;
    int ExtraSamples = 0;  ///< the kind of the first extra sample, not their number
    int Predictor = 1;
    int FillOrder = 0;
    bool StripsAreTiles = false;
    int ColumnsPerTile = 0;
    int RowsPerTile = 0;
    std::vector<std::string> Strips;  ///< or tiles; each of a JPEG page is a whole JPEG file
    bool EncodedByteAlign = false;
    std::vector<int> PaletteValues;  ///< all reds, then all greens, then all blues, of 16 bits each
    TTIFFPlanarConfiguration PlanarConfiguration = TTIFFPlanarConfiguration::pcChunky;
    bool LowByteFirst = false;  ///< the byte order of the file, and so of its 16-bit samples

    /// The bytes of a strip, which must be one of `Strips`, with the high bit of each first, whatever the fill order.
    std::string StripData(size_t index) const;
};

enum class TiffTag : uint16_t {
    ImageWidth = 256,
    ImageLength = 257,
    BitsPerSample = 258,
    Compression = 259,
    PhotometricInterpretation = 262,
    FillOrder = 266,
    StripOffsets = 273,
    SamplesPerPixel = 277,
    RowsPerStrip = 278,
    StripByteCounts = 279,
    XResolution = 282,
    YResolution = 283,
    PlanarConfiguration = 284,
    T4Options = 292,
    T6Options = 293,
    ResolutionUnit = 296,
    Software = 305,
    Predictor = 317,
    ColorMap = 320,
    TileWidth = 322,
    TileLength = 323,
    TileOffsets = 324,
    TileByteCounts = 325,
    ExtraSamples = 338,
    JPEGTables = 347,
    JPEGQTables = 519,
    JPEGDCTables = 520,
    JPEGACTables = 521,
    YCbCrCoefficients = 529,
    YCbCrSubSampling = 530,
};

enum class TiffType : uint16_t {
    Byte = 1,
    Ascii,
    Short,
    Long,
    Rational,
    SignedByte,
    Undefined,
    SignedShort,
    SignedLong,
    SignedRational,
    Float,
    Double,
};

inline constexpr int kTiffMagic = 42;

/// The bits of T4Options.
inline constexpr int kT4TwoDimensional = 1;
inline constexpr int kT4ByteAligned = 4;

/// Values of ResolutionUnit.
inline constexpr int kTiffInch = 2;
inline constexpr int kTiffCentimetre = 3;

}  // namespace quorio::pdf
