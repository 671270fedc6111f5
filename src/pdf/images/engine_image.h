// The buffer in which a decoded PDF image or mask waits to be converted or drawn.
//
// It has the layout of a PDF image stream: rows from the top, each padded to a whole byte; pixel after pixel and
// component after component; samples of 1, 2 and 4 bits packed from the high bit of a byte, those of 16 bits high byte
// first. It knows nothing of what the components mean.
//
// The spans that it hands out are views of its own data, valid until the buffer is destroyed or an operation gives
// it another shape (a depth, a palette, a component or a size); an operation that throws leaves the buffer as it was.

#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "base/bytes.h"
#include "base/stream.h"

namespace quorio::pdf {

enum class TEngineImageTransformMethod { tmNearestNeighbour };
enum class TEngineImageBitmapFormat { bf24BitRGB, bf24BitBGR, bf8BitGray, bf1BitGray, bf32BitRGBA };

class TEngineImage {
public:
    /// All zeros. Without positive sizes and a depth of 1, 2, 4, 8 or 16, it is a single 8-bit sample. Here and in
    /// every operation, a buffer of 2 GiB or more throws `ELimitError`.
    TEngineImage(int width, int height, int components, int bitsPerComponent);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Stride() const { return FStride; }
    int Components() const { return FComponents; }
    int BitsPerComponent() const { return FBitsPerComponent; }
    size_t DataSizeBytes() const { return FImageData.size(); }

    MutableByteSpan GetDataPointer() { return FImageData; }
    ByteSpan GetDataPointer() const { return FImageData; }

    /// Empty for a row outside the image.
    MutableByteSpan GetRowPointer(int row);
    ByteSpan GetRowPointer(int row) const;

    /// Overwrites the data with as much of `source` as fits; what a short source does not reach stays.
    void SetFromPointer(ByteSpan source);

    /// The row's samples in storage order; none for a row outside the image.
    void GetRowValues(int row, std::vector<int>& values) const;

    /// Stores the low bits of each value. Ignored for a row outside the image or the wrong number of values.
    void SetRowValues(int row, std::span<const int> values);

    /// Ignored outside the image and for a value too large for the depth.
    void SetValue(int x, int y, int component, int value);

    /// With `rescale` the largest old value becomes the largest new one; without, values are kept as far as they fit.
    void SetBitsPerComponent(int bitsPerComponent, bool rescale);

    /// Replaces each index by its entry of three bytes, or by zeros beyond the last. A ragged palette is ignored.
    void ApplyPalette(ByteSpan palette);

    /// Appends the only component of an image of the same size and depth to each pixel; any other image is ignored.
    /// Components that `int` cannot count throw `EIntOverflow`.
    void AddComponentFromImage(const TEngineImage& other);

    void Invert();

    /// Stretches the picture. Sizes below 1 are ignored.
    void SetSizeScale(int width, int height,
                      TEngineImageTransformMethod method = TEngineImageTransformMethod::tmNearestNeighbour);

    /// Cuts rows and their bytes off, or pads them with zeros. Sizes below 1 are ignored.
    void SetSizeTruncatePad(int width, int height);

    /// Writes a BMP file, or nothing unless the buffer has the format's number of 8-bit components. What writing to
    /// `out` throws passes on, and leaves the file half written.
    void GenerateBitmap(Stream& out, TEngineImageBitmapFormat format) const;

private:
    size_t SamplesPerRow() const { return static_cast<size_t>(FWidth) * FComponents; }
    int MaxValue() const { return (1 << FBitsPerComponent) - 1; }

    std::vector<uint8_t> FImageData;
    int FWidth = 1;
    int FHeight = 1;
    int FStride = 1;
    int FComponents = 1;
    int FBitsPerComponent = 8;
};

}  // namespace quorio::pdf
