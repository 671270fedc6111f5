/*
 * Recognises formats by comparing the bytes at the stream's position with fixed signatures or, for
 * JPEG 2000, by handing them to the codec. The tests share one helper that reads ahead and seeks
 * back, so a caller can run them in any order on one stream.
 */
#include "image/formats/signatures.h"

#include "base/text.h"

namespace quorio {
namespace {

constexpr size_t kJpeg2000SignatureSize = 8;
constexpr size_t kPdfHeaderReach = kSignatureReach;

std::string Peek(Stream& stream, size_t count) {
    const int64_t position = stream.Position();
    std::string bytes = stream.ReadUpTo(count);
    stream.Seek(position);
    return bytes;
}

bool StartsWith(Stream& stream, std::string_view signature) {
    // A short stream yields fewer bytes than the signature has, so the comparison fails without a
    // length check.
    return Peek(stream, signature.size()) == signature;
}

}  // namespace

bool IsBMPStream(Stream& stream) {
    return StartsWith(stream, "BM");
}

bool IsTIFFStream(Stream& stream) {
    return StartsWith(stream, "II") || StartsWith(stream, "MM");
}

bool IsPNGStream(Stream& stream) {
    return StartsWith(stream, "\x89PNG\r\n\x1A\n");
}

bool IsGIFStream(Stream& stream) {
    return StartsWith(stream, "GIF");
}

bool IsJPEGStream(Stream& stream) {
    return StartsWith(stream, "\xFF\xD8");
}

bool IsJPEG2000Stream(Stream& stream) {
    return GetJPEG2000StreamType(stream) != codecs::Jpeg2000Kind::None;
}

codecs::Jpeg2000Kind GetJPEG2000StreamType(Stream& stream) {
    return codecs::Jpeg2000KindOf(Peek(stream, kJpeg2000SignatureSize));
}

bool IsPDFStream(Stream& stream) {
    return Contains(Peek(stream, kPdfHeaderReach), "%PDF-");
}

}  // namespace quorio
