/*
 * Holds a JPEG as shared bytes, as a bitmap, or as both, and converts between them on demand.
 * `DecodeToBitmap` and `Compress` are the two conversions, and drawing, saving and taking go
 * through them. `FImage` is replaced as a whole and not edited, which is what lets copies share
 * it. Both conversions run the codec inside a `ProgressReporter`, which turns its row counts into
 * events and swallows an `EAbort`.
 */
#include "pdf/images/jpeg_image.h"

#include <algorithm>
#include <chrono>

#include "base/byte_reader.h"
#include "base/numbers.h"
#include "codecs/jpeg.h"
#include "pdf/canvas/generic_canvas.h"
#include "pdf/colour/colour_manager.h"
#include "platform/graphics/bmp_file.h"
#include "platform/graphics/image_file.h"

namespace quorio::pdf {
namespace {

using namespace platform;
using enum BitmapFormat;
using enum TProgressStage;

/// What a display palette has left beside its system colours.
constexpr int kPaletteColours = 236;
constexpr size_t kLengthSize = 4;
constexpr size_t kInks = 4;

/// The samples are amounts of ink after `flip` is laid over them.
void ConvertInks(ByteSpan samples, uint8_t flip, const TPDFColorManager& manager, std::span<Argb> colours) {
    for (size_t x = 0; x < colours.size(); ++x) {
        const ByteSpan pixel = samples.subspan(kInks * x, kInks);
        // Neighbours are often alike, and a conversion through the colour manager costs far more
        // than comparing four bytes.
        if (x > 0 && std::equal(pixel.begin(), pixel.end(), pixel.begin() - kInks)) {
            colours[x] = colours[x - 1];
            continue;
        }
        // With a flip of 0xFF a sample of 0 becomes 255 / 255 = 1.0, full ink; with 0 it stays no
        // ink.
        const auto ink = [&](size_t index) { return (pixel[index] ^ flip) / 255.0; };
        colours[x] = FromColorRef(manager.RGB2Color(manager.CMYK2RGB({ink(0), ink(1), ink(2), ink(3)})));
    }
}

}  // namespace

/// Tells the handler, if there is one, how a run of the codec goes.
class TPDFJPEGImage::ProgressReporter {
public:
    /// `width` is 0 where no pixels change.
    ProgressReporter(const TProgressEvent& handler, int width, int height)
        : FHandler(handler), FWidth(width), FHeight(height) {}

    /// False when the handler stopped the work.
    template <class Work>
    bool Run(Work work) {
        // Once the start is reported, an end is reported on each way out: at 100 percent after
        // success, at 0 after a stop or a failure. The start is inside the `try`, so a handler can
        // stop the work before it begins.
        try {
            Report({psStarting, 0, false, {}});
            work();
        } catch (const EAbort&) {
            Report({psEnding, 0, false, {}});
            return false;
        } catch (...) {
            Report({psEnding, 0, false, {}});
            throw;
        }
        Report({psEnding, kComplete, FWidth > 0, {}});
        return true;
    }

