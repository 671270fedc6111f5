/*
 * Decodes and encodes GIF in memory by giving giflib callbacks that read from a `ByteReader` and
 * append to a string. The decoder's constructor walks the records up to the first image
 * descriptor, filling in `FInfo` on the way, and leaves the stream at the pixels, where `Decode`
 * goes on. Both directions turn giflib's error codes into exceptions through `Check` and `Fail`.
 */
#include "codecs/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "base/byte_reader.h"
#include "base/scope_exit.h"
#include "codecs/error_trap.h"

namespace quorio::codecs {
namespace {

constexpr int kMaxSide = 65535;
constexpr size_t kMaxColours = 256;
constexpr int kBitsPerPrimary = 8;

struct Pass {
    int FirstRow;
    int Step;
};
constexpr std::array<Pass, 1> kPlainPasses{{{0, 1}}};
// Ten rows arrive as 0 and 8, then 4, then 2 and 6, then 1, 3, 5, 7 and 9.
constexpr std::array<Pass, 4> kInterlacedPasses{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};

[[noreturn]] void Fail(int errorCode) {
    // giflib has no text for a code it does not know, and a string cannot be built from null.
    const char* reason = GifErrorString(errorCode);
    throw ECodecError(std::string("GIF error: ") + (reason ? reason : "The data is damaged"));
}

void Check(const GifFileType* codec, int result) {
    if (result == GIF_ERROR) Fail(codec->Error);
}

// Gives fewer bytes than asked for at the end of the data, which giflib reports as a failed read.
int ReadBytes(GifFileType* codec, GifByteType* target, int count) {
    const std::string_view bytes = static_cast<ByteReader*>(codec->UserData)->TakeUpTo(count);
    std::copy(bytes.begin(), bytes.end(), target);
    return static_cast<int>(bytes.size());
}

int WriteBytes(GifFileType* codec, const GifByteType* source, int count) {
    auto& file = *static_cast<std::string*>(codec->UserData);
    // Running out of memory becomes a count of 0, which giflib takes for a failed write.
    return Succeeds([&] { file.append(source, source + count); }) ? count : 0;
}

std::vector<PaletteColour> PaletteOf(const GifFileType& codec) {
    // The frame's own table goes before the one for the whole file, so the image descriptor must
    // have been read by now.
    const ColorMapObject* map = codec.Image.ColorMap ? codec.Image.ColorMap : codec.SColorMap;
    std::vector<PaletteColour> palette;
    if (map) {
        for (const GifColorType& colour : std::span(map->Colors, map->ColorCount)) {
            palette.push_back({colour.Red, colour.Green, colour.Blue});
        }
    } else {
        palette = {{0, 0, 0}, {255, 255, 255}};  // what GIF89a recommends to a decoder without a table
    }
    return palette;
}

void RequireIndices(PixelLayout layout) {
    if (layout != PixelLayout::Bits8) throw ECodecError("GIF needs rows of 8-bit indices");
}

}  // namespace

struct GifDecoder::Library {
    // giflib keeps a pointer to this reader, so it must stay in place until the codec is closed.
    ByteReader Source;
    GifFileType* Codec = nullptr;

