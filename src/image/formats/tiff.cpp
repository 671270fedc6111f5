/*
 * Turns TIFF pages into images and back on top of the codec's reader and writer. A load selects a
 * page, picks a road for it, builds a new image and fills it row by row, and only then replaces
 * the caller's image. A save first turns the storage wishes into write options, which is where
 * unsuitable compressions are refused, and then writes inside a stream transaction. Saving to a
 * file either rewrites it whole or appends in place, where the order of the syncs matters.
 */
#include "image/formats/tiff.h"

#include <algorithm>
#include <array>

#include "base/bit_reader.h"
#include "base/files.h"
#include "base/stream_transaction.h"
#include "codecs/tiff.h"
#include "image/core/palette.h"
#include "image/core/whole_image.h"
#include "image/formats/codec_rows.h"

namespace quorio {
namespace {

using codecs::PixelLayout;
using codecs::TiffCompression;
using codecs::TiffPage;
using codecs::TiffPhotometric;

// Searched in both directions, and the first match wins each time, so the order of the table's
// lines is part of its meaning.
struct CompressionCode {
    TTiffCompression Ours;
    TiffCompression Tag;
};

/// The first line of a kind is the one that is written.
constexpr std::array<CompressionCode, 10> kCompressionCodes{{
    {tcNone, TiffCompression::None},
    {tcPackbits, TiffCompression::PackBits},
    {tcGroup3_1d, TiffCompression::Group3},
    {tcGroup3_1d, TiffCompression::ModifiedHuffman},
    {tcGroup3_1d, TiffCompression::WordAlignedHuffman},
    {tcGroup3_2d, TiffCompression::Group3},
    {tcGroup4, TiffCompression::Group4},
    {tcZLib, TiffCompression::Deflate},
    {tcJPEG, TiffCompression::Jpeg},
    {tcLZW, TiffCompression::Lzw},
}};

// ---- Reading

TTiffCompression CompressionOf(const TiffPage& page) {
    // Both Group 3 kinds share one tag, and the table would answer with the one-dimensional one,
    // so this flag has to be asked first.
    if (page.TwoDimensional) return tcGroup3_2d;
    for (const CompressionCode& code : kCompressionCodes) {
        if (code.Tag == page.Compression) return code.Ours;
    }
    return tcDefault;
}

/// How a page becomes an image.
struct Road {
    PixelLayout Layout = PixelLayout::Bgr24;
    bool AsColours = false;  ///< libtiff interprets the samples; otherwise they are taken as stored
    bool Invert = false;
};

// A 2-bit page gets 4-bit storage: its indices 0 to 3 are kept as they are and still point at the
// same colours.
Road PaletteRoad(const TiffPage& page) {
    if (page.Palette.empty()) throw EQuorvaleException("The TIFF page has no usable colour map");
    if (page.BitsPerSample == 1) return {PixelLayout::Bits1};
    return {page.BitsPerSample <= 4 ? PixelLayout::Bits4 : PixelLayout::Bits8};
}

// The tests run from the special to the general. What none of them takes, such as 2-bit grey,
// tiled RGB or RGB with a fourth sample, ends at the last line, where libtiff does the conversion
// to colours.
Road ChooseRoad(const TiffPage& page) {
    if (page.Photometric == TiffPhotometric::Palette) return PaletteRoad(page);

    const int bits = page.BitsPerSample;
    const bool jpeg = page.Compression == TiffCompression::Jpeg;
    const bool plainStrips = !jpeg && !page.Tiled && !page.SeparatePlanes;
    // Relies on the two grey kinds having the lowest values of the enumeration, as they have in
    // the TIFF tag.
    const bool grey = page.Photometric <= TiffPhotometric::MinIsBlack;
    const bool whiteIsZero = grey && page.Photometric == TiffPhotometric::MinIsWhite;

    if (grey && bits == 1) return {.Layout = PixelLayout::Bits1, .Invert = whiteIsZero};
    if (grey && bits == 4) return {.Layout = PixelLayout::Bits4, .Invert = whiteIsZero};
    // Grey of 16 bits is taken as stored even from tiles or separate planes, but 8-bit grey only
    // from plain strips; the rest of the 8-bit pages go through libtiff and still end in 8 bits.
    if (grey && (bits == 16 || (bits == 8 && plainStrips)))
        return {.Layout = PixelLayout::Bits8, .Invert = whiteIsZero};
    // The empty braces stand for the defaults of Road: 24-bit colour, samples as stored, no
    // inversion.
    if (page.Photometric == TiffPhotometric::Rgb && bits == 8 && page.SamplesPerPixel == 3 && plainStrips) return {};

    // libtiff turns min-is-white round by itself. In a JPEG page the levels are taken as coded, so that is undone.
    const PixelLayout layout = grey && bits == 8 ? PixelLayout::Bits8 : PixelLayout::Bgr24;
    return {.Layout = layout, .AsColours = true, .Invert = whiteIsZero && jpeg};
}

/// Stores the first sample of each pixel; of a 16-bit sample, the high byte.
void StoreFirstSamples(const TiffPage& page, ByteSpan samples, TDIB& image, int y) {
    const int bits = page.BitsPerSample;
    // The distance in bits from one pixel's first sample to the next one's. With separate planes a
    // row holds one sample per pixel, so the other samples do not count.
    const size_t step = static_cast<size_t>(bits) * (page.SeparatePlanes ? 1 : page.SamplesPerPixel);
    if (step == static_cast<size_t>(image.StorageBits()) && bits == image.StorageBits()) {
        std::copy(samples.begin(), samples.end(), image.Row(y));
        return;
    }
    // For 16-bit grey with one extra sample the step is 32 bits, 8 are skipped and 8 are read.
    // Pixel 3 is then read at bit 3 * 32 + 8 = 104, which is byte 13, the high byte of the sample
    // in bytes 12 and 13.
    const int keptBits = std::min(bits, 8);
    const int skippedBits = bits - keptBits;  // the low byte comes first
    BitReader reader(samples);
    for (int x = 0; x < page.Width; ++x) {
        reader.SeekBit(x * step + skippedBits);
        image.SetPixelValue(x, y, static_cast<int>(reader.Read(keptBits)));
    }
}

TDIB ReadTIFFPage(codecs::TiffReader& reader, const TiffPage& page) {
    if (page.Compression == TiffCompression::OldJpeg) {
        throw EQuorvaleException("Old JPEG compression is not supported!");
    }
    const Road road = ChooseRoad(page);
    TDIB image = NewImageFor(page.Width, page.Height, road.Layout, page.Resolution, page.Palette);
    // A page with a colour map cannot get here without colours, since PaletteRoad throws for an
    // empty map. So this concerns grey pages alone.
    if (road.Layout == PixelLayout::Bits4 && page.Palette.empty()) FixGrayPalette(image);

    if (road.AsColours) {
        reader.ReadColours(RowsOf(image));
    } else if (road.Layout == PixelLayout::Bgr24) {
        reader.ReadSamples([&](int y, ByteSpan rgb) { CopySwappingRedAndBlue(rgb, image.RowBytes(y), road.Layout); });
    } else {
        reader.ReadSamples([&](int y, ByteSpan samples) { StoreFirstSamples(page, samples, image, y); });
    }
    if (road.Invert) Invert(image);
    return image;
}

// ---- Writing

TTiffCompression DefaultCompressionFor(const TDIB& image) {
    switch (image.PixelFormat()) {
        case pf1bit: return tcGroup4;
        case pf4bit: return tcPackbits;
        case pf32bit: return tcNone;
        default: return tcJPEG;
    }
}

// For one-dimensional Group 3 the first line of the table gives the Group 3 tag. A page that was
// loaded from modified Huffman is therefore saved as Group 3 when its storage is passed back.
TiffCompression TagOf(TTiffCompression compression) {
    for (const CompressionCode& code : kCompressionCodes) {
        if (code.Ours == compression) return code.Tag;
    }
    return TiffCompression::None;
}

/// Throws when the compression does not suit the image's depth.
codecs::TiffWriteOptions WriteOptionsFor(const TDIB& image, SaveMode mode, const TiffStorage& storage) {
    const TiffCompression tag =
        TagOf(storage.Compression == tcDefault ? DefaultCompressionFor(image) : storage.Compression);
    const int bits = image.StorageBits();
    // Tested on the tag, after the default has been resolved, and before the stream is touched. An
    // 8-bit image with Group 4 throws here, as does a 4-bit one with JPEG.
    if ((IsFax(tag) && bits != 1) || (tag == TiffCompression::Jpeg && bits < 8)) {
        throw EQuorvaleException("This TIFF compression does not suit a " + std::to_string(bits) + "-bit image");
    }
    // The tag alone cannot tell the two Group 3 kinds apart, so the two-dimensional one is passed
    // on as a flag. It can be read from the wish itself, because no default resolves to Group 3.
    return {.Append = mode == SaveMode::Append,
            .Compression = tag,
            .TwoDimensional = storage.Compression == tcGroup3_2d,
            .RowsPerStrip = storage.RowsPerStrip,
            .WhiteIsZero = IsWhiteFirst(image),
            .Resolution = ResolutionOf(image),
            .Software = storage.Author};
}

// The commit comes last: whatever throws before it leaves the transaction uncommitted, and the
// stream goes back to what it was.
void SaveTIFFPage(const TDIB& image, Stream& stream, const codecs::TiffWriteOptions& options) {
    StreamTransaction change(stream);
    WriteTiffPage(change, PlainRows(image).Rows(), options);
    change.SeekToEnd();
    change.Commit();
}

}  // namespace

TiffStorage LoadTIFFFromStream(TDIB& image, Stream& stream, int page) {
    codecs::TiffReader reader(stream);
    return LoadTIFFPage(image, reader, page);
}

TiffStorage LoadTIFFPage(TDIB& image, codecs::TiffReader& reader, int page) {
    const TiffPage& found = reader.SelectPage(page);
    // The assignment happens after the whole page has been read, so a throw halfway leaves the
    // caller's image alone.
    image = ReadTIFFPage(reader, found);
    return {CompressionOf(found), found.RowsPerStrip, found.Software};
}

int CountTIFFPages(Stream& stream) {
    return codecs::TiffReader(stream).CountPages();
}

void SaveTIFFToStream(const TDIB& image, Stream& stream, SaveMode mode, const TiffStorage& storage) {
    SaveTIFFPage(image, stream, WriteOptionsFor(image, mode, storage));
}

// An empty file has no pages to keep, and is written as a new one.
void SaveTIFFToFile(const TDIB& image, const std::string& fileName, SaveMode mode, const TiffStorage& storage) {
    // Appending writes into the locked file itself and needs it open for update; replacing goes
    // through ReplaceFile.
    SaveLock lock(fileName, mode == SaveMode::Append ? FileMode::Update : FileMode::Read);
    FileStream* file = lock.File();
    // The mode handed on is Replace even if the caller asked to append, because here there is no
    // page to link the new one to.
    if (mode == SaveMode::Replace || file == nullptr || file->Size() == 0) {
        ReplaceFile(lock, [&](Stream& stream) { SaveTIFFToStream(image, stream, SaveMode::Replace, storage); });
        return;
    }
    AppendTIFFPage(image, *file, storage, [&] { file->Sync(); });
}

// The new page must be on the disk before the chain leads to it, or a crash in between would leave a chain that leads
// into nothing. Some file systems find out only when syncing that the disk is full.
void AppendTIFFPage(const TDIB& image, Stream& file, const TiffStorage& storage, const std::function<void()>& sync) {
    codecs::TiffWriteOptions options = WriteOptionsFor(image, SaveMode::Append, storage);
    options.BeforeLinking = sync;
    // The transaction gets the sync as well, since undoing a failed append has to reach the disk
    // in order too: first the old chain, then the old length.
    StreamTransaction change(file, sync);
    WriteTiffPage(change, PlainRows(image).Rows(), options);
    // Syncs the link while the transaction can still undo it. After the commit, a failure to sync
    // could no longer bring the old file back.
    sync();
    change.SeekToEnd();
    change.Commit();
}

}  // namespace quorio