    // The hook captures `this`, so the reporter must outlive the codec's run. Without a handler it
    // is empty, which spares the clock calls.
    codecs::JpegProgress Hook() {
        if (!FHandler) return {};
        return [this](int rowsDone) { Advance(rowsDone); };
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{500};
    static constexpr int kComplete = 100;
    static constexpr int kRowsWorthRedrawing = 4;

    void Report(const ImageProgress& progress) const {
        if (FHandler) FHandler(progress);
    }

    void Advance(int rowsDone) {
        // Time counts from construction, so a run shorter than the interval reports just its start
        // and end. An unchanged percentage returns before `FLastRow` moves, and those rows are
        // part of the next report: after a report at row 100, one at row 160 covers 100 to 160,
        // even if calls in between were skipped.
        if (Clock::now() - FLastTime < kInterval) return;
        FLastTime = Clock::now();
        const int percent = rowsDone * kComplete / FHeight;
        if (std::exchange(FLastPercent, percent) == percent) return;
        const TRect changed = FWidth > 0 ? TRect{0, std::exchange(FLastRow, rowsDone), FWidth, rowsDone} : TRect{};
        Report({psRunning, percent, HalfOpenHeight(changed) >= kRowsWorthRedrawing, changed});
    }

    const TProgressEvent& FHandler;
    int FWidth;
    int FHeight;
    Clock::time_point FLastTime = Clock::now();
    int FLastPercent = 0;
    int FLastRow = 0;
};

void TPDFJPEGImage::Assign(const TPDFJPEGImage& source) {
    // Shares the bytes but copies the bitmap, which stays as the source's settings decoded it
    // until a setting here changes.
    FImage = source.FImage;
    FBitmap = source.FBitmap;
}

void TPDFJPEGImage::LoadFromBitmap(TBitmap source) {
    // An empty record, not null: `Bytes()`, `Width()` and `Grayscale()` dereference the pointer
    // unchecked.
    FImage = std::make_shared<TJPEGData>();
    FBitmap = std::move(source);
}

void TPDFJPEGImage::LoadFromString(std::string bytes) {
    // The header is read before any member changes, so bad data leaves the old picture. `info` is
    // a copy, since the decoder is gone after this line and `bytes` is moved in the next.
    const codecs::JpegInfo info = bytes.empty() ? codecs::JpegInfo{} : codecs::JpegDecoder(bytes).Info();
    FImage = std::make_shared<TJPEGData>(
        TJPEGData{std::move(bytes), info.Width, info.Height, info.Colours == codecs::JpegColours::Grey});
    FBitmap.reset();
}

void TPDFJPEGImage::ReadData(Stream& stream) {
    const size_t size = ByteReader(stream.ReadUpTo(kLengthSize)).U32LE();
    std::string bytes = stream.ReadUpTo(size);
    if (bytes.size() < size) throw EReadError();
    LoadFromString(std::move(bytes));
}

void TPDFJPEGImage::WriteData(Stream& stream) const {
    std::string length;
    // `Narrow` throws before the first write, so a picture too long leaves the stream untouched.
    // The length is little-endian: 300 bytes give 2C 01 00 00.
    AppendU32LE(length, Narrow<uint32_t>(Bytes().size()));
    stream.Write(length);
    stream.Write(Bytes());
}

std::string_view TPDFJPEGImage::JPEGNeeded() {
    if (Bytes().empty()) Compress();
    return Bytes();
}

void TPDFJPEGImage::Compress() {
    // Decoding must come first, while the old bytes are still there. It also fills `FBitmap`, on
    // which the next lines rely.
    if (DecodeToBitmap().IsEmpty()) return;
    const TBitmap converted = FBitmap->IsIndexed() ? FBitmap->Converted(pf24bit) : TBitmap();
    const TBitmap& picture = FBitmap->IsIndexed() ? converted : *FBitmap;

    // Other images that share the old record keep it. If the coding stops here, the bitmap remains
    // as the only copy of the picture.
    FImage = std::make_shared<TJPEGData>();
    ProgressReporter progress(OnProgress, 0, picture.Height());
    progress.Run([&] {
        std::string bytes = codecs::EncodeJpeg(
            RowsOf(picture),
            {.Quality = CompressionQuality, .Grey = FGrayScale, .Resolution = {DPI, DPI}, .Progress = progress.Hook()});
        FImage =
            std::make_shared<TJPEGData>(TJPEGData{std::move(bytes), picture.Width(), picture.Height(), FGrayScale});
    });
}

const TBitmap& TPDFJPEGImage::DecodeToBitmap() {
    if (FBitmap) return *FBitmap;
    // The empty bitmap is kept, so the returned reference has something to refer to.
    if (Bytes().empty()) return FBitmap.emplace();

    codecs::JpegDecoder decoder(Bytes());
    const codecs::JpegInfo& info = decoder.Info();
    const bool hasInks = info.Colours == codecs::JpegColours::Cmyk;
    const bool isIndexed = !hasInks && (Grayscale() || FPixelFormat == TJPEGPixelFormat::jf8Bit);
    TBitmap picture(info.Width, info.Height, isIndexed ? pf8bit : pf24bit);
    ProgressReporter progress(OnProgress, info.Width, info.Height);
    if (hasInks) {
        DecodeInks(decoder, picture, progress);
    } else {
        DecodeColours(decoder, picture, progress);
    }
    // Reached after an `EAbort` as well, with the rows decoded so far. Any other exception leaves
    // `FBitmap` unset, and the next call tries again.
    return FBitmap.emplace(std::move(picture));
}

void TPDFJPEGImage::DecodeColours(codecs::JpegDecoder& decoder, TBitmap& picture, ProgressReporter& progress) const {
    progress.Run([&] {
        decoder.Decode(RowsOf(picture), {.AllowTruncated = true,
                                         .QuantiseTo = kPaletteColours,
                                         .QuantiseAsGrey = FGrayScale,
                                         .Progress = progress.Hook()});
    });
    // Reversing the palette reverses the grey levels without touching a pixel: level 30 shows as
    // 225. `~kBlack` covers the colour bits and spares the opacity.
    const Argb flip = FInverted && Grayscale() ? ~kBlack : 0;
    std::vector<Argb> palette;
    for (const auto& [red, green, blue] : decoder.Palette()) palette.push_back(MakeArgb(red, green, blue) ^ flip);
    picture.SetPalette(palette);
}

void TPDFJPEGImage::DecodeInks(codecs::JpegDecoder& decoder, TBitmap& picture, ProgressReporter& progress) const {
    const codecs::PixelBuffer samples(picture.Width(), picture.Height(), codecs::PixelLayout::Cmyk32);
    progress.Run([&] { decoder.Decode(samples.Rows(), {.AllowTruncated = true, .Progress = progress.Hook()}); });

    // The fallback lives on the stack and serves this one decoding; `FColorManager` is left null.
    TPDFSimpleColorManager ownManager;
    TPDFColorManager& manager = FColorManager != nullptr ? *FColorManager : ownManager;
    std::vector<Argb> colours(picture.Width());
    for (int y = 0; y < picture.Height(); ++y) {
        ConvertInks(samples.Rows().Row(y), FInverted ? 0 : 0xFF, manager, colours);
        picture.WriteColours(y, colours);
    }
}

TBitmap TPDFJPEGImage::TakeBitmap() {
    // Without bytes the caller gets a copy, because moving the bitmap out would lose the picture.
    if (Bytes().empty()) return DecodeToBitmap();
    DecodeToBitmap();
    return *std::exchange(FBitmap, std::nullopt);
}

void TPDFJPEGImage::SaveBitmapToStream(Stream& stream) {
    stream.Write(EncodeBmp(DecodeToBitmap()));
}

void TPDFJPEGImage::Draw(TPDFGenericCanvas& canvas, const TRect& rect) {
    canvas.DrawBitmap(DecodeToBitmap(),
                      ImageCorners::OfRectangle(rect.Left, rect.Top, HalfOpenWidth(rect), HalfOpenHeight(rect)));
}

bool TPDFJPEGImage::Equals(const TPDFJPEGImage& other) const {
    // Copies share a record and compare equal at once, even without bytes. Two images loaded
    // separately from the same bitmap have different records and are unequal while either lacks
    // bytes.
    return FImage == other.FImage || (!Bytes().empty() && Bytes() == other.Bytes());
}

bool TPDFJPEGImage::Empty() const {
    return Bytes().empty() && (!FBitmap || FBitmap->IsEmpty());
}

int TPDFJPEGImage::Width() const {
    return FBitmap ? FBitmap->Width() : FImage->Width;
}

int TPDFJPEGImage::Height() const {
    return FBitmap ? FBitmap->Height() : FImage->Height;
}

bool TPDFJPEGImage::Grayscale() const {
    return FGrayScale || FImage->Grayscale;
}

void TPDFJPEGImage::SetGrayscale(bool grayscale) {
    // Only a real change costs a new decoding. Existing bytes stay as they are: `JPEGNeeded`
    // returns them unchanged until `Compress` makes new ones.
    if (std::exchange(FGrayScale, grayscale) != grayscale) DropDecodedBitmap();
}

void TPDFJPEGImage::SetPixelFormat(TJPEGPixelFormat format) {
    if (std::exchange(FPixelFormat, format) != format) DropDecodedBitmap();
}

void TPDFJPEGImage::SetColorManager(TPDFColorManager* manager) {
    if (manager != nullptr) FColorManager = manager;
}

void TPDFJPEGImage::InvertCMYK() {
    // A switch that goes one way: a second call does not undo the first.
    if (!std::exchange(FInverted, true)) DropDecodedBitmap();
}

/// Without bytes, the bitmap is the only copy of the picture.
void TPDFJPEGImage::DropDecodedBitmap() {
    if (!Bytes().empty()) FBitmap.reset();
}

}  // namespace quorio::pdf