    ~Library() { DGifCloseFile(Codec, nullptr); }
};

GifDecoder::GifDecoder(std::string_view data) : FLibrary(std::make_unique<Library>()) {
    // The reader must hold the data first, since opening already reads the file's header. When
    // anything below throws, `FLibrary` is destroyed and closes the codec.
    FLibrary->Source = ByteReader(data);
    int errorCode = 0;
    GifFileType* codec = FLibrary->Codec = DGifOpen(&FLibrary->Source, ReadBytes, &errorCode);
    if (!codec) Fail(errorCode);

    for (GifRecordType record = UNDEFINED_RECORD_TYPE; record != IMAGE_DESC_RECORD_TYPE;) {
        Check(codec, DGifGetRecordType(codec, &record));
        if (record == TERMINATE_RECORD_TYPE) Fail(D_GIF_ERR_NO_IMAG_DSCR);
        if (record == EXTENSION_RECORD_TYPE) ReadExtension();
    }
    Check(codec, DGifGetImageDesc(codec));
    const GifImageDesc& frame = codec->Image;
    if (frame.Width <= 0 || frame.Height <= 0) Fail(D_GIF_ERR_IMAGE_DEFECT);
    // A frame of 20 columns that starts at column 90 of a screen 100 wide gives a width of 110.
    // `Decode` relies on this to stay inside its rows.
    FInfo.Width = std::max(codec->SWidth, frame.Left + frame.Width);
    FInfo.Height = std::max(codec->SHeight, frame.Top + frame.Height);
    FInfo.Palette = PaletteOf(*codec);
}

GifDecoder::~GifDecoder() = default;

void GifDecoder::ReadExtension() {
    GifFileType* codec = FLibrary->Codec;
    int kind = 0;
    GifByteType* block = nullptr;  // its length, then its bytes
    // The blocks of an extension of any kind must be read to the last, or the next record would be
    // looked for in the middle of it.
    Check(codec, DGifGetExtension(codec, &kind, &block));
    GraphicsControlBlock control{};
    if (block && kind == GRAPHICS_EXT_FUNC_CODE && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK &&
        control.TransparentColor != NO_TRANSPARENT_COLOR) {
        FInfo.TransparentIndex = control.TransparentColor;
    }
    while (block) Check(codec, DGifGetExtensionNext(codec, &block));
}

void GifDecoder::Decode(const PixelRows& rows) {
    RequireSize(rows, FInfo.Width, FInfo.Height);
    RequireIndices(rows.Layout);
    GifFileType* codec = FLibrary->Codec;
    const GifImageDesc& frame = codec->Image;

    // The canvas reaches at least to the frame's right and bottom edges, so equal sizes mean that
    // the frame starts in the corner and covers everything, and filling can be spared.
    if (frame.Width < rows.Width || frame.Height < rows.Height) {
        const uint8_t background = FInfo.TransparentIndex.value_or(codec->SBackGroundColor);
        for (int y = 0; y < rows.Height; ++y) std::memset(rows.Row(y).data(), background, rows.Width);
    }
    for (const Pass& pass : frame.Interlace ? std::span<const Pass>(kInterlacedPasses) : kPlainPasses) {
        for (int y = pass.FirstRow; y < frame.Height; y += pass.Step) {
            // Each call continues the compressed stream, so rows must be asked for in the order in
            // which they are stored, pass by pass.
            Check(codec, DGifGetLine(codec, &rows.Row(frame.Top + y)[frame.Left], frame.Width));
        }
    }
}

std::string EncodeGif(const ConstPixelRows& rows, std::span<const PaletteColour> palette) {
    RequireIndices(rows.Layout);
    if (rows.Width > kMaxSide || rows.Height > kMaxSide || palette.size() > kMaxColours) Fail(E_GIF_ERR_DATA_TOO_BIG);

    std::vector<GifColorType> colours;
    for (const PaletteColour& colour : palette) colours.push_back({colour.Red, colour.Green, colour.Blue});
    // A GIF colour table has a power of two of entries, at least two, and its size is stored as
    // the exponent: 5 colours are padded with black to 8, which gives 3 bits.
    colours.resize(std::bit_ceil(std::max<size_t>(colours.size(), 2)));
    const ColorMapObject map{static_cast<int>(colours.size()), std::countr_zero(colours.size()), false, colours.data()};

    std::string file;
    int errorCode = 0;
    GifFileType* codec = EGifOpen(&file, WriteBytes, &errorCode);
    if (!codec) Fail(errorCode);
    // Closes the codec when a step below throws.
    ScopeExit abandon([&] { EGifCloseFile(codec, nullptr); });
    Check(codec, EGifPutScreenDesc(codec, rows.Width, rows.Height, kBitsPerPrimary, 0, &map));
    Check(codec, EGifPutImageDesc(codec, 0, 0, rows.Width, rows.Height, false, nullptr));
    std::vector<GifPixelType> line;  // giflib writes into the row that it is given
    for (int y = 0; y < rows.Height; ++y) {
        line.assign(rows.Row(y).begin(), rows.Row(y).end());
        Check(codec, EGifPutLine(codec, line.data(), rows.Width));
    }
    // Closing frees the codec even when it fails, so the guard must be off first, and the error
    // comes back through `errorCode` instead of the codec.
    abandon.Dismiss();
    if (EGifCloseFile(codec, &errorCode) == GIF_ERROR) Fail(errorCode);
    return file;
}

}  // namespace quorio::codecs
