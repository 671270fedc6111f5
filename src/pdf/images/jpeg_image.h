// A JPEG picture that keeps its bytes and its bitmap side by side, and makes each from the other only when it is asked
// for. Copies share the bytes.
//
//     TPDFJPEGImage jpeg;                          TPDFJPEGImage jpeg;
//     jpeg.LoadFromBitmap(page);                   jpeg.LoadFromString(std::move(data));
//     jpeg.CompressionQuality = 50;                jpeg.InvertCMYK();
//     jpeg.SaveToStream(file);                     TBitmap picture = jpeg.TakeBitmap();
//
// Data that is no JPEG, or is damaged, throws `codecs::ECodecError`, and a picture too large for memory `ELimitError`,
// wherever it is decoded; data that merely ends early gives grey rows. The bitmap is decoded once and kept; the
// settings that change how it would be decoded let it go, unless it is the only copy, but a new colour manager counts
// only from the next decoding on. What a progress handler throws passes on, but for `EAbort`. Streams pass on what they
// throw.

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/errors.h"
#include "base/rect.h"
#include "base/stream.h"
#include "platform/graphics/bitmap.h"

namespace quorio::codecs {
class JpegDecoder;
}

namespace quorio::pdf {

class TPDFColorManager;
class TPDFGenericCanvas;

/// `jf8Bit` decodes to a palette of 236 colours.
enum class TJPEGPixelFormat { jf24Bit, jf8Bit };

enum class TProgressStage { psStarting, psRunning, psEnding };

struct ImageProgress {
    TProgressStage Stage = TProgressStage::psStarting;
    int PercentDone = 0;
    bool RedrawNow = false;
    TRect Changed;  ///< the rows that were decoded since the last report; half-open
};

using TProgressEvent = std::function<void(const ImageProgress&)>;

/// Thrown by a progress handler to stop quietly. Decoding keeps the rows so far; compressing keeps nothing.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

class TPDFJPEGImage {
public:
    /// Takes the picture of another image, but none of its settings.
    void Assign(const TPDFJPEGImage& source);
    void LoadFromBitmap(platform::TBitmap source);

    /// These read only the header; a stream is read from its position to its end.
    void LoadFromString(std::string bytes);
    void LoadFromStream(Stream& stream) { LoadFromString(stream.ReadToEnd()); }

    /// The bytes, compressed now if there are none yet. An empty bitmap gives none.
    std::string_view JPEGNeeded();
    void SaveToStream(Stream& stream) { stream.Write(JPEGNeeded()); }

    /// Makes the bytes anew from the bitmap, decoding it first if need be. Then the old bytes go: a failure of the
    /// coding, or `EAbort`, leaves none.
    void Compress();

    /// The bytes behind their 32-bit length, for storing among other data. Reading throws `EReadError` when the stream
    /// ends before the length says; writing throws `EIntOverflow` for 4 GiB of bytes or more.
    void ReadData(Stream& stream);
    void WriteData(Stream& stream) const;

    /// The picture, decoded now if need be: 8 bits for grey and for `jf8Bit`, else 24. It is the image's, until the
    /// image is loaded, assigned or changes a setting, or the bitmap is taken.
    const platform::TBitmap& DecodeToBitmap();

    /// The same, moved out where the bytes can give it again.
    platform::TBitmap TakeBitmap();

    /// Writes a BMP file.
    void SaveBitmapToStream(Stream& stream);
    void Draw(TPDFGenericCanvas& canvas, const TRect& rect);

    bool Equals(const TPDFJPEGImage& other) const;
    bool Empty() const;
    int Width() const;
    int Height() const;

    bool Grayscale() const;
    void SetGrayscale(bool grayscale);
    TJPEGPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TJPEGPixelFormat format);

    /// Converts CMYK from now on, and must outlive the image and its copies. Null is ignored.
    void SetColorManager(TPDFColorManager* manager);

    /// By custom a CMYK file has full ink at 0. After this call 0 is no ink, and the levels of a grey file are
    /// reversed too.
    void InvertCMYK();

    int CompressionQuality = 90;  ///< 1 to 100
    int DPI = 96;
    TProgressEvent OnProgress;  ///< hears the start, the end, and twice a second in between

private:
    struct TJPEGData {
        std::string Bytes;
        int Width = 0;
        int Height = 0;
        bool Grayscale = false;
    };
    class ProgressReporter;

    std::string_view Bytes() const { return FImage->Bytes; }
    void DropDecodedBitmap();
    void DecodeColours(codecs::JpegDecoder& decoder, platform::TBitmap& picture, ProgressReporter& progress) const;
    void DecodeInks(codecs::JpegDecoder& decoder, platform::TBitmap& picture, ProgressReporter& progress) const;

    std::shared_ptr<const TJPEGData> FImage = std::make_shared<TJPEGData>();
    std::optional<platform::TBitmap> FBitmap;
    bool FGrayScale = false;
    TJPEGPixelFormat FPixelFormat = TJPEGPixelFormat::jf24Bit;
    bool FInverted = false;
    TPDFColorManager* FColorManager = nullptr;
};

}  // namespace quorio::pdf
