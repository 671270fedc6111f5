/*
 * Decodes fax and JBIG2 data and gives the result its colours. For fax data, DecodeFaxRows tries
 * the decoder first and the TIFF reader second, and DecodeCCITT fits the rows to the image; JBIG2
 * data brings its own size. For one-bit images the polarity is passed on in Complemented, and the
 * bits stay as decoded. Eight-bit images take another path, on which the rows are read as a run of
 * bytes. Both paths end in ColouriseBilevel, which supplies a grey space where the image has no
 * usable one.
 */
#include "pdf/images/decoding/bilevel_images.h"

#include <algorithm>

#include "base/limits.h"
#include "base/numbers.h"
#include "pdf/images/fax/ccitt_decoder.h"
#include "pdf/images/jbig2/jbig2_decoder.h"
#include "pdf/images/tiff/tiff_maker.h"
#include "platform/graphics/image_file.h"

namespace quorio::pdf {
namespace {

using enum platform::BitmapFormat;
using platform::TBitmap;

/// An end-of-line code is eleven zeros or more, and a one.
bool StartsWithEndOfLine(ByteSpan data) {
    constexpr uint8_t kFirstThreeBits = 0xE0;
    // Eight zero bits and three more make eleven. The bytes 00 10 pass; 00 20 has only ten zeros
    // before its one and does not. The closing one is not looked for.
    return data.size() >= 2 && data[0] == 0 && (data[1] & kFirstThreeBits) == 0;
}

/// Without a colour space, or with a palette that is too short, bits are shown as they are: black runs are white.
ColouredImage ColouriseBilevel(ImageSamples samples, ImageDictionary image, platform::BitmapFormat fileFormat) {
    ImageColorSpace& space = image.ColorSpace;
    // A palette whose highest index is below 1 has no colour for a set bit.
    const bool hasNoColours = space.Name.empty() || (space.IsIndexed() && space.IndexedHival < 1);
    if (hasNoColours || !space.ColourOf || space.Components != 1) space = DeviceGraySpace();
    // The exclusive or turns an inversion that the image already asks for back again, instead of
    // overriding it. Eight-bit samples are left out.
    image.Inverted ^= hasNoColours && samples.Bits == 1;
    ColouredImage picture = Colourise(std::move(samples), image);
    picture.FileFormat = fileFormat;
    return picture;
}

bool DecodeRows(const FaxData& fax, int rowCount, MutableByteSpan buffer) {
    const TEngineCCITTDecoder decoder(fax.Columns, rowCount, {.EncodedByteAlign = fax.EncodedByteAlign});
    if (fax.K < 0) return decoder.DecodeT6(buffer, fax.Data);
    if (fax.K == 0) return decoder.DecodeT41D(buffer, fax.Data);
    try {
        // Two-dimensional Group 3 reports damage by throwing, where the other two return false.
        // The rows written before the throw stay in the buffer, and DecodeFaxRows looks at them.
        decoder.DecodeT42D(buffer, fax.Data);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool DecodeRowsAsTiff(const FaxData& fax, int rowCount, MutableByteSpan buffer) try {
    const TBitmap page = platform::DecodeImage(fax.ToTiff(rowCount, false));
    // The size is checked before the first byte is copied, so a page that does not fit leaves the
    // rows of the first decoder as they were.
    if (page.RowBytes() * page.Height() != buffer.size()) return false;
    auto next = buffer.begin();
    for (int y = 0; y < page.Height(); ++y) next = std::copy_n(page.ScanLine(y).begin(), page.RowBytes(), next);
    return true;
} catch (const Exception&) {
    return false;
}

/// Rows of `Columns` bits, each padded to a byte.
std::optional<codecs::ZeroedBytes> DecodeFaxRows(const FaxData& fax, int rowCount) {
    // The buffer starts as zeros, so a byte that is not zero shows that the decoder got somewhere.
    // With 1728 columns a row takes 216 bytes.
    codecs::ZeroedBytes rows(CeilDiv<uint64_t>(fax.Columns, 8) * rowCount);
    const MutableByteSpan bytes = rows.Span();
    if (DecodeRows(fax, rowCount, bytes)) return rows;

    // Group 3 rows begin with end-of-line codes, where another decoder finds its way again after damage. Group 4 rows
    // have no such marks: what follows a bad code is guesswork, and the rows before it are all that is sound.
    const bool hasSoundRows = std::any_of(bytes.begin(), bytes.end(), [](uint8_t byte) { return byte != 0; });
    // Group 4 data goes to the TIFF reader only when the first attempt left no set bit; otherwise
    // its result would replace the rows already won.
    const bool mayResume = fax.K >= 0 || !hasSoundRows;
    if (fax.FitsTiff() && mayResume && DecodeRowsAsTiff(fax, rowCount, bytes)) return rows;
    return hasSoundRows ? std::optional(std::move(rows)) : std::nullopt;
}

/// The filter can code any bytes, as the bits of rows that need not be those of the image.
std::optional<ColouredImage> DecodeFaxCodedBytes(const FaxData& fax, const ImageDictionary& image) {
    // An image of 100 by 50 needs 5000 bytes; at 216 bytes a row that is 24 rows, the last one
    // partly spare. The 64-bit product keeps large sizes from overflowing.
    const auto rowCount = CeilDiv<int64_t>(int64_t{image.Width} * image.Height, CeilDiv(fax.Columns, 8));
    const auto rows = DecodeFaxRows(fax, static_cast<int>(std::min(rowCount, kMaxImageBytes)));
    if (!rows) return std::nullopt;
    ImageSamples samples = UnpackSamples(AsText(rows->Span()), image.Width, image.Height, 1, 8);
    // These bits are parts of sample values, so they must really be turned. The decoder sets black
    // bits, while the filter gives 0 for black unless BlackIs1 is set.
    if (!fax.BlackIs1) InvertBits(samples.Storage);
    return ColouriseBilevel(std::move(samples), image, pf8bit);
}

}  // namespace

FaxData::FaxData(const FilteredImage& filtered, const ImageContext& context) : Data(filtered.Data()) {
    const auto parameter = [&](std::string_view key) { return context.FindObject(filtered.Parameter(key)); };
    // A parameter that is missing or of the wrong type falls back to its default.
    K = IntegerOf(parameter("K")).value_or(0);
    Columns = IntegerOf(parameter("Columns")).value_or(kDefaultColumns);
    EncodedByteAlign = BooleanOf(parameter("EncodedByteAlign")).value_or(false);
    BlackIs1 = BooleanOf(parameter("BlackIs1")).value_or(false);
    // Later code divides by the bytes in a row, which would be 0 for 0 columns.
    if (Columns <= 0) throw EInvalidOperation("Fax data needs at least one column");
}

bool FaxData::FitsTiff() const {
    // Group 4 depends on the alignment alone. Of Group 3, two-dimensional data passes as it is,
    // and one-dimensional data must open with an end-of-line code.
    return K < 0 ? !EncodedByteAlign : K > 0 || StartsWithEndOfLine(AsBytes(Data));
}

std::string FaxData::ToTiff(int height, bool reversed) const {
    using enum TTIFFCompression;
    const TTIFFCompression groupThree = K == 0 ? ttCCITT31d : ttCCITT32d;
    const TPDFTIFFMaker maker{.Source = std::string(Data),
                              .Width = Columns,
                              .Height = height,
                              .Compression = K < 0 ? ttCCITT4 : groupThree,
                              .Reversed = reversed,
                              .HorizontalDPI = 0,
                              .VerticalDPI = 0,
                              .EncodedByteAlign = EncodedByteAlign};
    return maker.WriteTIFFToString();
}

std::optional<ColouredImage> DecodeCCITT(const FaxData& fax, const ImageDictionary& image) {
    if (image.BitsPerComponent == 8) return DecodeFaxCodedBytes(fax, image);
    ImageSamples samples(image.Width, image.Height, 1, 1);
    const auto rows = DecodeFaxRows(fax, image.Height);
    if (!rows) return std::nullopt;

    const auto stride = CeilDiv<size_t>(fax.Columns, 8);
    // The fax may be wider or narrower than the image. With rows of 216 bytes and room for 213,
    // the last three are dropped; a shorter fax row leaves the end of the image row untouched.
    const size_t keptBytes = std::min(stride, samples.Storage.RowBytes());
    for (int y = 0; y < image.Height; ++y) {
        std::copy_n(rows->Span().subspan(y * stride).begin(), keptBytes, samples.Storage.ScanLine(y).begin());
    }
    // Set bits are black in the decoded rows, so they already agree with BlackIs1 and need the
    // complement without it.
    samples.Complemented = !fax.BlackIs1;
    return ColouriseBilevel(std::move(samples), image, pf1bit);
}

std::optional<ColouredImage> DecodeJBIG2(std::string_view data, std::string_view globals, const ImageDictionary& image,
                                         jbig2::Allowance& time) {
    TEngineJBIG2Decoder decoder;
    if (!decoder.LoadFromByteArray(data, globals, time)) return std::nullopt;
    // The size is known only once the data has loaded, and it comes from the page, not from the
    // image dictionary.
    ImageSamples samples(decoder.Width(), decoder.Height(), 1, 1);
    for (int y = 0; y < decoder.Height(); ++y) decoder.GetPackedRow(y, samples.Storage.ScanLine(y));
    // JBIG2 has no counterpart to BlackIs1: a set bit is black, so the complement applies to every
    // picture.
    samples.Complemented = true;
    return ColouriseBilevel(std::move(samples), image, pf1bit);
}

}  // namespace quorio::pdf
